// The desktop's card for a simulated ad: it takes presses while an ad is on show, its close
// control ends the ad, and it covers the game screen with what is on show.
#include <gtest/gtest.h>

#include <string>

#include "app/ad_card.hpp"
#include "runtime/asset_cache.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/offscreen_renderer.hpp"
#include "runtime/world.hpp"

namespace {

constexpr platform::Vec2 screen_size{1600, 720};

struct PressCase {
    const char* what;
    bool on_show;
    bool on_close_control;
    bool taken;
    bool ends_the_ad;
};

class AdCardPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(AdCardPress, TakesPressesOnlyWhileAnAdIsOnShow) {
    const PressCase& c = GetParam();
    const app::AdCard card(nullptr, screen_size);
    platform::AdScreen screen;
    int finished = 0;
    if (c.on_show) screen.begin({"admob", "interstitial"}, 10, nullptr, [&] { ++finished; });
    const platform::gui::Rect x = card.close_control();
    const platform::Vec2 at = c.on_close_control ? platform::Vec2{x.x + x.width / 2, x.y + x.height / 2}
                                                 : platform::Vec2{20, 20};
    EXPECT_EQ(card.press(screen, at), c.taken);
    EXPECT_EQ(finished, c.ends_the_ad ? 1 : 0);
    EXPECT_EQ(screen.showing().has_value(), c.on_show && !c.ends_the_ad);
}

const PressCase press_cases[] = {
    {"nothing on show", false, true, false, false},
    {"beside the close control", true, false, true, false},
    {"on the close control", true, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(AdCard, AdCardPress, ::testing::ValuesIn(press_cases),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// Drawn over the whole screen while an ad is on show, nothing once it has ended.
TEST(AdCardDraw, CoversTheScreenWhileAnAdIsOnShow) {
    platform::AssetCache assets(ESCAPE_CONTENT_DIR);
    const app::AdCard card(assets.font(""), screen_size);
    platform::AdScreen screen;
    screen.begin({"vantor", "Rewarded_Android"}, 10, nullptr, [] {});
    platform::World world;
    platform::DrawList list;
    platform::build_draw_list(world, list);
    card.draw(screen, list);
    auto renderer = platform::make_offscreen_renderer(int(screen_size.x), int(screen_size.y));
    ASSERT_NE(renderer, nullptr);
    const platform::Image shot = renderer->render_to_image(list, int(screen_size.x), int(screen_size.y));
    ASSERT_EQ(shot.width, int(screen_size.x));
    const uint8_t* corner = shot.pixel(5, 5);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 30);  // the dark shade
    const platform::gui::Rect x = card.close_control();
    const uint8_t* control = shot.pixel(int(x.x + 2), int(x.y + 2));
    EXPECT_GT(control[2], corner[2] + 40);  // the close control stands out

    screen.close();
    platform::DrawList after;
    platform::build_draw_list(world, after);
    const size_t scene_items = after.size();
    card.draw(screen, after);
    EXPECT_EQ(after.size(), scene_items);
}

}  // namespace
