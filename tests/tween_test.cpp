// Tweens and sequences on the real frame loop: values at chosen times, loops, kills, lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "runtime/tween.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/world.hpp"

using namespace platform;

namespace {

// Sixty of these make a second, so the times used below fall on whole steps: 0.25 s is 15 frames
// and 0.5 s is 30. Where a test checks the frame on which something ends, that alignment is what
// makes the check meaningful.
constexpr float frame = 1.0f / 60.0f;
// Allowance for rounding in values read midway, where clock time and easing are both computed in
// floats. End values are mostly compared with EXPECT_EQ instead, because a finished tween must
// land on the given number itself.
constexpr float tol = 1e-4f;

// Runs a one-shot closure in its next on_update, and another when its method "call" is invoked.
class Script : public ComponentOf<Script> {
public:
    // Lets a test run code inside the update phase of a step, which is how the timing tests create
    // a tween in the middle of a frame.
    std::function<void()> next_update;
    std::function<void()> called;
    void on_update() override {
        if (!next_update) return;
        // The closure is moved out and the member cleared before the call, so it runs once and may
        // set a new next_update without destroying itself while it runs. The explicit nullptr is
        // needed because a moved-from std::function is not guaranteed to be empty.
        auto fn = std::move(next_update);
        next_update = nullptr;
        fn();
    }
    void call() {
        if (called) called();
    }
    // Exposes call() under the name that invoke("call", delay) looks up; without this entry the
    // delayed-call test would have no method to reach.
    static void describe(TypeBuilder<Script>& t) { t.method("call", &Script::call); }
};

// The variable exists for the side effect of its initialiser, which registers Script while static
// objects are being set up, ahead of the test bodies that add the component.
const bool registered = [] {
    registry().add<Script>("TweenTestScript");
    return true;
}();

// A world with two objects under an active root.
struct Stage {
    // Must stay declared before tw: members are initialised in declaration order, and tw binds to
    // the engine inside this world.
    World world;
    TweenEngine& tw = world.tweens();
    GameObject* obj = nullptr;
    GameObject* other = nullptr;

    // The local shared_ptr is gone when the constructor ends, so root and its children live on
    // through the world. obj and other are plain pointers into that tree and own nothing.
    Stage() {
        auto root = std::make_shared<GameObject>("root");
        obj = &root->add_child("obj");
        other = &root->add_child("other");
        world.set_root(root);
    }

    void run(float seconds) {
        // The quotient is rounded to the nearest frame because float division can land just under
        // a whole number, and truncating would then drop a step. A zero or negative span gives no
        // steps, so run_to with a time already passed leaves the world as it is.
        for (long i = std::lround(seconds / frame); i > 0; --i) world.step(frame);
    }
    // Steps until the clock reads `t` (from wherever it is now).
    void run_to(float t) { run(t - float(world.time())); }
};

// Inheriting from Stage gives each TEST_F its own world with the clock at zero, and lets the test
// body use obj, other, tw and run directly. The table tests build a Stage per row for the same
// reason.
struct TweenTest : ::testing::Test, Stage {};

// ---- curves ---------------------------------------------------------------------------------

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so it relies on linear and in_out_bounce bounding a gapless range;
    // a curve declared after in_out_bounce would not be visited. The inputs -0.5 and 1.5 check
    // that progress outside 0..1 is clamped, even for curves that overshoot in between.
    for (int e = int(Ease::linear); e <= int(Ease::in_out_bounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(ease_value(Ease(e), 0.0f), 0.0f);
        EXPECT_EQ(ease_value(Ease(e), 1.0f), 1.0f);
        EXPECT_EQ(ease_value(Ease(e), -0.5f), 0.0f);
        EXPECT_EQ(ease_value(Ease(e), 1.5f), 1.0f);
    }
}

// The expected values follow from the curve formulas: out_quad at 0.25 is 1 - 0.75² = 0.4375, and
// in_out_quad at 0.25 is 2 · 0.25² = 0.125. An "in" curve mirrors its "out" partner, so the two
// values at 0.5 add up to 1, as in 0.234375 + 0.765625 for bounce.
TEST(EaseTest, CurvesAtChosenPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::linear, 0.25f, 0.25f},        {Ease::in_quad, 0.5f, 0.25f},
        {Ease::out_quad, 0.5f, 0.75f},       {Ease::out_quad, 0.25f, 0.4375f},
        {Ease::in_out_quad, 0.25f, 0.125f},  {Ease::in_out_quad, 0.75f, 0.875f},
        {Ease::in_cubic, 0.5f, 0.125f},      {Ease::out_cubic, 0.5f, 0.875f},
        {Ease::in_out_cubic, 0.25f, 0.0625f}, {Ease::in_out_cubic, 0.5f, 0.5f},
        {Ease::in_sine, 0.5f, 0.2928932f},   {Ease::out_sine, 0.5f, 0.7071068f},
        {Ease::in_out_sine, 0.25f, 0.1464466f},
        // Back curves overshoot: below 0 on the way in, above 1 on the way out.
        {Ease::in_back, 0.5f, -0.0876975f},  {Ease::out_back, 0.5f, 1.0876975f},
        {Ease::in_out_back, 0.5f, 0.5f},     {Ease::out_bounce, 0.5f, 0.765625f},
        {Ease::in_bounce, 0.5f, 0.234375f},  {Ease::in_out_bounce, 0.5f, 0.5f},
        {Ease::out_elastic, 0.5f, 1.015625f}, {Ease::in_elastic, 0.5f, -0.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << int(c.ease) << " at " << c.t);
        EXPECT_NEAR(ease_value(c.ease, c.t), c.expected, 1e-5f);
    }
}

// ---- values over time -----------------------------------------------------------------------

TEST(TweenTableTest, MoveLocalFollowsItsEaseAtChosenTimes) {
    struct Case {
        Ease ease;
        float at;
        float x;
    };
    const Case cases[] = {
        {Ease::linear, 0.25f, 0.5f},  {Ease::linear, 0.5f, 1.0f},   {Ease::linear, 0.75f, 1.5f},
        {Ease::out_quad, 0.5f, 1.5f}, {Ease::in_quad, 0.5f, 0.5f},  {Ease::in_out_quad, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ease " << int(c.ease) << " at " << c.at);
        Stage fresh;
        fresh.obj->local_position = {0, 3, 1};
        fresh.tw.move_local(*fresh.obj, {2, 3, 1}, 1.0f).ease(c.ease);
        fresh.run(c.at);
        EXPECT_NEAR(fresh.obj->local_position.x, c.x, tol);
        EXPECT_EQ(fresh.obj->local_position.y, 3.0f);
    }
}

// Halfway through, out-quad has covered 75 % of the way, so x is 0.1 + 0.2 · 0.75 = 0.25. The end
// is compared exactly because start plus difference can round to a neighbour of 0.3f; the engine
// has to write the target itself. The finished tween then leaves the engine's list.
TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndValueIsExact) {
    obj->local_position = {0.1f, 0, 0};
    tw.move_local(*obj, {0.3f, 0, 0}, 0.5f);
    run(0.25f);
    EXPECT_NEAR(obj->local_position.x, 0.1f + 0.2f * 0.75f, tol);
    run(0.25f);
    EXPECT_EQ(obj->local_position.x, 0.3f);
    EXPECT_EQ(tw.active_count(), 0u);
}

// The child starts at world (10, 0), so halfway to (12, 4) is (11, 2). At the end the parent's
// offset and scale are divided out again: local x is (12 - 10) / 2 = 1 and local y is 4 / 2 = 2.
TEST_F(TweenTest, MoveWorksInWorldSpaceUnderAMovedParent) {
    GameObject& child = obj->add_child("child");
    obj->local_position = {10, 0, 0};
    obj->local_scale = {2, 2, 1};
    tw.move(child, {12, 4, 0}, 0.5f).ease(Ease::linear);
    run(0.25f);
    EXPECT_NEAR(child.world_position().x, 11, tol);
    EXPECT_NEAR(child.world_position().y, 2, tol);
    run(0.25f);
    EXPECT_NEAR(child.local_position.x, 1, tol);
    EXPECT_NEAR(child.local_position.y, 2, tol);
}

// Both tweens work on the same position vector during the same frames. Each may write its own
// component and no more; if either wrote the whole vector, it would put back a stale value for the
// other axis.
TEST_F(TweenTest, AxisMovesLeaveTheOtherAxisToItsOwnTween) {
    tw.move_local_x(*obj, 4, 0.4f).ease(Ease::linear);
    tw.move_local_y(*obj, -2, 0.4f).ease(Ease::linear);
    run(0.2f);
    EXPECT_NEAR(obj->local_position.x, 2, tol);
    EXPECT_NEAR(obj->local_position.y, -1, tol);
    run(0.2f);
    EXPECT_EQ(obj->local_position.x, 4);
    EXPECT_EQ(obj->local_position.y, -2);
}

// Three kinds of target run side by side with different lengths. At 0.25 s the scale is 1 + 2 ·
// 0.25 = 1.5 on z as well, since a single number scales all axes. The fill has no ease set, so it
// follows out-quad: 0.4375 of the way to 0.25. The fade ends at 0.5 s and its alpha must still be
// 0 at 1 s.
TEST_F(TweenTest, ScaleFadeAndFillAnimateTheirTargets) {
    auto& sprite = obj->add<Sprite>();
    auto& image = other->add<UiImage>();
    image.fill_amount = 0;
    tw.scale(*obj, 3.0f, 1.0f).ease(Ease::linear);
    tw.fade(sprite, 0.0f, 0.5f).ease(Ease::linear);
    tw.fill(image, 0.25f, 1.0f);
    run(0.25f);
    EXPECT_NEAR(obj->local_scale.x, 1.5f, tol);
    EXPECT_NEAR(obj->local_scale.z, 1.5f, tol);
    EXPECT_NEAR(sprite.color.a, 0.5f, tol);
    EXPECT_NEAR(image.fill_amount, 0.25f * 0.4375f, tol);
    run(0.75f);
    EXPECT_EQ(obj->local_scale.y, 3);
    EXPECT_EQ(sprite.color.a, 0);
    EXPECT_EQ(image.fill_amount, 0.25f);
}

TEST_F(TweenTest, CustomFloatGoesThroughGetterAndSetter) {
    float value = 10;
    // The lambdas hold value by reference, so the tween has to finish or be killed before the
    // variable goes out of scope; here it finishes within the test.
    tw.to([&] { return value; }, [&](float v) { value = v; }, 20, 1.0f).ease(Ease::linear);
    run(0.5f);
    EXPECT_NEAR(value, 15, tol);
    run(0.5f);
    EXPECT_EQ(value, 20);
}

TEST_F(TweenTest, RelativeAndFromTweens) {
    obj->local_position = {0, 2, 0};
    // relative() treats 1.21 as a distance from the start, so y ends at 2 + 1.21 = 3.21 and not at
    // 1.21.
    tw.move_local_y(*obj, 1.21f, 0.3f).relative();
    run(0.3f);
    EXPECT_NEAR(obj->local_position.y, 3.21f, tol);

    other->local_position = {1, 0, 0};
    // from() swaps the ends: the object jumps to the given 5 and travels back to the 1 it had
    // before. Halfway is therefore 3, and the last step restores 1 exactly.
    tw.move_local(*other, {5, 0, 0}, 1.0f).from().ease(Ease::linear);
    EXPECT_EQ(other->local_position.x, 5);  // shown at once, before the first step
    run(0.5f);
    EXPECT_NEAR(other->local_position.x, 3, tol);
    run(0.5f);
    EXPECT_EQ(other->local_position.x, 1);
}

// ---- rotation -------------------------------------------------------------------------------

TEST(TweenTableTest, RotateShortestWayOrThroughTheGivenAngles) {
    struct Case {
        float from, to;
        RotateMode mode;
        float halfway, end;
    };
    const Case cases[] = {
        {350, 10, RotateMode::shortest, 360, 10},  // +20 across 360, ends on the given angle
        {350, 10, RotateMode::full, 180, 10},      // -340 the long way
        {0, 360, RotateMode::full, 180, 360},      // one whole turn
        {0, 360, RotateMode::shortest, 0, 360},    // the same orientation: no turn
        {0, 270, RotateMode::shortest, -45, 270},  // -90 rather than +270
        {10, -10, RotateMode::shortest, 0, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (c.mode == RotateMode::full ? " full" : " shortest"));
        Stage fresh;
        fresh.obj->local_euler = {0, 0, c.from};
        fresh.tw.rotate_local(*fresh.obj, {0, 0, c.to}, 1.0f, c.mode).ease(Ease::linear);
        fresh.run(0.5f);
        EXPECT_NEAR(fresh.obj->local_euler.z, c.halfway, 1e-3f);
        fresh.run(0.5f);
        EXPECT_EQ(fresh.obj->local_euler.z, c.end);
    }
}

// The two 70s are different quantities. Halfway from world 40 to world 100 is a world angle of 70;
// at the end the world angle is 100, and taking off the parent's 30 leaves a local angle of 70.
TEST_F(TweenTest, RotateInWorldSpaceAccountsForTheParent) {
    GameObject& child = obj->add_child("child");
    obj->local_euler = {0, 0, 30};
    child.local_euler = {0, 0, 10};  // world 40
    tw.rotate(child, {0, 0, 100}, 0.4f).ease(Ease::linear);
    run(0.2f);
    EXPECT_NEAR(child.world_euler().z, 70, 1e-3f);
    run(0.2f);
    EXPECT_NEAR(child.local_euler.z, 70, 1e-3f);
}

// ---- timing ---------------------------------------------------------------------------------

TEST_F(TweenTest, TweenMadeDuringAStepEndsWithADelayedCallOfTheSameLength) {
    auto& s = obj->add<Script>();
    double made_at = -1, called_at = -1;
    float x_at_call = -1;
    // Tween and delayed call are both created inside the update of the first step, at the same
    // clock reading, so that they can be compared from a common start. made_at and called_at are
    // read from the world clock within the steps concerned.
    s.next_update = [&] {
        made_at = world.time();
        tw.move_local_x(*obj, 1, 0.5f).ease(Ease::linear);
        s.invoke("call", 0.5f);
    };
    s.called = [&] {
        called_at = world.time();
        x_at_call = obj->local_position.x;
    };
    world.step(frame);
    EXPECT_EQ(obj->local_position.x, 0);  // started, not advanced, in the step that made it
    // Together with the step that made the tween this is 30 steps, of which 29 advanced it, so x
    // is 29/30. called_at still holds its initial -1, which shows that the call did not come a
    // frame early.
    run(29 * frame);
    EXPECT_LT(called_at, 0);
    EXPECT_NEAR(obj->local_position.x, 29.0f / 30.0f, tol);
    // Both fall due in this step. The call runs first and still sees 29/30; the tween phase then
    // brings x to 1. A delayed method that depends on a tween of equal length having finished
    // would therefore read the value one frame short.
    world.step(frame);
    EXPECT_NEAR(called_at - made_at, 0.5, 1e-6);
    EXPECT_NEAR(x_at_call, 29.0f / 30.0f, tol);  // delayed calls run before tweens
    EXPECT_EQ(obj->local_position.x, 1);
}

// An ordinary tween made during a step is started but not advanced until the next one. A
// zero-length tween is the exception: its end value is visible in the same frame, and it no longer
// counts as active afterwards.
TEST_F(TweenTest, ZeroLengthTweenAppliesInTheStepThatMadeIt) {
    auto& sprite = obj->add<Sprite>();
    auto& s = obj->add<Script>();
    s.next_update = [&] { tw.fade(sprite, 0.2f, 0); };
    world.step(frame);
    EXPECT_EQ(sprite.color.a, 0.2f);
    EXPECT_EQ(tw.active_count(), 0u);
}

// After 1.0 s in total the tween has run for 0.5 s, starting from the 4 set during the delay: 4 +
// 6 · 0.5 = 7. A start value read when the tween was created would give 5 instead.
TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
    tw.move_local_x(*obj, 10, 1.0f).ease(Ease::linear).delay(0.5f);
    run(0.3f);
    EXPECT_EQ(obj->local_position.x, 0);
    obj->local_position.x = 4;  // moved by something else during the delay
    run(0.7f);
    EXPECT_NEAR(obj->local_position.x, 4 + 6 * 0.5f, tol);
    run(0.5f);
    EXPECT_EQ(obj->local_position.x, 10);
}

// The middle 0.5 s pass with the time scale at zero. The scaled tween holds at 0.25 and resumes
// from there to 0.5, without catching up on the pause; the unscaled one goes on through 0.75 to 1.
TEST(TweenTableTest, TimeScaleZeroFreezesUnlessUnscaled) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
        Stage fresh;
        fresh.tw.move_local_x(*fresh.obj, 1, 1.0f).ease(Ease::linear).unscaled(unscaled);
        fresh.run(0.25f);
        fresh.world.time_scale = 0;
        fresh.run(0.5f);
        EXPECT_NEAR(fresh.obj->local_position.x, unscaled ? 0.75f : 0.25f, tol);
        fresh.world.time_scale = 1;
        fresh.run(0.25f);
        EXPECT_NEAR(fresh.obj->local_position.x, unscaled ? 1.0f : 0.5f, tol);
    }
}

// ---- loops ----------------------------------------------------------------------------------

TEST_F(TweenTest, RestartLoopsRunFromTheStartEachTimeAndCompleteOnce) {
    int completions = 0;
    tw.move_local_x(*obj, 1, 0.5f).ease(Ease::linear).loops(3).on_complete([&] { ++completions; });
    struct Probe {
        float at, x;
    };
    for (Probe p : {Probe{0.25f, 0.5f}, {0.75f, 0.5f}, {1.0f, 0.0f}, {1.4f, 0.8f}}) {
        run_to(p.at);
        EXPECT_NEAR(obj->local_position.x, p.x, tol) << "at " << p.at;
    }
    EXPECT_EQ(completions, 0);
    run_to(1.5f);
    EXPECT_EQ(obj->local_position.x, 1);
    EXPECT_EQ(completions, 1);
    run(0.5f);
    EXPECT_EQ(completions, 1);
}

// Whether the number of finished loops is even or odd gives the direction. At 10.1 s twenty loops
// are done, so the tween runs forwards and is at 0.2; at 10.6 s it is 0.1 s into a backward loop
// and is at 0.8. The wider tolerance covers rounding built up over more than 600 steps.
TEST_F(TweenTest, EndlessYoyoOscillates) {
    tw.move_local_x(*obj, 1, 0.5f).ease(Ease::linear).loops(endless, LoopType::yoyo);
    struct Probe {
        float at, x;
    };
    for (Probe p : {Probe{0.25f, 0.5f}, {0.5f, 1.0f}, {0.6f, 0.8f}, {1.0f, 0.0f}, {1.25f, 0.5f}, {1.5f, 1.0f},
                    {10.1f, 0.2f}, {10.6f, 0.8f}}) {
        run_to(p.at);
        EXPECT_NEAR(obj->local_position.x, p.x, 1e-3f) << "at " << p.at;
    }
    EXPECT_TRUE(tw.is_tweening(*obj));
}

TEST_F(TweenTest, YoyoPlaysTheCurveBackwards) {
    // out-quad forwards, so the way back starts slowly and ends fast.
    tw.move_local_x(*obj, 1, 0.5f).loops(2, LoopType::yoyo);
    run_to(0.25f);
    EXPECT_NEAR(obj->local_position.x, 0.75f, tol);
    // A quarter second into the way back the curve is read at 0.5 from its other end, giving 0.75
    // again. Easing the return afresh from 1 to 0 would give 0.25 here.
    run_to(0.75f);
    EXPECT_NEAR(obj->local_position.x, 0.75f, tol);
    run_to(1.0f);
    EXPECT_EQ(obj->local_position.x, 0);
}

// ---- sequences ------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbackTiming) {
    std::vector<double> calls;
    bool done = false;
    // append puts an item at the current end, while join starts it together with the item appended
    // before it. This gives the move at 0 to 0.5, the scale at 0 to 0.25, the gap up to 0.75, the
    // callback at 0.75 and the second move up to 1.25. The shorter joined scale adds nothing to
    // the length.
    auto seq = tw.sequence();
    seq.append(tw.move_local_x(*obj, 1, 0.5f).ease(Ease::linear))
        .join(tw.scale(*obj, 2.0f, 0.25f).ease(Ease::linear))
        .append_interval(0.25f)
        .append_callback([&] { calls.push_back(world.time()); })
        .append(tw.move_local_y(*obj, 1, 0.5f).ease(Ease::linear))
        .on_complete([&] { done = true; });
    EXPECT_FLOAT_EQ(seq.duration(), 1.25f);
    EXPECT_DOUBLE_EQ(seq.length(), 1.25);

    run_to(0.15f);
    EXPECT_NEAR(obj->local_position.x, 0.3f, tol);
    EXPECT_NEAR(obj->local_scale.x, 1.6f, tol);
    run_to(0.5f);
    EXPECT_EQ(obj->local_position.x, 1);
    EXPECT_EQ(obj->local_scale.x, 2);
    run_to(0.7f);
    EXPECT_EQ(obj->local_position.y, 0);  // the interval
    EXPECT_TRUE(calls.empty());
    run_to(0.75f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 0.75, 1e-6);
    run_to(1.0f);
    EXPECT_NEAR(obj->local_position.y, 0.5f, tol);
    EXPECT_FALSE(done);
    run_to(1.25f);
    EXPECT_EQ(obj->local_position.y, 1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(seq.is_active());
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TweenTest, SequenceOfZeroLengthStepsThenAGrowth) {
    // A reveal: jump to 30 % at once (twice), then grow back over 0.7 s.
    obj->local_scale = {2, 2, 1};
    auto seq = tw.sequence();
    seq.append(tw.scale(*obj, {0.6f, 0.6f, 1}, 0))
        .append(tw.scale(*obj, {0.6f, 0.6f, 1}, 0))
        .append(tw.scale(*obj, {2, 2, 1}, 0.7f).ease(Ease::linear));
    // Both jumps and the first frame of growth must fit into this one step, giving 0.6 + 1.4 ·
    // (1/60) / 0.7, about 0.633. If each zero-length item used up a frame, the reveal would start
    // late and the checks at 0.35 s and 0.7 s would fail too.
    world.step(frame);
    EXPECT_NEAR(obj->local_scale.x, 0.6f + 1.4f * frame / 0.7f, tol);
    run_to(0.35f);
    EXPECT_NEAR(obj->local_scale.x, 1.3f, tol);
    run_to(0.7f);
    EXPECT_EQ(obj->local_scale.x, 2);
}

TEST_F(TweenTest, InsertPlacesItemsAtAbsoluteTimes) {
    std::vector<int> order;
    // The callbacks are added with the later time first and must still run in time order. The
    // inserted move overlaps the appended one: at 0.6 s it is 0.1 s into its 0.25 s, so y is 0.4.
    auto seq = tw.sequence();
    seq.append(tw.move_local_x(*obj, 1, 1.0f).ease(Ease::linear))
        .insert(0.5f, tw.move_local_y(*obj, 1, 0.25f).ease(Ease::linear))
        .insert_callback(0.3f, [&] { order.push_back(3); })
        .insert_callback(0.1f, [&] { order.push_back(1); });
    run_to(0.6f);
    EXPECT_NEAR(obj->local_position.x, 0.6f, tol);
    EXPECT_NEAR(obj->local_position.y, 0.4f, tol);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST_F(TweenTest, EndlessYoyoPulseSequence) {
    // The selection pulse: to 115 % over 0.5 s, back over 0.5 s, forever as a yoyo.
    auto seq = tw.sequence();
    // In the second pass the whole timeline runs backwards, so 1.25 s shows the state of 0.75 s:
    // 1.15 - 0.15 · 0.75 = 1.0375. At 6.5 s six passes are over and the seventh, a forward one, is
    // at its midpoint, 1.15.
    seq.append(tw.scale(*obj, {1.15f, 1.15f, 1}, 0.5f))
        .append(tw.scale(*obj, {1, 1, 1}, 0.5f))
        .loops(endless, LoopType::yoyo)
        .auto_kill(false);
    struct Probe {
        float at, scale;
    };
    // out-quad: a quarter in is 75 % of the way.
    for (Probe p : {Probe{0.25f, 1.1125f}, {0.5f, 1.15f}, {0.75f, 1.0375f}, {1.0f, 1.0f}, {1.25f, 1.0375f},
                    {1.5f, 1.15f}, {1.75f, 1.1125f}, {2.0f, 1.0f}, {2.25f, 1.1125f}, {6.5f, 1.15f}}) {
        run_to(p.at);
        EXPECT_NEAR(obj->local_scale.x, p.scale, 1e-3f) << "at " << p.at;
        EXPECT_EQ(obj->local_scale.z, 1);
    }
    EXPECT_TRUE(seq.is_playing());
    run_to(6.75f);
    const float held = obj->local_scale.x;
    // kill() removes the sequence in spite of auto_kill(false), which keeps a tween past its own
    // end but does not protect it from a kill. The scale stays where it was, with no return to 1.
    seq.kill();
    run(0.5f);
    EXPECT_EQ(obj->local_scale.x, held);
    EXPECT_FALSE(tw.is_tweening(*obj));
}

TEST_F(TweenTest, SequenceRestartLoopsRewindAndRepeatCallbacks) {
    int calls = 0;
    auto seq = tw.sequence();
    // The callback sits at the end of each 0.5 s pass. At 0.75 s one pass is over and x is halfway
    // through the second; at 1.5 s the last pass must still fire its callback before the sequence
    // ends, which makes three.
    seq.append(tw.move_local_x(*obj, 1, 0.5f).ease(Ease::linear)).append_callback([&] { ++calls; }).loops(3);
    run_to(0.75f);
    EXPECT_NEAR(obj->local_position.x, 0.5f, tol);
    EXPECT_EQ(calls, 1);
    run_to(1.5f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(obj->local_position.x, 1);
}

TEST_F(TweenTest, AFinishedItemLeavesTheValueToTheOneStillRunning) {
    auto seq = tw.sequence();
    // From 0.2 s to 0.3 s two items drive the same x and the later one prevails. Once it has ended
    // it must stop writing: at 0.5 s x follows the long move again, 5 · 0.5 = 2.5, where a
    // finished item that kept applying its end value would pin x at -1.
    seq.insert(0, tw.move_local_x(*obj, 5, 1.0f).ease(Ease::linear))
        .insert(0.2f, tw.move_local_x(*obj, -1, 0.1f).ease(Ease::linear));
    run_to(0.25f);
    EXPECT_NEAR(obj->local_position.x, 0.0f, tol);  // halfway from 1 (the long one's value at 0.2) to -1
    run_to(0.5f);
    EXPECT_NEAR(obj->local_position.x, 2.5f, tol);
}

TEST_F(TweenTest, OneLongStepPlaysEveryLoopOfASequence) {
    int calls = 0;
    auto seq = tw.sequence();
    seq.append(tw.move_local_x(*obj, 1, 0.2f)).append_callback([&] { ++calls; }).loops(4);
    // The step is far longer than the four loops of 0.2 s. Loops that are crossed within a single
    // step still have to run their callbacks one by one, as after a long stall between frames.
    world.step(5.0f);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(obj->local_position.x, 1);
    EXPECT_FALSE(seq.is_active());
}

TEST_F(TweenTest, EndsOnTimeWhenFrameStepsDoNotAddUpExactly) {
    // 25 steps of 0.02f sum to a hair under 0.5.
    int completions = 0;
    // A shortfall this small has to count as having arrived. With a plain comparison x would stop
    // just short of 1, and on_complete would wait for a 26th step.
    tw.move_local_x(*obj, 1, 0.5f).on_complete([&] { ++completions; });
    for (int i = 0; i < 25; ++i) world.step(0.02f);
    EXPECT_EQ(obj->local_position.x, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, OneLongStepRunsEveryCallbackInOrder) {
    std::vector<int> order;
    auto seq = tw.sequence();
    seq.append_callback([&] { order.push_back(1); })
        .append_interval(0.2f)
        .append_callback([&] { order.push_back(2); })
        .append(tw.move_local_x(*obj, 3, 0.2f))
        .append_callback([&] { order.push_back(3); });
    // The callbacks lie at 0, 0.2 and 0.4 s, all inside this step. Each must run, in timeline
    // order, and the move placed between the last two must still reach its end.
    world.step(5.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(obj->local_position.x, 3);
}

TEST_F(TweenTest, TweensInsideASequenceCannotBeControlledAlone) {
    log::Capture logs;
    auto inner = tw.move_local_x(*obj, 1, 1.0f).ease(Ease::linear);
    auto seq = tw.sequence();
    seq.append(inner);
    // Once appended, inner is governed by its sequence, so this call logs a warning and changes
    // nothing: x goes on to 0.5. Killing the sequence is what ends both handles.
    inner.kill();
    run(0.5f);
    EXPECT_NEAR(obj->local_position.x, 0.5f, tol);
    EXPECT_TRUE(logs.contains(log::Level::warning, "belongs to a sequence"));
    EXPECT_TRUE(inner.is_active());  // alive as long as its sequence
    seq.kill();
    EXPECT_FALSE(inner.is_active());
}

TEST_F(TweenTest, ASequenceRefusesChangesOnceStarted) {
    log::Capture logs;
    auto seq = tw.sequence();
    seq.append(tw.move_local_x(*obj, 1, 0.5f));
    // A single step is enough to start the sequence and close it to changes. The append that
    // follows logs a warning, and the duration stays at 0.5 s instead of growing to 1 s.
    world.step(frame);
    seq.append(tw.move_local_y(*obj, 1, 0.5f));
    EXPECT_FLOAT_EQ(seq.duration(), 0.5f);
    EXPECT_TRUE(logs.contains(log::Level::warning, "cannot change"));
}

// ---- auto-kill, restart, complete -----------------------------------------------------------

TEST_F(TweenTest, AutoKillOffKeepsAFinishedTweenForRestartAndRewind) {
    obj->local_position.x = 2;
    // A finished tween kept this way is active and complete but not playing, and is_tweening does
    // not count it. The handle therefore stays usable for restart() and rewind() until it is
    // killed.
    auto t = tw.move_local_x(*obj, 4, 0.5f).ease(Ease::linear).auto_kill(false);
    run(0.6f);
    EXPECT_TRUE(t.is_active());
    EXPECT_TRUE(t.is_complete());
    EXPECT_FALSE(t.is_playing());
    EXPECT_FALSE(tw.is_tweening(*obj));
    EXPECT_EQ(obj->local_position.x, 4);

    // An outside change that restart() must override. The start value 2 is written back at once,
    // before any step, and the replay runs from 2 to 4 again instead of from 100.
    obj->local_position.x = 100;
    t.restart();  // the start value read at the first start is kept
    EXPECT_EQ(obj->local_position.x, 2);
    run(0.25f);
    EXPECT_NEAR(obj->local_position.x, 3, tol);

    t.rewind();
    EXPECT_EQ(obj->local_position.x, 2);
    run(0.25f);
    EXPECT_EQ(obj->local_position.x, 2);  // rewound tweens wait for play()
    t.play();
    run(0.5f);
    EXPECT_EQ(obj->local_position.x, 4);
    EXPECT_TRUE(t.is_active());
}

TEST_F(TweenTest, RestartedSequenceReplaysFromItsStart) {
    int calls = 0;
    auto seq = tw.sequence();
    seq.append(tw.move_local_x(*obj, 1, 0.5f).ease(Ease::linear))
        .append_callback([&] { ++calls; })
        .append(tw.move_local_x(*obj, 3, 0.5f))
        .auto_kill(false);
    run(1.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(obj->local_position.x, 3);
    // Rewinding has to undo the items back to the first one's start. The second move began at x =
    // 1, so going back to that item's start alone would leave x at 1 rather than 0.
    seq.restart();
    EXPECT_EQ(obj->local_position.x, 0);  // the first item's start, not the second's
    run(0.25f);
    EXPECT_NEAR(obj->local_position.x, 0.5f, tol);
    run(0.25f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, CompleteJumpsToTheEnd) {
    int completions = 0;
    auto t = tw.move_local_x(*obj, 5, 1.0f).on_complete([&] { ++completions; });
    run(0.1f);
    // Applies the end value and runs on_complete inside the call, without waiting for a step. With
    // auto-kill left on, the handle is dead straight afterwards.
    t.complete();
    EXPECT_EQ(obj->local_position.x, 5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.is_active());

    auto endless_one = tw.move_local_y(*obj, 1, 0.5f).ease(Ease::linear).loops(endless, LoopType::yoyo);
    run(0.6f);  // in the second, backward loop
    // An endless tween has no final end, so complete() finishes the loop in progress. At 0.6 s
    // that is the second, backward one, which ends at 0.
    endless_one.complete();
    EXPECT_EQ(obj->local_position.y, 0);  // that loop's end
    EXPECT_FALSE(endless_one.is_active());
}

// ---- kills ----------------------------------------------------------------------------------

TEST(TweenTableTest, KillByTargetMidwayLeavesTheValueOrCompletesIt) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete first" : "plain kill");
        Stage fresh;
        int completions = 0;
        auto t = fresh.tw.move_local_x(*fresh.obj, 2, 1.0f).ease(Ease::linear).on_complete([&] { ++completions; });
        auto kept = fresh.tw.move_local_x(*fresh.other, 2, 1.0f).ease(Ease::linear);
        fresh.run(0.5f);
        // The return value counts the tweens killed, and the one on other is not among them. With
        // complete set, x jumps to 2 and on_complete runs; a plain kill leaves x at 1 and runs
        // nothing.
        EXPECT_EQ(fresh.tw.kill(*fresh.obj, complete), 1);
        const float at_kill = fresh.obj->local_position.x;
        EXPECT_NEAR(at_kill, complete ? 2.0f : 1.0f, tol);
        fresh.run(0.25f);
        EXPECT_EQ(fresh.obj->local_position.x, at_kill);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_FALSE(t.is_active());
        EXPECT_TRUE(kept.is_active());
        EXPECT_NEAR(fresh.other->local_position.x, 1.5f, tol);
    }
}

// A sequence is matched through the targets of its items and goes as a whole, so killing by obj
// also ends the scale of other and counts as one. Targets are compared by identity: a fade aimed
// at a Sprite does not match the object carrying that sprite, and needs its own kill.
TEST_F(TweenTest, KillMatchesExactTargetsAndSequencesThatHoldThem) {
    auto& sprite = other->add<Sprite>();
    auto fade = tw.fade(sprite, 0, 1.0f);
    auto seq = tw.sequence();
    seq.append(tw.move_local_x(*obj, 1, 1.0f)).join(tw.scale(*other, 2.0f, 1.0f));
    run(0.1f);
    EXPECT_TRUE(tw.is_tweening(sprite));
    EXPECT_TRUE(tw.is_tweening(*other));

    EXPECT_EQ(tw.kill(*obj), 1);  // the sequence, with its scale of `other`
    EXPECT_FALSE(seq.is_active());
    EXPECT_FALSE(tw.is_tweening(*other));
    EXPECT_TRUE(fade.is_active());  // the sprite is a different target than its object
    EXPECT_EQ(tw.kill(sprite), 1);
    EXPECT_FALSE(fade.is_active());
}

TEST_F(TweenTest, KillByIdAndAll) {
    tw.move_local_x(*obj, 1, 1.0f).id("door");
    tw.move_local_y(*obj, 1, 1.0f).id("door");
    tw.wait(1.0f).id("other");
    EXPECT_EQ(tw.kill_id("door"), 2);
    EXPECT_EQ(tw.active_count(), 1u);
    int completions = 0;
    tw.wait(2.0f).on_complete([&] { ++completions; });
    // Two tweens are left, the wait with the id "other" and the new one. Both are completed and
    // counted, but just one has an on_complete, hence two kills and one completion.
    EXPECT_EQ(tw.kill_all(true), 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tw.active_count(), 0u);
}

TEST_F(TweenTest, DeadAndEmptyHandlesDoNothing) {
    // A handle that was never given a tween accepts the whole chain of setters and controls as
    // no-ops, so callers need not test it first.
    TweenHandle empty;
    empty.ease(Ease::linear).delay(1).loops(3).on_complete([] {}).kill();
    empty.restart();
    EXPECT_FALSE(empty.is_active());
    EXPECT_FALSE(empty.is_playing());
    EXPECT_EQ(empty.elapsed(), 0);

    auto t = tw.move_local_x(*obj, 1, 0.1f);
    run(0.2f);
    // The tween ended at 0.1 s and was removed, so the handle now converts to false. The calls
    // after this must neither revive it nor move x, and appending it to an empty sequence handle
    // must not create anything in the engine.
    EXPECT_FALSE(t);
    t.kill(true);
    t.complete();
    t.restart();
    t.delay(5).ease(Ease::in_back);
    SequenceHandle seq;
    seq.append(t).append_interval(1);
    run(0.2f);
    EXPECT_EQ(obj->local_position.x, 1);
    EXPECT_EQ(tw.active_count(), 0u);
}

// ---- lifetime and re-entry ------------------------------------------------------------------

TEST_F(TweenTest, TweenOfAFreedObjectIsDroppedSilently) {
    GameObject& doomed = obj->add_child("doomed");
    int completions = 0;
    auto t = tw.move_local_x(doomed, 1, 1.0f).on_complete([&] { ++completions; });
    auto seq = tw.sequence();
    seq.append(tw.scale(doomed, 2.0f, 1.0f)).append_callback([&] { ++completions; });
    // A wait has no target of its own; target() ties it to the object so that it is dropped along
    // with it.
    auto waits = tw.wait(1.0f).target(doomed).on_complete([&] { ++completions; });
    auto mixed = tw.sequence();
    mixed.append(tw.scale(doomed, 2.0f, 1.0f)).join(tw.scale(*other, 2.0f, 1.0f));
    run(0.25f);
    // Freeing takes effect at the end of the next step, and the step after that lets the engine
    // find the target gone. Tweens left without a live target vanish without running on_complete
    // or later callbacks. mixed still has other to scale, so it plays to its end.
    world.destroy(doomed);
    world.step(frame);  // removed at the end of this step
    world.step(frame);
    EXPECT_FALSE(t.is_active());
    EXPECT_FALSE(seq.is_active());
    EXPECT_FALSE(waits.is_active());
    EXPECT_TRUE(mixed.is_active());  // still has a live target
    run(1.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(other->local_scale.x, 2);
    EXPECT_EQ(tw.active_count(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
    // Declared ahead of the assignment because the callback captures the handles by reference and
    // uses first to kill the very tween that is calling it.
    TweenHandle first;
    TweenHandle made;
    first = tw.move_local_x(*obj, 1, 0.5f).auto_kill(false).on_complete([&] {
        first.kill();
        made = tw.move_local_y(*obj, 1, 0.5f).ease(Ease::linear);
        for (int i = 0; i < 200; ++i) tw.wait(1.0f);  // grows the engine's list mid-pass
    });
    run(0.5f);
    EXPECT_FALSE(first.is_active());
    EXPECT_TRUE(made.is_active());
    EXPECT_EQ(obj->local_position.y, 0);  // made during the tween phase: starts from a standstill
    // The tween made in the callback gets its first advance in the step after its creation, so
    // 0.25 s brings it to exactly half of its 0.5 s.
    run(0.25f);
    EXPECT_NEAR(obj->local_position.y, 0.5f, tol);
    // Clears the 200 waits and the tween just made, so that the sequences below run in an
    // otherwise empty engine.
    tw.kill_all();

    // A sequence whose callback kills it: nothing after the callback runs.
    int later = 0;
    SequenceHandle seq = tw.sequence();
    seq.append_callback([&] { seq.kill(); }).append_callback([&] { ++later; });
    // A sequence whose callback completes it and one that restarts itself once.
    int restarts = 0;
    SequenceHandle again = tw.sequence();
    again.append(tw.move_local_x(*other, 1, 0.1f)).append_callback([&] {
        // The counter stops the second pass from restarting again, so the callback runs twice in
        // all.
        if (restarts++ == 0) again.restart();
    });
    SequenceHandle done = tw.sequence();
    // complete() jumps over the 1 s scale that follows. Only 0.5 s are run, so a scale of exactly
    // 3 shows that the jump happened and that the growth did not simply play on.
    done.append_callback([&] { done.complete(); }).append(tw.scale(*other, 3.0f, 1.0f));
    run(0.5f);
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(seq.is_active());
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(other->local_scale.x, 3);
    EXPECT_FALSE(done.is_active());
}

TEST_F(TweenTest, KillAllWithCompleteFromACallbackRunsEveryOtherCallbackOnce) {
    std::vector<std::string> calls;
    tw.wait(0.1f).on_complete([&] {
        calls.push_back("trigger");
        // Called from within a tween that is itself finishing: its own on_complete must not run a
        // second time. The other two would be due at 1.0 s and the test stops at 0.5 s, so their
        // callbacks can come from this call alone, in the order in which the tweens were made.
        tw.kill_all(true);
    });
    tw.wait(1.0f).on_complete([&] { calls.push_back("long"); });
    tw.move_local_x(*obj, 2, 1.0f).on_complete([&] { calls.push_back("move"); });
    run(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"trigger", "long", "move"}));
    EXPECT_EQ(obj->local_position.x, 2);
    EXPECT_EQ(tw.active_count(), 0u);
}

// ---- shake ----------------------------------------------------------------------------------

std::vector<Vec3> shake_trace(uint64_t seed) {
    Stage t;
    t.tw.set_seed(seed);
    t.obj->local_position = {3, 4, 0.5f};
    t.tw.shake_position(*t.obj, 0.5f, {0.1f, 0.1f, 0}, 10, 90, true);
    std::vector<Vec3> trace;
    for (int i = 0; i < 40; ++i) {
        t.world.step(frame);
        trace.push_back(t.obj->local_position);
    }
    return trace;
}

TEST(ShakeTest, StaysWithinStrengthFadesAndEndsAtTheStart) {
    const std::vector<Vec3> trace = shake_trace(7);
    float early = 0, late = 0, biggest = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        const Vec3 d = trace[i] - Vec3{3, 4, 0.5f};
        // The extra 1e-6 covers rounding: the offset is recovered by subtracting 3 or 4 from a
        // float position, which loses some of the low digits of a value near 0.1. z has no
        // strength and must not move at all.
        EXPECT_LE(std::abs(d.x), 0.1f + 1e-6f) << "frame " << i;
        EXPECT_LE(std::abs(d.y), 0.1f + 1e-6f) << "frame " << i;
        EXPECT_EQ(d.z, 0) << "frame " << i;
        const float size = std::max(std::abs(d.x), std::abs(d.y));
        biggest = std::max(biggest, size);
        // trace[i] is the state after i + 1 steps, so early covers the first 8 frames and late the
        // last 8 of the shake. Comparing the largest offset in each window shows the fading
        // without relying on single random values.
        if (i < 8) early = std::max(early, size);
        if (i >= 22 && i < 30) late = std::max(late, size);
    }
    // Guards against a shake that hardly moves, which would satisfy the upper bounds above without
    // showing anything.
    EXPECT_GT(biggest, 0.05f);
    EXPECT_LT(late, early);
    EXPECT_EQ(trace[29], (Vec3{3, 4, 0.5f}));  // exactly at the start after 0.5 s
    EXPECT_EQ(trace.back(), (Vec3{3, 4, 0.5f}));
}

TEST(ShakeTest, TheSeedMakesItRepeatable) {
    // The traces are compared exactly, position by position, so equal seeds must give identical
    // motion in two separate worlds. The second check makes sure that the seed is really used and
    // that the motion is not the same for any value.
    EXPECT_EQ(shake_trace(11), shake_trace(11));
    EXPECT_NE(shake_trace(11), shake_trace(12));
}

}  // namespace
