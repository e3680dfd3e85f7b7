/*
 * Checks each Swap_Move against its own total_objects and total_buttons, so the pieces and buttons
 * looked for follow the script. The walk over the pieces also notes whether one of them is the
 * hole, and the last test uses that note. Findings are reported as they come, and none of them
 * ends the check.
 */
#include "puzzles/swap_move_checks.hpp"

#include <string>
#include <vector>

#include "runtime/collider.hpp"
#include "runtime/tree_search.hpp"
#include "puzzles/Swap_Move.hpp"
#include "core/Property.hpp"

namespace puzzles {

using platform::GameObject;

namespace {

constexpr std::string_view needed_by = "Swap_Move";

void check_puzzle(GameObject& puzzle, const Swap_Move& script, platform::ValidationReport& report) {
    bool any_hole = false;
    for (int i = 1; i <= script.total_objects; ++i) {
        const GameObject* piece = puzzle.find_child(PuzzleFrame::piece_name(i));
        // A missing piece has no Property to read, so the loop moves on to the next number.
        if (!piece) {
            report.error(puzzle.path(), {}, "missing piece b" + std::to_string(i) + " (needed by Swap_Move)");
            continue;
        }
        // One hole is enough; a piece without a Property is not an error here and simply does not
        // count as one.
        if (const auto* rec = piece->get<core::Property>(); rec && rec->id == "empty") any_hole = true;
    }
    for (int i = 1; i <= script.total_buttons; ++i)
        if (!puzzle.find_child(PuzzleFrame::button_name(i)))
            report.error(puzzle.path(), {}, "missing rotation button btn" + std::to_string(i) + " (needed by Swap_Move)");
    if (GameObject* view = platform::find_named(puzzle, "view"))
        report.require_component<platform::BoxCollider>(*view, needed_by);
    else
        report.error(puzzle.path(), {}, "missing view button view (needed by Swap_Move)");
    // With empty_object off, the lack of a hole is not reported at all.
    if (script.empty_object && !any_hole)
        report.warning(puzzle.path(), "Swap_Move.empty_object",
                       "hole mode without a piece whose Property id is \"empty\": only the rotation moves pieces");
}

}  // namespace

void check_swap_move_scene(GameObject& root, platform::ValidationReport& report) {
    const std::vector<Swap_Move*> puzzles = platform::components_in<Swap_Move>(root);
    for (const Swap_Move* script : puzzles) check_puzzle(script->game_object(), *script, report);
}

}  // namespace puzzles
