// The focus ring on the shipped game's screens, as the player sees it in the picture: over the
// title, a room, a popup and a close-up, a Tab draws the ring's light and dark bands (so it shows
// on light and dark art alike) and the focused object's label beside it, above everything else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "formats/image.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Screen {
    const char* name;
    const char* reach;  // script lines that bring the screen up
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// Pixels within a few steps of `rgb` (the bands are drawn opaque).
int count_near(const platform::Image& img, int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.pixel(x, y);
            n += std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
        }
    return n;
}

std::vector<json> lines_with(const std::string& out, const char* key) {
    std::vector<json> found;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const json j = json::parse(out.substr(at, end - at), nullptr, false);
        if (j.is_object() && j.contains(key)) found.push_back(j);
        at = end + 1;
    }
    return found;
}

class ShippedFocusRing : public ::testing::TestWithParam<Screen> {};

TEST_P(ShippedFocusRing, ShowsOnTheScreenWithTheObjectsLabel) {
    testing_support::TempDir dir;
    const fs::path script = dir.path() / "ring.txt";
    std::ofstream(script) << GetParam().reach << "wait 0.5\ntexts\nscreenshot plain\nkey Tab\nfocus\ntexts\nscreenshot ringed\n";
    const testing_support::ProcessResult r =
        testing_support::run_headless(fs::path(ESCAPE_CONTENT_DIR) / "scene.json", dir.path() / "save", script,
                                      "--screenshots " + dir.path().string());
    ASSERT_EQ(r.code, 0) << r.out;

    const std::vector<json> focus = lines_with(r.out, "focus");
    ASSERT_EQ(focus.size(), 1u) << r.out;
    EXPECT_TRUE(focus[0]["focus"].is_string()) << "a ring after the first Tab";
    const std::vector<json> texts = lines_with(r.out, "texts");
    ASSERT_EQ(texts.size(), 2u);
    const auto& before = texts[0]["texts"];
    const auto& after = texts[1]["texts"];
    ASSERT_EQ(after.size(), before.size() + 1) << after.dump();
    EXPECT_NE(after.back().get<std::string>(), "") << "the label, drawn last";

    const auto plain = platform::load_png(dir.path() / "plain.png");
    const auto ringed = platform::load_png(dir.path() / "ringed.png");
    ASSERT_TRUE(plain && ringed);
    // The light band (255, 214, 46) and the dark one (20, 13, 5), each at least 4 px wide round
    // a box of some 40 px a side or more.
    EXPECT_GE(count_near(*ringed, 255, 214, 46) - count_near(*plain, 255, 214, 46), 600);
    EXPECT_GE(count_near(*ringed, 20, 13, 5) - count_near(*plain, 20, 13, 5), 600);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShippedFocusRing,
    ::testing::Values(Screen{"title", ""},
                      Screen{"workshop", "click /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.2\n"},
                      Screen{"more_games_popup",
                             "click /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.2\n"
                             "click /Left_Menu/More_Games\nwait 0.4\n"},
                      Screen{"blackboard_close_up",
                             "click /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.2\n"
                             "click /Bg1/zoom1\nwait 0.6\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
