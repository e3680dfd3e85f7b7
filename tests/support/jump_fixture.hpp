#pragma once
// The jump puzzle's board in the puzzle view (zoom6) of the puzzle scene, and the start it ships
// with. Pieces are pressed by the cell they stand on, through real pointer events.
#include <memory>
#include <vector>

#include "runtime/game_object.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

// The cells left empty at the start of the shipped board. Cells 1 and 5 must be among them (no
// jump ever moves or takes their pieces); with these five the board comes down to one piece.
inline const std::vector<int> jump_start_cells{1, 4, 5, 6, 10};

// Where cell `cell` sits in the view: five columns by four rows, 120 apart, cell 1 top left.
platform::Vec3 jump_cell_position(int cell);

// build_puzzle_scene() plus, on zoom6, a Swap_Puzzle2 with hiden_path `empty_cells` and the
// pieces b1..b20 on their cells, each with an 80 x 80 collider, a sprite at order 10 and an
// inactive child "glow", but no Property yet (the puzzle adds it); and the view button.
std::shared_ptr<platform::GameObject> build_jump_scene(const std::vector<int>& empty_cells = jump_start_cells);

// The class-wide state of the jump puzzle back to a new run's, then start_puzzle_game.
void start_jump_game(GameRun& run, std::shared_ptr<platform::GameObject> scene);

// The piece now standing on `cell` in the started board, or null.
platform::GameObject* piece_on_cell(GameRun& run, int cell);
// Press (and release) the piece standing on `cell`.
void press_cell(GameRun& run, int cell);

}  // namespace testing_support
