// The escape binary plays a fixture scene headless through the puzzles: the sliding move puzzle
// solved by its shortest press sequence, a counting lock and an exchange board solved by their
// presses, the swap-and-move puzzle, the jump puzzle and the box-pushing puzzle by their searched
// routes; a face lock and a second sliding puzzle are skipped for coins through the shared skip
// button. The state printed after each view shows which zoom numbers are solved and what the
// skips cost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/scene_loader.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"
#include "support/jump_solver.hpp"
#include "support/sokoban_solver.hpp"
#include "support/swap_move_solver.hpp"

using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::run_headless;
using testing_support::state_lines;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path puzzle_scene = fs::path(ESCAPE_TEST_DATA) / "puzzle_scene.json";

// The testing build's purse.
constexpr int start_coins = 1000;
constexpr int skip_price = 10;

// Past each puzzle's check, its success sequence and the view closing.
constexpr const char* settle = "wait 1.5\n";

std::string open_view(int zoom) {
    const std::string n = std::to_string(zoom);
    return "click /Bg1/zoom" + n + "\nwait 0.3\nexpect /zoom_container/zoom" + n + " active\n";
}

std::string taps(int zoom, const std::vector<std::string>& names, const char* between) {
    std::string out;
    for (const std::string& name : names)
        out += "click /zoom_container/zoom" + std::to_string(zoom) + "/" + name + "\n" + between;
    return out;
}

std::string slide_presses() {
    // The shortest solution of the rest arrangement: 13 presses.
    std::vector<std::string> names;
    for (int button : {1, 1, 2, 2, 2, 2, 1, 1, 1, 2, 1, 1, 2}) names.push_back("btn" + std::to_string(button));
    return taps(2, names, "wait 0.5\n");
}

// The searched route to the swap-and-move answer, each swap as two taps on the pieces standing on
// its cells at that moment, each turn of row 1 as a press of btn1.
std::string swap_move_actions() {
    using namespace testing_support;
    const SwapMoveLayout rest = swap_move_rest_layout();
    const auto route = solve_swap_move(rest, swap_move_answer_layout(), {});
    if (!route) return "";  // the view then stays open and the run fails on its expect
    SwapMoveLayout at = rest;
    auto piece_on = [&](int cell) {
        for (size_t i = 0; i < at.size(); ++i)
            if (at[i] == cell) return "b" + std::to_string(i + 1);
        return std::string("none");
    };
    std::string out;
    for (const SwapMoveAction& a : *route) {
        out += a.rotation ? taps(6, {"btn1"}, "wait 1\n")
                          : taps(6, {piece_on(a.first_cell), piece_on(a.second_cell)}, "wait 0.5\n") + "wait 0.5\n";
        at = *apply_swap_move(at, a, {});
    }
    return out;
}

// The searched jumps from the fixture's start (cells 1, 4, 5, 6 and 10 empty), each as a tap on
// the piece and a tap on the empty cell it lands on, named by the objects standing there then.
std::string jump_actions() {
    using namespace testing_support;
    const std::vector<int> empty{1, 4, 5, 6, 10};
    const auto route = search_jumps(jump_board_without(empty)).solution;
    if (!route) return "";  // the view then stays open and the run fails on its expect
    std::vector<int> cell_of(21);  // piece number -> cell it stands on
    for (int i = 1; i <= 20; ++i) cell_of[i] = i;
    auto piece_on = [&](int cell) {
        for (int i = 1; i <= 20; ++i)
            if (cell_of[i] == cell) return "b" + std::to_string(i);
        return std::string("none");
    };
    std::string out;
    for (const Jump& j : *route) {
        const std::string from = piece_on(j.from), to = piece_on(j.to);
        out += taps(7, {from, to}, "wait 0.1\n") + "wait 0.4\n";
        std::swap(cell_of[std::stoi(from.substr(1))], cell_of[std::stoi(to.substr(1))]);
    }
    return out;
}

// The fewest arrow presses that put every box of the shipped level on a target, each a click on
// the pad's button and a wait past the walker's step.
std::string sokoban_presses() {
    using puzzles::Sukoban_Auto1;
    testing_support::SokobanBoard board;
    board.level = Sukoban_Auto1::start_level;
    board.row_count = Sukoban_Auto1::level_row_count;
    for (int k = 0; k < Sukoban_Auto1::cell_count; ++k) {
        board.rows.push_back(k / board.row_count + 1);
        board.cols.push_back(k % board.row_count + 1);
    }
    const testing_support::SokobanSolution solution = testing_support::solve_sokoban(board);
    std::string out;
    for (int button : solution.buttons)
        out += "click /zoom_container/zoom8/arrow_mc/btn" + std::to_string(button) + "\nwait 0.35\n";
    return out;
}

struct Step {
    const char* name;
    std::string commands;
    std::vector<int> code_arr;
    int coins;
};

const std::vector<Step>& steps() {
    static const std::vector<Step> table{
        {"room", "click /Title/Play_Page/Play\nwait 0.1\nexpect /Bg1 active\n", {}, start_coins},
        {"move_puzzle1", open_view(2) + slide_presses() + settle + "expect /zoom_container/zoom2 inactive\n", {2},
         start_coins},
        {"counting_lock", open_view(3) + taps(3, {"b1", "b1"}, "wait 0.25\n") + settle +
             "expect /zoom_container/zoom3 inactive\n",
         {2, 3}, start_coins},
        {"face_lock_skipped", open_view(4) + "expect /zoom_container/skip active\nclick /zoom_container/skip\n" +
             settle + "expect /zoom_container/zoom4 inactive\n",
         {2, 3, 4}, start_coins - skip_price},
        {"exchange_board", open_view(5) + taps(5, {"b1", "b2"}, "wait 0.1\n") + settle +
             "expect /zoom_container/zoom5 inactive\n",
         {2, 3, 4, 5}, start_coins - skip_price},
        {"swap_move", open_view(6) + swap_move_actions() + settle + "expect /zoom_container/zoom6 inactive\n",
         {2, 3, 4, 5, 6}, start_coins - skip_price},
        {"jump_puzzle", open_view(7) + jump_actions() + settle + "expect /zoom_container/zoom7 inactive\n",
         {2, 3, 4, 5, 6, 7}, start_coins - skip_price},
        {"box_pushing", open_view(8) + sokoban_presses() + settle + "expect /zoom_container/zoom8 inactive\n",
         {2, 3, 4, 5, 6, 7, 8}, start_coins - skip_price},
        // The frame's own query finds the shared skip button under the pointer.
        {"sliding_puzzle_skipped", open_view(9) + "expect /zoom_container/skip active\nclick /zoom_container/skip\n" +
             settle + "expect /zoom_container/zoom9 inactive\n",
         {2, 3, 4, 5, 6, 7, 8, 9}, start_coins - 2 * skip_price},
    };
    return table;
}


TEST(PuzzleScene, Validates) {
    testing_support::expect_clean_scene(puzzle_scene);
}

TEST(PuzzleScene, SolvesEachPuzzleAndSkipsOneForCoins) {
    TempDir dir;
    const fs::path script = dir.path() / "puzzles.txt";
    {
        std::ofstream s(script);
        for (const Step& step : steps()) s << step.commands << "state\n";
    }
    const ProcessResult r = run_headless(puzzle_scene, dir.path() / "save", script);
    ASSERT_EQ(r.code, 0) << r.out;

    const std::vector<json> states = state_lines(r.out);
    ASSERT_EQ(states.size(), steps().size()) << r.out;
    for (size_t i = 0; i < states.size(); ++i) {
        const Step& step = steps()[i];
        SCOPED_TRACE(step.name);
        EXPECT_EQ(states[i]["code_arr"], json(step.code_arr));
        EXPECT_EQ(states[i]["Coins"], step.coins);
        EXPECT_EQ(states[i]["Skip_need_coins"], skip_price);
        EXPECT_EQ(states[i]["zoom"], false);
        EXPECT_EQ(states[i]["mouse_enabled"], true);
    }
}

}  // namespace
