#pragma once
// What the sliding move puzzle needs in a scene: its seven pieces and two buttons, and a place
// as a zoom view under the zoom container (its skip button follows that view). A missing piece
// would leave the puzzle unsolvable and a stray button would turn cells no piece stands on, so
// `escape validate` reports them before the game runs.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace puzzles {

void check_move_puzzle1_scene(platform::GameObject& root, platform::ValidationReport& report);

}  // namespace puzzles
