/*
 * Gathers the move_puzzle1 components of a scene and reports the pieces, buttons and placement
 * each one lacks. The entry function looks up the game manager on the root once and passes it to
 * the per-puzzle check together with the shared report. Without a game manager the placement test
 * is left out, while pieces and buttons are still checked.
 */
#include "puzzles/move_puzzle1_checks.hpp"

#include <optional>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "puzzles/move_puzzle1.hpp"
#include "runtime/decimal_number.hpp"
#include "runtime/tree_search.hpp"
#include "scene/zoom_views.hpp"

namespace puzzles {

using platform::GameObject;

namespace {

constexpr std::string_view needed_by = "move_puzzle1";

// The parent is compared by identity, so a view nested deeper under the container does not count,
// and the name must also yield a number.
bool is_zoom_view(const GameObject& object, const core::Global& global) {
    return object.parent() == global.zoom_container.get() &&
           platform::number_of_name(object.name(), scene::view_prefix);
}

bool is_prepared_button(const std::string& name) {
    for (int i = 1; i <= move_puzzle1::total_buttons; ++i)
        if (name == PuzzleFrame::button_name(i)) return true;
    return false;
}

void check_puzzle(GameObject& puzzle, const core::Global* global, platform::ValidationReport& report) {
    for (int i = 1; i <= move_puzzle1::total_objects; ++i)
        report.require(puzzle, PuzzleFrame::piece_name(i), needed_by);
    for (int i = 1; i <= move_puzzle1::total_buttons; ++i)
        report.require(puzzle, PuzzleFrame::button_name(i), needed_by);
    // The prefix may stand anywhere in the name, but only children with a Property count: with
    // total_buttons at 2, btn3 with a Property is an error and btn3 without one is passed over.
    for (const auto& child : puzzle.children())
        if (child->name().find(PuzzleFrame::button_prefix) != std::string::npos && child->get<core::Property>() &&
            !is_prepared_button(child->name()))
            report.error(child->path(), {},
                         "only btn1..btn" + std::to_string(move_puzzle1::total_buttons) +
                             " turn cycles of this puzzle's cells (needed by move_puzzle1)");
    if (global && !is_zoom_view(puzzle, *global))
        report.error(puzzle.path(), {}, "move_puzzle1 must sit on a zoom view zoom<n> under the zoom container");
}

}  // namespace

void check_move_puzzle1_scene(GameObject& root, platform::ValidationReport& report) {
    const std::vector<move_puzzle1*> puzzles = platform::components_in<move_puzzle1>(root);
    const core::Global* global = root.get<core::Global>();
    for (move_puzzle1* p : puzzles) check_puzzle(p->game_object(), global, report);
}

}  // namespace puzzles
