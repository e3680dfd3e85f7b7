/*
 * Validates each jump board found under a scene root and puts its findings in the report. Missing
 * pieces, sprites or glow children and start cells off the board are errors; a start that leaves
 * several immovable pieces is only a warning. Checking goes on after a finding, so one run can
 * report several.
 */
#include "puzzles/Swap_Puzzle2_checks.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "runtime/sprite.hpp"
#include "runtime/tree_search.hpp"
#include "puzzles/Swap_Puzzle2.hpp"

namespace puzzles {

using platform::GameObject;

namespace {

constexpr std::string_view needed_by = "Swap_Puzzle2";
constexpr int cells = Swap_Puzzle2::total_objects;

// A cell no jump passes over and whose own jumps can never be made: a piece there stays for good.
bool stuck(int cell) {
    // Cells 1, 5 and 6 come out stuck: 1 and 5 have no jumps, and 6 would land on the cell it
    // passes over. Cell 7 has no jumps either, but the jump from 4 passes over it.
    for (const auto& over : Swap_Puzzle2::mid_main_arr)
        if (std::find(over.begin(), over.end(), cell) != over.end()) return false;
    const auto& landings = Swap_Puzzle2::main_arr[cell];
    const auto& over = Swap_Puzzle2::mid_main_arr[cell];
    for (size_t k = 0; k < landings.size(); ++k)
        if (k < over.size() && landings[k] != over[k]) return false;
    return true;
}

// The child `name` of `parent`; an error naming its full path when it is missing.
GameObject* require_child(GameObject& parent, const std::string& name, platform::ValidationReport& report) {
    if (GameObject* child = parent.find_child(name)) return child;
    report.error(parent.path() + "/" + name, {}, "missing object (needed by " + std::string(needed_by) + ")");
    return nullptr;
}

void check_puzzle(Swap_Puzzle2& puzzle, platform::ValidationReport& report) {
    GameObject& object = puzzle.game_object();
    for (int i = 1; i <= cells; ++i) {
        // Without the piece there is nothing to look for a sprite or glow on, so the loop moves to
        // the next number.
        GameObject* piece = require_child(object, PuzzleFrame::piece_name(i), report);
        if (!piece) continue;
        report.require_component<platform::Sprite>(*piece, needed_by);
        require_child(*piece, "glow", report);
    }
    // A set, so a cell listed twice counts once.
    std::set<int> empty;
    for (int cell : puzzle.hiden_path) {
        if (cell < 1 || cell > cells)
            report.error(object.path(), "hiden_path",
                         "cell " + std::to_string(cell) + " is not on the board (1 to " + std::to_string(cells) + ")");
        else
            empty.insert(cell);
    }
    std::vector<int> kept;
    for (int cell = 1; cell <= cells; ++cell)
        if (!empty.count(cell) && stuck(cell)) kept.push_back(cell);
    // One stuck piece can still be the last one left; two, such as on 1 and 5, cannot both go.
    if (kept.size() > 1) {
        std::string list;
        for (int cell : kept) list += (list.empty() ? "" : ", ") + std::to_string(cell);
        report.warning(object.path(), "hiden_path",
                       "the pieces on cells " + list + " can never move or be jumped, so the board cannot come down to one piece");
    }
}

}  // namespace

void check_swap_puzzle2_scene(GameObject& root, platform::ValidationReport& report) {
    const std::vector<Swap_Puzzle2*> puzzles = platform::components_in<Swap_Puzzle2>(root);
    for (Swap_Puzzle2* p : puzzles) check_puzzle(*p, report);
}

}  // namespace puzzles
