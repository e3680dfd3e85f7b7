#pragma once
// What the puzzle frame and the code lock rely on in a scene, for `escape validate`: each puzzle
// on a zoom view under the game manager's zoom container, the shared skip button, its pieces,
// its condition and removal texts, and for the code lock an answer that can match its buttons.
// A scene without a game manager passes untouched.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace puzzles {

// Every puzzle script (any PuzzleFrame) of the scene.
void check_frame_scene(platform::GameObject& root, platform::ValidationReport& report);
// Every NumberLock of the scene.
void check_lock_scene(platform::GameObject& root, platform::ValidationReport& report);

}  // namespace puzzles
