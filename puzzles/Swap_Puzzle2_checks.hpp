#pragma once
// What the jump puzzle needs in a scene: its twenty pieces, each with a sprite (an empty cell is
// a piece whose sprite is off) and a "glow" child, and start cells that name pieces. A start that
// leaves two pieces no jump can ever move or take is reported too: that board could only be
// skipped, never solved.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace puzzles {

void check_swap_puzzle2_scene(platform::GameObject& root, platform::ValidationReport& report);

}  // namespace puzzles
