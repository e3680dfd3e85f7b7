// The box-pushing puzzle through the real frame loop: arrow buttons pressed with pointer events,
// arrow keys held through the input, the virtual clock for the 0.3 s steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/sprite.hpp"
#include "support/sokoban_fixture.hpp"
#include "support/sokoban_solver.hpp"
#include "puzzles/sukoban_checks.hpp"

namespace {

using core::Global;
using platform::Key;
using puzzles::Sukoban_Auto1;
using namespace testing_support;

// Numbering starts at 1 because the value is used twice: it is pasted into the button's object
// name (btn1 to btn4), and less one it indexes the direction table, so up = 3 reads entry 2.
// Reordering the names would break both uses.
enum Button { left = 1, right, up, down };

// For up this gives the sokoban path followed by "/arrow_mc/btn3".
std::string button_path(int button) { return std::string(sokoban_path) + "/arrow_mc/btn" + std::to_string(button); }

// An open room: walls round the edge, the walker in the middle (cell 35).
const SokobanLevel open_room = sokoban_level({
    "1111111111", "1000000001", "1000000001", "1000300001", "1000000001",
    "1000000001", "1000000001", "1000000001", "1111111111",
});

// One press and its outcome. Cells are numbered from 1 along each row, ten to a row in these
// levels, so left and right change the number by 1 and up and down by 10.
struct MoveCase {
    const char* name;
    SokobanLevel level;
    int button;
    // When this equals the starting cell the press counts as blocked; the test derives its whole
    // "moved" branch from that comparison.
    int walker_after;
    // Ordered by box number, not by position: entry n is the cell of box n + 1. Boxes get their
    // numbers in cell order when the level is built.
    std::vector<int> boxes_after;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure; without it the struct would be dumped as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class SokobanMoves : public ::testing::TestWithParam<MoveCase> {};

// Each case presses one button from a fresh game, checks the board's records right after the
// press, then waits out the slide and checks where the objects stand.
TEST_P(SokobanMoves, OnePressMovesWhatTheRulesAllow) {
    const MoveCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    SokobanSetup setup;
    setup.level = c.level;
    start_sokoban(run, setup);
    // Both snapshots must be taken before the click, since the press updates the cells immediately
    // and the old values are needed to tell what moved.
    const int walker_before = walker_cell(run);
    const std::vector<int> boxes_before = box_cells(run);

    click(run, button_path(c.button));
    const bool moved = c.walker_after != walker_before;
    // A blocked press opens input again at once; a step keeps it shut for the slide.
    EXPECT_EQ(sokoban(run).move, !moved);
    // Cell numbers change at the press, before the slide has run, so they are checked here. Object
    // positions are compared after the wait, when the slide has brought them to rest.
    EXPECT_EQ(walker_cell(run), c.walker_after);
    EXPECT_EQ(box_cells(run), c.boxes_after);
    run.wait(0.3);
    EXPECT_TRUE(sokoban(run).move);

    // The walker faces the press either way and, after a step, stands on its new cell.
    const puzzles::SukobanDirection& facing = Sukoban_Auto1::directions()[c.button - 1];
    // The scale and angle are checked for blocked presses too, because the walker turns even when
    // it cannot step.
    platform::GameObject& walker = run.at(std::string(sokoban_path) + "/man_mc");
    EXPECT_EQ(walker.local_scale.x, facing.walker_scale.x);
    EXPECT_FLOAT_EQ(walker.local_euler.z, facing.walker_angle);
    platform::GameObject& cell = run.at(std::string(sokoban_path) + "/b" + std::to_string(c.walker_after));
    EXPECT_FLOAT_EQ(walker.local_position.x, cell.local_position.x);
    EXPECT_FLOAT_EQ(walker.local_position.y, cell.local_position.y);

    // Occupancy codes follow: the walker's new cell 3, the cell it left 0, a pushed box 2.
    if (moved) {
        // These hold only after a step: the build leaves the walker's starting cell at 0, so a
        // blocked walker still stands on a 0, not a 3.
        EXPECT_EQ(sokoban_record(run, "b" + std::to_string(c.walker_after)).pro, 3);
        EXPECT_EQ(sokoban_record(run, "b" + std::to_string(walker_before)).pro, 0);
        EXPECT_EQ(sokoban_record(run, "b" + std::to_string(c.walker_after)).have_box, 0);
    }
    for (size_t n = 0; n < c.boxes_after.size(); ++n) {
        const std::string box_cell = "b" + std::to_string(c.boxes_after[n]);
        // The cell's have_box holds the box's number, starting at 1, which ties the record to one
        // particular box; 0 means no box. Entry n = 0 therefore expects 1.
        EXPECT_EQ(sokoban_record(run, box_cell).have_box, int(n) + 1) << box_cell;
        // A box that was never pushed off a target keeps code 6 while a pushed one gets 2, so the
        // test asks is_box rather than comparing with one number.
        EXPECT_TRUE(Sukoban_Auto1::is_box(sokoban_record(run, box_cell).pro)) << box_cell;
        // Both lists are indexed by box number, so a difference means this very box was pushed. In
        // push_left box 1 goes from 34 to 33 and its object must stand on b33.
        if (c.boxes_after[n] != boxes_before[n]) {
            platform::GameObject& box = run.at(std::string(sokoban_path) + "/box" + std::to_string(n + 1));
            EXPECT_FLOAT_EQ(box.local_position.x, run.at(std::string(sokoban_path) + "/" + box_cell).local_position.x);
            EXPECT_FLOAT_EQ(box.local_position.y, run.at(std::string(sokoban_path) + "/" + box_cell).local_position.y);
        }
    }
}

// Replaces row 4 of the open room, cells 31 to 40, so the character at index i is cell 31 + i. In
// "1002300001" the box at index 3 is cell 34 and the walker at index 4 is cell 35. The row must
// have ten characters to keep the later cells in place.
SokobanLevel with_row(const char* row4) {
    return sokoban_level({"1111111111", "1000000001", "1000000001", row4, "1000000001", "1000000001",
                          "1000000001", "1000000001", "1111111111"});
}

// Level digits: 0 floor, 1 wall, 2 box, 3 walker, 5 free target, 6 box on a target. A push needs a
// free cell behind the box: push_up has the walker on 35 and the box on 25, so the box goes to 15
// and the walker to 25. In box_against_box the cell behind box 34 is 33, already taken, so nothing
// moves. The edge cases leave out the walls, so that the grid limits alone must stop the move.
// Case names become test names and must be unique, with letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SokobanMoves,
    ::testing::Values(
        MoveCase{"walk_left", open_room, left, 34, {}},
        MoveCase{"walk_right", open_room, right, 36, {}},
        MoveCase{"walk_up", open_room, up, 25, {}},
        MoveCase{"walk_down", open_room, down, 45, {}},
        MoveCase{"wall_blocks", with_row("1001300001"), left, 35, {}},
        MoveCase{"push_left", with_row("1002300001"), left, 34, {33}},
        MoveCase{"push_right", with_row("1000320001"), right, 36, {37}},
        MoveCase{"push_up", sokoban_level({"1111111111", "1000000001", "1000200001", "1000300001", "1000000001",
                                          "1000000001", "1000000001", "1000000001", "1111111111"}),
                 up, 25, {15}},
        MoveCase{"push_down", sokoban_level({"1111111111", "1000000001", "1000000001", "1000300001", "1000200001",
                                            "1000000001", "1000000001", "1000000001", "1111111111"}),
                 down, 45, {55}},
        MoveCase{"push_off_target", with_row("1006300001"), left, 34, {33}},
        MoveCase{"box_against_wall", with_row("1012300001"), left, 35, {34}},
        MoveCase{"box_against_box", with_row("1022300001"), left, 35, {33, 34}},
        MoveCase{"box_against_box_on_target", with_row("1062300001"), left, 35, {33, 34}},
        // Grid edges: no cell beyond the first or last one.
        MoveCase{"edge_left_of_cell_1", sokoban_level({"3000000000", "0000000000", "0000000000", "0000000000",
                                                      "0000000000", "0000000000", "0000000000", "0000000000",
                                                      "0000000000"}),
                 left, 1, {}},
        MoveCase{"edge_above_row_1", sokoban_level({"0000300000", "0000000000", "0000000000", "0000000000",
                                                   "0000000000", "0000000000", "0000000000", "0000000000",
                                                   "0000000000"}),
                 up, 5, {}},
        MoveCase{"edge_below_last_row", sokoban_level({"0000000000", "0000000000", "0000000000", "0000000000",
                                                      "0000000000", "0000000000", "0000000000", "0000000000",
                                                      "0000030000"}),
                 down, 86, {}},
        MoveCase{"edge_right_of_cell_90", sokoban_level({"0000000000", "0000000000", "0000000000", "0000000000",
                                                        "0000000000", "0000000000", "0000000000", "0000000000",
                                                        "0000000003"}),
                 right, 90, {}},
        MoveCase{"box_against_edge", sokoban_level({"2300000000", "0000000000", "0000000000", "0000000000",
                                                   "0000000000", "0000000000", "0000000000", "0000000000",
                                                   "0000000000"}),
                 left, 2, {1}},
        MoveCase{"box_against_top_edge", sokoban_level({"0000200000", "0000300000", "0000000000", "0000000000",
                                                       "0000000000", "0000000000", "0000000000", "0000000000",
                                                       "0000000000"}),
                 up, 15, {5}},
        // Row guard: cell 20 ends row 2 and cell 21 starts row 3; both free, never reached sideways.
        MoveCase{"left_never_wraps", sokoban_level({"1111111111", "1000000000", "3000000001", "1000000001",
                                                   "1000000001", "1000000001", "1000000001", "1000000001",
                                                   "1111111111"}),
                 left, 21, {}},
        MoveCase{"right_never_wraps", sokoban_level({"1111111111", "1000000003", "0000000001", "1000000001",
                                                    "1000000001", "1000000001", "1000000001", "1000000001",
                                                    "1111111111"}),
                 right, 20, {}},
        MoveCase{"box_never_pushed_across_rows", sokoban_level({"1111111111", "1000000000", "2300000001",
                                                               "1000000001", "1000000001", "1000000001",
                                                               "1000000001", "1000000001", "1111111111"}),
                 left, 22, {21}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// The shipped level drawn with the default eight cells a row: cell 33 starts grid row 5 and cell
// 32, free floor, ends row 4. A left step from 33 must not reach it.
TEST(Sokoban, LeftMoveNeverWrapsRowsOfTheShippedLevel) {
    TempDir dir;
    GameRun run(dir.path());
    SokobanSetup setup;
    // With eight cells a row, cell 33 gives (33 - 1) / 8 = 4 full rows before it, hence row 5,
    // column 1.
    setup.row_count = 8;
    start_sokoban(run, setup);
    // These three assertions guard the setup: if cell 32 were not free or 33 did not start a row,
    // the second press would be blocked for another reason and the test would prove nothing.
    ASSERT_EQ(walker_cell(run), 34);
    ASSERT_EQ(sokoban_record(run, "b32").pro, 0);
    ASSERT_EQ(sokoban_record(run, "b33").col, 1);

    // Unlike click, press_arrow also lets the slide and any check finish, so presses can follow
    // one another directly.
    press_arrow(run, left);
    EXPECT_EQ(walker_cell(run), 33);
    press_arrow(run, left);
    EXPECT_EQ(walker_cell(run), 33);
    EXPECT_TRUE(sokoban(run).move);
}

// Checks the first build against the level table: the numbered copies of boxes, targets and walls,
// the cell records, and the values the arrow buttons carry.
TEST(Sokoban, BuildsTheGridFromTheLevelTable) {
    TempDir dir;
    GameRun run(dir.path());
    start_sokoban(run);
    Sukoban_Auto1& p = sokoban(run);
    EXPECT_EQ(p.box_cnt, 5);
    EXPECT_EQ(walker_cell(run), 34);
    EXPECT_EQ(box_cells(run), (std::vector<int>{35, 43, 45, 53, 55}));
    // Box 1 starts on floor (no tag, dark); the four others on targets, lit.
    EXPECT_EQ(sokoban_record(run, "box1").id, "");
    EXPECT_FALSE(glow_on(run, 1));
    for (int n = 2; n <= 5; ++n) {
        EXPECT_EQ(sokoban_record(run, "box" + std::to_string(n)).id, "fit");
        EXPECT_TRUE(glow_on(run, n));
    }
    // Target cells in the order the ans markers are numbered. Cell 26 is the one without a box at
    // the start; the other four are already covered by boxes 2 to 5.
    const int targets[] = {26, 43, 45, 53, 55};
    for (int t = 1; t <= 5; ++t) {
        platform::GameObject& ans = run.at(std::string(sokoban_path) + "/ans" + std::to_string(t));
        EXPECT_EQ(ans.local_position, run.at(std::string(sokoban_path) + "/b" + std::to_string(targets[t - 1])).local_position);
        EXPECT_EQ(sokoban_record(run, "b" + std::to_string(targets[t - 1])).id, "fit");
    }
    // Wall copies are numbered from 1 without gaps, so finding the one numbered like the wall
    // count and not the next one shows that exactly as many were made as the table has walls.
    int walls = 0;
    for (int code : Sukoban_Auto1::start_level) walls += code == 1;
    EXPECT_NE(run.at(sokoban_path).find_child("block" + std::to_string(walls)), nullptr);
    EXPECT_EQ(run.at(sokoban_path).find_child("block" + std::to_string(walls + 1)), nullptr);
    EXPECT_EQ(sokoban_record(run, "block1").id, "block");
    EXPECT_EQ(sokoban_record(run, "block1").pro, 1);

    // Cell k at (col - 1, 1 - row); codes: box on target 6, box 2, wall 1, walker's start and targets 0.
    core::Property& c47 = sokoban_record(run, "b47");
    // Cell 47 with ten a row: (47 - 1) / 10 = 4, so row 5, and the remainder 6 gives column 7. Its
    // position is then x = 7 - 1 = 6 and y = 1 - 5 = -4.
    EXPECT_EQ(c47.row, 5);
    EXPECT_EQ(c47.col, 7);
    EXPECT_EQ(run.at(std::string(sokoban_path) + "/b47").local_position, (platform::Vec3{6, -4, 0}));
    EXPECT_EQ(sokoban_record(run, "b43").pro, 6);
    EXPECT_EQ(sokoban_record(run, "b35").pro, 2);
    EXPECT_EQ(sokoban_record(run, "b35").have_box, 1);
    EXPECT_EQ(sokoban_record(run, "b1").pro, 1);
    EXPECT_EQ(sokoban_record(run, "b34").pro, 0);
    EXPECT_EQ(sokoban_record(run, "b26").pro, 0);
    // A free target has the same code 0 as plain floor; the id "fit" is what marks it as a target,
    // and "none" marks ordinary floor.
    EXPECT_EQ(sokoban_record(run, "b26").id, "fit");
    EXPECT_EQ(sokoban_record(run, "b35").id, "none");
    for (int b = 1; b <= 4; ++b) {
        core::Property& rec = *run.at(button_path(b)).get<core::Property>();
        EXPECT_EQ(rec.val, b);
        EXPECT_EQ(rec.id, "button");
    }
    EXPECT_TRUE(run.active(std::string(sokoban_path) + "/arrow_alert"));
}

// Holding an arrow key walks one cell about every 0.3 s: the next step starts in the first frame
// after the slide ends, and stops at the end of the row without wrapping.
TEST(Sokoban, HeldArrowKeyWalksOneCellEveryStep) {
    TempDir dir;
    GameRun run(dir.path());
    SokobanSetup setup;
    // Row 2 has no walls and cell 21, the start of the next row, is free. Nothing but the row
    // guard can therefore stop the walker at cell 20.
    setup.level = sokoban_level({"1111111111", "3000000000", "0000000001", "1000000001", "1000000001",
                                 "1000000001", "1000000001", "1000000001", "1111111111"});
    start_sokoban(run, setup);
    ASSERT_EQ(walker_cell(run), 11);

    // Pressed once and left down: every step after the first must come from the key's held state,
    // not from a new press.
    run.world.input().key_pressed(Key::right);
    std::vector<int> step_frames;
    int last = walker_cell(run);
    // The ninth step starts about 8 x 0.3 = 2.4 s after the first, so the loop must last longer
    // than that and leave frames over in which a tenth step would show.
    for (int frame = 1; frame <= 240; ++frame) {
        run.step();
        if (walker_cell(run) != last) {
            step_frames.push_back(frame);
            last = walker_cell(run);
        }
    }
    EXPECT_EQ(walker_cell(run), 20);  // nine steps, then cell 21 of the next row is never entered
    ASSERT_EQ(step_frames.size(), 9u);
    EXPECT_EQ(step_frames.front(), 1);
    for (size_t i = 1; i < step_frames.size(); ++i) {
        // The lower bound shows that no step starts during a slide, with 1e-6 for rounding. The
        // upper bound lets the next step start one frame late, plus half a frame of slack.
        const double seconds = (step_frames[i] - step_frames[i - 1]) * GameRun::frame;
        EXPECT_GE(seconds, 0.3 - 1e-6) << "step " << i;
        EXPECT_LE(seconds, 0.3 + 1.5 * GameRun::frame) << "step " << i;
    }

    // Released: the walker finishes nothing more.
    run.world.input().key_released(Key::right);
    // One frame is enough to start the step from 20 to 19. The key is then let go during the
    // slide, and the following second, longer than three steps, must bring no further move.
    run.world.input().key_pressed(Key::left);
    run.step();
    EXPECT_EQ(walker_cell(run), 19);
    run.world.input().key_released(Key::left);
    run.wait(1.0);
    EXPECT_EQ(walker_cell(run), 19);
}

// A held key is read only while the puzzle takes input: not while the view is closed.
TEST(Sokoban, HeldKeysNeedTheZoomViewOpen) {
    TempDir dir;
    GameRun run(dir.path());
    start_sokoban(run);
    Global::zoom = false;
    run.world.input().key_pressed(Key::left);
    run.wait(0.5);
    EXPECT_EQ(walker_cell(run), 34);
    // The key has been down all along, so the step to 33 shows that reopening the view is enough
    // and no fresh press is needed.
    Global::zoom = true;
    run.step();
    EXPECT_EQ(walker_cell(run), 33);
}

TEST(Sokoban, ButtonFlashesItsGlowAndHidesTheArrowHint) {
    TempDir dir;
    GameRun run(dir.path());
    start_sokoban(run);
    auto& glow = *run.at(button_path(up) + "/glow").get<platform::Sprite>();
    click(run, button_path(up));
    // The glow is at its peak about 0.2 s after the press and gone again about 0.2 s later, so one
    // sample is taken at each end.
    run.wait(0.2 - GameRun::frame);
    EXPECT_NEAR(glow.color.a, 1.0f, 0.01f);
    run.wait(0.2);
    EXPECT_NEAR(glow.color.a, 0.0f, 0.01f);
    EXPECT_FALSE(run.active(std::string(sokoban_path) + "/arrow_alert"));
    // It stays hidden, even after the view closes and the level is rebuilt.
    close_sokoban(run);
    open_sokoban(run);
    EXPECT_FALSE(run.active(std::string(sokoban_path) + "/arrow_alert"));
}

// Two boxes: box 1 pushed onto the free target at cell 15, box 2 already on one.
SokobanSetup last_box_setup(int seen_val = 0) {
    // The walker is on 13, box 1 on 14 and the free target on 15, so a single press to the right
    // places the last box. Box 2 is on its target at 35.
    SokobanSetup s;
    s.level = sokoban_level({"1111111111", "1032500001", "1000000001", "1000600001", "1000000001",
                             "1000000001", "1000000001", "1000000001", "1111111111"});
    // With 0 the solve goes straight through; with 1 it is held back until seen_arr is set for
    // this puzzle.
    s.seen_val = seen_val;
    return s;
}

// Follows the order in time: the press moves the box's record and schedules check_fun, the check
// marks the puzzle solved 0.3 s later, and the view closes after another 0.3 s.
TEST(Sokoban, PlacingTheLastBoxSolvesAfterTheCheck) {
    TempDir dir;
    GameRun run(dir.path());
    start_sokoban(run, last_box_setup());
    click(run, button_path(right));
    EXPECT_EQ(box_cells(run), (std::vector<int>{15, 35}));
    EXPECT_TRUE(sokoban(run).is_invoking("check_fun"));
    EXPECT_FALSE(Global::code_arr[sokoban_zoom]);
    run.wait(0.3);
    EXPECT_TRUE(Global::code_arr[sokoban_zoom]);
    EXPECT_TRUE(glow_on(run, 1));
    EXPECT_TRUE(glow_on(run, 2));
    // Pointer input stays off between the solve and the closing of the view, and must be on again
    // once the view is gone.
    EXPECT_FALSE(Global::mouse_enabled);
    run.wait(0.3);
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(Global::mouse_enabled);
}

TEST(Sokoban, ClosedHintGateLogsHintFalseAndPlayGoesOn) {
    TempDir dir;
    GameRun run(dir.path());
    start_sokoban(run, last_box_setup(1));
    // Must exist before the click, since it has to be listening when the delayed check writes its
    // trace line.
    platform::log::Capture log;
    click(run, button_path(right));
    run.wait(0.3);
    EXPECT_TRUE(log.contains(platform::log::Level::trace, "hint_false"));
    EXPECT_FALSE(Global::code_arr[sokoban_zoom]);
    EXPECT_TRUE(sokoban(run).move);
    EXPECT_TRUE(glow_on(run, 1));
    EXPECT_EQ(box_cells(run), (std::vector<int>{15, 35}));
    press_arrow(run, down);
    EXPECT_EQ(walker_cell(run), 24);

    // With the hint seen, the box goes off its target and back on again, which solves.
    Global::seen_arr.set(sokoban_zoom, true);
    // Up takes the walker from 24 to 14, and right pushes box 1 from 15 to 16 with the walker on
    // 15. Setting the seen flag does not solve by itself, though both boxes stand on targets at
    // that moment: the puzzle is still unsolved further down.
    press_arrow(run, up);
    press_arrow(run, right);
    EXPECT_EQ(box_cells(run), (std::vector<int>{16, 35}));
    EXPECT_FALSE(glow_on(run, 1));
    // Walks round the box to its other side: 15 to 25, 26, 27 and up to 17. From there a press to
    // the left pushes it from 16 back to 15.
    for (int b : {down, right, right, up}) press_arrow(run, b);
    ASSERT_EQ(walker_cell(run), 17);
    EXPECT_FALSE(Global::code_arr[sokoban_zoom]);
    press_arrow(run, left);
    EXPECT_EQ(box_cells(run), (std::vector<int>{15, 35}));
    EXPECT_TRUE(Global::code_arr[sokoban_zoom]);
}

TEST(Sokoban, PushOffATargetDarkensAtOnceAndRunsNoCheck) {
    TempDir dir;
    GameRun run(dir.path());
    SokobanSetup setup;
    // Box 1 stands on a target at 35 with the walker on 36; the press to the left moves the box to
    // plain floor at 34.
    setup.level = with_row("1000630001");
    start_sokoban(run, setup);
    ASSERT_TRUE(glow_on(run, 1));
    click(run, button_path(left));
    // Read without any wait, because the glow must go out with the push itself and not with a
    // delayed check.
    EXPECT_FALSE(glow_on(run, 1));
    EXPECT_FALSE(sokoban(run).is_invoking("check_fun"));
    EXPECT_EQ(sokoban_record(run, "box1").id, "none");
    // Far longer than the 0.3 s a check takes to come, so a wrongly scheduled one would have run
    // by now.
    run.wait(1.0);
    EXPECT_FALSE(Global::code_arr[sokoban_zoom]);
}

TEST(Sokoban, CheckLightsBoxesOnTargetsAndDarkensTheRest) {
    TempDir dir;
    GameRun run(dir.path());
    SokobanSetup setup;
    // Box 1 goes onto target 15; box 2 stays on floor.
    setup.level = sokoban_level({"1111111111", "1032500001", "1000000001", "1000200001", "1000050001",
                                 "1000000001", "1000000001", "1000000001", "1111111111"});
    // The second target, cell 46, stays empty while box 2 waits on 35. The check therefore counts
    // one box of two and must open input again instead of solving.
    start_sokoban(run, setup);
    platform::log::Capture log;
    click(run, button_path(right));
    run.wait(0.3);
    EXPECT_TRUE(glow_on(run, 1));
    EXPECT_FALSE(glow_on(run, 2));
    EXPECT_TRUE(log.contains(platform::log::Level::trace, "boxes on targets 1"));
    EXPECT_FALSE(Global::code_arr[sokoban_zoom]);
    EXPECT_TRUE(sokoban(run).move);
}

// Closing has two forms: under an inner view the board is kept, while a full close puts everything
// back to the level table. The moves first disturb both a plain box and one on a target, so each
// kind of reset can be seen.
TEST(Sokoban, ClosingTheViewRebuildsFromTheLevelTable) {
    TempDir dir;
    GameRun run(dir.path());
    start_sokoban(run);
    press_arrow(run, right);  // box 1: 35 -> 36
    press_arrow(run, up);     // walker 35 -> 25 is a wall: blocked
    press_arrow(run, left);   // 34
    press_arrow(run, down);   // 44
    press_arrow(run, right);  // box 3 off its target: 45 -> 46
    // Asserted so that the reset below starts from a board known to differ from the level in the
    // walker, two boxes and a glow.
    ASSERT_EQ(box_cells(run), (std::vector<int>{36, 43, 46, 53, 55}));
    ASSERT_EQ(walker_cell(run), 45);
    ASSERT_FALSE(glow_on(run, 3));

    // Under an inner view the puzzle keeps its state.
    close_sokoban(run, true);
    open_sokoban(run);
    EXPECT_EQ(box_cells(run), (std::vector<int>{36, 43, 46, 53, 55}));
    EXPECT_EQ(walker_cell(run), 45);

    close_sokoban(run);
    // Checked before the view is opened again, which shows that the rebuild belongs to closing,
    // not to opening.
    EXPECT_EQ(box_cells(run), (std::vector<int>{35, 43, 45, 53, 55}));
    EXPECT_EQ(walker_cell(run), 34);
    // The count must start afresh on a rebuild; if it carried on from the first build it would
    // reach 10.
    EXPECT_EQ(sokoban(run).box_cnt, 5);
    // After a rebuild a box off its target has the id "none", whereas the first build leaves it
    // empty, so compare with "fit" to ask whether a box is on a target.
    EXPECT_EQ(sokoban_record(run, "box1").id, "none");
    EXPECT_FALSE(glow_on(run, 1));
    EXPECT_EQ(sokoban_record(run, "box3").id, "fit");
    EXPECT_TRUE(glow_on(run, 3));
    // The box number must return to cell 45 and be cleared from 46, or the walker would later find
    // a box where none stands.
    EXPECT_EQ(sokoban_record(run, "b45").have_box, 3);
    EXPECT_EQ(sokoban_record(run, "b46").have_box, 0);
    EXPECT_EQ(sokoban_record(run, "b46").pro, 0);
    EXPECT_EQ(sokoban_record(run, "b36").pro, 0);
    // After the rebuild a box on a target is expected with code 2, where the first build gives 6
    // as on cell 43. Code that looks for a box has to accept both.
    EXPECT_EQ(sokoban_record(run, "b45").pro, 2);
    EXPECT_EQ(sokoban_record(run, "b35").pro, 2);
    EXPECT_EQ(run.at(std::string(sokoban_path) + "/box3").local_position,
              run.at(std::string(sokoban_path) + "/b45").local_position);
    EXPECT_EQ(run.at(std::string(sokoban_path) + "/man_mc").local_position,
              run.at(std::string(sokoban_path) + "/b34").local_position);
    // Nothing is copied twice.
    EXPECT_EQ(run.at(sokoban_path).find_child("box6"), nullptr);

    // The rebuilt grid plays: box 1 pushes again.
    open_sokoban(run);
    press_arrow(run, right);
    EXPECT_EQ(box_cells(run).front(), 36);
}

// Coins held before the press, and whether they are enough to solve the puzzle by skipping.
struct SkipCase {
    int coins;
    bool solved;
};

class SokobanSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SokobanSkip, SkipButtonSolvesForTheCoins) {
    TempDir dir;
    GameRun run(dir.path());
    start_sokoban(run);
    ASSERT_TRUE(run.active(skip_path));
    Global::Coins = GetParam().coins;
    click(run, skip_path);
    run.wait(0.1);
    EXPECT_EQ(Global::code_arr[sokoban_zoom], GetParam().solved);
    // A successful skip takes 10 coins, which leaves 0 of 10; a refused one must leave the purse
    // untouched.
    EXPECT_EQ(Global::Coins, GetParam().solved ? 0 : GetParam().coins);
    // Skipping marks the puzzle solved without moving a box, so the board stays as built in both
    // cases.
    EXPECT_EQ(box_cells(run), (std::vector<int>{35, 43, 45, 53, 55}));
}

// The two sides of the price: exactly 10 coins is enough, 9 is one short.
INSTANTIATE_TEST_SUITE_P(Coins, SokobanSkip, ::testing::Values(SkipCase{10, true}, SkipCase{9, false}));

// The shipped level with ten cells a row can be solved, and the shortest solution the search
// finds with the game's own rule solves it in the game too, pressed on the real buttons.
TEST(Sokoban, ShippedLevelIsSolvableWithTenCellsARow) {
    TempDir dir;
    GameRun run(dir.path());
    start_sokoban(run);
    // The search gets its board from the running puzzle before any press, so its button list is
    // valid from exactly this state.
    const SokobanSolution solution = solve_sokoban(board_of(sokoban(run)));
    ASSERT_TRUE(solution.solved) << solution.states << " states searched";
    // Needed before the loop and back() below, which both rely on at least one press.
    ASSERT_FALSE(solution.buttons.empty());
    // Stored in the test's XML report, where a change in the length of the solution or the size of
    // the search can be seen without a failure.
    RecordProperty("presses", int(solution.buttons.size()));
    RecordProperty("states", int(solution.states));

    // Runs through all presses but the last. Since the solution is the shortest, no earlier press
    // may solve the puzzle; if one does, the game and the search disagree about the rules.
    for (size_t i = 0; i + 1 < solution.buttons.size(); ++i) {
        press_arrow(run, solution.buttons[i]);
        ASSERT_FALSE(Global::code_arr[sokoban_zoom]) << "solved early at press " << i;
    }
    press_arrow(run, solution.buttons.back());
    EXPECT_TRUE(Global::code_arr[sokoban_zoom]);
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(glow_on(run, n)) << "box " << n;
}

}  // namespace

namespace {

// True when at least one error line contains the text, so tests depend on the object name in a
// message and not on its full wording. An empty report gives false.
bool reports(const platform::ValidationReport& report, std::string_view text) {
    return std::any_of(report.errors.begin(), report.errors.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(SokobanValidate, ReportsMissingTemplatesButtonsAndRowCount) {
    {
        // The untouched scene must pass first; otherwise the errors expected below might come from
        // the fixture itself. The inner scope lets the names be used again.
        auto root = build_sokoban_scene();
        platform::ValidationReport report;
        puzzles::check_sukoban_scene(*root, report);
        // The message guards front(), which may not be called on an empty list.
        EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors.front());
    }
    SokobanSetup eight;
    eight.row_count = 8;
    auto root = build_sokoban_scene(eight);
    platform::GameObject& view = *root->find(sokoban_path);
    // Renaming makes an object impossible to find by name while the rest of the scene stays whole.
    // Three renames and the row count of 8 share one scene, so the checker has to go on after its
    // first error and report all four.
    view.find_child("box_mc")->find_child("glow")->set_name("shine");
    view.find_child("arrow_mc")->find_child("btn3")->set_name("btn7");
    view.find_child("ans_mc")->set_name("answer");
    platform::ValidationReport report;
    puzzles::check_sukoban_scene(*root, report);
    EXPECT_TRUE(reports(report, "box_mc/glow")) << ::testing::PrintToString(report.errors);
    EXPECT_TRUE(reports(report, "btn3")) << ::testing::PrintToString(report.errors);
    EXPECT_TRUE(reports(report, "ans_mc")) << ::testing::PrintToString(report.errors);
    EXPECT_TRUE(reports(report, "row_count")) << ::testing::PrintToString(report.errors);
}

}  // namespace
