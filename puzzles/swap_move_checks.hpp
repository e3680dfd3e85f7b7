#pragma once
// What the swap-and-move puzzle relies on in a scene: its twelve pieces b1 .. b12 (each also
// marks the cell of the same number), the rotation button btn1 and the view button with its
// collider. A missing piece would leave a cell with no place to move onto, so `escape validate`
// reports it before the game runs. A scene without the puzzle passes untouched.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace puzzles {

void check_swap_move_scene(platform::GameObject& root, platform::ValidationReport& report);

}  // namespace puzzles
