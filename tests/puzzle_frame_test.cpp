// The shared puzzle frame under a small swap puzzle of four pieces, driven by real pointer
// presses on the virtual clock: the query gate and accepted objects, the paid skip, the hint
// gate's refusal lines, the success sequence, covered versus closed views, and the swap puzzles'
// pulse, swap step, refused move and neighbour preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/sprite.hpp"
#include "puzzles/PuzzleFrame.hpp"
#include "support/puzzle_fixture.hpp"

namespace {

using core::Global;
using platform::GameObject;
using puzzles::FrameRules;
using namespace testing_support;

// Four pieces on cells 1..4; a press selects, a second press swaps with the selection (b4
// refuses every swap), "view" previews every other cell. Solved when b1 stands on cell 3.
class FrameProbe : public platform::ComponentOf<FrameProbe, puzzles::PuzzleFrame> {
public:
    FrameProbe() : ComponentOf(FrameRules{}) {}
    // The view's add call builds the probe without arguments, so each test's rules arrive through
    // this setter. start calls it before the game runs, and therefore before the view first opens.
    void set_rules(const FrameRules& r) { rules_ = r; }
    std::vector<std::string> handled;

    static void describe(platform::TypeBuilder<FrameProbe>& t) {
        describe_frame(t, {"Skip", "seen_val", "need_conditions", "saw_another_hint", "iobj_remove", "iobj_conditions"});
        t.method("move_enab_fun", &FrameProbe::move_enab_fun);
    }

protected:
    void prepare() override { prepare_pieces(false); }
    // Logs the name before any decision, so handled counts every press that got through the
    // frame's gate, including presses that then change nothing, such as "view" with no selection
    // or a second press on the selected piece.
    void on_target_pressed(GameObject& target) override {
        handled.push_back(target.name());
        if (target.name() == "view") {
            if (GameObject* first = mclip1.get()) {
                std::vector<int> others;
                // Works on cell numbers, not piece numbers. With b1 selected on cell 1 this yields
                // 2, 3 and 4; after b1 has moved to cell 2 it would yield 1, 3 and 4.
                for (int v = 1; v <= 4; ++v)
                    if (v != first->get<core::Property>()->val) others.push_back(v);
                neighbour_preview(others);
            }
            // Leaves before the swap code, so a preview neither ends the pulse nor touches mclip1
            // and mclip2.
            return;
        }
        if (!mclip1) {
            select_piece(target);
            return;
        }
        // Pressing the selected piece again keeps it selected and pulsing. Without this exit both
        // pointers would name one piece and it would be swapped with itself.
        if (mclip1.get() == &target) return;
        // The pulse has to stop before either outcome, because both leave the first piece at its
        // rest scale and the tests compare that scale exactly with 1.
        end_pulse();
        // Set ahead of the branch because the later check commits a swap only when both pointers
        // are filled.
        mclip2 = &target;
        // b4 refuses in either role, as the piece selected first or as the one pressed second.
        if (target.name() == "b4" || mclip1->name() == "b4")
            refuse_move();
        else
            swap_step();
    }
    // Commits the pending swap first and then tests, so the answer is judged on the new cell
    // numbers: b1 swapped with b3 gets val 3 and solves, b1 swapped with b2 gets val 2 and does
    // not. The guard lets a check with no complete pair pass without a commit.
    bool commit_and_test() override {
        if (mclip1 && mclip2) commit_swap();
        return piece(1)->get<core::Property>()->val == 3;
    }
};

// A type of its own, so registering it at first use swaps no table under live components.
void register_probe() {
    // A function-local static is initialised once per process, so later tests reuse the first
    // registration. The comma expression drops the result of add and stores true.
    static const bool done = (platform::registry().add<FrameProbe>("FrameProbe"), true);
    (void)done;
}

constexpr int rest_order = 10;
// Entry 0 is a filler that makes the index equal the cell number. Neighbouring cells stand 150
// apart on x.
const platform::Vec3 cell[5] = {{}, {-300, 0, 0}, {-150, 0, 0}, {0, 0, 0}, {150, 0, 0}};

class PuzzleFrameTest : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir: members are built in declaration order and destroyed in reverse, so the
    // directory exists before the run takes its path and outlives the run.
    GameRun run{dir.path()};

    // Builds the scene, starts the game and opens the puzzle, in that order. Rules, seen_val and
    // the setup callback are applied while the scene is still being put together, so the probe
    // already carries them when its view is enabled.
    void start(const FrameRules& rules, bool hint_seen = true, int seen_val = 1,
               const std::function<void(FrameProbe&)>& setup = {}) {
        register_probe();
        auto root = build_puzzle_scene();
        GameObject& view = puzzle_view(*root);
        auto& probe = view.add<FrameProbe>();
        probe.set_rules(rules);
        probe.seen_val = seen_val;
        // The default argument is an empty std::function, and calling one throws, hence the test.
        if (setup) setup(probe);
        // Piece i starts on cell i, so val(i) equals i until a swap is committed.
        for (int i = 1; i <= 4; ++i) add_piece(view, i, cell[i], {.sort_order = rest_order});
        add_view_button(*root);
        start_puzzle_game(run, std::move(root));
        // Written before the view opens because the skip button is decided at opening; a hint
        // marked as seen later would count only from the next opening.
        Global::seen_arr.set(puzzle_zoom, hint_seen);
        open_puzzle(run);
    }
    FrameProbe& probe() { return *run.at(puzzle_view_path).get<FrameProbe>(); }
    GameObject& piece(int n) { return run.at(piece_path(n)); }
    int order(int n) { return piece(n).get<platform::Sprite>()->sorting_order; }
    int val(int n) { return record_at(run, piece_path(n)).val; }
    // Searches the whole log of the run, so it tells that a sound was played at some time, not
    // when or how often.
    bool played(const std::string& sound) const {
        const auto log = run.audio_log();
        return std::find(log.begin(), log.end(), "play " + sound) != log.end();
    }
    // b1 <-> b2 and its check: a move that does not solve.
    void swap_first_two() {
        tap_piece(run, 1);
        tap_piece(run, 2);
        // The tween takes up to 0.2 s and the commit follows within another 0.1 s, so 0.4 s leaves
        // b1 with val 2, b2 with val 1 and input open for the next press.
        run.wait(0.4);
    }
    // b1 onto cell 3, the winning move, and its check.
    void solve_by_move() {
        tap_piece(run, 1);
        tap_piece(run, 3);
        // Long enough for the check to mark the puzzle solved, yet short of the delayed opening,
        // so a caller can still look at the state between the two.
        run.wait(0.35);
    }
};

// ---- pointer selection -------------------------------------------------------------------------

struct QueryCase {
    const char* name;
    bool query_needs_mouse;
    bool mouse_enabled;
    bool move;
    std::string property_id;  // the filter, and the id every piece gets
    std::string piece_id;
    bool handled;
};

class QueryGateTest : public PuzzleFrameTest, public ::testing::WithParamInterface<QueryCase> {};

// Each case is checked from both sides: a press let through must be logged and select b2, a press
// held back must do neither.
TEST_P(QueryGateTest, PressReachesTheHandlerOnlyThroughTheGate) {
    const QueryCase& c = GetParam();
    FrameRules rules;
    rules.query_needs_mouse = c.query_needs_mouse;
    rules.property_id = c.property_id;
    start(rules);
    for (int i = 1; i <= 4; ++i) record_at(run, piece_path(i)).id = c.piece_id;
    // Both gate flags are written after start has opened the view, so nothing done while opening
    // can overwrite the case's values.
    Global::mouse_enabled = c.mouse_enabled;
    probe().move = c.move;
    // A press only: the release frame would give input back through the click buttons' timers.
    press_on(run, piece_path(2));
    EXPECT_EQ(probe().handled.size(), c.handled ? 1u : 0u);
    EXPECT_EQ(probe().mclip1.get() == &piece(2), c.handled);
}

// MouseIgnoredWhereNotAsked and MouseShutWhereAsked differ only in query_needs_mouse, which shows
// that closed input blocks a press only under that rule. The last two cases do the same for the
// piece's id.
INSTANTIATE_TEST_SUITE_P(
    Gates, QueryGateTest,
    ::testing::Values(QueryCase{"Open", false, true, true, "", "", true},
                      QueryCase{"MoveShut", false, true, false, "", "", false},
                      QueryCase{"MouseIgnoredWhereNotAsked", false, false, true, "", "", true},
                      QueryCase{"MouseShutWhereAsked", true, false, true, "", "", false},
                      QueryCase{"PieceOfTheWantedKind", false, true, true, "button", "button", true},
                      QueryCase{"PieceOfAnotherKind", false, true, true, "button", "box", false}),
    [](const auto& info) { return std::string(info.param.name); });

class ViewButtonTest : public PuzzleFrameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewButtonTest, ViewButtonGoesToTheHandlerOnlyWhereAccepted) {
    FrameRules rules;
    rules.accepts_view = GetParam();
    start(rules);
    tap(run, view_button_path);
    // Compares the whole list, so the accepting case needs exactly one entry. No piece is selected
    // here, so the handler logs the press and previews nothing.
    EXPECT_EQ(probe().handled == std::vector<std::string>{"view"}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Accepts, ViewButtonTest, ::testing::Bool());

TEST_F(PuzzleFrameTest, SecondPressWhileASwapRunsIsIgnored) {
    start({});
    tap_piece(run, 1);
    tap_piece(run, 2);
    // The running swap holds move at false, and that is what keeps the third press from the
    // handler; its check sets move back to true.
    ASSERT_FALSE(probe().move);
    tap_piece(run, 3);
    EXPECT_EQ(probe().handled.size(), 2u);
    run.wait(0.4);
    EXPECT_TRUE(probe().move);
    EXPECT_EQ(val(1), 2);
}

// ---- skip ----------------------------------------------------------------------------------------

struct SkipCase {
    const char* name;
    int coins;
    float check_delay;
    bool skips;
};

class FrameSkipTest : public PuzzleFrameTest, public ::testing::WithParamInterface<SkipCase> {};

// Follows one press on the skip button through payment and the delayed check. With 10 coins the
// purse drops to 0 and the puzzle is solved; with 9 the purse stays at 9 and nothing is solved.
TEST_P(FrameSkipTest, SkipPaysThenChecksAfterThePuzzlesDelay) {
    const SkipCase& c = GetParam();
    platform::log::Capture log;  // the fixture's coin counter has no low-coin animation
    FrameRules rules;
    rules.skip_check_delay = c.check_delay;
    start(rules);
    run.step();  // skip_visible, due at once
    ASSERT_TRUE(run.active(skip_path));
    Global::Coins = c.coins;
    press_on(run, skip_path);
    EXPECT_EQ(Global::Coins, c.skips ? 0 : c.coins);
    EXPECT_EQ(probe().skip_val, c.skips);
    EXPECT_EQ(probe().move, !c.skips);
    EXPECT_FALSE(Global::mouse_enabled);  // paid skip, or the low-coin alert's block
    // The two waits bracket the delay: for 0.1 s the flag is read at about 0.07 s and 0.12 s, for
    // 0.2 s at about 0.17 s and 0.22 s. A check that comes too early or too late fails one of the
    // reads.
    run.wait(c.check_delay - 0.03);
    EXPECT_FALSE(Global::code_arr[puzzle_zoom]);
    run.wait(0.05);
    // b1 still has val 1, so commit_and_test would call the board unsolved; the paid skip alone
    // brings the success.
    EXPECT_EQ(Global::code_arr[puzzle_zoom], c.skips);
    EXPECT_EQ(val(1), 1) << "a skip moves no piece";
}

INSTANTIATE_TEST_SUITE_P(Coins, FrameSkipTest,
                         ::testing::Values(SkipCase{"ExactlyTheSkipPrice", 10, 0.1f, true},
                                           SkipCase{"ExactlyTheSkipPriceSlowCheck", 10, 0.2f, true},
                                           SkipCase{"OneCoinShort", 9, 0.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SkipShowCase {
    const char* name;
    bool Skip;
    bool hint_seen;
    int seen_val;
    bool shown;
};

class SkipShownTest : public PuzzleFrameTest, public ::testing::WithParamInterface<SkipShowCase> {};

TEST_P(SkipShownTest, SkipButtonDecidedOnEnabling) {
    const SkipShowCase& c = GetParam();
    // Skip is set through the setup callback because it has to be in place before the view is
    // enabled.
    start({}, c.hint_seen, c.seen_val, [&](FrameProbe& p) { p.Skip = c.Skip; });
    run.step();
    EXPECT_EQ(run.active(skip_path), c.shown);
}

// HintUnseen and NoHintNeeded differ only in seen_val: with 0 the button shows although the hint
// was never seen. SkipOff hides it even with the hint seen.
INSTANTIATE_TEST_SUITE_P(Decisions, SkipShownTest,
                         ::testing::Values(SkipShowCase{"HintSeen", true, true, 1, true},
                                           SkipShowCase{"HintUnseen", true, false, 1, false},
                                           SkipShowCase{"NoHintNeeded", true, false, 0, true},
                                           SkipShowCase{"SkipOff", false, true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleFrameTest, HintSeenWhileOpenShowsTheSkipOnlyOnTheNextOpening) {
    start({}, /*hint_seen=*/false);
    // Changes the flag under an open view. The button stays hidden after 0.1 s and appears only
    // when the view is closed and opened again.
    Global::seen_arr.set(puzzle_zoom, true);
    run.wait(0.1);
    EXPECT_FALSE(run.active(skip_path));
    close_puzzle(run);
    open_puzzle(run);
    EXPECT_TRUE(run.active(skip_path));
    close_puzzle(run);
    EXPECT_FALSE(run.active(skip_path));
}

// ---- hint gate -----------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    puzzles::HintRule hint;
    puzzles::RefusalLog log;
    bool opens_mouse;
    platform::log::Level level;
    std::string line;
};

class RefusalTest : public PuzzleFrameTest, public ::testing::WithParamInterface<RefusalCase> {};

// Makes the winning move with the hint unseen and looks at what the refusing check leaves behind:
// its log line, move open again, and input opened or left alone as the rule says.
TEST_P(RefusalTest, WinningMoveWithTheHintUnseenIsRefusedWithItsLine) {
    const RefusalCase& c = GetParam();
    FrameRules rules;
    rules.hint = c.hint;
    rules.refusal = c.log;
    rules.not_solved_opens_mouse = c.opens_mouse;
    platform::log::Capture log;
    start(rules, /*hint_seen=*/false);
    tap_piece(run, 1);
    tap_piece(run, 3);
    Global::mouse_enabled = false;  // what the check leaves it at shows
    run.wait(0.35);
    // The swap is committed although success is refused, so the pieces keep their new cells.
    EXPECT_EQ(val(1), 3);
    EXPECT_FALSE(Global::code_arr[puzzle_zoom]);
    EXPECT_TRUE(log.contains(c.level, c.line));
    EXPECT_TRUE(probe().move);
    EXPECT_EQ(Global::mouse_enabled, c.opens_mouse);
}

// The first line puts the condition result, True, in front of the text that the plain line has
// alone; hint_false is logged as trace, not as an error.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusalTest,
    ::testing::Values(RefusalCase{"WithConditionResult", puzzles::HintRule::conditions, puzzles::RefusalLog::with_conditions,
                                  true, platform::log::Level::error, "TruePlease Watch Hint....6"},
                      RefusalCase{"Plain", puzzles::HintRule::seen_val, puzzles::RefusalLog::plain, false,
                                  platform::log::Level::error, "Please Watch Hint....6"},
                      RefusalCase{"HintFalse", puzzles::HintRule::seen_val, puzzles::RefusalLog::hint_false, false,
                                  platform::log::Level::trace, "hint_false"}),
    [](const auto& info) { return std::string(info.param.name); });

class NotSolvedTest : public PuzzleFrameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NotSolvedTest, NotSolvedEndingOpensInputOnlyWhereTheRuleSaysSo) {
    FrameRules rules;
    rules.not_solved_opens_mouse = GetParam();
    start(rules);
    tap_piece(run, 1);
    tap_piece(run, 2);
    // Forced shut after the second press, so the value read after the check is the check's own
    // doing. move comes back under both rules.
    Global::mouse_enabled = false;
    run.wait(0.4);
    EXPECT_EQ(Global::mouse_enabled, GetParam());
    EXPECT_TRUE(probe().move);
}

INSTANTIATE_TEST_SUITE_P(OpensMouse, NotSolvedTest, ::testing::Bool());

// The hint is unseen and a condition is named, yet self_puzzle alone lets the winning move through
// under self_or_conditions.
TEST_F(PuzzleFrameTest, SelfPuzzleNeedsNeitherHintNorCondition) {
    FrameRules rules;
    rules.hint = puzzles::HintRule::self_or_conditions;
    start(rules, /*hint_seen=*/false, 1, [](FrameProbe& p) {
        p.self_puzzle = true;
        p.need_conditions = "obj40";
    });
    solve_by_move();
    EXPECT_TRUE(Global::code_arr[puzzle_zoom]);
}

TEST_F(PuzzleFrameTest, SuccessNeedsCodeUnsetWhereTheRuleSaysSo) {
    FrameRules rules;
    rules.success_needs_code_unset = true;
    start(rules);
    // Set by hand before the move, so the flag cannot tell whether the success sequence ran; the
    // view staying open is the evidence.
    Global::code_arr.set(puzzle_zoom, true);
    solve_by_move();
    run.wait(0.4);
    EXPECT_TRUE(Global::zoom) << "no open_fun";
    EXPECT_TRUE(probe().move);
}

// ---- success sequence ----------------------------------------------------------------------------

TEST_F(PuzzleFrameTest, SuccessMarksSavesThenTheSecondHintRemovesAndOpensLater) {
    platform::log::Capture log;
    start({}, true, 1, [](FrameProbe& p) {
        p.saw_another_hint = 40;
        p.iobj_remove = "13";
        p.iobj_conditions = "0";
    });
    Global::inv_arr.push_back(13);
    solve_by_move();
    ASSERT_TRUE(Global::code_arr[puzzle_zoom]);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_TRUE(Global::seen_arr[40]);
    // Read back from disk because the order of steps shows only there: seen_arr[40] is already
    // true in memory but still 0 in the file.
    auto saved = read_save(dir.path() / "Escape.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->code_arr[puzzle_zoom], 1);
    EXPECT_EQ(saved->seen_arr[40], 0) << "the second hint is set after the save";
    EXPECT_TRUE(log.contains(platform::log::Level::trace, "solved zoom 6"));
    run.wait(0.6);
    EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), 13), 0);
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_TRUE(played("Dooropen_snd"));
    EXPECT_FALSE(run.active(puzzle_view_path));
}

class OpenDelayTest : public PuzzleFrameTest, public ::testing::WithParamInterface<float> {};

// Reaches success through a paid skip, which has no swap to wait for, and then times the closing
// of the view.
TEST_P(OpenDelayTest, OpenFollowsSuccessAfterThePuzzlesDelay) {
    const float delay = GetParam();
    FrameRules rules;
    rules.open_delay = delay;
    start(rules);
    Global::Coins = 10;
    run.step();
    press_on(run, skip_path);
    run.wait(0.1);
    ASSERT_TRUE(Global::code_arr[puzzle_zoom]);
    // Brackets the opening as the skip test does its check: for a delay of 0.3 s the view must
    // still be open 0.25 s after the flag was seen and closed at 0.32 s.
    run.wait(delay - 0.05);
    EXPECT_TRUE(Global::zoom);
    run.wait(0.07);
    EXPECT_FALSE(Global::zoom);
}

INSTANTIATE_TEST_SUITE_P(Delays, OpenDelayTest, ::testing::Values(0.3f, 0.5f));

// ---- covered versus closed ------------------------------------------------------------------------

enum class Leave { close, inner, book };

struct CoverCase {
    const char* name;
    puzzles::CoverRule cover;
    Leave leave;
    bool kept;
};

class CoverTest : public PuzzleFrameTest, public ::testing::WithParamInterface<CoverCase> {};

// One swap is committed and a third piece selected before leaving, so cell numbers, positions,
// scale, sorting order and selection all differ from rest and a reset has something to undo in
// each.
TEST_P(CoverTest, LeavingTheViewKeepsOrResetsThePieces) {
    const CoverCase& c = GetParam();
    FrameRules rules;
    rules.cover = c.cover;
    rules.swap_reset = true;
    start(rules);
    swap_first_two();
    tap_piece(run, 3);  // selected, pulsing, raised
    run.wait(0.25);
    ASSERT_EQ(val(1), 2);
    switch (c.leave) {
        case Leave::close: close_puzzle(run); break;
        case Leave::inner: cover_with_inner(run); break;
        case Leave::book: open_book(run); break;
    }
    // The view goes inactive whether it is closed or merely covered, so only the state of the
    // pieces can tell the two apart.
    ASSERT_FALSE(run.at(puzzle_view_path).active_self()) << "the view was not left";
    EXPECT_FALSE(run.active(skip_path));
    const platform::Vec3 b1_at = piece(1).local_position;
    if (c.kept) {
        EXPECT_EQ(val(1), 2);
        EXPECT_EQ(b1_at, cell[2]);
        EXPECT_EQ(probe().mclip1.get(), &piece(3));
    } else {
        // A reset has to bring numbers and positions back together; if only one of them returned,
        // the next swap would start from a board that contradicts itself.
        EXPECT_EQ(val(1), 1);
        EXPECT_EQ(val(2), 2);
        EXPECT_EQ(b1_at, cell[1]);
        EXPECT_EQ(piece(2).local_position, cell[2]);
        EXPECT_EQ(piece(3).local_scale, (platform::Vec3{1, 1, 1}));
        EXPECT_EQ(order(3), rest_order);
        EXPECT_FALSE(probe().mclip1);
        EXPECT_FALSE(probe().scale_Sequence);
    }
}

// Closing resets under all three rules and an inner view keeps the pieces under all three. The
// book separates them: it resets under inner and keeps under inner_or_book.
INSTANTIATE_TEST_SUITE_P(
    Views, CoverTest,
    ::testing::Values(CoverCase{"ClosedInnerRule", puzzles::CoverRule::inner, Leave::close, false},
                      CoverCase{"InnerOverInnerRule", puzzles::CoverRule::inner, Leave::inner, true},
                      CoverCase{"BookOverInnerRule", puzzles::CoverRule::inner, Leave::book, false},
                      CoverCase{"BookOverBookRule", puzzles::CoverRule::inner_or_book, Leave::book, true},
                      CoverCase{"InnerOverBookRule", puzzles::CoverRule::inner_or_book, Leave::inner, true},
                      CoverCase{"ClosedBookRule", puzzles::CoverRule::inner_or_book, Leave::close, false},
                      CoverCase{"ClosedZoomRule", puzzles::CoverRule::zoom, Leave::close, false},
                      CoverCase{"InnerOverZoomRule", puzzles::CoverRule::zoom, Leave::inner, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- swap puzzles' steps ---------------------------------------------------------------------------

TEST_F(PuzzleFrameTest, SelectionPulsesEndlesslyOverTheRestScale) {
    start({});
    tap_piece(run, 2);
    EXPECT_TRUE(played("clk_snd"));
    EXPECT_EQ(order(2), rest_order + 5);
    EXPECT_EQ(probe().mclip1.get(), &piece(2));
    EXPECT_FALSE(probe().current_target);
    // Half a cycle lasts 0.5 s, so the samples fall on peak, rest, peak, rest. The second pair
    // shows that the pulse repeats.
    const float want[] = {1.15f, 1.0f, 1.15f, 1.0f};
    double t = 0;
    for (float w : want) {
        t += 0.5;
        run.wait(0.5);
        EXPECT_NEAR(piece(2).local_scale.x, w, 0.02f) << t;
        EXPECT_NEAR(piece(2).local_scale.y, w, 0.02f) << t;
        EXPECT_EQ(piece(2).local_scale.z, 1.0f);
    }
}

TEST_F(PuzzleFrameTest, SwapStepMovesBothThenTheCheckCommits) {
    start({});
    tap_piece(run, 1);
    // Without this wait the scale would still be near 1 and the exact comparison after the second
    // press would prove little.
    run.wait(0.25);  // mid-pulse
    tap_piece(run, 2);
    EXPECT_TRUE(played("move_btn_snd"));
    EXPECT_EQ(piece(1).local_scale, (platform::Vec3{1, 1, 1})) << "the pulse ends with the selection";
    EXPECT_EQ(order(2), rest_order + 5);
    EXPECT_EQ(probe().temp_pos1, cell[1].xy());
    EXPECT_EQ(probe().temp_pos2, cell[2].xy());
    // At this point the pieces already stand on each other's cells while their numbers are still
    // the old ones; 0.1 s later the check commits the numbers, lowers both pieces and clears the
    // selection.
    run.wait(0.2);
    EXPECT_EQ(piece(1).local_position, cell[2]);
    EXPECT_EQ(piece(2).local_position, cell[1]);
    EXPECT_EQ(val(1), 1) << "committed by the check";
    run.wait(0.1);
    EXPECT_EQ(val(1), 2);
    EXPECT_EQ(val(2), 1);
    EXPECT_EQ(order(1), rest_order);
    EXPECT_EQ(order(2), rest_order);
    EXPECT_FALSE(probe().mclip1);
    EXPECT_FALSE(probe().mclip2);
    EXPECT_TRUE(probe().move);
}

TEST_F(PuzzleFrameTest, RefusedMoveShakesAndClearsTheSelection) {
    start({});
    tap_piece(run, 1);
    tap_piece(run, 4);
    EXPECT_TRUE(played("wrong_clk_snd"));
    EXPECT_EQ(order(1), rest_order);
    EXPECT_EQ(order(4), rest_order);
    // With both pointers cleared a later check has no pair to commit, so the cell numbers stay as
    // they were.
    EXPECT_FALSE(probe().mclip1);
    EXPECT_FALSE(probe().mclip2);
    EXPECT_EQ(piece(1).local_scale, (platform::Vec3{1, 1, 1}));
    // Lets the shake run out, so that b4 can be compared exactly with its cell.
    run.wait(0.4);
    EXPECT_EQ(val(1), 1);
    EXPECT_EQ(piece(4).local_position, cell[4]);
}

TEST_F(PuzzleFrameTest, NeighbourPreviewTurnsEveryNeighbourOverAndBack) {
    start({});
    // A tilt at rest shows that the turn is added to the piece's own angle: 30 becomes 210 and
    // then returns to 30, not to 0.
    piece(3).local_euler.z = 30;
    tap_piece(run, 1);
    tap(run, view_button_path);
    run.wait(0.2 - GameRun::frame);  // the press's frame plus these: the first turn's end
    // Folds angles into 0 to 360 so that the direction of the turn does not matter: -180 gives 540
    // and then 180, the same as +180.
    auto z = [&](int n) { return std::fmod(piece(n).world_euler().z + 720.0f, 360.0f); };
    EXPECT_NEAR(z(2), 180, 0.5f);
    EXPECT_NEAR(z(3), 210, 0.5f);
    EXPECT_NEAR(z(1), 0, 0.5f) << "the selected piece does not turn";
    run.wait(0.5);
    EXPECT_NEAR(z(2), 0, 0.5f);
    EXPECT_NEAR(z(3), 30, 0.5f);
    EXPECT_EQ(probe().mclip1.get(), &piece(1));
}

}  // namespace
