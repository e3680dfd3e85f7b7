#pragma once
// What the box-pushing puzzle relies on in a scene: the four templates it copies its grid from
// (the box template with its "glow"), the walker, the arrow pad with btn1 .. btn4 and their
// "glow" sprites, and a row_count that lays the level out as drawn. A missing template leaves
// the view without a grid, so `escape validate` reports it before the game runs. A scene
// without the puzzle passes untouched.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace puzzles {

void check_sukoban_scene(platform::GameObject& root, platform::ValidationReport& report);

}  // namespace puzzles
