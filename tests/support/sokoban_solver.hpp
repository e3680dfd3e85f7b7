#pragma once
// Breadth-first search over the box-pushing puzzle's states (walker cell, box cells) with the
// game's own press rule (Sukoban_Auto1::press_outcome) on a grid whose rows and columns are
// read from the puzzle as the game built it. Tests prove with it that the shipped level can be
// solved; it is not part of the game.
#include <array>
#include <vector>

#include "puzzles/Sukoban_Auto1.hpp"

namespace testing_support {

struct SokobanBoard {
    std::array<int, puzzles::Sukoban_Auto1::cell_count> level{};  // cell codes
    std::vector<int> rows, cols;  // of cell k at entry k - 1, as built
    int row_count = 0;
};

// The board of a built puzzle: its level table and each cell's row and column.
SokobanBoard board_of(const puzzles::Sukoban_Auto1& puzzle);

struct SokobanSolution {
    bool solved = false;
    std::vector<int> buttons;  // arrow buttons 1..4, fewest presses that put every box on a target
    size_t states = 0;         // states visited
};

SokobanSolution solve_sokoban(const SokobanBoard& board);

}  // namespace testing_support
