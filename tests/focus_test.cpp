// Keyboard focus on a small screen: the ring walks the press targets in reading order (Tab and
// Shift+Tab, round at the ends), the arrows go to the nearest target that way (round from the far
// side), hidden and covered objects are never focused, Enter and Space press as a pointer does,
// and a pointer the player moves hides the ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/collider.hpp"
#include "runtime/focus.hpp"
#include "runtime/gui.hpp"
#include "runtime/input.hpp"
#include "runtime/registry.hpp"
#include "runtime/renderer.hpp"
#include "runtime/world.hpp"

using namespace platform;

namespace {

// Counts the presses it gets and where the pointer was at each.
class FocusProbe : public ComponentOf<FocusProbe> {
public:
    int downs = 0, ups = 0;
    uint64_t down_frame = 0, up_frame = 0;
    Vec2 down_at{};
    void on_pointer_down() override {
        ++downs;
        down_frame = world()->frame_count();
        down_at = world()->input().pointer_position();
    }
    void on_pointer_up() override {
        ++ups;
        up_frame = world()->frame_count();
    }
};

// Draws nothing; gives its object a sorting order.
class FocusLayer : public ComponentOf<FocusLayer, Renderer> {
public:
    void emit(DrawList&, const Affine&) const override {}
};

// Walks with the arrows itself, as the box-pushing board does.
class ArrowWalker : public ComponentOf<ArrowWalker> {
public:
    void on_update() override { world()->focus().take_arrows(); }
};

const bool registered = [] {
    registry().add<FocusProbe>("FocusProbe");
    registry().add<FocusLayer>("FocusLayer");
    registry().add<ArrowWalker>("ArrowWalker");
    return true;
}();

struct Placed {
    const char* name;
    Vec2 pos;  // pixels from the screen centre, y up
    Vec2 size{120, 80};
    bool probe = true;
    int order = 0;
    bool active = true;
};

// Three rows: A B C at the top (not quite level), D [E under a cover] F in the middle, G [H
// hidden] at the bottom.
const std::vector<Placed> screen = {
    {"A", {-400, 200}}, {"B", {0, 210}},  {"C", {400, 195}},
    {"D", {-400, 0}},   {"E", {0, 0}},    {"F", {400, -10}},
    {"G", {-200, -200}}, {"H", {200, -200}, {120, 80}, true, 0, false},
    {"cover", {0, 0}, {200, 120}, false, 5},
};

struct Scene {
    World world;
    Scene() {
        auto root = std::make_shared<GameObject>("root");
        root->local_scale = {0.01f, 0.01f, 1};  // authored in reference pixels
        world.set_root(root);
        for (const Placed& p : screen) {
            auto& g = world.root().add_child(p.name);
            g.local_position = {p.pos.x, p.pos.y, 0};
            g.set_label(std::string("the ") + p.name);
            g.add<BoxCollider>().size = p.size;
            if (p.probe) g.add<FocusProbe>();
            g.add<FocusLayer>().sorting_order = p.order;
            g.set_active(p.active);
        }
        world.step(1 / 60.0f);
    }
    void key(Key k) {
        world.input().key_pressed(k);
        world.step(1 / 60.0f);
        world.input().key_released(k);
        world.step(1 / 60.0f);
    }
    std::string focused() {
        return world.focus().shown() ? world.focus().focused()->name() : "";
    }
    FocusProbe& probe(const char* name) { return *world.find(name)->get<FocusProbe>(); }
};

struct Walk {
    const char* what;
    std::vector<Key> keys;
    std::vector<const char*> focus;  // after each key
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.what; }

class FocusWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(FocusWalk, RingGoesWhereTheKeysSay) {
    const Walk& w = GetParam();
    Scene s;
    std::vector<std::string> seen;
    for (Key k : w.keys) {
        s.key(k);
        seen.push_back(s.focused());
    }
    EXPECT_EQ(seen, std::vector<std::string>(w.focus.begin(), w.focus.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FocusWalk,
    ::testing::Values(
        Walk{"tab: reading order, covered and hidden left out, round at the end",
             {Key::tab, Key::tab, Key::tab, Key::tab, Key::tab, Key::tab, Key::tab},
             {"A", "B", "C", "D", "F", "G", "A"}},
        Walk{"shift tab: backwards, round at the start", {Key::tab, Key::back_tab, Key::back_tab, Key::back_tab},
             {"A", "G", "F", "D"}},
        Walk{"right along the top row, round to its start", {Key::tab, Key::right, Key::right, Key::right},
             {"A", "B", "C", "A"}},
        Walk{"left from the middle row's start comes round to its end", {Key::tab, Key::down, Key::left},
             {"A", "D", "F"}},
        Walk{"down past the covered one", {Key::tab, Key::right, Key::down}, {"A", "B", "G"}},
        Walk{"up from the bottom row", {Key::tab, Key::back_tab, Key::up}, {"A", "G", "D"}},
        Walk{"down from the bottom comes round to the top", {Key::tab, Key::back_tab, Key::down}, {"A", "G", "B"}},
        Walk{"the first key only shows the ring", {Key::right}, {"A"}},
        Walk{"enter and space keep the focus", {Key::tab, Key::tab, Key::enter, Key::space}, {"A", "B", "B", "B"}}));

TEST(Focus, EnterPressesAndReleasesAtTheTargetLikeAPointer) {
    for (Key press : {Key::enter, Key::space}) {
        Scene s;
        s.key(Key::tab);
        s.key(Key::tab);  // B
        s.key(press);
        s.world.step(1 / 60.0f);
        FocusProbe& b = s.probe("B");
        EXPECT_EQ(b.downs, 1);
        EXPECT_EQ(b.ups, 1);
        EXPECT_EQ(b.up_frame, b.down_frame + 1) << "released one step after the press";
        // B's centre: 800 + 0 across, 360 - 210 down.
        EXPECT_NEAR(b.down_at.x, 800, 0.01);
        EXPECT_NEAR(b.down_at.y, 150, 0.01);
        EXPECT_EQ(s.probe("A").downs, 0);
        EXPECT_EQ(s.focused(), "B") << "the press keeps the ring";
    }
}

// Typed within one frame (a slow frame, or a quick hand), the keys still act in their order.
TEST(Focus, KeysTypedBeforeOneStepActInTheirOrder) {
    Scene s;
    s.key(Key::tab);
    s.key(Key::tab);  // B
    for (Key k : {Key::enter, Key::tab, Key::tab}) {
        s.world.input().key_pressed(k);
        s.world.input().key_released(k);
    }
    for (int i = 0; i < 4; ++i) s.world.step(1 / 60.0f);
    EXPECT_EQ(s.probe("B").downs, 1) << "Enter pressed what the ring was on when it was typed";
    EXPECT_EQ(s.probe("C").downs, 0);
    EXPECT_EQ(s.focused(), "D") << "then each Tab moved it once";
}

TEST(Focus, EnterWithoutTheRingOnlyShowsIt) {
    Scene s;
    s.key(Key::enter);
    s.world.step(1 / 60.0f);
    EXPECT_EQ(s.focused(), "A");
    EXPECT_EQ(s.probe("A").downs, 0);
}

TEST(Focus, APointerMoveHidesTheRingAndTheNextKeyBringsItBack) {
    Scene s;
    s.key(Key::tab);
    s.key(Key::tab);
    ASSERT_EQ(s.focused(), "B");
    s.world.input().pointer_moved({10, 10});
    s.world.step(1 / 60.0f);
    EXPECT_EQ(s.focused(), "");
    EXPECT_TRUE(gui::overlay(s.world).empty()) << "no ring drawn";
    s.key(Key::tab);
    EXPECT_EQ(s.focused(), "B") << "shown again where it was";
    s.key(Key::tab);
    EXPECT_EQ(s.focused(), "C");
}

TEST(Focus, AFocusedObjectThatGoesAwayHandsTheRingToTheNearest) {
    Scene s;
    s.key(Key::tab);
    s.key(Key::tab);
    s.key(Key::tab);  // C
    ASSERT_EQ(s.focused(), "C");
    s.world.find("C")->set_active(false);
    s.world.step(1 / 60.0f);
    EXPECT_EQ(s.focused(), "F") << "F is nearest C";
    // Covered while focused: the cover drawn above takes the press, so the ring moves on.
    auto& lid = s.world.root().add_child("lid");
    lid.local_position = {400, -10, 0};
    lid.add<BoxCollider>().size = {200, 120};
    lid.add<FocusLayer>().sorting_order = 9;
    s.world.step(1 / 60.0f);
    EXPECT_NE(s.focused(), "F");
    EXPECT_NE(s.focused(), "");
}

TEST(Focus, RingAndLabelAreDrawnAroundTheFocusedObject) {
    Scene s;
    s.key(Key::tab);  // A: 120 x 80 around (400, 160)
    const gui::Rect ring = s.world.focus().ring();
    EXPECT_NEAR(ring.x, 340, 0.01);
    EXPECT_NEAR(ring.y, 120, 0.01);
    EXPECT_NEAR(ring.width, 120, 0.01);
    EXPECT_NEAR(ring.height, 80, 0.01);
    // Bands on all four sides, outside the object's box.
    const auto boxes = gui::overlay(s.world);
    ASSERT_FALSE(boxes.empty());
    for (const gui::Box& b : boxes) {
        const bool inside = b.rect.x >= 340 && b.rect.x + b.rect.width <= 460 && b.rect.y >= 120 &&
                            b.rect.y + b.rect.height <= 200;
        EXPECT_FALSE(inside) << "a band over the object itself";
    }
    const auto labels = gui::captions(s.world);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "the A");
}

TEST(Focus, ArrowsTakenByAScriptMoveNoFocusButTabStillDoes) {
    Scene s;
    s.world.root().add_child("board").add<ArrowWalker>();
    s.key(Key::tab);
    s.key(Key::right);
    EXPECT_EQ(s.focused(), "A");
    s.key(Key::tab);
    EXPECT_EQ(s.focused(), "B");
}

}  // namespace

namespace {

// A holder with a part inside it sharing its centre, and a box to the right.
const std::vector<gui::Rect> nested = {{100, 100, 200, 200}, {150, 150, 100, 100}, {500, 150, 100, 100}};

struct Step {
    const char* what;
    size_t from;
    FocusMove move;
    size_t to;
};

void PrintTo(const Step& s, std::ostream* os) { *os << s.what; }

class SharedCentre : public ::testing::TestWithParam<Step> {};

TEST_P(SharedCentre, TheLaterBoxLiesJustRightAndDownOfTheEarlier) {
    const Step& s = GetParam();
    EXPECT_EQ(focus_move(nested, s.from, s.move, {1600, 720}), s.to);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SharedCentre,
                         ::testing::Values(Step{"holder right: its part", 0, FocusMove::right, 1},
                                           Step{"holder down: its part", 0, FocusMove::down, 1},
                                           Step{"part right: the next box, not back", 1, FocusMove::right, 2},
                                           Step{"part left: its holder", 1, FocusMove::left, 0},
                                           Step{"part up: its holder", 1, FocusMove::up, 0}));

TEST(FocusRoute, ShortestRunOfTheGivenMoves) {
    const std::vector<gui::Rect> row = {{0, 0, 100, 100}, {400, 0, 100, 100}, {800, 0, 100, 100}, {1200, 0, 100, 100}};
    const Vec2 screen{1600, 720};
    const FocusMove all[] = {FocusMove::next, FocusMove::previous, FocusMove::left, FocusMove::right};
    const FocusMove rightward[] = {FocusMove::right};
    EXPECT_EQ(focus_route(row, 0, 3, all, screen), (std::vector<FocusMove>{FocusMove::previous}))
        << "one step back round the end beats three forward";
    EXPECT_EQ(focus_route(row, 1, 0, rightward, screen),
              (std::vector<FocusMove>{FocusMove::right, FocusMove::right, FocusMove::right}))
        << "round the far side";
    EXPECT_EQ(focus_route(row, 2, 2, all, screen), std::vector<FocusMove>{});
    EXPECT_EQ(focus_route(row, 0, 3, std::span<const FocusMove>{}, screen), std::nullopt);
    EXPECT_EQ(focus_route(row, 0, 9, all, screen), std::nullopt);
}

}  // namespace
