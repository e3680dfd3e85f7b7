/*
 * Looks up the objects each Sukoban_Auto1 needs by their paths under its game object, and compares
 * its row_count with the width the level is drawn for. The lookup helpers report a missing object
 * themselves, so the puzzle check only decides what to ask for, taking a parent before the parts
 * inside it.
 */
#include "puzzles/sukoban_checks.hpp"

#include <string>
#include <vector>

#include "runtime/sprite.hpp"
#include "runtime/tree_search.hpp"
#include "puzzles/Sukoban_Auto1.hpp"

namespace puzzles {

using platform::GameObject;

namespace {

constexpr std::string_view needed_by = "Sukoban_Auto1";

// The object at `path` under the puzzle; an error naming the puzzle when it is missing.
GameObject* need(GameObject& puzzle, const std::string& path, platform::ValidationReport& report) {
    GameObject* found = puzzle.find(path);
    if (!found) report.error(puzzle.path(), {}, "missing " + path + " (needed by Sukoban_Auto1)");
    return found;
}

// "glow" under `path` with a sprite to show or fade.
void need_glow(GameObject& puzzle, const std::string& path, platform::ValidationReport& report) {
    // Stops at a missing parent, so an absent box_mc gives one error and not a second one for
    // box_mc/glow.
    if (!need(puzzle, path, report)) return;
    if (GameObject* glow = need(puzzle, path + "/glow", report)) report.require_component<platform::Sprite>(*glow, needed_by);
}

void check_puzzle(const Sukoban_Auto1& script, platform::ValidationReport& report) {
    GameObject& puzzle = script.game_object();
    for (const char* name : {"b_mc", "block_mc", "ans_mc", "man_mc"}) need(puzzle, name, report);
    need_glow(puzzle, "box_mc", report);
    // Without the arrow pad its four buttons are not looked up, which keeps the report to one
    // error instead of five.
    if (need(puzzle, "arrow_mc", report))
        for (int i = 1; i <= 4; ++i) need_glow(puzzle, "arrow_mc/btn" + std::to_string(i), report);
    // A row_count that is too large is as much an error as one that is too small.
    if (script.row_count != Sukoban_Auto1::level_row_count)
        report.error(puzzle.path(), "Sukoban_Auto1.row_count",
                     "the level is drawn " + std::to_string(Sukoban_Auto1::level_row_count) +
                         " cells a row; row_count " + std::to_string(script.row_count) + " scrambles its walls");
}

}  // namespace

void check_sukoban_scene(GameObject& root, platform::ValidationReport& report) {
    const std::vector<Sukoban_Auto1*> puzzles = platform::components_in<Sukoban_Auto1>(root);
    for (const Sukoban_Auto1* script : puzzles) check_puzzle(*script, report);
}

}  // namespace puzzles
