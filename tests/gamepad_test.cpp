// A game controller as keys: the left stick holds the arrow of the way it leans once past half
// its travel and lets go back within a third of it; the buttons stand for the keys they name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/gamepad.hpp"
#include "runtime/input.hpp"

using namespace platform;

namespace {

struct Tilt {
    Vec2 at;
    const char* held;  // the arrow held after it ("" none)
};

struct StickCase {
    const char* what;
    std::vector<Tilt> tilts;
};

void PrintTo(const StickCase& c, std::ostream* os) { *os << c.what; }

// Answers with the first arrow found held, trying left, right, up, down, so two held together
// would read as one. In the swing across, only the empty answer back at the centre shows that
// neither arrow stayed down.
const char* held_arrow(const Input& in) {
    if (in.key_held(Key::left)) return "Left";
    if (in.key_held(Key::right)) return "Right";
    if (in.key_held(Key::up)) return "Up";
    if (in.key_held(Key::down)) return "Down";
    return "";
}

class Stick : public ::testing::TestWithParam<StickCase> {};

TEST_P(Stick, HoldsTheArrowOfItsWay) {
    Input in;
    StickArrows stick;
    std::vector<std::string> seen, want;
    for (const Tilt& t : GetParam().tilts) {
        stick.moved(t.at, in);
        // One latch for each tilt, so each tilt counts as a frame of its own and the arrow is read
        // only after the stick's change is in.
        in.latch();
        seen.push_back(held_arrow(in));
        want.push_back(t.held);
    }
    EXPECT_EQ(seen, want);
}

INSTANTIATE_TEST_SUITE_P(
    Tilts, Stick,
    ::testing::Values(
        StickCase{"a small lean does nothing", {{{0.3f, 0}, ""}, {{0, -0.45f}, ""}}},
        StickCase{"past half: the arrow of that way", {{{0.6f, 0}, "Right"}, {{0, 0}, ""}, {{0, 0.9f}, "Down"}}},
        StickCase{"the larger axis wins", {{{-0.7f, 0.6f}, "Left"}, {{0, 0}, ""}, {{0.55f, -0.8f}, "Up"}}},
        StickCase{"held until back within a third", {{{0.6f, 0}, "Right"}, {{0.4f, 0}, "Right"}, {{0.3f, 0}, ""}}},
        StickCase{"swung across: one arrow lets go, the other holds",
                  {{{0.8f, 0}, "Right"}, {{-0.8f, 0}, "Left"}, {{0, 0}, ""}}}));

TEST(Stick, EachLeanPastHalfIsOneKeyPress) {
    Input in;
    StickArrows stick;
    int presses = 0;
    // 0.9 presses, 0.95 and 1 only keep the arrow held, the centre releases it and the second 0.9
    // presses again: two presses.
    for (Vec2 t : {Vec2{0.9f, 0}, Vec2{0.95f, 0.1f}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0.9f, 0}}) {
        stick.moved(t, in);
        in.latch();
        presses += in.key_down(Key::right);
    }
    EXPECT_EQ(presses, 2);
}

TEST(PadButtons, StandForTheirKeys) {
    const std::pair<const char*, Key> table[] = {
        {"A", Key::enter},         {"B", Key::escape},         {"Up", Key::up},
        {"Down", Key::down},       {"Left", Key::left},        {"Right", Key::right},
        {"LeftShoulder", Key::page_up}, {"RightShoulder", Key::page_down},
    };
    for (const auto& [name, key] : table) {
        PadButton b;
        ASSERT_TRUE(parse_pad_button(name, b)) << name;
        EXPECT_EQ(pad_key(b), key) << name;
    }
    PadButton b;
    // Names must match exactly, case included, and a refused name returns false.
    EXPECT_FALSE(parse_pad_button("X", b));
    EXPECT_FALSE(parse_pad_button("a", b));
}

}  // namespace
