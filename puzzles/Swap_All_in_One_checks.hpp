#pragma once
// What the board puzzle relies on in a scene, for `escape validate`: pieces b1 .. bN for the N
// entries of path_arr, path entries that are non-empty lists of the board's cells, an answer
// with a whole number for every piece the win test looks at, a sensible count of empty cells
// and check_value_only, a known easing, the view button where the preview can run, and the game
// manager's trail template when trails are on. The game survives all of these (it reads what it
// can), so each is reported here before it turns into a board nobody can solve.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace puzzles {

void check_swap_all_in_one_scene(platform::GameObject& root, platform::ValidationReport& report);

}  // namespace puzzles
