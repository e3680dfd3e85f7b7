// Point queries, pointer dispatch and trigger overlaps through the real frame loop.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/collider.hpp"
#include "runtime/registry.hpp"
#include "runtime/renderer.hpp"
#include "runtime/world.hpp"
#include "support/case_name.hpp"

using namespace platform;

namespace {

// One log shared by all the probes, so the order of events across different objects can be
// checked, not just the order within one. It outlives each test's world and has to be cleared by
// hand.
std::vector<std::string> g_events;

// Records what the world delivers to its object. Drags are counted rather than logged, because a
// held press can drag in step after step and the exact event lists would then depend on how long a
// test holds it.
class PointerProbe : public ComponentOf<PointerProbe> {
public:
    void on_pointer_down() override { note("down"); }
    void on_pointer_drag() override { ++drags; }
    void on_pointer_up() override { note("up"); }
    void on_pointer_enter() override { note("enter"); }
    void on_pointer_exit() override { note("exit"); }
    void on_trigger_enter(BoxCollider& other) override { note("begin " + other.game_object().name()); }
    void on_trigger_exit(BoxCollider& other) override { note("end " + other.game_object().name()); }
    int drags = 0;

private:
    // The receiver's name comes first, so one overlap between two probed boxes leaves two distinct
    // entries, such as "item:begin t1" and "t1:begin item".
    void note(const std::string& what) { g_events.push_back(game_object().name() + ":" + what); }
};

// Draws nothing; gives its object a sorting order.
class Layer : public ComponentOf<Layer, Renderer> {
public:
    void emit(DrawList&, const Affine&) const override {}
};

// Only the initialiser's side effect matters: it registers both components once, during static
// initialisation, before the tests run.
const bool registered = [] {
    registry().add<PointerProbe>("PointerProbe");
    registry().add<Layer>("Layer");
    return true;
}();

constexpr float frame = 1.0f / 60.0f;

// Each test gets a new fixture and with it a new world, but the event log is global, so SetUp
// empties it before the root is put in place.
struct PointerTest : ::testing::Test {
    void SetUp() override {
        g_events.clear();
        auto r = std::make_shared<GameObject>("root");
        r->local_scale = {0.01f, 0.01f, 1};  // scene authored in reference pixels
        world.set_root(r);
    }
    // A box of `size` pixels centred at `pos` pixels from the screen centre.
    GameObject& box(const char* name, Vec2 pos, Vec2 size, int order = 0, bool trigger = false) {
        // The box goes directly under the root, so its numbers are pixels: 100 of them become 1
        // world unit through the root's 0.01 scale. The order of calls is the tree order, which
        // decides between boxes of equal sorting order.
        auto& g = world.root().add_child(name);
        g.local_position = {pos.x, pos.y, 0};
        auto& c = g.add<BoxCollider>();
        c.size = size;
        c.is_trigger = trigger;
        // Triggers get a probe as well, so both sides of an overlap report it.
        g.add<PointerProbe>();
        g.add<Layer>().sorting_order = order;
        return g;
    }
    static std::vector<std::string> overlap_events() {
        std::vector<std::string> out;
        // The colon written by note() is part of the search, so a name that merely contains
        // "begin" or "end" does not match. "item:enter" is dropped too, since ":enter" does not
        // contain ":end".
        for (auto& e : g_events)
            if (e.find(":begin") != std::string::npos || e.find(":end") != std::string::npos) out.push_back(e);
        return out;
    }
    // Screen pixel (y down) of a point given in pixels from the centre (y up).
    static Vec2 screen(Vec2 p) { return {800 + p.x, 360 - p.y}; }
    World world;
};

// At y 0, low spans x -50 to 50, high -30 to 70 and later -70 to 30. The point (-45, 45) lies in
// low and later but not in high; both have order 1, so the later child must win.
TEST_F(PointerTest, PointQueryPicksTheTopmost) {
    auto& low = box("low", {0, 0}, {100, 100}, 1);
    auto& high = box("high", {20, 0}, {100, 100}, 5);
    auto& later = box("later", {-20, 0}, {100, 100}, 1);
    struct Case {
        Vec2 at;
        GameObject* expected;
    } cases[] = {
        {{0, 0}, &high},       // all three overlap: highest sorting order wins
        {{-60, 0}, &later},    // low and later tie on order: the later one in tree order is on top
        {{-45, 45}, &later},
        {{200, 0}, nullptr},   // nothing there
        {{65, 0}, &high},
    };
    for (auto& c : cases) {
        // The point takes the same road as real input: centre pixels to screen pixels, then
        // through the camera to the world. A miss gives null, which is compared as such.
        BoxCollider* hit = world.point_query(world.camera().screen_to_world(screen(c.at)));
        EXPECT_EQ(hit ? &hit->game_object() : nullptr, c.expected) << c.at.x << "," << c.at.y;
    }
    // All three boxes cover x 10, so taking the winners away one by one uncovers the next: without
    // high's collider it is later, and with later inactive it is low.
    high.get<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(&world.point_query(world.camera().screen_to_world(screen({10, 0})))->game_object(), &later);
    later.set_active(false);
    EXPECT_EQ(&world.point_query(world.camera().screen_to_world(screen({10, 0})))->game_object(), &low);
}

TEST_F(PointerTest, PointQueryFollowsRotationAndScale) {
    auto& g = box("bar", {0, 0}, {200, 20});
    // A quarter turn stands the 200 by 20 bar upright: it now covers x -10 to 10 and y -100 to
    // 100. So (0, 90) hits and (90, 0) misses, the reverse of the unturned bar.
    g.local_euler = {0, 0, 90};
    EXPECT_NE(world.point_query(world.camera().screen_to_world(screen({0, 90}))), nullptr);
    EXPECT_EQ(world.point_query(world.camera().screen_to_world(screen({90, 0}))), nullptr);
    // The scale acts along the bar's own x axis, which now points up the screen. The long side
    // halves to 100 pixels, reaching only y 50, so y 60 misses.
    g.local_scale = {0.5f, 1, 1};
    EXPECT_EQ(world.point_query(world.camera().screen_to_world(screen({0, 60}))), nullptr);
}

// The press binds the pointer to a until release. Hovering still follows the pointer, hence a:exit
// and b:enter while held, but b gets neither down nor up.
TEST_F(PointerTest, ReleaseGoesToThePressedObjectWhereverThePointerIs) {
    auto& a = box("a", {-200, 0}, {100, 100});
    box("b", {200, 0}, {100, 100});
    auto& in = world.input();
    in.pointer_moved(screen({-200, 0}));
    world.step(frame);
    in.pointer_pressed(screen({-200, 0}));
    world.step(frame);
    in.pointer_moved(screen({200, 0}));
    world.step(frame);
    // A step without new input: it must add no event to the log, while the held object goes on
    // being dragged.
    world.step(frame);
    in.pointer_released(screen({200, 0}));
    world.step(frame);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:enter", "a:down", "a:exit", "b:enter", "a:up"}));
    // A lower bound, so the test does not fix whether the steps of the press and of the release
    // both count as drags.
    EXPECT_GE(a.get<PointerProbe>()->drags, 3);
    EXPECT_EQ(world.pressed_object(), nullptr);
}

// The press at (300, 300) is far from a, which spans x -250 to -150, so no object is bound to it.
// Releasing over a then only makes the pointer enter it; an up needs an earlier down on an object.
TEST_F(PointerTest, PressOnNothingDeliversNothing) {
    box("a", {-200, 0}, {100, 100});
    world.input().pointer_pressed(screen({300, 300}));
    world.step(frame);
    world.input().pointer_released(screen({-200, 0}));
    world.step(frame);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:enter"}));
}

TEST_F(PointerTest, OverlapsBeginAndEndWhileDragging) {
    auto& item = box("item", {-300, 0}, {50, 50});
    box("t1", {0, 0}, {100, 100}, 0, true);
    box("t2", {100, 0}, {100, 100}, 0, true);
    box("solid", {-300, 200}, {100, 100});  // not a trigger: never reported
    auto& in = world.input();
    in.pointer_pressed(screen({-300, 0}));
    world.step(frame);
    g_events.clear();

    // The probe does not follow the pointer by itself, so the item is moved along by hand before
    // the step that looks for overlaps.
    auto drag_to = [&](Vec2 p) {
        in.pointer_moved(screen(p));
        item.local_position = {p.x, p.y, 0};
        world.step(frame);
    };
    // The item reaches 25 pixels to each side, t1 spans x -50 to 50 and t2 50 to 150. At x 0 it
    // touches t1 only, at 40 (15 to 65) both, at 150 (125 to 175) t2 only. The first stop lies on
    // the solid box and must report nothing.
    drag_to({-300, 200});
    drag_to({0, 0});
    drag_to({40, 0});
    drag_to({150, 0});
    EXPECT_EQ(overlap_events(), (std::vector<std::string>{"item:begin t1", "t1:begin item", "item:begin t2", "t2:begin item",
                                                          "item:end t1", "t1:end item"}));
    g_events.clear();
    // The item still lies over t2 here, so it is the release that ends the overlap, not a
    // movement.
    in.pointer_released(screen({150, 0}));
    world.step(frame);
    // The release is delivered before the overlaps the press had are ended.
    EXPECT_EQ(g_events, (std::vector<std::string>{"item:up", "item:end t2", "t2:end item"}));
}

TEST_F(PointerTest, OverlapEndsWhenTheTargetGoesAway) {
    // Order 1 puts the item above the trigger, so the press takes the item and the trigger becomes
    // the thing it overlaps.
    auto& item = box("item", {0, 0}, {50, 50}, 1);
    auto& t = box("t", {0, 0}, {100, 100}, 0, true);
    world.input().pointer_pressed(screen({0, 0}));
    world.step(frame);
    EXPECT_EQ(g_events.back(), "t:begin item");
    // The item has not moved and the press is still held; the trigger's going inactive is enough
    // to end the overlap, and the item that remains is told last.
    t.set_active(false);
    world.step(frame);
    EXPECT_EQ(g_events.back(), "item:end t");
    (void)item;
}


// Pointer events that all arrive before one step (a fast hand, a touch screen, a slow frame) are
// taken in order, each where it happened: a step ends at its first button change, except that a
// press and its release at one place make one click.
struct QueuedCase {
    const char* what;
    // GoogleTest finds this by argument-dependent lookup and prints the description instead of the
    // object's raw bytes.
    friend void PrintTo(const QueuedCase& c, std::ostream* os) { *os << c.what; }
    enum Kind { move, press, release };
    std::vector<std::pair<Kind, Vec2>> events;         // all delivered before the first step
    // Its length is also the number of steps run. An empty list demands a silent step, so a
    // trailing one proves that nothing is left over or delivered twice.
    std::vector<std::vector<std::string>> per_step;    // what each following step delivers
};

// Pixels from the centre, y up. The 100 pixel boxes of the test reach 50 to each side, so on_none
// at y 250 is clear of both.
constexpr Vec2 on_a{-200, 0}, on_b{200, 0}, on_none{0, 250};

// A move made while the button is held takes a step of its own: in the swipe the release at the
// same place waits for a third step. Without that move, a release at b brings the exit, the enter
// and the up together in the second step.
const QueuedCase queued_cases[] = {
    {"press then move: the press is where it happened",
     {{QueuedCase::press, on_a}, {QueuedCase::move, on_b}},
     {{"a:enter", "a:down"}, {"a:exit", "b:enter"}, {}}},
    {"move then press: the press is where the pointer went",
     {{QueuedCase::move, on_a}, {QueuedCase::press, on_b}},
     {{"b:enter", "b:down"}, {}}},
    {"a click within one step",
     {{QueuedCase::move, on_a}, {QueuedCase::press, on_a}, {QueuedCase::release, on_a}},
     {{"a:enter", "a:down", "a:up"}, {}}},
    {"a swipe: press, move and release before one step",
     {{QueuedCase::press, on_a}, {QueuedCase::move, on_b}, {QueuedCase::release, on_b}},
     {{"a:enter", "a:down"}, {"a:exit", "b:enter"}, {"a:up"}, {}}},
    {"press and release at two places: the release waits for its own step",
     {{QueuedCase::press, on_a}, {QueuedCase::release, on_b}},
     {{"a:enter", "a:down"}, {"a:exit", "b:enter", "a:up"}, {}}},
    {"two clicks on two objects before one step",
     {{QueuedCase::press, on_a}, {QueuedCase::release, on_a}, {QueuedCase::press, on_b}, {QueuedCase::release, on_b}},
     {{"a:enter", "a:down", "a:up"}, {"a:exit", "b:enter", "b:down", "b:up"}, {}}},
    {"a press on nothing, then a move onto an object",
     {{QueuedCase::press, on_none}, {QueuedCase::move, on_a}, {QueuedCase::release, on_a}},
     {{}, {"a:enter"}, {}, {}}},
    {"a release without a press is no release",
     {{QueuedCase::release, on_a}, {QueuedCase::move, on_b}},
     {{"a:enter"}, {"a:exit", "b:enter"}}},
    {"a run of moves ends where the last one does",
     {{QueuedCase::move, on_a}, {QueuedCase::move, on_none}, {QueuedCase::move, on_b}, {QueuedCase::press, on_b}},
     {{"b:enter", "b:down"}, {}}},
};

class QueuedPointerEvents : public PointerTest, public ::testing::WithParamInterface<QueuedCase> {};

TEST_P(QueuedPointerEvents, AreDeliveredInOrderEachWhereItHappened) {
    const QueuedCase& c = GetParam();
    box("a", on_a, {100, 100});
    box("b", on_b, {100, 100});
    Input& in = world.input();
    // Everything is queued before the first step; stepping inside this loop would spread the
    // events out and test nothing about queueing.
    for (const auto& [kind, at] : c.events) {
        const Vec2 px = screen(at);
        if (kind == QueuedCase::move) in.pointer_moved(px);
        if (kind == QueuedCase::press) in.pointer_pressed(px);
        if (kind == QueuedCase::release) in.pointer_released(px);
    }
    for (size_t i = 0; i < c.per_step.size(); ++i) {
        // Cleared before each step, so the comparison holds exactly what that one step delivered.
        g_events.clear();
        world.step(frame);
        EXPECT_EQ(g_events, c.per_step[i]) << "step " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Pointer, QueuedPointerEvents, ::testing::ValuesIn(queued_cases),
                         testing_support::case_name<QueuedCase>);

}  // namespace
