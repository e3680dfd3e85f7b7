// The immediate-mode slider under pointer input on the real frame loop, its overlay, and the
// particle tuning aid that drives an effect's start size with it.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <memory>
#include <string>
#include <optional>
#include <ostream>
#include <vector>

#include "runtime/draw_list.hpp"
#include "runtime/gui.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "runtime/world.hpp"
#include "scene/particle_size_change.hpp"
#include "scene/register_types.hpp"

using namespace platform;

namespace {

// Two sliders in one pass, one above the other.
class TwoSliders : public ComponentOf<TwoSliders> {
public:
    // The component holds the values between frames: each pass hands the current value to the
    // slider and stores what it returns.
    float a = 0, b = 0;
    void on_gui() override {
        a = gui::horizontal_slider(*world(), {0, 0, 100, 20}, a, 0, 1);
        b = gui::horizontal_slider(*world(), {0, 100, 100, 20}, b, 0, 1);
    }
};

// Runs during static initialization, so the component types are registered before the first test
// builds a world.
const bool registered = [] {
    scene::register_types(registry());
    registry().add<TwoSliders>("TwoSliders");
    return true;
}();

constexpr float frame = 1.0f / 60;

void start(World& world) { world.set_root(std::make_shared<GameObject>("root")); }

// The tuning aid's slider: (25, 45), 100 x 30, range 0..10, a 15 px thumb, so x = 32.5 is 0,
// x = 75 is 5 and x = 117.5 is 10.
struct PointerStep {
    enum Kind { press, move, release, click } kind;
    Vec2 at;
};
// The default height of 60 is the middle of the slider, which spans 45 to 75.
PointerStep press(float x, float y = 60) { return {PointerStep::press, {x, y}}; }
PointerStep move(float x, float y = 60) { return {PointerStep::move, {x, y}}; }
PointerStep release(float x) { return {PointerStep::release, {x, 60}}; }
PointerStep click(float x) { return {PointerStep::click, {x, 60}}; }

struct SliderCase {
    const char* name;
    // An empty inner list is a frame without new input.
    std::vector<std::vector<PointerStep>> frames;  // what the pointer does before each frame
    // Needs one entry per frame, since the test reads it with the frame's index and takes the last
    // one as the final effect size.
    std::vector<float> values;                     // hSliderValue after each frame
};

// The value starts at 1, so an expected 1 means the slider was left alone. The thumb's centre
// follows the pointer: x = 75 gives (75 - 32.5) / 85 * 10 = 5, and positions beyond the ends, such
// as 300 or -50, are clamped to 10 and 0. The lower edge is outside: y = 75 is 45 + 30 and misses.
// Once grabbed, the thumb follows the pointer at any height until release.
const SliderCase slider_cases[] = {
    {"press in the middle", {{press(75)}, {release(75)}}, {5, 5}},
    {"press at the left end", {{press(25)}}, {0}},
    {"press outside", {{press(200)}, {release(200)}}, {1, 1}},
    {"press just below", {{press(75, 75)}}, {1}},
    {"drag past both ends", {{press(75)}, {move(300, 400)}, {move(-50)}, {release(-50)}}, {5, 10, 0, 0}},
    {"press outside, then slide in", {{press(10)}, {move(75)}}, {1, 1}},
    {"hover", {{move(75)}, {}}, {1, 1}},
    {"released thumb stays", {{press(75)}, {release(75)}, {move(117.5f)}, {press(10)}}, {5, 5, 5, 5}},
    {"click within one frame", {{click(117.5f)}, {move(75)}}, {10, 10}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of its raw bytes.
void PrintTo(const SliderCase& c, std::ostream* os) { *os << c.name; }

class SliderTest : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderTest, EditsTheValueUnderThePointer) {
    const SliderCase& c = GetParam();
    World world;
    start(world);
    GameObject& fx = world.root().add_child("fx");
    auto& ps = fx.add<ParticleEmitter>();
    auto& aid = fx.add<scene::particle_size_change>();
    for (size_t i = 0; i < c.frames.size(); ++i) {
        SCOPED_TRACE(i);
        for (const PointerStep& in : c.frames[i]) {
            switch (in.kind) {
                case PointerStep::press: world.input().pointer_pressed(in.at); break;
                case PointerStep::move: world.input().pointer_moved(in.at); break;
                case PointerStep::release: world.input().pointer_released(in.at); break;
                // Both events arrive before the same frame, so the slider must act on a press that
                // is already over when its GUI pass runs.
                case PointerStep::click:
                    world.input().pointer_pressed(in.at);
                    world.input().pointer_released(in.at);
                    break;
            }
        }
        world.step(frame);
        EXPECT_FLOAT_EQ(aid.hSliderValue, c.values[i]);
    }
    world.step(frame);
    EXPECT_FLOAT_EQ(ps.start_size, c.values.back()) << "the effect takes the value on the next frame";
}

INSTANTIATE_TEST_SUITE_P(Gui, SliderTest, ::testing::ValuesIn(slider_cases), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so "press in the middle" becomes
    // press_in_the_middle. The cast in the loop is needed because isalnum is undefined for
    // negative char values.
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(Gui, OverlayShowsTrackAndThumbOverTheScene) {
    World world;
    start(world);
    world.root().add_child("fx").add<scene::particle_size_change>().hSliderValue = 5;
    world.step(frame);
    const auto boxes = gui::overlay(world);
    ASSERT_EQ(boxes.size(), 2u);
    const gui::Rect track = boxes[0].rect, thumb = boxes[1].rect;
    EXPECT_EQ(track.x, 25);
    EXPECT_EQ(track.width, 100);
    // The track is drawn thinner than the slider's area of 45 to 75, while the thumb fills its
    // full height.
    EXPECT_GT(track.y, 45);
    EXPECT_LT(track.y + track.height, 75);
    // The thumb can travel 100 - 15 = 85 px, and value 5 of 10 puts it halfway, 42.5 px from the
    // left edge.
    EXPECT_EQ(thumb, (gui::Rect{25 + 42.5f, 45, 15, 30}));

    DrawList list;
    build_draw_list(world, list);
    gui::append_overlay(world, list);
    // The scene itself adds nothing to draw, so both items come from the overlay, and item 1 is
    // the thumb on top of its track.
    ASSERT_EQ(list.size(), 2u);
    const DrawItem& item = list.items()[1];
    // The largest possible order keeps the overlay in front of whatever order a scene item uses.
    EXPECT_EQ(item.sorting_order, INT_MAX);
    const Quad q = list.quads(item)[0];
    // The quad's corners are in the item's own space. Its transform must bring them back to the
    // thumb's rectangle, (67.5, 45) to (82.5, 75).
    EXPECT_EQ(item.transform.apply({q.left, q.top}), (Vec2{thumb.x, thumb.y}));
    EXPECT_EQ(item.transform.apply({q.right, q.bottom}), (Vec2{thumb.x + thumb.width, thumb.y + thumb.height}));

    world.step(frame);
    EXPECT_EQ(gui::overlay(world).size(), 2u) << "each frame starts a fresh overlay";
    // An inactive object runs no GUI pass, so the boxes of the previous frame must vanish even
    // though no slider draws in this one.
    world.root().find("fx")->set_active(false);
    world.step(frame);
    EXPECT_TRUE(gui::overlay(world).empty());
}

TEST(Gui, APressBelongsToTheSliderItLandedOn) {
    World world;
    start(world);
    auto& two = world.root().add_child("ui").add<TwoSliders>();
    world.input().pointer_pressed({50, 110});  // lower slider, halfway
    world.step(frame);
    // The pointer is now over the upper slider but was pressed on the lower one, so b follows it
    // to the right end and a stays at 0.
    world.input().pointer_moved({100, 10});  // over the upper one, right end
    world.step(frame);
    EXPECT_EQ(two.a, 0);
    EXPECT_EQ(two.b, 1);
    // Two sliders, each with a track and a thumb.
    EXPECT_EQ(gui::overlay(world).size(), 4u);
}

TEST(Gui, AGrabDoesNotCarryOverToANewWorldAtTheSameAddress) {
    // An optional keeps the World in its own storage, so the reset and emplace below build the
    // second world at the address of the first. A grab remembered by address alone would pass to
    // the new one.
    std::optional<World> world{std::in_place};
    start(*world);
    world->root().add_child("ui").add<TwoSliders>();
    world->input().pointer_pressed({50, 10});  // grabs the upper slider
    world->step(frame);
    world->step(frame);
    world.reset();
    world.emplace();
    start(*world);
    auto& two = world->root().add_child("ui").add<TwoSliders>();
    // With a stale grab, this held pointer right of the slider would pull a to 1.
    world->input().pointer_pressed({200, 10});  // held, but on no slider
    world->step(frame);
    EXPECT_EQ(two.a, 0);
    // Four boxes show that the sliders did run, so the 0 above is not just a missing GUI pass.
    EXPECT_EQ(gui::overlay(*world).size(), 4u);
}

}  // namespace
