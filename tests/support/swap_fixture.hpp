#pragma once
// A 3 x 3 board of the swap puzzle in the puzzle view (zoom6), and the sliding start the tests
// play. Cell c sits in column (c - 1) % 3 and row (c - 1) / 3, cell 1 top left; the path table
// lets a piece reach the cells beside it, never diagonally.
#include <memory>
#include <string>
#include <vector>

#include "runtime/game_object.hpp"

namespace testing_support {

inline constexpr int board_cells = 9;

// The sliding board's answer (pieces 1 .. 8; b9 is the empty cell): b4, b5 and b6 turned one
// cell round their row. The pieces' cycle is even, so slides can reach it (swap_solver proves it).
inline constexpr const char* sliding_answer = "1,2,3,5,6,4,7,8,";

struct SwapBoard {
    int how_many_empty = 0;
    std::string answer;
    bool path_available = true;
    std::vector<std::string> paths{};  // empty: the 3 x 3 neighbour table
    int check_value_only = 0;
    std::vector<std::string> tags{};   // Property id of b1, b2, ...
    bool self_puzzle = false;
    bool move_effect = false;
    bool move_with_rot = false;
    float move_duration = 0.3f;
};

// "2,4", "1,3,5", ...: each cell's neighbours on the 3 x 3 board, in cell order.
const std::vector<std::string>& grid_paths();
platform::Vec3 board_cell_position(int cell);
// The sprite order piece b + n is given in the scene.
inline int board_order(int piece) { return 10 + piece; }

// build_puzzle_scene() plus, on zoom6, a Swap_All_in_One set from `board` over the pieces
// b1 .. b9 on their cells (80 x 80 colliders, sprites at board_order, an inactive child "glow"
// each, Property records), the view button, and a sprite on the game manager's trail template.
std::shared_ptr<platform::GameObject> build_swap_scene(const SwapBoard& board);

}  // namespace testing_support
