// The board puzzle driven by real presses on the virtual clock: exchange, sliding and multi-empty
// moves and refusals under the path table, the move's timing and its check, the win test (exact
// cells, group tags, "no", check_value_only, short answers), glows behind the hint, the hint gate,
// the skip, the reset on closing, spin, trail and preview, the scene checks, and the sliding
// start's solvability under the game's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "puzzles/Swap_All_in_One.hpp"
#include "puzzles/Swap_All_in_One_checks.hpp"
#include "support/case_name.hpp"
#include "support/puzzle_fixture.hpp"
#include "support/rooms_fixture.hpp"
#include "support/swap_fixture.hpp"
#include "support/swap_solver.hpp"

using core::Global;
using platform::GameObject;
using puzzles::Swap_All_in_One;
using namespace testing_support;

namespace {

// Waits are counted in frames because a press takes two of them, the press frame and the release
// frame, while the board's clock starts on the first. After a press, wait(t - 2 * frame) therefore
// ends one frame before t has passed, and a single step() then lands on t. The tests use this to
// check both sides of a deadline.
constexpr float frame = GameRun::frame;
// Pieces are numbered from 1, so 0 and -1 can stand for the two buttons in the same list without
// clashing with a piece.
constexpr int view_press = 0;  // in a press list: the view button
constexpr int skip_press = -1;

// Zoom view 6 holding the board, opened; the hint is seen unless told otherwise.
struct SwapGame {
    // The order matters: the hint flag has to be set before the board opens, because opening
    // already depends on it. The closing new_sounds() call throws away what starting and opening
    // played, so a test's first reading holds only the sounds of its own presses.
    explicit SwapGame(const SwapBoard& board, bool hint_seen = true, GameSetup setup = {}) : run(dir.path(), setup) {
        start_puzzle_game(run, build_swap_scene(board));
        Global::seen_arr.set(puzzle_zoom, hint_seen);
        open_puzzle(run);
        new_sounds();
    }

    Swap_All_in_One& puzzle() { return *run.at(puzzle_view_path).get<Swap_All_in_One>(); }
    core::Property& rec(int piece) { return record_at(run, piece_path(piece)); }
    GameObject& piece(int number) { return run.at(piece_path(number)); }
    int order(int number) { return piece(number).get<platform::Sprite>()->sorting_order; }
    bool glow(int number) { return run.active(piece_path(number) + "/glow"); }
    // Lists cells by piece, not pieces by cell: index i - 1 holds the cell that piece i stands on.
    // After pieces 1 and 2 change places the list begins 2, 1, 3.
    std::vector<int> layout() {
        std::vector<int> cells;
        for (int i = 1; i <= board_cells; ++i) cells.push_back(rec(i).val);
        return cells;
    }
    // Turns a reference into a number that tables can compare: "b7" loses its first letter and
    // gives 7, and an empty reference gives 0. A name without digits after the first letter would
    // make stoi throw.
    int number_of(const platform::Ref<GameObject>& ref) {
        const GameObject* p = ref.get();
        return p ? std::stoi(p->name().substr(1)) : 0;
    }
    // The piece standing on `cell`.
    int piece_on(int cell) {
        for (int i = 1; i <= board_cells; ++i)
            if (rec(i).val == cell) return i;
        return 0;
    }

    void press(int what) {
        if (what == view_press)
            tap(run, view_button_path);
        else if (what == skip_press)
            tap(run, skip_path);
        else
            tap_piece(run, what);
    }
    // Each press followed by the time a move and its check take.
    void play(const std::vector<int>& presses) {
        // The extra 0.1 s covers the gap between the end of the slide and the check that commits
        // the cells. With a shorter wait the next press would arrive while the board is still
        // closed and be ignored.
        for (int p : presses) {
            press(p);
            run.wait(puzzle()._moveDuration + 0.1f);
        }
    }

    // Returns the sounds played since the previous call and moves the mark forward, so each sound
    // is reported once. Only log lines starting with "play " count; those five characters are cut
    // off, and the background track is left out because no press causes it.
    std::vector<std::string> new_sounds() {
        std::vector<std::string> out;
        const std::vector<std::string> log = run.audio_log();
        for (size_t i = heard; i < log.size(); ++i)
            if (log[i].rfind("play ", 0) == 0 && log[i] != "play Bg_snd") out.push_back(log[i].substr(5));
        heard = log.size();
        return out;
    }

    // The directory is declared before the run because members are built in this order and
    // destroyed in reverse: the run needs the path when it is built, and the folder outlives it.
    TempDir dir;
    GameRun run;
    size_t heard = 0;
};

std::vector<int> rest_cells() { return {1, 2, 3, 4, 5, 6, 7, 8, 9}; }
// Changes only the pieces named and does not check that the result is still one piece per cell, so
// a case must list every displaced piece. For a three-way change such as {1, 2}, {2, 4}, {4, 1},
// all three pairs are needed.
std::vector<int> with(std::vector<int> cells, std::initializer_list<std::pair<int, int>> piece_cells) {
    for (auto [piece, cell] : piece_cells) cells[size_t(piece - 1)] = cell;
    return cells;
}

// Answers no case below reaches, so the table sees moves, not successes.
constexpr const char* unreached = "9,8,7,6,5,4,3,2,1,";
// Seven numbers are enough here, because the multi-empty board has two empty pieces, 8 and 9, and
// only the seven filled ones are tested.
constexpr const char* multi_unreached = "7,6,5,4,3,2,1";

// The number of empty cells picks the rules of play: 0 exchanges two filled pieces, 1 slides a
// piece into the single gap, and 2 or more moves a selected piece onto any empty cell in reach.
SwapBoard exchange(std::string answer = unreached) { return {.how_many_empty = 0, .answer = std::move(answer)}; }
SwapBoard sliding(std::string answer = sliding_answer) { return {.how_many_empty = 1, .answer = std::move(answer)}; }
SwapBoard multi(std::string answer = multi_unreached) { return {.how_many_empty = 2, .answer = std::move(answer)}; }

}  // namespace

// ---- moves and refusals ------------------------------------------------------------------------

struct MoveCase {
    const char* what;
    SwapBoard board;
    std::vector<int> presses;
    std::vector<int> cells;  // piece i's cell at index i - 1 afterwards
    std::vector<std::string> sounds;
    int selected;  // mclip1 afterwards, 0 for none
    // Counts vibrations of the device, one for each refused move. Pressing an empty piece with
    // nothing selected is no refusal and leaves this at 0.
    int shakes;
    int lifted = 0;  // a piece left raised besides the selection
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }
};

class SwapMoves : public ::testing::TestWithParam<MoveCase> {};

// Plays a whole press list, then compares the settled state. Input must be open again at the end
// of every case, after refusals too, or the player would be locked out of the board.
TEST_P(SwapMoves, MoveRefuseOrSelectAsThePathTableSays) {
    const MoveCase& c = GetParam();
    SwapGame game(c.board);
    game.play(c.presses);

    EXPECT_EQ(game.layout(), c.cells);
    EXPECT_EQ(game.new_sounds(), c.sounds);
    EXPECT_EQ(game.number_of(game.puzzle().mclip1), c.selected);
    EXPECT_EQ(game.run.app.vibration_count(), c.shakes);
    EXPECT_TRUE(game.puzzle().move);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_TRUE(Global::zoom);
    // The sliding board's empty cell stays the second piece for the whole game.
    EXPECT_EQ(game.number_of(game.puzzle().mclip2), c.board.how_many_empty == 1 ? 9 : 0);
    for (int i = 1; i <= board_cells; ++i) {
        // The selected piece is skipped because it is rightly raised; the lifted field names only
        // a piece left raised without being the selection.
        if (i == c.selected) continue;
        EXPECT_EQ(game.order(i), board_order(i) + (i == c.lifted ? 5 : 0)) << "b" << i;
    }
}

// The first sound answers the press that picks a piece and the second tells the outcome. A sliding
// board plays both for one press, since the gap is already the other half of the move.
const std::vector<std::string> moved{"clk_snd", "move_btn_snd"};
const std::vector<std::string> refused{"clk_snd", "wrong_clk_snd"};

// Reach is looked up by the cell a piece stands on. In the presses 1, 2, 2, 4 the first pair puts
// piece 2 on cell 1. Cell 1 reaches cells 2 and 4, so the exchange with piece 4 is allowed and
// ends with 1 on 2, 2 on 4 and 4 on 1. Looked up by piece number, cell 2's neighbours 1, 3 and 5
// would have refused it.
INSTANTIATE_TEST_SUITE_P(
    Table, SwapMoves,
    ::testing::Values(
        MoveCase{"exchange_neighbours", exchange(), {1, 2}, with(rest_cells(), {{1, 2}, {2, 1}}), moved, 0, 0},
        MoveCase{"exchange_down_a_column", exchange(), {5, 8}, with(rest_cells(), {{5, 8}, {8, 5}}), moved, 0, 0},
        MoveCase{"exchange_not_neighbours", exchange(), {1, 9}, rest_cells(), refused, 0, 1},
        MoveCase{"exchange_diagonal_refused", exchange(), {1, 5}, rest_cells(), refused, 0, 1},
        MoveCase{"exchange_paths_off_any_pair",
                 {.how_many_empty = 0, .answer = unreached, .path_available = false},
                 {1, 9}, with(rest_cells(), {{1, 9}, {9, 1}}), moved, 0, 0},
        MoveCase{"exchange_selected_pressed_again", exchange(), {3, 3}, rest_cells(), {"clk_snd"}, 3, 0},
        MoveCase{"exchange_paths_follow_the_cell_not_the_piece", exchange(), {1, 2, 2, 4},
                 with(rest_cells(), {{1, 2}, {2, 4}, {4, 1}}), {"clk_snd", "move_btn_snd", "clk_snd", "move_btn_snd"}, 0, 0},
        MoveCase{"exchange_view_without_selection", exchange(), {view_press}, rest_cells(), {}, 0, 0},
        MoveCase{"sliding_into_the_empty_cell", sliding(), {8}, with(rest_cells(), {{8, 9}, {9, 8}}), moved, 0, 0},
        MoveCase{"sliding_twice", sliding(), {8, 5}, with(rest_cells(), {{8, 9}, {5, 8}, {9, 5}}),
                 {"clk_snd", "move_btn_snd", "clk_snd", "move_btn_snd"}, 0, 0},
        // A refused slide leaves the piece raised until it is pressed again.
        MoveCase{"sliding_not_beside_the_empty_cell", sliding(), {1}, rest_cells(), refused, 0, 1, 1},
        MoveCase{"sliding_the_empty_cell_itself", sliding(), {9}, rest_cells(), {}, 0, 0},
        MoveCase{"sliding_view_does_nothing", sliding(), {view_press}, rest_cells(), {}, 0, 0},
        MoveCase{"multi_piece_onto_an_empty_cell", multi(), {7, 8}, with(rest_cells(), {{7, 8}, {8, 7}}), moved, 7, 0},
        MoveCase{"multi_stays_selected_and_moves_again", multi(), {7, 8, 9},
                 with(rest_cells(), {{7, 9}, {8, 7}, {9, 8}}), {"clk_snd", "move_btn_snd", "move_btn_snd"}, 7, 0},
        MoveCase{"multi_empty_cell_out_of_reach", multi(), {1, 8}, rest_cells(), {"clk_snd", "wrong_clk_snd"}, 1, 1},
        MoveCase{"multi_empty_cell_with_nothing_selected", multi(), {8}, rest_cells(), {}, 0, 0},
        // The piece that loses the selection keeps its raised order.
        MoveCase{"multi_another_piece_takes_the_selection", multi(), {1, 2}, rest_cells(), {"clk_snd", "clk_snd"}, 2, 0, 1},
        MoveCase{"multi_filled_onto_filled_is_a_new_selection", multi(), {5, 6, 9},
                 with(rest_cells(), {{6, 9}, {9, 6}}), {"clk_snd", "clk_snd", "move_btn_snd"}, 6, 0, 5}),
    case_name<MoveCase>);

// ---- timing --------------------------------------------------------------------------------------

struct TimingCase {
    const char* what;
    SwapBoard board;
    std::vector<int> select;  // pressed and settled first
    int moving;               // then this press starts the move
    // Both start on the cell of their own number, so the expected cells after the move are simply
    // these two numbers crossed over.
    int first, second;        // the two pieces that change places
    bool mouse_closed;        // exchange and sliding boards close mouse_enabled too
    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.what; }
};

class SwapTiming : public ::testing::TestWithParam<TimingCase> {};

// Follows one move through three stages: input closes at once, the pieces arrive after the
// duration, and the records change 0.1 s after that. The records lag behind the picture on purpose
// of the check, so code reading them during the slide still sees the old cells.
TEST_P(SwapTiming, SlidesForTheMoveDurationAndCommitsPointOneLater) {
    const TimingCase& c = GetParam();
    SwapGame game(c.board);
    game.play(c.select);
    const float duration = c.board.move_duration;
    const platform::Vec3 first_at = game.piece(c.first).local_position;
    const platform::Vec3 second_at = game.piece(c.second).local_position;

    game.press(c.moving);  // press frame and release frame
    EXPECT_FALSE(game.puzzle().move);
    EXPECT_EQ(Global::mouse_enabled, !c.mouse_closed);
    // For the length of the move the second piece is drawn at the first one's raised order, so
    // both stay above the resting pieces; the check gives it back its own order.
    EXPECT_EQ(game.order(c.second), board_order(c.first) + 5);
    // This tap also spends two frames, which is why the next wait is three frames short: four
    // frames of pressing plus duration - 3 frames ends exactly one duration after the move began
    // on the first frame. On the multi-empty board mouse_enabled stays true, so there it is the
    // puzzle's own move flag that blocks the tap.
    tap_piece(game.run, 4);  // ignored while the move runs
    game.run.wait(duration - 3 * frame);
    EXPECT_NEAR(game.piece(c.first).local_position.x, second_at.x, 1e-3);
    EXPECT_NEAR(game.piece(c.first).local_position.y, second_at.y, 1e-3);
    EXPECT_NEAR(game.piece(c.second).local_position.x, first_at.x, 1e-3);
    EXPECT_EQ(game.rec(c.first).val, c.first) << "not committed before the check";

    game.run.wait(0.1f - frame);
    EXPECT_EQ(game.rec(c.first).val, c.first);
    EXPECT_FALSE(game.puzzle().move);
    // The commit, the reopening of input and the return of the draw order all happen in this one
    // frame.
    game.run.step();
    EXPECT_EQ(game.rec(c.first).val, c.second);
    EXPECT_EQ(game.rec(c.second).val, c.first);
    EXPECT_TRUE(game.puzzle().move);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(game.order(c.second), board_order(c.second));
    // Piece 4 never left its cell, so the tap made during the move was dropped and not kept for
    // later.
    EXPECT_EQ(game.rec(4).val, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwapTiming,
    ::testing::Values(TimingCase{"exchange_default_duration", exchange(), {2}, 3, 2, 3, true},
                      TimingCase{"sliding_half_a_second",
                                 {.how_many_empty = 1, .answer = sliding_answer, .move_duration = 0.5f}, {}, 6, 6, 9, true},
                      TimingCase{"multi_one_second",
                                 {.how_many_empty = 2, .answer = multi_unreached, .move_duration = 1.0f}, {5}, 8, 5, 8,
                                 false}),
    case_name<TimingCase>);

TEST(SwapTiming, RefusedSlideReopensAfterPointTwo) {
    for (const SwapBoard& board : {sliding(), multi()}) {
        SwapGame game(board);
        // A multi-empty board needs a selected piece before an empty cell can refuse it; on the
        // sliding board the single press on piece 1 is already a move attempt.
        if (board.how_many_empty > 1) game.play({1});
        game.press(board.how_many_empty > 1 ? 8 : 1);  // out of reach
        EXPECT_FALSE(game.puzzle().move);
        game.run.wait(Swap_All_in_One::refused_reopen - 2 * frame);
        EXPECT_FALSE(game.puzzle().move);
        game.run.step();
        EXPECT_TRUE(game.puzzle().move);
        EXPECT_TRUE(Global::mouse_enabled);
    }
}

// Measures each scale effect at its peak, which it reaches one full period after the press. A bump
// grows for bump_seconds and shrinks for as long again, in x and y only.
TEST(SwapTiming, BumpsOnSlideAndMultiMoveAndPulseOnSelection) {
    struct Case {
        SwapBoard board;
        std::vector<int> select;
        int press;
        int bumped;
        float peak;
    };
    for (const Case& c : {Case{sliding(), {}, 8, 8, Swap_All_in_One::slide_bump},
                          Case{multi(), {7}, 8, 7, Swap_All_in_One::multi_bump}}) {
        SwapGame game(c.board);
        game.play(c.select);
        game.press(c.press);
        game.run.wait(Swap_All_in_One::bump_seconds - frame);
        // The multi board's pulse runs on beside the bump; the newer bump is what shows.
        EXPECT_NEAR(game.piece(c.bumped).local_scale.x, c.peak, 1e-3);
        EXPECT_NEAR(game.piece(c.bumped).local_scale.y, c.peak, 1e-3);
        EXPECT_EQ(game.piece(c.bumped).local_scale.z, 1.0f);
        game.run.wait(Swap_All_in_One::bump_seconds);
        // Only the sliding board can be checked for a return to 1, because on the multi-empty
        // board the piece is still selected and its pulse keeps changing the scale.
        if (c.board.how_many_empty == 1) {
            EXPECT_NEAR(game.piece(c.bumped).local_scale.x, 1.0f, 1e-3);
        }
    }
    SwapGame game(exchange());
    game.press(4);
    game.run.wait(Swap_All_in_One::pulse_seconds - frame);
    EXPECT_NEAR(game.piece(4).local_scale.x, Swap_All_in_One::pulse_scale, 1e-3);
    EXPECT_EQ(game.order(4), board_order(4) + 5);
}

// ---- the win test --------------------------------------------------------------------------------

struct WinCase {
    const char* what;
    SwapBoard board;
    std::vector<int> presses;
    bool solved;
    std::vector<int> lit;  // glows on afterwards (when unsolved: the last check's)
    friend void PrintTo(const WinCase& c, std::ostream* os) { *os << c.what; }
};

class SwapWin : public ::testing::TestWithParam<WinCase> {};

// Checks the solved flag, the glows and the view after the last move. The glows show which pieces
// the test counted as right, so a case that fails to solve still proves which pieces were judged
// wrong.
TEST_P(SwapWin, TestsTheBoardAfterEachMove) {
    const WinCase& c = GetParam();
    SwapGame game(c.board);
    // Capturing starts once the board is open, so the error count at the end covers the presses
    // and their checks alone.
    platform::log::Capture log;
    game.play(c.presses);
    EXPECT_EQ(Global::code_arr[puzzle_zoom], c.solved);
    for (int i = 1; i <= board_cells; ++i) {
        const bool on = std::find(c.lit.begin(), c.lit.end(), i) != c.lit.end();
        EXPECT_EQ(game.glow(i), on) << "glow of b" << i;
    }
    // play() ends just after the check, when a solved board is flagged but its view is still
    // zoomed. The extra 0.3 s lets the success sequence finish and clear Global::zoom.
    game.run.wait(0.3);
    EXPECT_EQ(Global::zoom, !c.solved);
    EXPECT_EQ(log.count(platform::log::Level::error), 0u);
}

// Tags are given to the pieces from b1 on, so {"pair", "pair"} marks b1 and b2 and leaves the rest
// untagged.
SwapBoard tagged(std::string answer, std::vector<std::string> tags, int check_value_only = 0) {
    return {.how_many_empty = 0, .answer = std::move(answer), .check_value_only = check_value_only, .tags = std::move(tags)};
}

// In the group tag case, pressing 7 and 8 leaves piece 1 on cell 1 and piece 2 on cell 2, while
// the answer wants 2 and 1. Each stands on the target of a piece with the same tag, so both count.
// Where check_value_only is 3, piece 9 stands on its target 9 but stays dark, as only the first
// three pieces are tested; the full-board twin ends in 8 so that piece 9 is truly wrong.
INSTANTIATE_TEST_SUITE_P(
    Table, SwapWin,
    ::testing::Values(
        WinCase{"exact_with_final_comma", exchange("2,1,3,4,5,6,7,8,9,"), {1, 2}, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        WinCase{"exact_without_final_comma", exchange("2,1,3,4,5,6,7,8,9"), {1, 2}, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        WinCase{"one_piece_off", exchange("2,1,3,4,5,6,7,9,8"), {1, 2}, false, {1, 2, 3, 4, 5, 6, 7}},
        WinCase{"group_tag_pair_on_each_others_targets", tagged("2,1,3,4,5,6,8,7,9", {"pair", "pair"}), {7, 8}, true,
                {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        WinCase{"untagged_pair_stays_wrong", exchange("2,1,3,4,5,6,8,7,9"), {7, 8}, false, {3, 4, 5, 6, 7, 8, 9}},
        WinCase{"tag_0_is_no_tag", tagged("2,1,3,4,5,6,8,7,9", {"0", "0"}), {7, 8}, false, {3, 4, 5, 6, 7, 8, 9}},
        WinCase{"no_always_counts_never_glows", tagged("9,9,3,4,5,6,8,7,9", {"no", "no"}), {7, 8}, true,
                {3, 4, 5, 6, 7, 8, 9}},
        WinCase{"check_value_only_three", tagged("2,1,3,9,9,9,9,9,9", {}, 3), {1, 2}, true, {1, 2, 3}},
        WinCase{"all_nine_needed_without_it", exchange("2,1,3,9,9,9,9,9,8"), {1, 2}, false, {1, 2, 3}},
        WinCase{"short_answer_leaves_the_rest_wrong", exchange("2,1"), {1, 2}, false, {1, 2}},
        WinCase{"short_answer_covering_check_value_only", tagged("2,1", {}, 2), {1, 2}, true, {1, 2}},
        WinCase{"empty_answer_never_solves", exchange(""), {1, 2}, false, {}},
        WinCase{"multi_two_moves_one_selection", multi("1,2,3,4,5,6,9"), {7, 8, 9}, true, {1, 2, 3, 4, 5, 6, 7}}),
    case_name<WinCase>);

// The sliding board played the way the solver found.
TEST(SwapWin, SlidingStartIsSolvedByTheShortestWay) {
    const auto presses = solve_sliding(grid_paths(), sliding_answer);
    ASSERT_TRUE(presses.has_value());
    SwapGame game(sliding());
    // Pieces are pressed where they stand now: the press list names pieces.
    for (size_t i = 0; i + 1 < presses->size(); ++i) game.play({(*presses)[i]});
    EXPECT_FALSE(Global::code_arr[puzzle_zoom]) << "one slide before the end";
    game.play({presses->back()});
    EXPECT_TRUE(Global::code_arr[puzzle_zoom]);
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(game.glow(i)) << "b" << i;
    EXPECT_FALSE(game.glow(9)) << "the empty cell is not tested";
}

// The solved flag is set with the check, 0.4 s after the second press: 0.3 s of sliding and 0.1 s
// of delay. Another 0.3 s passes before the view closes, and the mouse stays disabled in between
// so that no press can disturb the finished board.
TEST(SwapWin, SuccessRunsTheFrameSequenceAndOpensAfterPointThree) {
    SwapBoard board = exchange("2,1,3,4,5,6,7,8,9");
    SwapGame game(board);
    game.press(1);
    game.press(2);
    game.run.wait(0.4 - 2 * frame);
    EXPECT_FALSE(Global::code_arr[puzzle_zoom]);
    game.run.step();
    EXPECT_TRUE(Global::code_arr[puzzle_zoom]);
    EXPECT_FALSE(Global::mouse_enabled);
    game.run.wait(0.3 - frame);
    EXPECT_TRUE(Global::zoom);
    game.run.step();
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(Global::mouse_enabled);
    const auto sounds = game.new_sounds();
    EXPECT_EQ(sounds.back(), "Dooropen_snd");
}

// ---- hint gate and glows -------------------------------------------------------------------------

struct GateCase {
    const char* what;
    bool hint_seen;
    bool self_puzzle;
    std::string need_conditions;
    bool solved;
    const char* error;  // the refusal line, "" for none
    friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.what; }
};

class SwapGate : public ::testing::TestWithParam<GateCase> {};

// The gate is tested where it shows: in the skip button, in the outcome of a right arrangement,
// and in the glows. self_puzzle overrides both the unseen hint and the unmet condition, which its
// case combines.
TEST_P(SwapGate, SolvingNeedsTheHintOrSelfPuzzle) {
    const GateCase& c = GetParam();
    SwapBoard board = exchange("2,1,3,4,5,6,7,8,9");
    board.self_puzzle = c.self_puzzle;
    auto scene = build_swap_scene(board);
    // The condition is written into the scene before the game takes it over, which is why this
    // test builds its own run; SwapGame starts the game inside its constructor.
    scene->find(puzzle_view_path)->get<Swap_All_in_One>()->need_conditions = c.need_conditions;
    TempDir dir;
    GameRun run(dir.path());
    start_puzzle_game(run, std::move(scene));
    Global::seen_arr.set(puzzle_zoom, c.hint_seen);
    open_puzzle(run);
    EXPECT_EQ(run.active(skip_path), c.solved) << "the skip shows exactly when the gate is open";
    platform::log::Capture log;
    tap_piece(run, 1);
    tap_piece(run, 2);
    run.wait(0.4);
    EXPECT_EQ(Global::code_arr[puzzle_zoom], c.solved);
    // Tests the first character, so an empty string means that no refusal is expected. The two
    // refusals begin with different words, so each case also pins which one is logged.
    if (*c.error) {
        EXPECT_TRUE(log.contains(platform::log::Level::error, c.error));
    }
    EXPECT_EQ(log.count(platform::log::Level::error), *c.error ? 1u : 0u);
    // No glow while the hint is unseen, unless the puzzle needs none.
    EXPECT_EQ(run.active(piece_path(3) + "/glow"), c.hint_seen || c.self_puzzle);
    if (!c.solved) {
        // A right arrangement that the gate refuses must hand input back, or the player could not
        // go on after seeing the hint.
        EXPECT_TRUE(run.at(puzzle_view_path).get<Swap_All_in_One>()->move);
        EXPECT_TRUE(Global::mouse_enabled);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwapGate,
    ::testing::Values(GateCase{"hint_seen", true, false, "", true, ""},
                      GateCase{"hint_unseen", false, false, "", false, "TruePlease Watch Hint....6"},
                      GateCase{"self_puzzle_needs_no_hint", false, true, "obj5", true, ""},
                      GateCase{"condition_unmet", true, false, "obj5", false, "FalsePlease Watch Hint....6"}),
    case_name<GateCase>);

// The second exchange puts pieces 4 and 5 on wrong cells, and 8 and 9 were wrong from the start,
// which leaves 1, 2, 3, 6 and 7 lit. Pieces 1 to 3 light up although the last move did not touch
// them, so a check goes over the whole board.
TEST(SwapGlow, FirstCheckAfterTheHintLightsTheRightPieces) {
    SwapGame game(exchange("2,1,3,4,5,6,7,9,8"), false);
    game.play({1, 2});
    for (int i = 1; i <= board_cells; ++i) EXPECT_FALSE(game.glow(i));
    Global::seen_arr.set(puzzle_zoom, true);
    game.play({4, 5});
    for (int i = 1; i <= board_cells; ++i) EXPECT_EQ(game.glow(i), i <= 3 || i == 6 || i == 7) << "b" << i;
}

// ---- skip ----------------------------------------------------------------------------------------

TEST(SwapSkip, PaysExactlyTheSkipAndSolvesWhateverThePiecesShow) {
    // Covers both sides of the price: with exactly enough coins the balance falls to 0 and the
    // puzzle is solved 0.1 s later; one coin short, nothing is taken and nothing solved.
    for (int short_by : {0, 1}) {
        SwapGame game(exchange());
        game.play({1, 2});
        Global::Coins = Global::Skip_need_coins - short_by;
        game.press(skip_press);
        EXPECT_EQ(Global::Coins, short_by ? Global::Skip_need_coins - 1 : 0);
        game.run.wait(0.1 - 2 * frame);
        EXPECT_FALSE(Global::code_arr[puzzle_zoom]);
        game.run.step();
        EXPECT_EQ(Global::code_arr[puzzle_zoom], short_by == 0);
        EXPECT_EQ(game.layout(), with(rest_cells(), {{1, 2}, {2, 1}})) << "a skip commits nothing";
    }
}

// ---- reset ---------------------------------------------------------------------------------------

enum class Leave { close_button, inner_view };

struct ResetCase {
    const char* what;
    SwapBoard board;
    std::vector<int> presses;
    Leave leave;
    friend void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.what; }
};

class SwapReset : public ::testing::TestWithParam<ResetCase> {};

// Closing the view undoes everything, while an inner view laid over it must leave cells and
// selection as they were, so that the player returns to the same position.
TEST_P(SwapReset, ClosingResetsCoveringKeeps) {
    const ResetCase& c = GetParam();
    SwapGame game(c.board);
    game.play(c.presses);
    const std::vector<int> moved_cells = game.layout();
    // Guards the test itself: if the presses had moved nothing, the reset comparison would pass
    // without proving anything.
    ASSERT_NE(moved_cells, rest_cells());
    const int selected = game.number_of(game.puzzle().mclip1);
    if (c.leave == Leave::inner_view) {
        cover_with_inner(game.run);
        EXPECT_EQ(game.layout(), moved_cells);
        EXPECT_EQ(game.number_of(game.puzzle().mclip1), selected);
        return;
    }
    close_puzzle(game.run);
    EXPECT_EQ(game.layout(), rest_cells());
    for (int i = 1; i <= board_cells; ++i) {
        // Positions are compared exactly, not nearly, so small errors from sliding cannot build up
        // over repeated openings.
        EXPECT_EQ(game.piece(i).local_position.x, board_cell_position(i).x) << "b" << i;
        EXPECT_EQ(game.piece(i).local_position.y, board_cell_position(i).y) << "b" << i;
        EXPECT_EQ(game.piece(i).local_scale.x, 1.0f);
        EXPECT_EQ(game.order(i), board_order(i));
        EXPECT_FALSE(game.glow(i));
    }
    EXPECT_EQ(game.puzzle().mclip1.get(), nullptr);
    EXPECT_EQ(game.number_of(game.puzzle().mclip2), c.board.how_many_empty == 1 ? 9 : 0);
    EXPECT_EQ(game.rec(1).pro, c.board.how_many_empty > 1 ? 1 : 0) << "filled pieces stay filled";
    EXPECT_FALSE(game.run.active(skip_path));
}

// The third press in the first case leaves piece 4 selected and pulsing, and pieces 1 to 7 have
// lit up by then, so one closing has to clear scale, draw order, selection and glows together.
INSTANTIATE_TEST_SUITE_P(
    Table, SwapReset,
    ::testing::Values(ResetCase{"exchange_closed", exchange("2,1,3,4,5,6,7,9,8"), {1, 2, 4}, Leave::close_button},
                      ResetCase{"sliding_closed", sliding(), {8, 5}, Leave::close_button},
                      ResetCase{"multi_closed_with_a_selection", multi(), {7, 8}, Leave::close_button},
                      ResetCase{"multi_covered_by_an_inner_view", multi(), {7, 8}, Leave::inner_view},
                      ResetCase{"sliding_covered_by_an_inner_view", sliding(), {8}, Leave::inner_view}),
    case_name<ResetCase>);

// ---- spin, preview, trail ------------------------------------------------------------------------

TEST(SwapEffects, SpinTurnsBothPiecesAFullTurnOverTheMove) {
    SwapBoard board = exchange();
    board.move_with_rot = true;
    SwapGame game(board);
    game.press(1);
    game.press(2);
    // Half of the 0.3 s move has passed here, so a full turn stands at 180 degrees. At the end the
    // angle may read 360 or 0, and the remainder makes both 0.
    game.run.wait(0.15 - frame);
    EXPECT_NEAR(game.piece(1).world_euler().z, 180, 1e-2);
    EXPECT_NEAR(game.piece(2).world_euler().z, 180, 1e-2);
    game.run.wait(0.15);
    EXPECT_NEAR(std::fmod(game.piece(1).world_euler().z + 360, 360), 0, 1e-2);
    EXPECT_EQ(game.piece(3).world_euler().z, 0);
}

// Nothing has moved, so piece numbers equal cell numbers and cell 5 reaches 2, 4, 6 and 8. On the
// multi-empty board piece 8 is an empty one and turns as well. With paths switched off there is no
// reach to show and nothing turns.
TEST(SwapEffects, ViewTurnsTheSelectedPiecesReachableCells) {
    struct Case {
        SwapBoard board;
        bool turns;
    };
    for (const Case& c : {Case{exchange(), true}, Case{multi(), true},
                          Case{{.how_many_empty = 0, .answer = unreached, .path_available = false}, false}}) {
        SwapGame game(c.board);
        game.play({5});
        game.press(view_press);
        game.run.wait(0.2 - frame);
        for (int i = 1; i <= board_cells; ++i) {
            const bool neighbour = i == 2 || i == 4 || i == 6 || i == 8;
            EXPECT_NEAR(game.piece(i).world_euler().z, neighbour && c.turns ? 180 : 0, 1e-2) << "b" << i;
        }
        EXPECT_EQ(game.number_of(game.puzzle().mclip1), 5) << "the selection stays";
    }
}

// No view press is needed here: in a testing build selecting piece 1 is enough to turn its
// neighbours 2 and 4.
TEST(SwapEffects, TestingBuildPreviewsOnSelection) {
    SwapGame game(exchange(), true, {.testing = true});
    game.press(1);
    game.run.wait(0.2 - frame);
    EXPECT_NEAR(game.piece(2).world_euler().z, 180, 1e-2);
    EXPECT_NEAR(game.piece(4).world_euler().z, 180, 1e-2);
}

TEST(SwapEffects, TrailFadesBehindTheMovingPieceAndGoes) {
    SwapBoard board = exchange();
    board.move_effect = true;
    SwapGame game(board);
    GameObject& view = game.run.at(puzzle_view_path);
    const size_t children = view.child_count();
    game.press(1);
    game.press(2);
    const size_t during = view.child_count() - children;
    EXPECT_GE(during, 1u);
    // Copies are added as children of the view, so the last child is the newest one. It is drawn
    // one step below the raised moving piece, which keeps the trail behind it.
    GameObject& copy = *view.children().back();
    const auto* sprite = copy.get<platform::Sprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sorting_order, board_order(1) + 5 - 1);
    EXPECT_LE(sprite->color.a, Swap_All_in_One::trail_alpha);
    EXPECT_EQ(copy.local_scale.x, 1.0f);
    // Adds up the slide, the delay before the check and half a move for the last copy to fade,
    // plus one frame for its removal.
    game.run.wait(0.3 + 0.1 + 0.15 + frame);
    EXPECT_EQ(view.child_count(), children) << "every copy is gone after its half move";
}

// ---- scene checks and malformed data -------------------------------------------------------------

struct SceneCase {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. The root is passed
    // along for edits outside the puzzle, such as the template held by Global.
    void (*edit)(Swap_All_in_One& puzzle, GameObject& root);
    const char* fault;  // part of the one error expected, or "" for none
    friend void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.what; }
};

class SwapScene : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SwapScene, ValidateReportsWhatThePuzzleNeeds) {
    const SceneCase& c = GetParam();
    auto root = build_swap_scene(exchange());
    Swap_All_in_One& puzzle = *root->find(puzzle_view_path)->get<Swap_All_in_One>();
    c.edit(puzzle, *root);
    platform::ValidationReport report;
    puzzles::check_swap_all_in_one_scene(*root, report);
    if (!*c.fault) {
        // The message is only evaluated when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(report.errors.empty()) << report.errors.front();
        return;
    }
    // Exactly one error is required, so each edit has to break a single rule and one fault must
    // not set off further reports.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find(c.fault), std::string::npos) << report.errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Table, SwapScene,
    ::testing::Values(
        SceneCase{"well_formed", [](Swap_All_in_One&, GameObject&) {}, ""},
        SceneCase{"answer_shorter_than_the_pieces", [](Swap_All_in_One& p, GameObject&) { p.answer = "1,2,3"; },
                  "3 cells for the 9 pieces"},
        SceneCase{"short_answer_enough_for_check_value_only",
                  [](Swap_All_in_One& p, GameObject&) {
                      p.answer = "1,2,3";
                      p.check_value_only = 3;
                  },
                  ""},
        SceneCase{"answer_with_a_word", [](Swap_All_in_One& p, GameObject&) { p.answer = "1,2,x,4,5,6,7,8,9"; },
                  "answer"},
        SceneCase{"answer_names_no_cell", [](Swap_All_in_One& p, GameObject&) { p.answer = "1,2,3,4,5,6,7,8,12"; },
                  "cell 12"},
        SceneCase{"empty_path_entry", [](Swap_All_in_One& p, GameObject&) { p.path_arr[4] = ""; }, "path_arr[4]"},
        SceneCase{"empty_path_entry_with_paths_off",
                  [](Swap_All_in_One& p, GameObject&) {
                      // The same empty entry is an error in the case above; with paths switched
                      // off the table is not consulted, so it is accepted.
                      p.path_arr[4] = "";
                      p.path_available = false;
                  },
                  ""},
        SceneCase{"path_entry_final_comma", [](Swap_All_in_One& p, GameObject&) { p.path_arr[0] = "2,4,,"; },
                  "path_arr[0]"},
        SceneCase{"path_names_no_cell", [](Swap_All_in_One& p, GameObject&) { p.path_arr[0] = "2,10"; }, "cell 10"},
        SceneCase{"path_longer_than_the_pieces", [](Swap_All_in_One& p, GameObject&) {
                      p.path_arr.push_back("9");
                      // The answer grows with the path table so that the missing piece is the only
                      // fault. This relies on the default answer ending in a comma: adding "10"
                      // makes a tenth cell instead of turning the last 1 into 110.
                      p.answer += "10";
                  },
                  "missing piece b10"},
        SceneCase{"too_many_empty", [](Swap_All_in_One& p, GameObject&) { p.how_many_empty = 10; }, "how_many_empty"},
        SceneCase{"check_value_only_past_the_board", [](Swap_All_in_One& p, GameObject&) { p.check_value_only = -1; },
                  "check_value_only"},
        SceneCase{"unknown_easing", [](Swap_All_in_One& p, GameObject&) { p._moveEffect = "wobble"; }, "_moveEffect"},
        SceneCase{"trail_without_template",
                  [](Swap_All_in_One& p, GameObject& root) {
                      p.move_effect = true;
                      root.get<Global>()->Move_effect_template = nullptr;
                  },
                  "Move_effect_template"},
        SceneCase{"view_button_without_collider",
                  [](Swap_All_in_One& p, GameObject&) {
                      // Renaming the real button and adding a bare child under its old name keeps
                      // the lookup working, so the missing collider is what gets reported and not
                      // a missing button.
                      p.game_object().find_child("view")->set_name("lamp");
                      p.game_object().add_child("view");
                  },
                  "BoxCollider"}),
    case_name<SceneCase>);

TEST(SwapScene, MalformedDataRunsWithoutReadingPastItsEnd) {
    SwapBoard board = exchange("2,1");  // shorter than the nine pieces
    board.paths = grid_paths();
    board.paths[0] = "";   // nothing leaves cell 1
    board.paths[1] = "x";  // reads as cell 0: nothing either
    SwapGame game(board);
    // Traced in pairs: 1 to 2 is refused by the empty entry for cell 1, and 2 to 3 by the
    // unreadable entry for cell 2, which gives the two vibrations. Then 4 to 1 succeeds because
    // cell 4 has a proper entry. Each refusal also drops the selection, so the next press starts a
    // new pair.
    game.play({1, 2, 2, 3, 4, 1});
    EXPECT_EQ(game.layout(), with(rest_cells(), {{1, 4}, {4, 1}})) << "only the move out of cell 4 was allowed";
    EXPECT_EQ(game.run.app.vibration_count(), 2);
    EXPECT_FALSE(Global::code_arr[puzzle_zoom]);
    EXPECT_TRUE(game.puzzle().move);
}

// ---- the sliding start under the game's rules ----------------------------------------------------

TEST(SwapSolution, SlidingAnswerIsReachableAndAPairSwapIsNot) {
    const auto way = solve_sliding(grid_paths(), sliding_answer);
    ASSERT_TRUE(way.has_value());
    // At least two slides are needed for the shortest-way test to have a position before the last
    // slide that is still unsolved.
    EXPECT_GE(way->size(), 2u);
    // Exchanging two pieces is an odd permutation with the empty cell home: no slides reach it.
    EXPECT_FALSE(solve_sliding(grid_paths(), "2,1,3,4,5,6,7,8").has_value());
    // A group tag on the pair makes the same answer count at the start arrangement's parity.
    EXPECT_TRUE(solve_sliding(grid_paths(), "2,1,3,4,5,6,7,8", {"pair", "pair"}).has_value());
}
