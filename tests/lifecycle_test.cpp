// The order of lifecycle hooks, delayed calls, removal and copying on the real frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

using namespace platform;

namespace {

// Drives a real World through fixed steps and checks which hooks its components hear, in which
// order and on which step. Probe components append a line to this shared list from each hook, and
// the tests compare the list with an exact sequence. Hooks fire from two places: set_root,
// set_active and set_enabled fire some at once, while step fires started, the delayed calls and
// the removals. Because the list outlives a single test, the fixture empties it first, and tests
// clear it again once their setup has produced events they don't want to compare.
std::vector<std::string> g_events;

// Records every hook as "object.label:hook".
class Probe : public ComponentOf<Probe> {
public:
    // Tells apart two probes on the same object, as in "a.1:created" and "a.2:created".
    std::string label = "p";
    // Gives the copy test a reference to follow; no hook reads it.
    Ref<GameObject> buddy;
    // Counts ping only; again leaves its trace in the event list alone.
    int calls = 0;

    void on_created() override { note("created"); }
    void on_enabled() override { note("enabled"); }
    void on_started() override { note("started"); }
    void on_update() override {
        if (log_updates) note("update");
    }
    void on_disabled() override { note("disabled"); }
    void on_destroyed() override { note("destroyed"); }
    // The time is rounded to whole milliseconds, so a call at 0.05 s reads "ping@50" despite
    // floating-point error.
    void ping() {
        ++calls;
        note("ping@" + std::to_string(int(world()->time() * 1000 + 0.5)));
    }
    // Queues itself anew from inside its own delayed call, which would loop forever within one
    // step if the world ran calls queued during that step.
    void again() {
        note("again");
        invoke("again", 0);
    }

    // Off by default, since an update line for each step would break the exact event lists the
    // tests compare.
    bool log_updates = false;

    // These strings are the names that invoke, cancel_invoke and call_method are given in the
    // tests, so renaming one here means changing those calls too.
    static void describe(TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label).field("buddy", &Probe::buddy).method("ping", &Probe::ping).method("again", &Probe::again);
    }

private:
    void note(const std::string& hook) { g_events.push_back(game_object().name() + "." + label + ":" + hook); }
};

// The initialiser runs before main, so the type is registered before a test body starts; the bool
// exists only to give the call a place to run.
const bool registered = [] {
    registry().add<Probe>("Probe");
    return true;
}();

Probe& probe(GameObject& g, std::string label = "p") {
    auto& p = g.add<Probe>();
    p.label = std::move(label);
    return p;
}

// Sixty steps make one second of game time, so a delay of 0.5 s is 30 steps.
constexpr float frame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so the world starts empty every time; only the
// global event list needs clearing by hand.
struct LifecycleTest : ::testing::Test {
    void SetUp() override { g_events.clear(); }
    World world;
};

TEST_F(LifecycleTest, ActivationVisitsParentThenChildrenAndComponentsInOrder) {
    auto root = std::make_shared<GameObject>("root");
    auto& a = root->add_child("a");
    probe(a, "1");
    probe(a, "2");
    auto& b = a.add_child("b");
    probe(b);
    auto& c = a.add_child("c");
    probe(c);
    // Put to sleep before the tree enters the world, so c hears nothing, not even created, until
    // it is first activated below.
    c.set_active(false);
    auto& d = root->add_child("d");
    probe(d);

    // The walk is depth first: a's components, then its child b, and only then a's sibling d.
    // Started is missing here because it waits for the next step.
    world.set_root(root);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.1:created", "a.1:enabled", "a.2:created", "a.2:enabled", "b.p:created",
                                                  "b.p:enabled", "d.p:created", "d.p:enabled"}));
    g_events.clear();
    world.step(frame);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.1:started", "a.2:started", "b.p:started", "d.p:started"}));

    g_events.clear();
    a.set_active(false);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.1:disabled", "a.2:disabled", "b.p:disabled"}));

    // Reactivating enables again but creates nothing new; the inactive child stays asleep.
    g_events.clear();
    a.set_active(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.1:enabled", "a.2:enabled", "b.p:enabled"}));

    g_events.clear();
    c.set_active(true);
    world.step(frame);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.p:created", "c.p:enabled", "c.p:started"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    auto root = std::make_shared<GameObject>("root");
    auto& a = root->add_child("a");
    auto& p = probe(a);
    // Disabling the component, unlike deactivating its object, does not hold back created; enabled
    // and started wait for set_enabled.
    p.set_enabled(false);
    world.set_root(root);
    world.step(frame);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.p:created"}));

    g_events.clear();
    p.set_enabled(true);
    world.step(frame);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.p:enabled", "a.p:started"}));
}

TEST_F(LifecycleTest, ChildOfInactiveParentWakesOnlyWithItsParent) {
    auto root = std::make_shared<GameObject>("root");
    auto& a = root->add_child("a");
    a.set_active(false);
    auto& b = a.add_child("b");
    probe(b);
    world.set_root(root);
    // Toggling b's own flag under a sleeping parent wakes nothing; the flag ends up true, so b
    // wakes together with a.
    b.set_active(false);
    b.set_active(true);
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(b.active_in_hierarchy());
    a.set_active(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.p:created", "b.p:enabled"}));
}

TEST_F(LifecycleTest, RemovalIsDeferredToTheEndOfTheStep) {
    auto root = std::make_shared<GameObject>("root");
    auto& a = root->add_child("a");
    probe(a);
    auto& b = a.add_child("b");
    probe(b);
    world.set_root(root);
    world.step(frame);
    g_events.clear();

    Ref<GameObject> ref(&a);
    world.destroy(a);
    EXPECT_TRUE(ref);  // still there until the step ends
    EXPECT_EQ(root->find("a"), &a);
    world.step(frame);
    // Disabled goes from parent to child, but destroyed goes from child to parent, so a parent's
    // destroyed hook runs after its children's.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.p:disabled", "b.p:disabled", "b.p:destroyed", "a.p:destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(root->find("a"), nullptr);
}

// A scene started again replaces the root: the old scene's scripts hear they are destroyed (and
// so take back the hooks they left with the world) before the new scene's are created.
TEST_F(LifecycleTest, AReplacedRootIsDestroyedBeforeTheNewOneStarts) {
    auto first = std::make_shared<GameObject>("old");
    probe(first->add_child("a"));
    world.set_root(first);
    world.step(frame);
    auto second = std::make_shared<GameObject>("new");
    probe(second->add_child("b"));
    g_events.clear();
    // The local pointer still holds the old root, so the destroyed event comes from the swap
    // itself and not from the memory being freed. No disabled event precedes it.
    world.set_root(second);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.p:destroyed", "b.p:created", "b.p:enabled"}));
}

TEST_F(LifecycleTest, DelayedRemovalOnGameTime) {
    auto root = std::make_shared<GameObject>("root");
    auto& a = root->add_child("a");
    world.set_root(root);
    Ref<GameObject> ref(&a);
    world.destroy(a, 0.5f);
    // 29 steps reach about 0.483 s, short of the 0.5 s delay; the thirtieth reaches it.
    for (int i = 0; i < 29; ++i) world.step(frame);
    EXPECT_TRUE(ref);
    world.step(frame);
    EXPECT_FALSE(ref);
}

// One delay and the step it must land on: 0.2 s is 12 steps of 1/60 s, so 11 pass without the
// call. A delay of zero and one of a single frame both run on the first step.
struct InvokeCase {
    const char* name;
    float delay;
    int frames_before;  // frames after which the call has not happened yet
};

class InvokeTiming : public LifecycleTest, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(InvokeTiming, RunsOnTheExactFrame) {
    auto root = std::make_shared<GameObject>("root");
    auto& p = probe(root->add_child("a"));
    world.set_root(root);
    p.invoke("ping", GetParam().delay);
    for (int i = 0; i < GetParam().frames_before; ++i) world.step(frame);
    EXPECT_EQ(p.calls, 0);
    world.step(frame);
    EXPECT_EQ(p.calls, 1);
    // Half a second more shows that a delayed call fires once and doesn't repeat.
    for (int i = 0; i < 30; ++i) world.step(frame);
    EXPECT_EQ(p.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Delays, InvokeTiming,
                         ::testing::Values(InvokeCase{"zero", 0.0f, 0}, InvokeCase{"one_frame", frame, 0},
                                           InvokeCase{"point_two", 0.2f, 11}, InvokeCase{"half", 0.5f, 29},
                                           InvokeCase{"two_and_half", 2.5f, 149}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten steps of 0.02 s add up to a hair under 0.2 s in floating point: the call is still due on
// the tenth, as is a removal.
TEST_F(LifecycleTest, DelayOfWholeStepsRunsOnItsStepDespiteRounding) {
    auto root = std::make_shared<GameObject>("root");
    auto& p = probe(root->add_child("a"));
    auto& doomed = root->add_child("b");
    world.set_root(root);
    Ref<GameObject> ref(&doomed);
    p.invoke("ping", 0.2f);
    world.destroy(doomed, 0.2f);
    for (int i = 0; i < 9; ++i) world.step(0.02f);
    EXPECT_EQ(p.calls, 0);
    EXPECT_TRUE(ref);
    world.step(0.02f);
    EXPECT_EQ(p.calls, 1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DelayedCallsRunInDueOrderAndCanBeCancelled) {
    auto root = std::make_shared<GameObject>("root");
    auto& a = probe(root->add_child("a"), "a");
    auto& b = probe(root->add_child("b"), "b");
    world.set_root(root);
    world.step(frame);
    g_events.clear();
    // Queued out of due order on purpose: a's 0.05 s call, made last, must run first, and the two
    // 0.1 s calls keep the order b, then a.
    b.invoke("ping", 0.1f);
    a.invoke("ping", 0.1f);
    a.invoke("ping", 0.05f);
    b.invoke("again", 0.3f);
    EXPECT_TRUE(b.is_invoking("again"));
    // Cancelling goes by method name, so b's pending ping survives. Had again stayed queued, it
    // would add events from 0.3 s on and break the count of three.
    b.cancel_invoke("again");
    EXPECT_FALSE(b.is_invoking("again"));
    EXPECT_TRUE(b.is_invoking("ping"));
    for (int i = 0; i < 30; ++i) world.step(frame);
    // Due at 0.05 + start, then the two 0.1 calls in the order they were made.
    ASSERT_EQ(g_events.size(), 3u);
    // Nine characters cover "a.a:ping@" and leave out the time, which this test doesn't pin.
    EXPECT_EQ(g_events[0].substr(0, 9), "a.a:ping@");
    EXPECT_EQ(g_events[1].substr(0, 9), "b.b:ping@");
    EXPECT_EQ(g_events[2].substr(0, 9), "a.a:ping@");
}

TEST_F(LifecycleTest, DelayedCallsFreezeAtTimeScaleZero) {
    auto root = std::make_shared<GameObject>("root");
    auto& p = probe(root->add_child("a"));
    world.set_root(root);
    p.invoke("ping", 0.1f);
    world.time_scale = 0;
    // Two seconds' worth of steps, far beyond the 0.1 s delay, yet game time stands still.
    for (int i = 0; i < 120; ++i) world.step(frame);
    EXPECT_EQ(p.calls, 0);
    world.time_scale = 1;
    // Six steps are exactly 0.1 s, so none of the frozen steps counted towards the delay.
    for (int i = 0; i < 6; ++i) world.step(frame);
    EXPECT_EQ(p.calls, 1);
}

TEST_F(LifecycleTest, DelayedCallsRunOnInactiveObjectsAndDieWithRemovedOnes) {
    auto root = std::make_shared<GameObject>("root");
    auto& sleeper = root->add_child("sleeper");
    auto& s = probe(sleeper);
    auto& doomed = root->add_child("doomed");
    probe(doomed).invoke("ping", 0.2f);
    world.set_root(root);
    s.invoke("ping", 0.1f);
    sleeper.set_active(false);
    world.destroy(doomed);
    g_events.clear();
    for (int i = 0; i < 30; ++i) world.step(frame);
    // The sleeper's call runs although its object is inactive; the single ping counted below is
    // this one.
    EXPECT_EQ(s.calls, 1);
    EXPECT_EQ(std::count_if(g_events.begin(), g_events.end(), [](auto& e) { return e.find("ping") != std::string::npos; }), 1);
    EXPECT_EQ(world.pending_invokes(), 0u);
}

TEST_F(LifecycleTest, SelfReinvokeWithNoDelayRunsOncePerStep) {
    auto root = std::make_shared<GameObject>("root");
    auto& p = probe(root->add_child("a"));
    world.set_root(root);
    p.invoke("again", 0);
    g_events.clear();
    world.step(frame);
    world.step(frame);
    // A call queued with no delay while calls are running waits for the next step, giving one
    // again per step, and started comes before the first of them.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.p:started", "a.p:again", "a.p:again"}));
}

TEST_F(LifecycleTest, InvokingAnUnknownMethodIsAnError) {
    auto root = std::make_shared<GameObject>("root");
    auto& p = probe(root->add_child("a"));
    world.set_root(root);
    log::Capture cap;
    p.invoke("nope", 0.1f);
    EXPECT_TRUE(cap.contains(log::Level::error, "Probe has no method nope"));
    // The unknown name is refused when invoke is called, not when the delay runs out, so nothing
    // is left in the queue.
    EXPECT_EQ(world.pending_invokes(), 0u);
}

TEST_F(LifecycleTest, CopyRemapsInnerReferencesAndWakesWhenActive) {
    auto root = std::make_shared<GameObject>("root");
    auto& tmpl = root->add_child("tmpl");
    tmpl.set_active(false);
    tmpl.local_position = {3, 4, 0};
    auto& inner = tmpl.add_child("inner");
    auto& outside = root->add_child("outside");
    auto& p = probe(tmpl, "t");
    // One reference points inside the copied subtree and the other outside it: the first must lead
    // to the copy's own inner, the second must still lead to the original outside.
    p.buddy = &inner;
    auto& q = probe(inner, "i");
    q.buddy = &outside;
    auto& holder = root->add_child("holder");
    world.set_root(root);
    g_events.clear();

    GameObject& copy = world.instantiate(tmpl, holder);
    EXPECT_TRUE(g_events.empty());  // copied inactive, like its template
    EXPECT_EQ(copy.local_position, (Vec3{3, 4, 0}));
    auto* cp = copy.get<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->buddy.get(), copy.find("inner"));
    EXPECT_NE(cp->buddy.get(), &inner);
    EXPECT_EQ(copy.find("inner")->get<Probe>()->buddy.get(), &outside);

    copy.set_active(true);
    // Copies keep their template's names, so these events look like the template's, but that one
    // is still inactive.
    EXPECT_EQ(g_events, (std::vector<std::string>{"tmpl.t:created", "tmpl.t:enabled", "inner.i:created", "inner.i:enabled"}));
}

TEST_F(LifecycleTest, PathsAndChildPositions) {
    auto root = std::make_shared<GameObject>("root");
    auto& inv = root->add_child("inventory");
    inv.add_child("left_arw");
    auto& boxes = inv.add_child("Boxes");
    boxes.add_child("x");
    auto& y = boxes.add_child("y");
    world.set_root(root);
    // "#1" picks a child by zero-based position. A position past the end, or one that isn't a
    // number, finds nothing, and an empty path finds the object itself.
    struct Case {
        const char* path;
        GameObject* expected;
    } cases[] = {
        {"inventory/Boxes/y", &y}, {"/inventory/Boxes/#1", &y}, {"inventory/#1/#1", &y}, {"inventory/#2", nullptr},
        {"inventory/#x", nullptr}, {"inventory/#", nullptr},   {"nothing/here", nullptr}, {"", root.get()},
    };
    for (auto& c : cases) EXPECT_EQ(root->find(c.path), c.expected) << c.path;
    // A leading slash searches from the root even when asked of a deep object, and path() likewise
    // leaves out the root's own name.
    EXPECT_EQ(y.find("/inventory"), &inv);
    EXPECT_EQ(y.path(), "/inventory/Boxes/y");
    y.set_sibling_index(0);
    EXPECT_EQ(boxes.child(0), &y);
}

TEST_F(LifecycleTest, CallByNameChecksTheArgument) {
    auto root = std::make_shared<GameObject>("root");
    auto& p = probe(root->add_child("a"));
    world.set_root(root);
    log::Capture cap;
    EXPECT_TRUE(call_method(p, "ping", Arg{}));
    // ping takes no argument, so passing 3 is refused without running it; the count of 1 below
    // confirms that.
    EXPECT_FALSE(call_method(p, "ping", Arg{3}));
    EXPECT_FALSE(call_method(p, "missing", Arg{}));
    EXPECT_EQ(p.calls, 1);
    EXPECT_EQ(find_method_owner(*root->find("a"), "ping"), &p);
}

}  // namespace
