// The jump puzzle through real presses on the virtual clock: jumps made and refused, the glows
// of a selection, the win with one piece left, the skip, the reset on closing versus covering,
// the neighbour preview, and what `escape validate` reports about a board. The game's own jump
// tables are searched to show that the shipped start comes down to one piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/registry.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/sprite.hpp"
#include "puzzles/Swap_Puzzle2.hpp"
#include "puzzles/Swap_Puzzle2_checks.hpp"
#include "core/Property.hpp"
#include "support/case_name.hpp"
#include "support/game_fixture.hpp"
#include "support/jump_fixture.hpp"
#include "support/jump_solver.hpp"
#include "support/puzzle_fixture.hpp"

using core::Global;
using platform::GameObject;
using puzzles::Swap_Puzzle2;
using namespace testing_support;

namespace {

constexpr float frame = GameRun::frame;
constexpr int cells = Swap_Puzzle2::total_objects;
// Sorting order of a piece that is not selected. A selection raises it by 5, to 15.
constexpr int rest_order = 10;

// One run with the jump board open in its view.
struct JumpGame {
    // The edit is applied to the scene before the game starts on it, so a test can change fields
    // that are read when the view opens.
    explicit JumpGame(const std::vector<int>& empty_cells = jump_start_cells,
                      const std::function<void(GameObject&)>& edit = {})
        : run(dir.path()) {
        auto scene = build_jump_scene(empty_cells);
        if (edit) edit(*scene);
        start_jump_game(run, std::move(scene));
        open_puzzle(run);
    }

    // Looks a piece up by where it is now. An empty cell also holds a piece object, one that is
    // not shown, so this works for every cell of the board. After a jump the same cell returns a
    // different object.
    GameObject& on(int cell) {
        GameObject* p = piece_on_cell(run, cell);
        if (!p) throw std::runtime_error("no piece on cell " + std::to_string(cell));
        return *p;
    }
    // Looks a piece up by its fixed number, whatever cell it has reached: after 9 jumps into 11,
    // piece(9) and on(11) are the same object.
    GameObject& piece(int number) { return run.at(piece_path(number)); }
    bool filled(int cell) { return Swap_Puzzle2::shows_piece(on(cell)); }
    bool glow(int cell) { return on(cell).find_child("glow")->active_self(); }
    int order(GameObject& p) { return p.get<platform::Sprite>()->sorting_order; }
    int pieces_left() {
        int n = 0;
        for (int c = 1; c <= cells; ++c) n += filled(c);
        return n;
    }
    // Counts over the whole run, so a test that is interested in one press compares the counts
    // before and after it.
    int plays(const std::string& sound) const {
        const auto log = run.audio_log();
        return int(std::count(log.begin(), log.end(), "play " + sound));
    }
    // Presses the piece on `from`, then the cell `to`.
    void jump(int from, int to) {
        // Returns straight after the second press. The swap and the check that commits it still
        // lie ahead, so callers wait before they read the new cells.
        press_cell(run, from);
        press_cell(run, to);
    }

    // Must stay declared before run: the constructor passes dir.path() to run, and members are
    // destroyed in reverse, so the directory outlasts the run that saves into it.
    TempDir dir;
    GameRun run;
};

// ---- jumps made and refused --------------------------------------------------------------------

struct MoveCase {
    const char* what;
    // GoogleTest finds this friend through the argument's type and prints the description instead
    // of the bytes of the struct.
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }
    std::vector<int> empty;
    int from, to;
    int over;  // 0: the game refuses the jump
};

class JumpMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(JumpMove, RemovesTheJumpedPieceOrRefuses) {
    const MoveCase& c = GetParam();
    JumpGame game(c.empty);
    // Both objects are held by reference from before the jump, because on() answers differently
    // once the two have traded cells.
    GameObject& jumper = game.on(c.from);
    GameObject& hole = game.on(c.to);
    const int pieces = game.pieces_left();

    game.jump(c.from, c.to);

    // A refusal plays its own sound, drops the selection and leaves the board open to presses. The
    // 0.5 s wait goes beyond the 0.3 s check, so a late commit would show up in the cells compared
    // after it.
    if (c.over == 0) {
        EXPECT_EQ(game.plays("wrong_clk_snd"), 1);
        EXPECT_EQ(game.plays("move_btn_snd"), 0);
        EXPECT_FALSE(Swap_Puzzle2::shared.mclip1);
        EXPECT_FALSE(Swap_Puzzle2::shared.mclip2);
        EXPECT_TRUE(Swap_Puzzle2::shared.move);
        game.run.wait(0.5);
        EXPECT_EQ(game.pieces_left(), pieces);
        EXPECT_EQ(&game.on(c.from), &jumper);
        EXPECT_EQ(&game.on(c.to), &hole);
        EXPECT_EQ(game.order(jumper), rest_order);
        EXPECT_EQ(game.order(hole), rest_order);
        EXPECT_EQ(jumper.local_scale.x, 1.0f) << "the pulse ends with the refusal";
        return;
    }
    // The three pieces change at different times: the jumped one is hidden at the press, jumper
    // and hole trade places over 0.2 s, and their cell numbers change with the check at 0.3 s.
    GameObject& jumped = game.on(c.over);
    EXPECT_FALSE(Swap_Puzzle2::shows_piece(jumped)) << "the jumped piece leaves at the press";
    EXPECT_EQ(game.plays("move_btn_snd"), 1);
    EXPECT_FALSE(Swap_Puzzle2::shared.move);

    game.run.wait(Swap_Puzzle2::swap_seconds);
    EXPECT_EQ(jumper.local_position, jump_cell_position(c.to)) << "the jump takes 0.2 s";
    EXPECT_EQ(hole.local_position, jump_cell_position(c.from));
    EXPECT_EQ(jumper.get<core::Property>()->val, c.from) << "committed only by the check";

    // The two waits close in on the check: after the first, three frames short of the delay, the
    // board must still be locked, and two frames later it must be open.
    game.run.wait(Swap_Puzzle2::swap_check_delay - Swap_Puzzle2::swap_seconds - 3 * frame);
    EXPECT_FALSE(Swap_Puzzle2::shared.move) << "the check comes 0.3 s after the press";
    game.run.wait(2 * frame);
    EXPECT_TRUE(Swap_Puzzle2::shared.move);
    // The hole is a real object that takes the jumper's old cell, so every cell still has one
    // piece object after the jump.
    EXPECT_EQ(&game.on(c.to), &jumper);
    EXPECT_EQ(&game.on(c.from), &hole);
    EXPECT_TRUE(game.filled(c.to));
    EXPECT_FALSE(game.filled(c.from));
    EXPECT_FALSE(game.filled(c.over));
    EXPECT_EQ(game.pieces_left(), pieces - 1);
    EXPECT_EQ(game.order(jumper), rest_order);
    EXPECT_EQ(game.order(hole), rest_order);
    EXPECT_FALSE(Swap_Puzzle2::shared.mclip1);
    // A jump solves the puzzle only when one piece is left, and these boards have many more.
    EXPECT_FALSE(Global::code_arr[puzzle_zoom]);
}

// The landing cell is empty in every case, refused ones included, because a press on a filled cell
// would select that piece instead of trying a jump.
const MoveCase move_cases[] = {
    {"9 over 10 into 11", {1, 5, 11}, 9, 11, 10},
    {"9 over 8 into 20", {1, 5, 20}, 9, 20, 8},
    {"18 over 19 into 20, its second jump", {20}, 18, 20, 19},
    {"3 over 4 into 6", {1, 5, 6}, 3, 6, 4},
    {"4 over 7 into 8", {8}, 4, 8, 7},
    {"8 over 7 into 4", {4}, 8, 4, 7},
    {"refused when the jumped cell is empty though the landing is too", {10, 11}, 9, 11, 0},
    {"refused where the tables have no such jump", {13}, 9, 13, 0},
    {"refused for cell 6 onto the cell it would jump", {4}, 6, 4, 0},
    {"refused for cell 1, which never moves", {3}, 1, 3, 0},
    {"refused for cell 7, which never moves", {4}, 7, 4, 0},
};

INSTANTIATE_TEST_SUITE_P(Jump, JumpMove, ::testing::ValuesIn(move_cases), case_name<MoveCase>);

TEST(JumpPuzzle, APressWhileAJumpRunsIsIgnored) {
    JumpGame game({1, 5, 11});
    game.jump(9, 11);
    // Counted after the two presses of the jump, so the comparison shows whether the press on 14
    // was taken. While the jump runs it must neither sound nor replace the selection.
    const int clicks = game.plays("clk_snd");
    press_cell(game.run, 14);
    EXPECT_EQ(game.plays("clk_snd"), clicks);
    EXPECT_EQ(Swap_Puzzle2::shared.mclip1.get(), &game.piece(9)) << "the jumper until the check";
    // Once the check has run the same press must be accepted, which shows that the lock is lifted
    // again.
    game.run.wait(0.3);
    press_cell(game.run, 14);
    EXPECT_EQ(game.plays("clk_snd"), clicks + 1);
}

// ---- selection and glows -----------------------------------------------------------------------

struct GlowCase {
    const char* what;
    friend void PrintTo(const GlowCase& c, std::ostream* os) { *os << c.what; }
    std::vector<int> empty;
    std::vector<int> presses;
    // The complete set of glowing cells after the last press: the test also requires every cell
    // not listed here to be dark.
    std::vector<int> lit;
};

class JumpGlow : public ::testing::TestWithParam<GlowCase> {};

TEST_P(JumpGlow, LightsTheReachableLandingCells) {
    const GlowCase& c = GetParam();
    JumpGame game(c.empty);
    for (int cell : c.presses) press_cell(game.run, cell);
    for (int cell = 1; cell <= cells; ++cell) {
        const bool expected = std::find(c.lit.begin(), c.lit.end(), cell) != c.lit.end();
        EXPECT_EQ(game.glow(cell), expected) << "glow on cell " << cell;
    }
}

// Cell 9 reaches 20 over 8 and 11 over 10, so a glow needs the cell between filled and the landing
// cell empty. In the sixth case 9 lights 11 and 20 first, and both must be dark again once 13 is
// selected and lights 15.
const GlowCase glow_cases[] = {
    {"cell 9 with 8 and 10 filled lights 20 and 11", {1, 5, 11, 20}, {9}, {11, 20}},
    {"cell 9 with 10 empty lights only 20", {10, 11, 20}, {9}, {20}},
    {"a filled landing cell stays dark", {11}, {9}, {11}},
    {"cell 6 never lights its own jump", {4}, {6}, {}},
    {"cell 1 has no jumps", {1, 3}, {1}, {}},
    {"a second piece takes the selection and its glows", {11, 15, 20}, {9, 13}, {15}},
    {"an empty cell with nothing selected lights nothing", {11, 20}, {11}, {}},
};

INSTANTIATE_TEST_SUITE_P(Jump, JumpGlow, ::testing::ValuesIn(glow_cases), case_name<GlowCase>);

TEST(JumpPuzzle, AnotherPieceTakesTheSelectionAtOnce) {
    JumpGame game({11, 15, 20});
    press_cell(game.run, 9);
    GameObject& first = game.on(9);
    EXPECT_EQ(Swap_Puzzle2::shared.mclip1.get(), &first);
    EXPECT_EQ(game.order(first), rest_order + 5);
    game.run.wait(0.25);
    EXPECT_GT(first.local_scale.x, 1.0f) << "the pulse grows the selected piece";

    press_cell(game.run, 13);
    GameObject& second = game.on(13);
    EXPECT_EQ(Swap_Puzzle2::shared.mclip1.get(), &second);
    // The old selection's scale returns to exactly 1 with the new press, without easing back,
    // while its raised sorting order stays.
    EXPECT_EQ(first.local_scale, (platform::Vec3{1, 1, 1}));
    EXPECT_EQ(game.order(first), rest_order + 5) << "the first piece keeps its raised order";
    EXPECT_EQ(game.order(second), rest_order + 5);
    // The pulse is measured from the second press, so it must be near its full size about
    // pulse_seconds later.
    game.run.wait(Swap_Puzzle2::pulse_seconds - frame);
    EXPECT_NEAR(second.local_scale.x, Swap_Puzzle2::pulse_scale, 1e-3);
    EXPECT_EQ(game.plays("clk_snd"), 2);
}

TEST(JumpPuzzle, ClickFunByNameActsOnTheCurrentTarget) {
    JumpGame game({1, 5, 11, 20});
    // click_fun takes no arguments and works on shared.current_target, so the target has to be set
    // before the call by name.
    Swap_Puzzle2::shared.current_target = &game.on(9);
    ASSERT_TRUE(platform::call_method(*game.run.at(puzzle_view_path).get<Swap_Puzzle2>(), "click_fun", {}));
    EXPECT_EQ(Swap_Puzzle2::shared.mclip1.get(), &game.on(9));
    EXPECT_TRUE(game.glow(11));
}

// ---- the neighbour preview ---------------------------------------------------------------------

TEST(JumpPuzzle, TheViewButtonTurnsTheLandingCellsOfTheSelection) {
    JumpGame game({1, 5, 11, 20});
    // Without a selection there are no landing cells to show, although 11 and 20 are both empty.
    tap(game.run, view_button_path);
    game.run.wait(0.3);
    EXPECT_EQ(game.on(11).world_euler().z, 0.0f) << "nothing turns without a selection";

    press_cell(game.run, 9);
    tap(game.run, view_button_path);
    // The preview has two parts, a half turn and then a turn back. The first wait stops near the
    // half turn, the second runs to about the end of the way back.
    game.run.wait(Swap_Puzzle2::preview_turn_seconds - frame);
    for (int cell : {11, 20}) EXPECT_NEAR(game.on(cell).world_euler().z, 180.0f, 1e-3) << cell;
    // Cell 10 is the one jumped over on the way to 11, and the preview leaves it still.
    EXPECT_EQ(game.on(10).world_euler().z, 0.0f);
    EXPECT_EQ(Swap_Puzzle2::shared.mclip1.get(), &game.on(9)) << "the selection stays";
    game.run.wait(Swap_Puzzle2::preview_back_seconds);
    for (int cell : {11, 20}) EXPECT_NEAR(game.on(cell).world_euler().z, 0.0f, 1e-3) << cell;
}

// ---- the win -----------------------------------------------------------------------------------

TEST(JumpPuzzle, PlayingTheShippedStartDownToOnePieceSolvesIt) {
    // The moves come from a search over the game's own jump tables, so the test follows the tables
    // if they change, as long as the start can still be solved.
    const JumpSearch search = search_jumps(jump_board_without(jump_start_cells));
    ASSERT_TRUE(search.solution);
    JumpGame game;
    const std::vector<Jump>& jumps = *search.solution;
    for (size_t i = 0; i < jumps.size(); ++i) {
        game.jump(jumps[i].from, jumps[i].to);
        // The next jump has to wait for the check, since presses are ignored until then.
        game.run.wait(Swap_Puzzle2::swap_check_delay);
        // Before the last jump the puzzle must be unsolved and open to presses. After it neither
        // holds.
        if (i + 1 < jumps.size()) {
            ASSERT_FALSE(Global::code_arr[puzzle_zoom]) << "solved after jump " << i + 1;
            ASSERT_TRUE(Swap_Puzzle2::shared.move);
        }
    }
    EXPECT_TRUE(Global::code_arr[puzzle_zoom]);
    // The save on disk already has the solved flag while the view is still open, so ending the
    // game during the closing delay does not lose the win.
    EXPECT_TRUE(read_save(game.dir.path() / "Escape.txt").value().code_arr[puzzle_zoom]);
    // The mouse is off from the win until the view has closed, about 0.3 s later, when the door
    // sound plays and the mouse is on again.
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_FALSE(Swap_Puzzle2::shared.move) << "a solved board takes no more presses";
    EXPECT_EQ(game.plays("Dooropen_snd"), 0);
    game.run.wait(0.3);
    EXPECT_EQ(game.plays("Dooropen_snd"), 1);
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_FALSE(game.run.active(puzzle_view_path));
}

// ---- the skip ----------------------------------------------------------------------------------

struct SkipCase {
    const char* what;
    friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.what; }
    int coins;
    bool solved;
    int coins_after;
};

class JumpSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(JumpSkip, PaysAndSolvesWithoutCounting) {
    const SkipCase& c = GetParam();
    JumpGame game;
    ASSERT_TRUE(game.run.active(skip_path)) << "no hint needed: the skip shows on opening";
    // Set after the view is open, so the price is checked against the coins held at the tap.
    Global::Coins = c.coins;
    tap(game.run, skip_path);
    EXPECT_EQ(Global::Coins, c.coins_after);
    // The skip is noted at the tap itself. The solved flag is looked at 0.1 s later, and the
    // closed view after another 0.3 s.
    EXPECT_EQ(Swap_Puzzle2::shared.skip_val, c.solved);
    game.run.wait(0.1);
    EXPECT_EQ(Global::code_arr[puzzle_zoom], c.solved);
    // A skip sets the solved flag without playing the board, so the number of pieces is still that
    // of the start.
    EXPECT_EQ(game.pieces_left(), cells - int(jump_start_cells.size())) << "the board is not touched";
    game.run.wait(0.3);
    EXPECT_EQ(Global::zoom, !c.solved);
    EXPECT_EQ(Swap_Puzzle2::shared.skip_val, c.solved) << "the class keeps the skip";
}

// These cases sit on both sides of the price of 10: ten coins leave 0, and nine buy nothing and
// stay 9.
const SkipCase skip_cases[] = {
    {"with exactly the skip price", 10, true, 0},
    {"with one coin too few", 9, false, 9},
};

INSTANTIATE_TEST_SUITE_P(Jump, JumpSkip, ::testing::ValuesIn(skip_cases), case_name<SkipCase>);

TEST(JumpPuzzle, NoSkipButtonWhenTheSceneTurnsItOff) {
    JumpGame game(jump_start_cells,
                  [](GameObject& root) { puzzle_view(root).get<Swap_Puzzle2>()->Skip = false; });
    EXPECT_FALSE(game.run.active(skip_path));
}

// ---- closing versus covering -------------------------------------------------------------------

struct ResetCase {
    const char* what;
    friend void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.what; }
    bool close;  // else covered by an inner view
};

class JumpReset : public ::testing::TestWithParam<ResetCase> {};

TEST_P(JumpReset, ClosingRestoresTheStartCoveringKeepsTheBoard) {
    const ResetCase& c = GetParam();
    // Sixteen pieces stand at the start. The jump takes b10 off and puts b9 on cell 11, which
    // leaves fifteen.
    JumpGame game({1, 5, 11, 20});
    game.jump(9, 11);
    game.run.wait(0.3);
    // After the first jump 18 and 19 are filled and 20 is empty, so this selection has a landing
    // cell to light.
    press_cell(game.run, 18);  // a selection with its glow on 20
    ASSERT_TRUE(game.glow(20));

    if (c.close)
        close_puzzle(game.run);
    else
        cover_with_inner(game.run);

    if (!c.close) {
        // Covering the view must keep everything as it was: 20 cells less 4 empty and 1 jumped, b9
        // on 11 and the selection still held.
        EXPECT_EQ(game.pieces_left(), 15);
        EXPECT_EQ(game.piece(9).get<core::Property>()->val, 11);
        EXPECT_TRUE(Swap_Puzzle2::shared.mclip1);
        return;
    }
    // Closing must undo every trace of play: b9 and b11 go back to their own cells, the jumped b10
    // is shown again, and the selected b18 loses its scale, raised order and glow.
    for (int i = 1; i <= cells; ++i) {
        GameObject& p = game.piece(i);
        EXPECT_EQ(p.get<core::Property>()->val, i);
        EXPECT_EQ(p.local_position, jump_cell_position(i)) << "b" << i;
        EXPECT_EQ(p.local_scale, (platform::Vec3{1, 1, 1})) << "b" << i;
        EXPECT_EQ(game.order(p), rest_order) << "b" << i;
        EXPECT_EQ(Swap_Puzzle2::shows_piece(p), i != 1 && i != 5 && i != 11 && i != 20) << "b" << i;
        EXPECT_FALSE(p.find_child("glow")->active_self()) << "b" << i;
    }
    EXPECT_FALSE(Swap_Puzzle2::shared.mclip1);
    EXPECT_FALSE(Swap_Puzzle2::shared.mclip2);

    // Repeats the opening jump, since pieces that merely look restored could still refuse to play.
    open_puzzle(game.run);
    game.jump(9, 11);
    game.run.wait(0.3);
    EXPECT_EQ(game.piece(9).get<core::Property>()->val, 11) << "the restored board plays again";
}

const ResetCase reset_cases[] = {{"closed with the close button", true}, {"covered by an inner view", false}};

INSTANTIATE_TEST_SUITE_P(Jump, JumpReset, ::testing::ValuesIn(reset_cases), case_name<ResetCase>);

// ---- what `escape validate` reports ------------------------------------------------------------

struct CheckCase {
    const char* what;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }
    std::vector<int> empty;
    std::function<void(GameObject& view)> edit;
    // The number of lines must match as well, so an unexpected message fails the case even when
    // the expected ones are there.
    std::vector<const char*> errors, warnings;  // parts of the expected lines, in order
};

class JumpChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(JumpChecks, ReportTheBoardsFaults) {
    const CheckCase& c = GetParam();
    // The checks read the scene tree alone. No game is started, so faulty boards can be examined
    // without being played.
    auto root = build_jump_scene(c.empty);
    if (c.edit) c.edit(puzzle_view(*root));
    platform::ValidationReport report;
    puzzles::check_swap_puzzle2_scene(*root, report);
    // Has to stop the test on a mismatch, because the loop below uses the expected count to index
    // the reported lines.
    ASSERT_EQ(report.errors.size(), c.errors.size()) << ::testing::PrintToString(report.errors);
    for (size_t i = 0; i < c.errors.size(); ++i) EXPECT_NE(report.errors[i].find(c.errors[i]), std::string::npos) << report.errors[i];
    ASSERT_EQ(report.warnings.size(), c.warnings.size()) << ::testing::PrintToString(report.warnings);
    for (size_t i = 0; i < c.warnings.size(); ++i)
        EXPECT_NE(report.warnings[i].find(c.warnings[i]), std::string::npos) << report.warnings[i];
}

// Renaming an object is enough to make it count as missing. The third faulty case leaves 1, 5 and
// 6 empty along with its two bad numbers and expects no warning. The last one fills those cells,
// which is a warning and not an error.
const CheckCase check_cases[] = {
    {"the shipped board passes", jump_start_cells, {}, {}, {}},
    {"a missing piece", jump_start_cells, [](GameObject& v) { v.find_child("b7")->set_name("c7"); }, {"zoom6/b7: missing"}, {}},
    {"a piece without its glow", jump_start_cells,
     [](GameObject& v) { v.find("b3/glow")->set_name("shine"); }, {"zoom6/b3/glow: missing"}, {}},
    {"start cells off the board", {0, 1, 4, 5, 6, 10, 21}, {}, {"cell 0 is not on the board", "cell 21 is not on the board"}, {}},
    {"a start that can never come down to one piece", {4, 10}, {}, {}, {"cells 1, 5, 6 can never move"}},
};

INSTANTIATE_TEST_SUITE_P(Jump, JumpChecks, ::testing::ValuesIn(check_cases), case_name<CheckCase>);

// ---- the game's jump tables, searched ------------------------------------------------------------

TEST(JumpTables, TheShippedStartComesDownToOnePiece) {
    const JumpSearch search = search_jumps(jump_board_without(jump_start_cells));
    ASSERT_TRUE(search.solution);
    // Each jump takes exactly one piece away, so going from n pieces to one takes n - 1 jumps:
    // sixteen pieces would need fifteen.
    EXPECT_EQ(search.solution->size(), size_t(cells - int(jump_start_cells.size()) - 1));
}

TEST(JumpTables, CellSixsJumpIsPressedButNeverMade) {
    const JumpSearch search = search_jumps(jump_board_without(jump_start_cells));
    // The search keeps the jumps a player can try apart from those the game carries out. 6 to 4
    // must be among the first and absent from the second, in line with the refused press in
    // move_cases.
    EXPECT_TRUE(search.pressed.count({6, 4})) << "some board lets the player try it";
    for (const Jump& j : search.made) {
        EXPECT_NE(j.from, 6) << "to " << j.to;
        // A jump that landed on the cell it jumps over would remove a piece and fill its cell at
        // once, so none of those made may have that form.
        EXPECT_NE(j.to, j.over) << "from " << j.from;
    }
}

TEST(JumpTables, CellsOneAndFiveNeverMoveNorAreJumpedAndSevenNeverMoves) {
    // From every start with one empty cell: none comes down to one piece, for the pieces on 1
    // and 5 stay; cell 7 is jumped but never jumps.
    bool seven_jumped = false;
    // Leaving 1 or 5 empty does not help. The piece on the other stays, and the last jump's own
    // piece is never that one, so at least two remain.
    for (int empty = 1; empty <= cells; ++empty) {
        const JumpSearch search = search_jumps(jump_board_without({empty}));
        EXPECT_FALSE(search.solution) << "empty cell " << empty;
        for (const Jump& j : search.made) {
            for (int fixed : {1, 5, 7}) EXPECT_NE(j.from, fixed) << "empty cell " << empty;
            // Cell 7 is left out here because it can be jumped, for example by 4 into 8.
            for (int fixed : {1, 5}) EXPECT_NE(j.over, fixed) << "empty cell " << empty;
            seven_jumped = seven_jumped || j.over == 7;
        }
    }
    // One such jump from any of the starts is enough, which is why the flag is gathered across the
    // whole loop.
    EXPECT_TRUE(seven_jumped);
}

}  // namespace
