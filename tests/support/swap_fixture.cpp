/*
 * Builds the swap puzzle's 3 x 3 test scene: pieces first, then the view button and trail sprite,
 * then the puzzle component with the board's settings. Cell numbers run row by row from 1, and
 * both the neighbour table and the positions derive column and row from them.
 */
#include "support/swap_fixture.hpp"

#include "core/Global.hpp"
#include "runtime/sprite.hpp"
#include "puzzles/Swap_All_in_One.hpp"
#include "core/Property.hpp"
#include "support/puzzle_fixture.hpp"

namespace testing_support {

using platform::GameObject;

namespace {
constexpr int side = 3;
constexpr float spacing = 120;
}  // namespace

const std::vector<std::string>& grid_paths() {
    // Built on the first call and shared afterwards.
    static const std::vector<std::string> table = [] {
        std::vector<std::string> out;
        for (int cell = 1; cell <= board_cells; ++cell) {
            // Cell 6 has column 2 and row 1, the right edge, so its entry is "3,5,9": above, left,
            // below.
            const int col = (cell - 1) % side, row = (cell - 1) / side;
            std::string list;
            auto add = [&](int c) { list += (list.empty() ? "" : ",") + std::to_string(c); };
            if (row > 0) add(cell - side);
            if (col > 0) add(cell - 1);
            if (col < side - 1) add(cell + 1);
            if (row < side - 1) add(cell + side);
            out.push_back(list);
        }
        return out;
    }();
    return table;
}

platform::Vec3 board_cell_position(int cell) {
    const int col = (cell - 1) % side, row = (cell - 1) / side;
    // y grows upwards, so lower rows subtract: cell 6 lands at (120, 0).
    return {-spacing + spacing * float(col), spacing - spacing * float(row), 0};
}

std::shared_ptr<GameObject> build_swap_scene(const SwapBoard& board) {
    auto root = build_puzzle_scene();
    GameObject& view = puzzle_view(*root);
    for (int i = 1; i <= board_cells; ++i) {
        GameObject& piece = add_piece(view, i, board_cell_position(i), {.sort_order = board_order(i)});
        piece.add_child("glow").set_active(false);
        // The tag list may be shorter than the board; pieces past its end keep the id they were
        // built with.
        if (size_t(i) <= board.tags.size()) piece.get<core::Property>()->id = board.tags[size_t(i - 1)];
    }
    add_view_button(*root);
    if (GameObject* trail = root->get<core::Global>()->Move_effect_template.get())
        if (!trail->get<platform::Sprite>()) trail->add<platform::Sprite>();
    auto& puzzle = view.add<puzzles::Swap_All_in_One>();
    puzzle.how_many_empty = board.how_many_empty;
    puzzle.answer = board.answer;
    puzzle.path_available = board.path_available;
    // An empty list selects the neighbour table.
    puzzle.path_arr = board.paths.empty() ? grid_paths() : board.paths;
    puzzle.check_value_only = board.check_value_only;
    puzzle.self_puzzle = board.self_puzzle;
    puzzle.move_effect = board.move_effect;
    puzzle.move_with_rot = board.move_with_rot;
    puzzle._moveDuration = board.move_duration;
    return root;
}

}  // namespace testing_support
