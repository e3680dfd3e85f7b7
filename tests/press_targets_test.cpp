// The press targets of a screen: which objects a press is meant for, and whether a press at a
// visible point of each one really reaches it (or what takes it instead).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/collider.hpp"
#include "runtime/press_targets.hpp"
#include "runtime/registry.hpp"
#include "runtime/renderer.hpp"
#include "runtime/world.hpp"
#include "support/case_name.hpp"
#include "support/shipped_session.hpp"

using namespace platform;

namespace {

// Overriding a single pointer handler, even with an empty body, makes its object a press target.
// The class name is the role the cases expect by default.
class PressProbe : public ComponentOf<PressProbe> {
public:
    void on_pointer_up() override {}
};

// Draws nothing; gives its object a sorting order.
class PressLayer : public ComponentOf<PressLayer, Renderer> {
public:
    void emit(DrawList&, const Affine&) const override {}
};

// Runs once during static initialisation. The rule makes an object tagged "Target" a press target
// even without a pointer script, and the text it returns becomes the role of the entry, as the
// "slot" case checks.
const bool registered = [] {
    registry().add<PressProbe>("PressProbe");
    registry().add<PressLayer>("PressLayer");
    add_press_rule("test target", [](const GameObject& g) { return g.tag() == "Target" ? "test target" : ""; });
    return true;
}();

// The defaults describe an ordinary pressable box. Cases fill the fields by position, so a new
// field belongs at the end; one put in the middle would shift the values of existing cases.
struct Box {
    const char* name;
    Vec2 pos;   // pixels from the screen centre, y up
    Vec2 size;  // pixels
    int order = 0;
    bool probe = true;  // takes pointer input
    const char* tag = "Untagged";
    bool collider_on = true;
    bool active = true;
};

struct Expect {
    const char* name;
    bool reachable;
    const char* taken_by;  // "" for none
    const char* role = "PressProbe";
};

// An empty target list means that nothing may be found. The default x range is the whole screen
// width, so it narrows the press point only in cases that set it.
struct Case {
    std::string what;
    std::vector<Box> boxes;
    std::vector<Expect> targets;  // every target, in tree order
    // Where the first target's press point must lie (screen pixels, y down).
    float min_x = 0, max_x = 1600;
};

class PressTargets : public ::testing::TestWithParam<Case> {};

TEST_P(PressTargets, ListsWhatAPressIsForAndWhereItLands) {
    const Case& c = GetParam();
    World world;
    auto root = std::make_shared<GameObject>("root");
    root->local_scale = {0.01f, 0.01f, 1};  // authored in reference pixels
    world.set_root(root);
    for (const Box& b : c.boxes) {
        auto& g = world.root().add_child(b.name);
        g.local_position = {b.pos.x, b.pos.y, 0};
        g.set_tag(b.tag);
        auto& box = g.add<BoxCollider>();
        box.size = b.size;
        box.set_enabled(b.collider_on);
        // A box without the probe keeps its collider: it is not listed as a target, but it can
        // still take the press meant for one beneath it.
        if (b.probe) g.add<PressProbe>();
        g.add<PressLayer>().sorting_order = b.order;
        g.set_active(b.active);
    }
    const std::vector<PressTarget> found = press_targets(world);
    // Has to stop the test on a mismatch, since the loop below uses the index of a found entry to
    // read the expected ones.
    ASSERT_EQ(found.size(), c.targets.size());
    for (size_t i = 0; i < found.size(); ++i) {
        const Expect& e = c.targets[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(found[i].object->name(), e.name);
        EXPECT_EQ(found[i].role, e.role);
        EXPECT_EQ(found[i].reachable, e.reachable);
        EXPECT_EQ(found[i].taken_by ? found[i].taken_by->name() : "", e.taken_by);
        // The point is on the screen, and the runtime's query there gives what the entry says.
        const Vec2 px = found[i].point;
        // The far edges are excluded: the last pixels are 1599 and 719.
        EXPECT_TRUE(px.x >= 0 && px.x < 1600 && px.y >= 0 && px.y < 720) << px.x << "," << px.y;
        // Checks the listing against the query that real presses use. For a covered target the hit
        // must be the very object named as the taker, not just some other object.
        BoxCollider* hit = world.point_query(world.camera().screen_to_world(px));
        EXPECT_EQ(hit ? &hit->game_object() : nullptr, e.reachable ? found[i].object : found[i].taken_by);
    }
    if (!found.empty()) {
        EXPECT_GE(found[0].point.x, c.min_x);
        EXPECT_LE(found[0].point.x, c.max_x);
    }
}

// Screen x is 800 plus the box's x, which gives the ranges. The left cover spans 700 to 800 over a
// button at 750 to 850, leaving 800 to 850 to press. The edge button spans 1550 to 1650, of which
// the part up to 1600 is visible; the one at 1000 starts at 1750 and is not listed at all. Where
// one button covers another both are listed, the lower one as unreachable.
INSTANTIATE_TEST_SUITE_P(
    Screens, PressTargets,
    ::testing::Values(
        Case{"open button at the centre", {{"button", {0, 0}, {100, 50}}}, {{"button", true, ""}}, 799, 801},
        Case{"covered by a blocker drawn above",
             {{"button", {0, 0}, {100, 50}}, {"blocker", {0, 0}, {1600, 720}, 10, false}},
             {{"button", false, "blocker"}}},
        Case{"a blocker drawn below does not cover",
             {{"button", {0, 0}, {100, 50}, 5}, {"blocker", {0, 0}, {1600, 720}, 1, false}},
             {{"button", true, ""}}},
        Case{"left half covered: pressed on the right half",
             {{"button", {0, 0}, {100, 50}}, {"cover", {-50, 0}, {100, 100}, 3, false}},
             {{"button", true, ""}}, 800, 850},
        Case{"covered by another button", {{"low", {0, 0}, {100, 50}}, {"high", {0, 0}, {200, 100}, 2}},
             {{"low", false, "high"}, {"high", true, ""}}},
        Case{"half off the right edge: pressed on the screen", {{"edge", {800, 0}, {100, 50}}}, {{"edge", true, ""}},
             1550, 1600},
        Case{"wholly off the screen is not on this screen", {{"away", {1000, 0}, {100, 50}}}, {}},
        Case{"collider off, inactive, no pointer script: no target",
             {{"off", {0, 0}, {100, 50}, 0, true, "Untagged", false},
              {"hidden", {0, 0}, {100, 50}, 0, true, "Untagged", true, false},
              {"plain", {300, 0}, {100, 50}, 0, false}},
             {}},
        Case{"a game layer's rule claims an object", {{"slot", {0, 0}, {100, 50}, 0, false, "Target"}},
             {{"slot", true, "", "test target"}}}),
    testing_support::case_name<Case>);

}  // namespace

// ---- the shipped scene ---------------------------------------------------------------------

#include "app/session.hpp"
#include "support/game_fixture.hpp"

namespace {

// Returns null when no entry has that path. The result points into the given list, so the list
// must be a living variable and stay unchanged while the pointer is used.
const PressTarget* target_at(const std::vector<PressTarget>& list, const std::string& path) {
    auto it = std::find_if(list.begin(), list.end(), [&](const PressTarget& t) { return t.object->path() == path; });
    return it == list.end() ? nullptr : &*it;
}

TEST(ShippedPressTargets, TitleAndTheExitQuestionOverIt) {
    testing_support::TempDir save;
    const std::unique_ptr<app::Session> shipped = testing_support::open_shipped_session(save.path());
    ASSERT_TRUE(shipped);
    app::Session& session = *shipped;
    // Sixty steps of 1/60 s give the session one second to bring up the title before it is
    // examined.
    for (int i = 0; i < 60; ++i) session.step(1.0f / 60);

    std::vector<PressTarget> title = press_targets(session.world());
    const PressTarget* play = target_at(title, "/Title/bg");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->reachable);
    EXPECT_EQ(play->role, "Button");
    EXPECT_EQ(target_at(title, "/Exit/yes"), nullptr);  // the question is not open

    // The key stays down for one whole step before it is released, so a step sees it pressed. The
    // half second after that lets the question open.
    session.world().input().key_pressed(Key::escape);
    session.step(1.0f / 60);
    session.world().input().key_released(Key::escape);
    for (int i = 0; i < 30; ++i) session.step(1.0f / 60);
    // A new listing is needed, as the first one describes the screen before the question opened.
    std::vector<PressTarget> asked = press_targets(session.world());
    // Both answers must be reachable although the question's blocker covers the title, so they
    // have to lie above that blocker.
    for (const char* path : {"/Exit/yes", "/Exit/no"}) {
        const PressTarget* t = target_at(asked, path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_TRUE(t->reachable) << path;
    }
    // Being covered does not remove a target from the list: the title's entry stays, marked
    // unreachable and naming the blocker that takes the press. The pointer is looked up again so
    // that it refers to the new list.
    play = target_at(asked, "/Title/bg");
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(play->reachable);
    ASSERT_NE(play->taken_by, nullptr);
    EXPECT_EQ(play->taken_by->path(), "/Exit/blocker");
}

}  // namespace
