// The code lock driven through its buttons' real presses on the virtual clock: the four kinds,
// the loader ring, the zoom 101 sums, the hint gate's lines, the paid skip, covered versus
// closed views, and answers the scene got wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/ui_image.hpp"
#include "puzzles/NumberLock.hpp"
#include "support/puzzle_fixture.hpp"

namespace {

using core::Global;
using platform::GameObject;
using puzzles::NumberLock;
using namespace testing_support;

// Past the check (0.2 s) and the input lock of the press (0.2 s).
constexpr double after_press = 0.25;
// Past the loader's fill and its input lock (0.5 s after the check).
constexpr double after_loader = 0.75;

// Tests fill this with designated initializers that name only the fields they change, and C++
// requires those in declaration order, so moving a field breaks the callers. order_click,
// click_count or a nonzero rot_angle selects the kind of lock; the face lock tests set none of the
// three and give the buttons faces instead.
struct LockSpec {
    std::string answer = "9,";
    int buttons = 1;
    bool order_click = false;
    bool click_count = false;
    int rot_angle = 0;
    bool loader = false;
    int faces = 0;          // face lock: children per button
    // With a cap the value at rest is the cap and not the angle: pos 270 on a dial at angle 0
    // reads 270 until the first press.
    int pos = 0;            // dial cap on every button
    float rest_angle = 0;   // dial angle on every button
    int zoom = puzzle_zoom;
    std::string need_conditions = "";
    int saw_another_hint = 0;
};

// Builds the whole tree before the game starts, so the lock finds its buttons, angles and faces
// already in place. `view` points into the tree that `root` owns, and returning `root` hands over
// both.
std::shared_ptr<GameObject> lock_scene(const LockSpec& setup) {
    auto root = build_puzzle_scene();
    GameObject* view = &puzzle_view(*root);
    // The base scene has a view only for puzzle_zoom. Another number, such as 101, needs its own
    // hotspot "zoom101" in Bg1 and a view of the same name under zoom_container, which starts
    // hidden like a closed view.
    if (setup.zoom != puzzle_zoom) {
        add_hotspot(*root->find("Bg1"), "zoom" + std::to_string(setup.zoom), 600);
        view = &root->find("zoom_container")->add_child("zoom" + std::to_string(setup.zoom));
        view->set_active(false);
    }
    auto& lock = view->add<NumberLock>();
    lock.answer = setup.answer;
    lock.order_click = setup.order_click;
    lock.click_count = setup.click_count;
    lock.rot_angle = setup.rot_angle;
    lock.loader = setup.loader;
    lock.need_conditions = setup.need_conditions;
    lock.saw_another_hint = setup.saw_another_hint;
    // Buttons count from 1, and val_arr is read with the same numbers, so val_arr[1] belongs to
    // the first button.
    for (int i = 1; i <= setup.buttons; ++i) {
        // Twelve buttons fit in a row, 100 apart from x = -600: button 12 lands at (500, 0), and
        // button 13 would start the second row at (-600, -150). Keeping them apart lets a tap hit
        // only the button meant.
        const float x = -600 + 100 * float((i - 1) % 12), y = i > 12 ? -150.0f : 0.0f;
        GameObject& b = add_piece(*view, i, {x, y, 0});
        b.local_euler.z = setup.rest_angle;
        b.get<core::Property>()->pos = setup.pos;
        // Only face0 starts active, which matches a value of 0; the later checks expect the shown
        // face and the value to move together.
        for (int f = 0; f < setup.faces; ++f) b.add_child("face" + std::to_string(f)).set_active(f == 0);
        // An order button shows "top" while raised and "bot" once pressed, so exactly one of the
        // two is active at a time.
        if (setup.order_click) {
            b.add_child("top");
            b.add_child("bot").set_active(false);
        }
    }
    // The ring must sit at bg/loader below the view, since the tests look it up by that path. It
    // starts empty, as no press has been right yet.
    if (setup.loader) {
        GameObject& bg = view->add_child("bg");
        bg.add_child("loader").add<platform::UiImage>().fill_amount = 0;
    }
    return root;
}

class NumberLockTest : public ::testing::Test {
protected:
    // Declared before `run`, which is built from its path. Members are destroyed in reverse order,
    // so the game ends before its folder goes.
    TempDir dir;
    GameRun run{dir.path()};
    int zoom = puzzle_zoom;

    // Stores the zoom number first, because the path helpers depend on it. The hint mark is set
    // once the game runs but before the view opens, so the opening view already sees it; the skip
    // button's visibility depends on that.
    void start(const LockSpec& setup, bool hint_seen = true) {
        zoom = setup.zoom;
        start_puzzle_game(run, lock_scene(setup));
        Global::seen_arr.set(zoom, hint_seen);
        open_puzzle(run, zoom);
    }
    std::string view_path() const { return "zoom_container/zoom" + std::to_string(zoom); }
    std::string button(int n) const { return view_path() + "/b" + std::to_string(n); }
    // Looks the component up by path on each call, so it works only after start() has set `zoom`
    // and built the scene.
    NumberLock& lock() { return *run.at(view_path()).get<NumberLock>(); }
    // Waits out the check after the tap, so a caller can read the result at once. Locks with a
    // loader keep input locked for longer and need after_loader between presses.
    void press(int n, double settle = after_press) {
        tap(run, button(n));
        run.wait(settle);
    }
    // Reads the game's global mark for this zoom, not the lock component, so it shows what the
    // rest of the game would see.
    bool solved() const { return Global::code_arr[zoom]; }
};

// ---- dial lock ---------------------------------------------------------------------------------

struct DialCase {
    const char* name;
    int rot_angle;
    int pos;
    float rest_angle;
    // Kept apart from rest_angle because a capped dial starts with a value that differs from its
    // angle.
    int value_at_rest;
    std::vector<int> after_each_press;
};

class DialTest : public NumberLockTest, public ::testing::WithParamInterface<DialCase> {};

// The answer 1 is out of reach for dials that move in steps of 90 or 120, so the lock stays shut
// and each press in the list can be checked.
TEST_P(DialTest, EachPressTurnsTheDialAndStoresItsAngle) {
    const DialCase& c = GetParam();
    start({.answer = "1,", .rot_angle = c.rot_angle, .pos = c.pos, .rest_angle = c.rest_angle});
    EXPECT_EQ(lock().val_arr[1], c.value_at_rest);
    for (size_t i = 0; i < c.after_each_press.size(); ++i) {
        press(1);
        const int want = c.after_each_press[i];
        EXPECT_EQ(lock().val_arr[1], want) << "press " << i + 1;
        // The raw angle may be negative or past a full turn. Adding two turns before fmod gives 0
        // to 360 for anything from -720 up: -270 becomes 450 and then 90.
        const float shown = std::fmod(run.at(button(1)).local_euler.z + 720.0f, 360.0f);
        EXPECT_NEAR(shown, float(want), 0.01f) << "press " << i + 1;
    }
    EXPECT_FALSE(solved());
}

// An uncapped dial wraps at 360, so 270 + 90 and 240 + 120 both give 0. With the cap of 270 the
// press after 270 goes to 90 and zero never appears. The last case starts from its scene angle:
// 180 + 90 = 270, then 0.
INSTANTIATE_TEST_SUITE_P(
    Dials, DialTest,
    ::testing::Values(DialCase{"QuarterTurnsWrapToZero", 90, 0, 0, 0, {90, 180, 270, 0, 90}},
                      DialCase{"CappedDialSkipsZero", 90, 270, 0, 270, {90, 180, 270, 90, 180}},
                      DialCase{"ThirdTurns", 120, 0, 0, 0, {120, 240, 0, 120}},
                      DialCase{"RestingAtSceneAngle", 90, 0, 180, 180, {270, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first entry of the answer belongs to button 1. One press on each dial gives 90 and 90, which
// is not enough; the second press on button 1 makes it 180 and 90.
TEST_F(NumberLockTest, DialOpensOnItsAnswerInWholeDegrees) {
    start({.answer = "180,90,", .buttons = 2, .rot_angle = 90});
    press(1);
    press(2);
    EXPECT_FALSE(solved());
    press(1);
    EXPECT_TRUE(solved());
}

// Two presses take the capped dial from 270 to 90 and then 180. Closing must restore all three
// pieces of state: the value 270, the button's record and the angle 0, which differ from one
// another at rest.
TEST_F(NumberLockTest, ClosingResetsDialsToTheirSceneAngle) {
    start({.answer = "1,", .rot_angle = 90, .pos = 270, .rest_angle = 0});
    press(1);
    press(1);
    close_puzzle(run);
    EXPECT_EQ(lock().val_arr[1], 270);
    EXPECT_EQ(record_at(run, button(1)).pro, 0);
    EXPECT_FLOAT_EQ(run.at(button(1)).local_euler.z, 0);
}

// ---- counting and face locks -------------------------------------------------------------------

TEST_F(NumberLockTest, CountingLockCountsButtonTwelveForButtonTwelve) {
    // Builds eleven entries of "0," and a last one of "2,", each with its comma, so only two
    // presses of button 12 open the lock. Button 1 is checked too, to catch a two-digit name
    // counted under its first digit.
    std::string answer;
    for (int i = 1; i <= 12; ++i) answer += (i == 12 ? "2," : "0,");
    start({.answer = answer, .buttons = 12, .click_count = true});
    press(12);
    EXPECT_EQ(lock().val_arr[12], 1);
    EXPECT_EQ(lock().val_arr[1], 0);
    EXPECT_FALSE(solved());
    press(12);
    EXPECT_TRUE(solved());
}

TEST_F(NumberLockTest, FaceButtonCyclesThroughItsTenFaces) {
    start({.answer = "3,", .faces = 10});
    for (int press_no = 1; press_no <= 10; ++press_no) {
        press(1);
        const int face = press_no % 10;
        EXPECT_EQ(lock().val_arr[1], face);
        // Checks all ten faces and not just the expected one, since a face left active from the
        // press before would otherwise go unnoticed.
        for (int f = 0; f < 10; ++f)
            EXPECT_EQ(run.active(button(1) + "/face" + std::to_string(f)), f == face) << "press " << press_no;
        if (face == 3) {
            EXPECT_TRUE(solved());
            return;
        }
    }
}

// With four faces the values run from 0 to 3, so the answer 9 cannot open the lock in between. Two
// presses show face 2, which must survive the inner view on top and be reset only when the zoom
// view itself closes.
TEST_F(NumberLockTest, ClosingShowsFaceZeroAgainButCoveringKeepsTheFace) {
    start({.answer = "9,", .faces = 4});
    press(1);
    press(1);
    cover_with_inner(run);
    // The test needs the inner view to be really open: the first close below takes that view away,
    // and only the second one reaches the zoom view.
    ASSERT_TRUE(Global::inner_open);
    EXPECT_EQ(lock().val_arr[1], 2);
    EXPECT_TRUE(run.active(button(1) + "/face2"));
    close_puzzle(run);  // the inner view
    close_puzzle(run);  // the zoom view
    EXPECT_FALSE(Global::zoom);
    EXPECT_EQ(lock().val_arr[1], 0);
    EXPECT_TRUE(run.active(button(1) + "/face0"));
    EXPECT_FALSE(run.active(button(1) + "/face2"));
}

// ---- order lock --------------------------------------------------------------------------------

TEST_F(NumberLockTest, OrderLoaderFillsByAThirdPerRightPress) {
    // Three entries in the answer make each right press worth a third: button 2 brings the ring to
    // 0.333 and button 1 to 0.667. The record holds the target and fill_amount what is drawn, so
    // both are compared once the fill has ended.
    start({.answer = "2,1,3,", .buttons = 3, .order_click = true, .loader = true});
    auto& ring = *run.at(view_path() + "/bg/loader").get<platform::UiImage>();
    const float thirds[] = {1.0f / 3, 2.0f / 3};
    const int order[] = {2, 1};
    for (int i = 0; i < 2; ++i) {
        press(order[i], after_loader);
        EXPECT_NEAR(lock().loader_record()->rot_val, thirds[i], 1e-5f);
        EXPECT_NEAR(ring.fill_amount, thirds[i], 1e-5f);
        EXPECT_TRUE(run.active(button(order[i]) + "/bot"));
        EXPECT_FALSE(run.active(button(order[i]) + "/top"));
        EXPECT_TRUE(Global::mouse_enabled);
    }
    // The third press completes the order. Waiting 0.3 s is enough here, because the solved mark
    // comes with the check at 0.2 s and no further press has to wait for the ring.
    press(3, 0.3);
    EXPECT_TRUE(solved());
}

TEST_F(NumberLockTest, WrongOrderEmptiesTheLoaderAndRaisesEveryButton) {
    start({.answer = "2,1,3,", .buttons = 3, .order_click = true, .loader = true});
    press(2, after_loader);
    // Button 1 was due, so 3 is wrong. At 0.25 s the check has already emptied the list and set
    // the target to 0, while the ring has had only about 0.05 s to fall from a third and still
    // shows some fill.
    press(3, 0.25);  // check done, the fill back to 0 under way
    EXPECT_TRUE(lock().val_get_arr.empty());
    EXPECT_EQ(lock().loader_record()->rot_val, 0);
    EXPECT_GT(run.at(view_path() + "/bg/loader").get<platform::UiImage>()->fill_amount, 0.01f);
    run.wait(0.5);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_NEAR(run.at(view_path() + "/bg/loader").get<platform::UiImage>()->fill_amount, 0, 1e-5f);
    // Button 1 was never pressed, yet it is checked with the others: the reset must leave every
    // button raised.
    for (int b = 1; b <= 3; ++b) {
        EXPECT_TRUE(run.active(button(b) + "/top"));
        EXPECT_FALSE(run.active(button(b) + "/bot"));
    }
    EXPECT_FALSE(solved());
}

// Button 2 is the right first press, so the reset comes from the unseen hint and not from a wrong
// order. The log capture starts before the game to collect the line.
TEST_F(NumberLockTest, OrderLockWithoutTheHintResetsEveryPressAndSaysSo) {
    platform::log::Capture log;
    start({.answer = "2,1,", .buttons = 2, .order_click = true}, /*hint_seen=*/false);
    press(2);
    EXPECT_TRUE(log.contains(platform::log::Level::error, "Please Watch hint..." + std::to_string(zoom)));
    EXPECT_TRUE(lock().val_get_arr.empty());
    EXPECT_TRUE(run.active(button(2) + "/top"));
    EXPECT_TRUE(Global::mouse_enabled);
}

// ---- zoom 101 ----------------------------------------------------------------------------------

TEST_F(NumberLockTest, ZoomHundredOneOpensOnItsSevenSumsWhateverTheAnswer) {
    // The answer has a single entry for twelve buttons, so it could not describe this lock; at
    // sums_zoom the counts below decide instead.
    start({.answer = "9,", .buttons = 12, .click_count = true, .zoom = NumberLock::sums_zoom});
    const int counts[12] = {1, 2, 3, 2, 3, 2, 4, 1, 3, 5, 3, 1};
    int left = 0;
    for (int c : counts) left += c;
    // The counts add up to 30 presses, made button by button. The lock must be shut before each of
    // them, so it may open only on the thirtieth; `left` serves the failure message alone.
    for (int b = 1; b <= 12; ++b)
        for (int k = 0; k < counts[b - 1]; ++k) {
            EXPECT_FALSE(solved()) << "solved with " << left << " presses left";
            press(b);
            --left;
        }
    EXPECT_TRUE(solved());
}

// ---- hint gate, skip, success -------------------------------------------------------------------

struct GateCase {
    const char* name;
    bool seen;
    std::string need_conditions = "";
    std::string line;  // the error line, with the zoom number appended
};

class LockGateTest : public NumberLockTest, public ::testing::WithParamInterface<GateCase> {};

// One press makes the count equal the answer, so only the gate can keep the lock shut. The view
// must stay open with input enabled, so that the player can go on after the refusal.
TEST_P(LockGateTest, RightStateWithTheGateClosedLogsAndStaysShut) {
    const GateCase& c = GetParam();
    platform::log::Capture log;
    start({.answer = "1,", .click_count = true, .need_conditions = c.need_conditions}, c.seen);
    EXPECT_FALSE(run.active(skip_path));
    press(1);
    EXPECT_FALSE(solved());
    EXPECT_TRUE(log.contains(platform::log::Level::error, c.line + std::to_string(zoom)));
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_TRUE(Global::zoom);
}

// The first case fails on the hint alone. The second has seen the hint but lacks the condition
// obj40, and its line starts with "False" where the first has "True".
INSTANTIATE_TEST_SUITE_P(Gates, LockGateTest,
                         ::testing::Values(GateCase{"HintUnseen", false, "", "TruePlease Watch Hint...."},
                                           GateCase{"ConditionUnmet", true, "obj40", "FalsePlease Watch Hint...."}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SkipCase {
    const char* name;
    int coins;
    bool skips;
};

class LockSkipTest : public NumberLockTest, public ::testing::WithParamInterface<SkipCase> {};

// Follows the time after the tap: at 0.15 s the check has not run, at 0.25 s it has, at 0.65 s the
// view is still open, and at 0.80 s it is past the close due at 0.2 + 0.5 = 0.7 s. With 9 coins
// nothing is paid and the view stays open throughout.
TEST_P(LockSkipTest, SkipButtonPaysAndOpensAfterTheLockDelays) {
    const SkipCase& c = GetParam();
    platform::log::Capture log;  // the fixture's coin counter has no low-coin animation
    start({.answer = "5,", .click_count = true});
    // Set after start(), so the amount of the case is what the skip button finds, whatever the
    // game began with.
    Global::Coins = c.coins;
    ASSERT_TRUE(run.active(skip_path));
    tap(run, skip_path);
    EXPECT_EQ(Global::Coins, c.skips ? c.coins - Global::Skip_need_coins : c.coins);
    EXPECT_EQ(lock().skip_val, c.skips);
    run.wait(0.15);
    EXPECT_FALSE(solved()) << "the check waits 0.2 s";
    run.wait(0.1);
    EXPECT_EQ(solved(), c.skips);
    run.wait(0.4);
    EXPECT_TRUE(Global::zoom) << "the view closes 0.5 s after success";
    run.wait(0.15);
    EXPECT_EQ(Global::zoom, !c.skips);
}

INSTANTIATE_TEST_SUITE_P(Coins, LockSkipTest,
                         ::testing::Values(SkipCase{"ExactlyTheSkipPrice", 10, true},
                                           SkipCase{"OneCoinShort", 9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumberLockTest, SkipButtonHiddenWithoutTheHint) {
    start({.answer = "5,", .click_count = true}, /*hint_seen=*/false);
    EXPECT_FALSE(run.active(skip_path));
}

// At 0.21 s the check has just run: the solved mark and the second hint are set in memory, but the
// file was written between the two and holds only the first. By 0.76 s the view has closed, past
// the 0.7 s mark.
TEST_F(NumberLockTest, SuccessMarksSavesThenTheSecondHintAndOpensLater) {
    start({.answer = "1,", .click_count = true, .saw_another_hint = 40});
    tap(run, button(1));
    run.wait(0.21);
    ASSERT_TRUE(solved());
    EXPECT_TRUE(Global::seen_arr[40]);
    auto saved = read_save(dir.path() / "Escape.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->code_arr[size_t(zoom)], 1);
    EXPECT_EQ(saved->seen_arr[40], 0) << "the second hint is set after the save";
    run.wait(0.55);
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_FALSE(run.active(view_path()));
}

// ---- malformed answers --------------------------------------------------------------------------

struct AnswerCase {
    const char* name;
    LockSpec setup;
    std::vector<int> presses;
};

class MalformedAnswerTest : public NumberLockTest, public ::testing::WithParamInterface<AnswerCase> {};

// Counts the matching lines instead of asking whether one exists, because a fault logged again on
// each press must fail the test. The capture is in place before start(), so a report made while
// the scene loads counts as well.
TEST_P(MalformedAnswerTest, NeverOpensAndIsReportedOnce) {
    const AnswerCase& c = GetParam();
    platform::log::Capture log;
    start(c.setup);
    for (int b : c.presses) press(b);
    EXPECT_FALSE(solved());
    size_t faults = 0;
    for (const auto& line : log.lines())
        if (line.text.find("lacks its final comma") != std::string::npos) ++faults;
    EXPECT_EQ(faults, 1u);
    EXPECT_TRUE(Global::mouse_enabled);
}

// The presses give what the digits ask for where there are digits: 2 then 1, made twice, or a
// single count of 1. Even so the lock must stay shut, and the second round shows that the report
// is not repeated.
INSTANTIATE_TEST_SUITE_P(
    Answers, MalformedAnswerTest,
    ::testing::Values(
        AnswerCase{"OrderWithoutFinalComma", {.answer = "2,1", .buttons = 2, .order_click = true}, {2, 1, 2, 1}},
        AnswerCase{"OrderEmpty", {.answer = "", .buttons = 2, .order_click = true}, {1, 2}},
        AnswerCase{"OrderEmptyWithLoader", {.answer = "", .buttons = 2, .order_click = true, .loader = true}, {1}},
        AnswerCase{"CountingWithoutFinalComma", {.answer = "1", .click_count = true}, {1, 1}},
        AnswerCase{"CountingEmpty", {.answer = "", .click_count = true}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
