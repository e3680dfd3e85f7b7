#pragma once
// What the device services rely on in a scene: the screen capture's picture and container, and
// the more-games tiles with their icons and tile numbers. `escape validate` runs these checks.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace services {

void check_services_scene(platform::GameObject& root, platform::ValidationReport& report);

}  // namespace services
