/*
 * Checks the scene data of each Swap_All_in_One under a root and writes what it finds to a report,
 * without changing the puzzles. It parses and counts with the puzzle's own static functions, so
 * that check and game read a field the same way. check_puzzle works out the number of pieces
 * first, because the cell ranges and counts tested after it depend on that number.
 */
#include "puzzles/Swap_All_in_One_checks.hpp"

#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/tree_search.hpp"
#include "puzzles/Swap_All_in_One.hpp"

namespace puzzles {

using platform::GameObject;
using platform::ValidationReport;

namespace {

// Both ends are allowed. The warning in check_puzzle spells these numbers out, so change them
// together.
constexpr float shortest_move = 0.2f, longest_move = 2.0f;

// N as the puzzle takes it: path_arr's length, or the pieces b1, b2, ... present.
int piece_count(const GameObject& puzzle, const Swap_All_in_One& script) {
    int n = int(script.path_arr.size());
    if (n == 0)
        while (puzzle.find_child(PuzzleFrame::piece_name(n + 1))) ++n;
    return n;
}

void check_paths(const std::string& at, const Swap_All_in_One& script, int n, ValidationReport& report) {
    // With paths off move_allowed never looks at the table, so its contents do not matter.
    if (!script.path_available) return;
    if (script.path_arr.empty()) {
        report.error(at, "path_arr", "empty while path_available is set: no piece could move");
        return;
    }
    for (size_t i = 0; i < script.path_arr.size(); ++i) {
        // The field is named by its index from 0 while the message speaks of cells from 1:
        // path_arr[0] belongs to cell 1.
        const std::string field = "path_arr[" + std::to_string(i) + "]";
        const std::string& entry = script.path_arr[i];
        const Swap_All_in_One::Parsed parsed = Swap_All_in_One::read_cells(entry);
        if (parsed.cells.empty()) {
            report.error(at, field, "empty: a piece on cell " + std::to_string(i + 1) + " could never move");
            continue;
        }
        // Ends the entry here, because a bad part reads as 0 and would be reported a second time
        // as a cell off the board.
        if (!parsed.well_formed) {
            report.error(at, field, "\"" + entry + "\" is not a comma list of whole numbers");
            continue;
        }
        for (int cell : parsed.cells)
            if (cell < 1 || cell > n)
                report.error(at, field, "names cell " + std::to_string(cell) + "; the board has cells 1 to " + std::to_string(n));
    }
}

void check_puzzle(GameObject& puzzle, const Swap_All_in_One& script, GameObject& root, ValidationReport& report) {
    const std::string at = puzzle.path();
    const int n = piece_count(puzzle, script);
    for (int i = 1; i <= n; ++i)
        if (!puzzle.find_child(PuzzleFrame::piece_name(i)))
            report.error(at, {}, "missing piece " + PuzzleFrame::piece_name(i) + " (needed by Swap_All_in_One)");
    // Looks at the next piece only: eight entries and a b9 give one warning, whether or not b10
    // exists. With path_arr empty, n already counts the pieces up to the first gap.
    if (n > 0 && !script.path_arr.empty() && puzzle.find_child(PuzzleFrame::piece_name(n + 1)))
        report.warning(at, "path_arr",
                       PuzzleFrame::piece_name(n + 1) + " exists but path_arr has " + std::to_string(n) +
                           " entries: it is no piece of the board");

    if (script.how_many_empty < 0 || script.how_many_empty > n)
        report.error(at, "how_many_empty", std::to_string(script.how_many_empty) + " is outside 0 to " + std::to_string(n));
    if (script.check_value_only < 0 || script.check_value_only > n)
        report.error(at, "check_value_only",
                     std::to_string(script.check_value_only) + " is outside 0 to " + std::to_string(n));

    check_paths(at, script, n, report);

    const Swap_All_in_One::Parsed answer = Swap_All_in_One::read_cells(script.answer);
    // Not clamped to the board here: check_value_only 12 on nine pieces asks for 12 answer cells,
    // besides its own range error above.
    const int tested = Swap_All_in_One::tested_pieces(n, script.how_many_empty, script.check_value_only);
    // The length is judged only for a readable answer. Nine pieces with one empty need at least 8
    // cells, and a longer answer passes.
    if (!answer.well_formed)
        report.error(at, "answer", "\"" + script.answer + "\" is not a comma list of whole numbers");
    else if (int(answer.cells.size()) < tested)
        report.error(at, "answer", std::to_string(answer.cells.size()) + " cells for the " + std::to_string(tested) +
                                       " pieces the win test looks at");
    // Covers the whole answer, including cells past the tested pieces, but skips a malformed one,
    // whose bad parts would show up as cell 0.
    for (int cell : answer.cells)
        if (answer.well_formed && (cell < 1 || cell > n))
            report.error(at, "answer", "names cell " + std::to_string(cell) + "; the board has cells 1 to " + std::to_string(n));

    if (!Swap_All_in_One::ease_named(script._moveEffect))
        report.error(at, "_moveEffect", "\"" + script._moveEffect + "\" names no easing");
    if (script._moveDuration < shortest_move || script._moveDuration > longest_move)
        report.warning(at, "_moveDuration", "outside 0.2 to 2 seconds");

    // Mirrors the click handlers: the exchange board previews only with paths on, the multi-empty
    // board in either case, the sliding board never. Keep it in step with them.
    const bool previews = (script.how_many_empty == 0 && script.path_available) || script.how_many_empty > 1;
    if (previews) {
        if (GameObject* view = platform::find_named(puzzle, "view"))
            report.require_component<platform::BoxCollider>(*view, "Swap_All_in_One");
        else
            report.warning(at, {}, "no view button \"view\": the neighbour preview cannot be asked for");
    }
    // Global is looked for on the root object itself; a root without one is passed over without a
    // report.
    if (script.move_effect)
        if (auto* global = root.get<core::Global>(); global && !global->Move_effect_template)
            report.error(root.path(), "Move_effect_template", "not set; Swap_All_in_One at " + at + " leaves trails");
}

}  // namespace

void check_swap_all_in_one_scene(GameObject& root, ValidationReport& report) {
    const std::vector<Swap_All_in_One*> puzzles = platform::components_in<Swap_All_in_One>(root);
    for (const Swap_All_in_One* script : puzzles) check_puzzle(script->game_object(), *script, root, report);
}

}  // namespace puzzles
