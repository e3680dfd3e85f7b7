#pragma once
// What room navigation relies on in a scene: the arrows, rooms that the arrows and jump spots
// lead to, and a marker for every spot the area viewer can mark. A scene without rooms passes
// untouched. A wrong target here would leave the player with no room shown, silently, so
// `escape validate` catches it before the game runs.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace scene {

void check_rooms_scene(platform::GameObject& root, platform::ValidationReport& report);

}  // namespace scene
