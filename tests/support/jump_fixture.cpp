/*
 * Builds the jump puzzle's board and turns cell numbers into pieces and taps. The scene is
 * assembled first, then started, and the lookups by cell read the records found on the running
 * board, so they follow pieces as they move.
 */
#include "support/jump_fixture.hpp"

#include <stdexcept>
#include <string>

#include "puzzles/Swap_Puzzle2.hpp"
#include "core/Property.hpp"
#include "support/puzzle_fixture.hpp"

namespace testing_support {

using platform::GameObject;

namespace {
constexpr int columns = 5;
constexpr float spacing = 120;
}  // namespace

platform::Vec3 jump_cell_position(int cell) {
    // Cells count from 1, row by row, so the index is shifted to 0 first: cell 7 gives column 1
    // and row 1, which lies at (-120, 60).
    const int col = (cell - 1) % columns, row = (cell - 1) / columns;
    return {-240 + spacing * float(col), 180 - spacing * float(row), 0};
}

std::shared_ptr<GameObject> build_jump_scene(const std::vector<int>& empty_cells) {
    auto root = build_puzzle_scene();
    GameObject& view = puzzle_view(*root);
    for (int i = 1; i <= puzzles::Swap_Puzzle2::total_objects; ++i) {
        GameObject& piece = add_piece(view, i, jump_cell_position(i), {.record = false});
        piece.add_child("glow").set_active(false);
    }
    add_view_button(*root);
    view.add<puzzles::Swap_Puzzle2>().hiden_path = empty_cells;
    return root;
}

void start_jump_game(GameRun& run, std::shared_ptr<GameObject> scene) {
    start_puzzle_game(run, std::move(scene));
}

GameObject* piece_on_cell(GameRun& run, int cell) {
    GameObject& view = run.at(puzzle_view_path);
    for (int i = 1; i <= puzzles::Swap_Puzzle2::total_objects; ++i) {
        GameObject* piece = view.find_child("b" + std::to_string(i));
        // A piece that is gone or has no record yet is passed over, so before the puzzle has added
        // its records no cell matches.
        const auto* rec = piece ? piece->get<core::Property>() : nullptr;
        if (rec && rec->val == cell) return piece;
    }
    return nullptr;
}

void press_cell(GameRun& run, int cell) {
    GameObject* piece = piece_on_cell(run, cell);
    if (!piece) throw std::runtime_error("no piece on cell " + std::to_string(cell));
    // The first character is dropped because the helpers take paths that begin with an object's
    // name.
    tap(run, piece->path().substr(1));
}

}  // namespace testing_support
