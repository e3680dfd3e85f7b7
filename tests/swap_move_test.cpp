// The swap-and-move puzzle driven by real presses on the virtual clock: swaps and refusals in
// both modes, the rotation button, the view button, the win test and its success sequence, the
// skip, the reset on closing, the scene checks, and what the game's own tables make reachable.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "puzzles/Swap_Move.hpp"
#include "puzzles/swap_move_checks.hpp"
#include "support/case_name.hpp"
#include "support/puzzle_fixture.hpp"
#include "support/rooms_fixture.hpp"
#include "support/swap_move_solver.hpp"

using core::Global;
using platform::GameObject;
using puzzles::Swap_Move;
using namespace testing_support;

namespace {

// Waits below are often shortened by one or two frames, because a tap itself already uses up
// frames of the interval being measured.
constexpr float frame = GameRun::frame;

// Four columns and three rows, 100 apart, numbered row by row. Cell 7 has column 2 and row 1 and
// so lies at (-100, -50); cell 12 lies at (0, -150).
platform::Vec3 cell_position(int cell) {
    return {-300.0f + 100.0f * float((cell - 1) % 4), 50.0f - 100.0f * float((cell - 1) / 4), 0};
}
// Gives every piece its own order, so a test can tell whose order a piece carries: b5 rests at 15,
// b12 at 22. A selected piece is expected 5 above its own.
int rest_order(int piece) { return 10 + piece; }

struct Options {
    bool hole_mode = false;
    std::set<int> holes;  // pieces the scene marks "empty"
    GameSetup setup{};
};

// Zoom view 6 holding the puzzle: b1 .. b12 on a 4 x 3 grid, btn1 and the view button; opened.
struct SwapMoveGame {
    explicit SwapMoveGame(Options options = {}) : run(dir.path(), options.setup) {
        auto scene = build_puzzle_scene();
        GameObject& view = puzzle_view(*scene);
        for (int i = 1; i <= 12; ++i) {
            // Piece i starts on cell i, so at the start piece and cell numbers agree. After a move
            // they differ, and the helpers below say which of the two they take.
            GameObject& piece = add_piece(view, i, cell_position(i), {.sort_order = rest_order(i)});
            if (options.holes.count(i)) piece.get<core::Property>()->id = "empty";
        }
        GameObject& button = view.add_child("btn1");
        button.local_position = {300, -50, 0};
        button.add<platform::BoxCollider>().size = {80, 80};
        add_view_button(*scene);
        view.add<Swap_Move>().empty_object = options.hole_mode;
        start_puzzle_game(run, std::move(scene));
        open_puzzle(run);
    }

    Swap_Move& puzzle() { return *run.at(puzzle_view_path).get<Swap_Move>(); }
    core::Property& piece(int number) { return record_at(run, piece_path(number)); }
    GameObject& piece_object(int number) { return run.at(piece_path(number)); }
    // Reads the cell recorded for the piece, not where its sprite is. During a swap the sprite
    // slides first and the record changes at the check.
    int cell_of(int piece_number) { return piece(piece_number).val; }
    int piece_on(int cell) {
        for (int i = 1; i <= 12; ++i)
            if (cell_of(i) == cell) return i;
        // 0 is no piece's number, so it can stand for a cell nobody occupies.
        return 0;
    }
    std::vector<int> layout() {
        std::vector<int> cells;
        for (int i = 1; i <= 12; ++i) cells.push_back(cell_of(i));
        return cells;
    }
    int selected() {
        // mclip1 holds the first choice. Its name is "b" plus the number, so "b5" gives 5; with
        // nothing selected the pointer is null and the result is 0.
        GameObject* first = puzzle().mclip1.get();
        return first ? std::stoi(first->name().substr(1)) : 0;
    }
    int order(int piece_number) { return piece_object(piece_number).get<platform::Sprite>()->sorting_order; }

    // The piece standing on `cell`, pressed where it is now.
    void press_cell(int cell) { tap_piece(run, piece_on(cell)); }
    void press_button() { tap(run, puzzle_view_path + std::string("/btn1")); }
    void press_view() { tap(run, view_button_path); }
    // One swap as the player makes it, settled past its check.
    void swap(int first_cell, int second_cell) {
        press_cell(first_cell);
        press_cell(second_cell);
        run.wait(Swap_Move::swap_check_delay);
    }
    // Waits past the check at the end of the rotation, so the next press is not ignored as one
    // made during a move.
    void rotate() {
        press_button();
        run.wait(Swap_Move::rotation_seconds);
    }

    // Sounds played since the last call.
    std::vector<std::string> new_sounds() {
        std::vector<std::string> out;
        const std::vector<std::string> log = run.audio_log();
        // Starts where the last call stopped and keeps entries beginning with "play ", so "play
        // clk_snd" is returned as "clk_snd". Other entries are skipped but still count as heard.
        for (size_t i = heard; i < log.size(); ++i)
            if (log[i].rfind("play ", 0) == 0) out.push_back(log[i].substr(5));
        heard = log.size();
        return out;
    }

    // Must stay declared before `run`, which is constructed from its path. Members are destroyed
    // in reverse order, so the run also ends before the directory object does.
    TempDir dir;
    GameRun run;
    size_t heard = 0;
};

std::vector<int> rest_cells() {
    std::vector<int> cells;
    for (int i = 1; i <= 12; ++i) cells.push_back(i);
    return cells;
}

// Entries are cells indexed by piece, so this exchanges the two pieces standing on a and b. The
// else matters: without it an entry changed from a to b would be changed straight back. From rest,
// 5 and 12 give b5 cell 12 and b12 cell 5.
std::vector<int> with_swapped(std::vector<int> cells, int a, int b) {
    for (int& c : cells)
        if (c == a) c = b;
        else if (c == b) c = a;
    return cells;
}

// The search runs once for the tests that use its route.
const std::optional<std::vector<SwapMoveAction>>& free_mode_solution() {
    // Default rules mean free mode without holes. The result is also empty when the search passes
    // its layout limit, so tests assert that there is a value before they use it.
    static const auto solution = solve_swap_move(swap_move_rest_layout(), swap_move_answer_layout(), {});
    return solution;
}

// ---- presses: swaps and refusals in both modes --------------------------------------------------

struct PressCase {
    const char* what;
    bool hole_mode;
    std::set<int> holes;
    // Cell numbers are resolved to pieces at the moment of each press.
    std::vector<int> presses;  // cells, pressed one after the other
    std::vector<int> cells;    // piece i's cell at index i - 1 after the check
    std::vector<std::string> sounds;
    int selected;  // piece left selected, 0 for none
    // Compared with the run's whole vibration count, so starting and opening the puzzle must not
    // vibrate.
    int shakes;
    friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.what; }
};

class SwapMovePresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(SwapMovePresses, MovesRefusesAndSelectsAsTheTablesSay) {
    const PressCase& c = GetParam();
    SwapMoveGame game({.hole_mode = c.hole_mode, .holes = c.holes});
    // Discards the sounds of start-up and opening, leaving those of the presses.
    game.new_sounds();
    for (int cell : c.presses) game.press_cell(cell);
    // Lets a swap started by the last press reach its check. In rows that end in a refusal or a
    // lone selection the wait shows that nothing happens late.
    game.run.wait(Swap_Move::swap_check_delay);

    EXPECT_EQ(game.layout(), c.cells);
    EXPECT_EQ(game.new_sounds(), c.sounds);
    EXPECT_EQ(game.selected(), c.selected);
    EXPECT_EQ(game.run.app.vibration_count(), c.shakes);
    // Whatever the row did, the puzzle must be ready again: no second choice held and input
    // accepted. A first choice may remain, and its piece is then the one drawn 5 above its rest
    // order.
    EXPECT_EQ(game.puzzle().mclip2.get(), nullptr);
    EXPECT_TRUE(game.puzzle().move);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(game.order(i), rest_order(i) + (i == c.selected ? 5 : 0)) << "piece b" << i;
}

// An accepted first choice plays clk_snd and a swap plays move_btn_snd on the second.
const std::vector<std::string> swapped_sounds{"clk_snd", "move_btn_snd"};
// The first choice is accepted and the second refused, which also drops the selection.
const std::vector<std::string> refused_pair{"clk_snd", "wrong_clk_snd"};
// The very first press is refused, so nothing gets selected.
const std::vector<std::string> refused{"wrong_clk_snd"};

// The neighbour table is not symmetric. Pressing 5 then 12 swaps, but 12 cannot be chosen first:
// that press is refused with one shake, and the following press on 5 counts as a new first choice
// and stays selected. Cells 9 to 12 are each pressed alone to show the same refusal. In hole mode
// the second piece must be a hole and a neighbour, and a hole cannot be chosen first; the rows
// break one condition at a time.
INSTANTIATE_TEST_SUITE_P(
    Table, SwapMovePresses,
    ::testing::Values(
        PressCase{"free_5_then_12_swaps", false, {}, {5, 12}, with_swapped(rest_cells(), 5, 12), swapped_sounds, 0, 0},
        PressCase{"free_12_then_5_refused_at_first_press", false, {}, {12, 5}, rest_cells(),
                  {"wrong_clk_snd", "clk_snd"}, 5, 1},
        PressCase{"free_1_then_7_swaps", false, {}, {1, 7}, with_swapped(rest_cells(), 1, 7), swapped_sounds, 0, 0},
        PressCase{"free_7_then_1_swaps", false, {}, {7, 1}, with_swapped(rest_cells(), 1, 7), swapped_sounds, 0, 0},
        PressCase{"free_6_then_11_swaps", false, {}, {6, 11}, with_swapped(rest_cells(), 6, 11), swapped_sounds, 0, 0},
        PressCase{"free_8_then_9_swaps", false, {}, {8, 9}, with_swapped(rest_cells(), 8, 9), swapped_sounds, 0, 0},
        PressCase{"free_1_then_3_not_neighbours", false, {}, {1, 3}, rest_cells(), refused_pair, 0, 1},
        PressCase{"free_4_then_12_not_neighbours", false, {}, {4, 12}, rest_cells(), refused_pair, 0, 1},
        PressCase{"free_selected_pressed_again", false, {}, {2, 2}, rest_cells(), refused_pair, 0, 1},
        PressCase{"free_cell_9_cannot_be_selected", false, {}, {9}, rest_cells(), refused, 0, 1},
        PressCase{"free_cell_10_cannot_be_selected", false, {}, {10}, rest_cells(), refused, 0, 1},
        PressCase{"free_cell_11_cannot_be_selected", false, {}, {11}, rest_cells(), refused, 0, 1},
        PressCase{"free_cell_12_cannot_be_selected", false, {}, {12}, rest_cells(), refused, 0, 1},
        PressCase{"free_selection_waits", false, {}, {3}, rest_cells(), {"clk_snd"}, 3, 0},
        PressCase{"hole_mode_without_holes_refuses_every_pair", true, {}, {1, 2}, rest_cells(), refused_pair, 0, 1},
        PressCase{"hole_mode_onto_a_neighbour_hole", true, {2}, {1, 2}, with_swapped(rest_cells(), 1, 2), swapped_sounds,
                  0, 0},
        PressCase{"hole_mode_a_hole_cannot_be_selected", true, {2}, {2}, rest_cells(), refused, 0, 1},
        PressCase{"hole_mode_hole_not_a_neighbour", true, {3}, {1, 3}, rest_cells(), refused_pair, 0, 1},
        PressCase{"hole_mode_second_piece_not_a_hole", true, {3}, {2, 1}, rest_cells(), refused_pair, 0, 1},
        PressCase{"hole_mode_selected_pressed_again", true, {3}, {4, 4}, rest_cells(), refused_pair, 0, 1}),
    case_name<PressCase>);

// ---- the swap step on the clock ------------------------------------------------------------------

TEST(SwapMoveSwap, SlidesForPointTwoSecondsAndCommitsAtPointThree) {
    SwapMoveGame game;
    game.press_cell(5);
    EXPECT_EQ(game.order(5), rest_order(5) + 5);
    // Pressed and released by hand instead of tapped, because a tap would also run the release
    // frame and the state in the swap's first frame could not be seen.
    const platform::Vec2 on_b12 = game.run.world.camera().world_to_screen(game.piece_object(12).world_position().xy());
    game.run.world.input().pointer_pressed(on_b12);
    game.run.step();  // the press on b12: the swap starts in this frame
    game.run.world.input().pointer_released(on_b12);
    EXPECT_FALSE(game.puzzle().move);
    EXPECT_EQ(game.piece_object(5).local_scale.x, 1.0f) << "the pulse ends with the second choice";
    // For the slide b12 takes over the raised order of the selected piece, 15 + 5 = 20, in place
    // of its own 22.
    EXPECT_EQ(game.order(12), rest_order(5) + 5);

    game.run.wait(Swap_Move::swap_seconds);
    EXPECT_NEAR(game.piece_object(5).local_position.x, cell_position(12).x, 1e-3);
    EXPECT_NEAR(game.piece_object(5).local_position.y, cell_position(12).y, 1e-3);
    EXPECT_NEAR(game.piece_object(12).local_position.x, cell_position(5).x, 1e-3);
    EXPECT_EQ(game.cell_of(5), 5) << "not committed before the check";

    // Stops one frame short of the check, so the single step further down ties the commit to its
    // exact frame.
    game.run.wait(Swap_Move::swap_check_delay - Swap_Move::swap_seconds - frame);
    EXPECT_EQ(game.cell_of(5), 5);
    EXPECT_FALSE(game.puzzle().move);
    game.run.step();
    EXPECT_EQ(game.cell_of(5), 12);
    EXPECT_EQ(game.cell_of(12), 5);
    EXPECT_TRUE(game.puzzle().move);
    EXPECT_EQ(game.order(12), rest_order(12));
    EXPECT_EQ(game.order(5), rest_order(5));
}

TEST(SwapMoveSwap, PressesWhileTheSwapRunsAreIgnored) {
    SwapMoveGame game;
    game.press_cell(1);
    game.press_cell(2);
    // Clears the sounds of the two presses that started the swap, so any sound found next would
    // come from the ignored ones.
    game.new_sounds();
    tap_piece(game.run, 3);
    game.press_button();
    EXPECT_TRUE(game.new_sounds().empty());
    game.run.wait(Swap_Move::swap_check_delay);
    EXPECT_EQ(game.layout(), with_swapped(rest_cells(), 1, 2));
    // The press on b3 must be dropped, not kept for later; a remembered press would show up here
    // as a selection.
    EXPECT_EQ(game.selected(), 0);
}

TEST(SwapMoveSwap, SelectionPulsesToOneFifteenAndBack) {
    SwapMoveGame game;
    game.press_cell(4);
    game.run.wait(Swap_Move::pulse_seconds - frame);  // the press frame counts
    EXPECT_NEAR(game.piece_object(4).local_scale.x, Swap_Move::pulse_scale, 1e-3);
    EXPECT_NEAR(game.piece_object(4).local_scale.y, Swap_Move::pulse_scale, 1e-3);
    // The pulse scales x and y alone.
    EXPECT_EQ(game.piece_object(4).local_scale.z, 1.0f);
    game.run.wait(Swap_Move::pulse_seconds);
    EXPECT_NEAR(game.piece_object(4).local_scale.x, 1.0f, 1e-3);
    game.press_cell(4);  // refused: the pulse stops at the rest scale
    // Half a pulse is when a pulse still running would be well away from 1, so an exact 1 shows
    // that it has stopped.
    game.run.wait(Swap_Move::pulse_seconds / 2);
    EXPECT_EQ(game.piece_object(4).local_scale.x, 1.0f);
    EXPECT_EQ(game.order(4), rest_order(4));
}

// ---- the rotation button -------------------------------------------------------------------------

TEST(SwapMoveRotation, OnePressCarriesRowOneOneCellOnAndChecksAtPointFive) {
    SwapMoveGame game;
    game.new_sounds();
    // Unlike a swap, the rotation records the new cells at the press, while the sprites are still
    // on their way. The layout can therefore be compared before any wait.
    game.press_button();
    EXPECT_EQ(game.new_sounds(), std::vector<std::string>{"clk_snd"});
    // 1 -> 3 -> 5 -> 6 -> 10 -> 8 -> 1, all at once; the rest stay.
    EXPECT_EQ(game.layout(), (std::vector<int>{3, 2, 5, 4, 6, 10, 7, 1, 9, 8, 11, 12}));
    // pro becomes 2 on the six pieces that moved and stays 1 on the others.
    for (int piece : {1, 3, 5, 6, 8, 10}) EXPECT_EQ(game.piece(piece).pro, 2) << "piece b" << piece;
    for (int piece : {2, 4, 7, 9, 11, 12}) EXPECT_EQ(game.piece(piece).pro, 1) << "piece b" << piece;
    EXPECT_FALSE(game.puzzle().move);

    game.run.wait(Swap_Move::rotation_seconds - 2 * frame);  // press and release frames count
    EXPECT_FALSE(game.puzzle().move) << "the check comes 0.5 s after the press";
    game.run.step();
    EXPECT_TRUE(game.puzzle().move);
    // Once the check has run, the sprites must have caught up with the cells recorded at the
    // press.
    for (int piece = 1; piece <= 12; ++piece) {
        const platform::Vec3 at = game.piece_object(piece).local_position;
        EXPECT_NEAR(at.x, cell_position(game.cell_of(piece)).x, 1e-3) << "piece b" << piece;
        EXPECT_NEAR(at.y, cell_position(game.cell_of(piece)).y, 1e-3) << "piece b" << piece;
    }
    EXPECT_FALSE(Global::code_arr[puzzle_zoom]);
}

TEST(SwapMoveRotation, SixPressesBringEveryPieceBackAndKeepTheSelection) {
    SwapMoveGame game;
    game.press_cell(1);
    // The cycle has six cells, so six rotations carry each piece on it back to where it began. The
    // selection belongs to the piece and travels with it: b1 is on cell 3 after the first press
    // and on cell 1 again after the sixth.
    for (int i = 0; i < 6; ++i) {
        game.rotate();
        EXPECT_EQ(game.selected(), 1) << "after press " << i + 1;
        if (i == 0) {
            EXPECT_EQ(game.cell_of(1), 3) << "the selected piece moved";
        }
    }
    EXPECT_EQ(game.layout(), rest_cells());
    // Still selected: the next press swaps with a neighbour of its cell.
    game.press_cell(2);
    game.run.wait(Swap_Move::swap_check_delay);
    EXPECT_EQ(game.layout(), with_swapped(rest_cells(), 1, 2));
}

TEST(SwapMoveRotation, CellTenIsReachedOnlyThroughTheRotation) {
    SwapMoveGame game;
    // Tries every cell as the first choice, so no swap at all can bring a piece onto cell 10.
    for (int cell = 1; cell <= 12; ++cell) EXPECT_FALSE(Swap_Move::may_swap(cell, 10)) << "from cell " << cell;
    game.rotate();
    EXPECT_EQ(game.piece_on(10), 6);
    // b5 needed two steps, 5 to 6 to 10, while b6 went on from 10 to 8.
    game.rotate();
    EXPECT_EQ(game.piece_on(10), 5);
    EXPECT_EQ(game.cell_of(6), 8);
}

// ---- the view button -----------------------------------------------------------------------------

TEST(SwapMoveView, TurnsTheSelectedPiecesNeighboursAndKeepsTheSelection) {
    SwapMoveGame game;
    game.press_view();  // nothing selected: nothing happens
    game.run.wait(Swap_Move::preview_seconds);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(game.piece_object(i).local_euler.z, 0.0f);

    game.press_cell(5);
    game.press_view();
    // Ends at the half turn, the far point of the preview. Cell 5's neighbours are 4 and 12, so b4
    // and b12 stand at 180 degrees and the selected b5 itself does not turn.
    game.run.wait(Swap_Move::preview_seconds - frame);  // release frame counts
    EXPECT_NEAR(game.piece_object(4).world_euler().z, 180.0f, 1e-2);
    EXPECT_NEAR(game.piece_object(12).world_euler().z, 180.0f, 1e-2);
    for (int i : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(game.piece_object(i).local_euler.z, 0.0f) << "b" << i;
    // A second interval of the same length turns them back.
    game.run.wait(Swap_Move::preview_seconds);
    EXPECT_NEAR(game.piece_object(4).world_euler().z, 0.0f, 1e-2);
    EXPECT_EQ(game.selected(), 5);
}

TEST(SwapMoveView, TestingBuildPreviewsOnSelection) {
    Options testing_build;
    // With the testing flag set, choosing a piece starts the preview by itself; the view button is
    // not pressed in this test. Cell 1's neighbours are 2 and 7.
    testing_build.setup.testing = true;
    SwapMoveGame game(testing_build);
    game.press_cell(1);
    game.run.wait(Swap_Move::preview_seconds - frame);
    EXPECT_NEAR(game.piece_object(2).world_euler().z, 180.0f, 1e-2);
    EXPECT_NEAR(game.piece_object(7).world_euler().z, 180.0f, 1e-2);
    EXPECT_EQ(game.selected(), 1);
}

// ---- the win test --------------------------------------------------------------------------------

TEST(SwapMoveWin, TheSearchedSolutionPlayedByPressesSolvesAndMarksSeenTwo) {
    const auto& solution = free_mode_solution();
    ASSERT_TRUE(solution.has_value());
    SwapMoveGame game;
    ASSERT_FALSE(Global::seen_arr[2]);
    // Must exist before the presses, since the line it is searched for at the end is logged while
    // they run.
    platform::log::Capture log;
    // Leaves out the last action, which is played separately below. As the route is a shortest
    // one, the answer cannot appear before its end, so an early solve points to the win test.
    for (size_t i = 0; i + 1 < solution->size(); ++i) {
        const SwapMoveAction& a = (*solution)[i];
        if (a.rotation)
            game.rotate();
        else
            game.swap(a.first_cell, a.second_cell);
        ASSERT_FALSE(Global::code_arr[puzzle_zoom]) << "solved early, after action " << i + 1;
    }
    // Needs a route that is not empty. That holds because the rest layout differs from the answer,
    // as TheRestLayoutMatchesNoTargetCell checks.
    const SwapMoveAction& last = solution->back();
    if (last.rotation) {
        // The last action uses the plain presses, not rotate() or swap(), because those wait past
        // the check. Here the clock must stop on the check's own frame so that the opening delay
        // can be measured from it.
        game.press_button();
        game.run.wait(Swap_Move::rotation_seconds - frame);
    } else {
        game.press_cell(last.first_cell);
        game.press_cell(last.second_cell);
        game.run.wait(Swap_Move::swap_check_delay - frame);
    }
    const std::vector<int> answer(game.puzzle().ans_arr.begin(), game.puzzle().ans_arr.end());
    EXPECT_EQ(game.layout(), answer);
    EXPECT_TRUE(Global::code_arr[puzzle_zoom]);
    EXPECT_TRUE(Global::seen_arr[2]) << "the second hint, whatever zoom view this is";
    // Between the check and the opening the player is locked out while the zoom view stays up.
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_TRUE(Global::zoom);

    // Drops the sounds of the moves, so the door sound found below must have come after the check.
    game.new_sounds();
    game.run.wait(game.puzzle().rules().open_delay - frame);
    EXPECT_TRUE(Global::zoom) << "open_fun comes 0.3 s after the check";
    game.run.step();
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(Global::mouse_enabled);
    const std::vector<std::string> sounds = game.new_sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Dooropen_snd"), sounds.end());
    EXPECT_TRUE(log.contains("right 12"));
}

TEST(SwapMoveWin, AnAlmostSolvedBoardIsNotSolved) {
    SwapMoveGame game;
    // Runs both kinds of check on a board that is not the answer. The rotation brings b8 to cell 1
    // beside b2 on cell 2, and the swap exchanges those two.
    game.rotate();
    game.swap(1, 2);
    EXPECT_FALSE(Global::code_arr[puzzle_zoom]);
    EXPECT_FALSE(Global::seen_arr[2]);
    EXPECT_TRUE(game.puzzle().move);
    EXPECT_TRUE(Global::zoom);
}

// ---- skip ----------------------------------------------------------------------------------------

struct SkipCase {
    const char* what;
    int coins;
    bool solved;
    int coins_after;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.what; }
};

class SwapMoveSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SwapMoveSkip, PaysAndSolvesOnlyWithEnoughCoins) {
    const SkipCase& c = GetParam();
    SwapMoveGame game;
    ASSERT_TRUE(game.run.active(skip_path)) << "shown on opening: the hint is never needed";
    // Set after opening, so the amount is exact whatever the run started with.
    Global::Coins = c.coins;
    press_on(game.run, skip_path);
    // Stops one frame before the skip's check; the step after it must decide the case.
    game.run.wait(game.puzzle().rules().skip_check_delay - frame);
    EXPECT_FALSE(Global::code_arr[puzzle_zoom]);
    game.run.step();
    EXPECT_EQ(Global::code_arr[puzzle_zoom], c.solved);
    // A paid skip marks the same second hint as a real solve; an unpaid one leaves it unset.
    EXPECT_EQ(Global::seen_arr[2], c.solved);
    EXPECT_EQ(Global::Coins, c.coins_after);
    EXPECT_EQ(game.layout(), rest_cells()) << "a skip moves no piece";
}

// The two rows sit on either side of the price of 10: ten coins are spent to 0, nine are refused
// and kept.
INSTANTIATE_TEST_SUITE_P(Table, SwapMoveSkip,
                         ::testing::Values(SkipCase{"exactly_enough", 10, true, 0},
                                           SkipCase{"one_too_few", 9, false, 9}),
                         case_name<SkipCase>);

// ---- reset ---------------------------------------------------------------------------------------

TEST(SwapMoveReset, ClosingPutsEveryPieceBackCoveringKeepsThem) {
    SwapMoveGame game;
    // Leaves the board with a swap, a rotation and a live selection behind it, so the reset has
    // cells, positions, drawing order and pulse to undo.
    game.swap(5, 12);
    game.rotate();
    game.press_cell(2);  // selected and pulsing
    const std::vector<int> moved = game.layout();

    // An inner view hides the puzzle without leaving the zoom. It must not trigger the reset, so
    // layout and selection are compared with those from before.
    cover_with_inner(game.run);
    ASSERT_TRUE(Global::inner_open);
    EXPECT_EQ(game.layout(), moved);
    EXPECT_EQ(game.selected(), 2);
    close_puzzle(game.run);  // back to the zoom view

    close_puzzle(game.run);  // back to the room: the reset
    ASSERT_FALSE(Global::zoom);
    EXPECT_EQ(game.layout(), rest_cells());
    EXPECT_EQ(game.selected(), 0);
    for (int i = 1; i <= 12; ++i) {
        const GameObject& piece = game.piece_object(i);
        // Compared exactly, not within a tolerance: the reset must put the pieces on their cells
        // and not merely near them.
        EXPECT_EQ(piece.local_position.x, cell_position(i).x) << "b" << i;
        EXPECT_EQ(piece.local_position.y, cell_position(i).y) << "b" << i;
        EXPECT_EQ(piece.local_scale.x, 1.0f) << "b" << i;
        EXPECT_EQ(game.order(i), rest_order(i)) << "b" << i;
    }
    EXPECT_EQ(game.piece(1).pro, 2) << "rotation marks are left as they are";
    EXPECT_EQ(game.puzzle().count1, 7);

    open_puzzle(game.run);
    // Gives a surviving pulse the time to reach its largest scale before b2 is measured.
    game.run.wait(Swap_Move::pulse_seconds);
    EXPECT_EQ(game.piece_object(2).local_scale.x, 1.0f) << "the pulse was killed";
    // Works as a plain pair only if the old selection is gone; with b2 still chosen, the press on
    // cell 1 would be taken as the second choice.
    game.swap(1, 2);
    EXPECT_EQ(game.layout(), with_swapped(rest_cells(), 1, 2));
}

TEST(SwapMoveReset, ClosingMidRotationLandsNothingAfterTheReset) {
    SwapMoveGame game;
    game.press_button();
    close_puzzle(game.run);
    // Covers the whole rotation time after the close, so a slide or check still pending would have
    // moved a piece or a cell by now.
    game.run.wait(Swap_Move::rotation_seconds);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(game.piece_object(i).local_position.x, cell_position(i).x) << "b" << i;
    EXPECT_EQ(game.layout(), rest_cells());
}

// ---- scene checks --------------------------------------------------------------------------------

struct CheckCase {
    const char* what;
    std::vector<std::string> missing;  // children left out
    bool hole_mode;
    std::vector<std::string> errors;    // parts every error line must mention, one per error
    std::vector<std::string> warnings;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }
};

class SwapMoveChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SwapMoveChecks, ReportsWhatThePuzzleNeeds) {
    const CheckCase& c = GetParam();
    auto root = build_puzzle_scene();
    GameObject& view = puzzle_view(*root);
    // Compares whole names, so leaving out "b1" would not also drop "b12".
    auto left_out = [&](const std::string& name) {
        for (const std::string& m : c.missing)
            if (m == name) return true;
        return false;
    };
    for (int i = 1; i <= 12; ++i)
        if (!left_out("b" + std::to_string(i))) add_piece(view, i, cell_position(i));
    if (!left_out("btn1")) view.add_child("btn1");
    if (!left_out("view")) add_view_button(*root);
    // "view collider" is not a child's name. Given together with "view", it swaps the fixture's
    // button for a bare child of the same name, so the button is found and its collider is what
    // the check misses.
    if (left_out("view collider")) view.add_child("view");
    view.add<Swap_Move>().empty_object = c.hole_mode;

    platform::ValidationReport report;
    // Works on the built scene directly; no game is started for these cases.
    puzzles::check_swap_move_scene(*root, report);
    // The counts are asserted first because the loops below index the report by the expected
    // lists. Messages are matched by position, so a row must list its parts in the order in which
    // the check reports them.
    ASSERT_EQ(report.errors.size(), c.errors.size()) << ::testing::PrintToString(report.errors);
    for (size_t i = 0; i < c.errors.size(); ++i) EXPECT_NE(report.errors[i].find(c.errors[i]), std::string::npos) << report.errors[i];
    ASSERT_EQ(report.warnings.size(), c.warnings.size()) << ::testing::PrintToString(report.warnings);
    for (size_t i = 0; i < c.warnings.size(); ++i)
        EXPECT_NE(report.warnings[i].find(c.warnings[i]), std::string::npos) << report.warnings[i];
}

// Missing parts are errors. Hole mode without a hole is a warning, since the scene is complete and
// the rotation still works.
INSTANTIATE_TEST_SUITE_P(
    Table, SwapMoveChecks,
    ::testing::Values(CheckCase{"complete_free_mode", {}, false, {}, {}},
                      CheckCase{"missing_piece_and_button", {"b7", "btn1"}, false, {"piece b7", "button btn1"}, {}},
                      CheckCase{"missing_last_piece", {"b12"}, false, {"piece b12"}, {}},
                      CheckCase{"missing_view_button", {"view"}, false, {"view button"}, {}},
                      CheckCase{"view_button_without_collider", {"view", "view collider"}, false, {"BoxCollider"}, {}},
                      CheckCase{"hole_mode_without_holes", {}, true, {}, {"only the rotation moves pieces"}}),
    case_name<CheckCase>);

// ---- what the game's tables make reachable -------------------------------------------------------

TEST(SwapMoveReach, TheRestLayoutMatchesNoTargetCell) {
    const SwapMoveLayout rest = swap_move_rest_layout(), answer = swap_move_answer_layout();
    // No piece starts on its target cell, so every one of the twelve has to move at least once.
    for (size_t i = 0; i < rest.size(); ++i) EXPECT_NE(rest[i], answer[i]) << "piece b" << i + 1;
}

TEST(SwapMoveReach, TheAnswerIsReachableInFreeModeAndTheFoundRouteChecksOut) {
    const auto& solution = free_mode_solution();
    ASSERT_TRUE(solution.has_value());
    SwapMoveLayout at = swap_move_rest_layout();
    // Replays the route through the rules alone, without a running game. If this passes while the
    // played version fails, the game and the solver's rules disagree.
    for (const SwapMoveAction& a : *solution) {
        const auto next = apply_swap_move(at, a, {});
        ASSERT_TRUE(next.has_value());
        at = *next;
    }
    EXPECT_EQ(at, swap_move_answer_layout());
    // The route must contain a rotation: swaps cannot reach cell 10, and the answer puts b8 there.
    const auto uses_rotation = std::count_if(solution->begin(), solution->end(), [](auto& a) { return a.rotation; });
    EXPECT_GT(uses_rotation, 0) << "piece b8 belongs on cell 10, which only the rotation reaches";
}

TEST(SwapMoveReach, HoleModeWithoutHolesOnlyRotates) {
    const SwapMoveRules no_holes{.hole_mode = true, .holes = {}};
    // With no hole every swap is refused, which leaves the six turns of the rotation. Six is far
    // below the limit of 100, so the count is complete and not cut off.
    EXPECT_EQ(count_reachable_swap_move(swap_move_rest_layout(), no_holes, 100), 6u);
    // With so few layouts to walk, the empty result means that the answer cannot be reached, not
    // that the search gave up at its limit.
    EXPECT_FALSE(solve_swap_move(swap_move_rest_layout(), swap_move_answer_layout(), no_holes).has_value());
}

}  // namespace
