#pragma once
// What the game manager relies on in a scene: the objects it finds by path, the fields the scene
// must wire and the sound names the game plays. `escape validate` runs these checks, so a scene
// fault shows up before the game starts instead of as an error line during play.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace core {

// Checks a scene whose root carries the game manager; a scene without one is not a game scene
// and passes untouched, but a game manager anywhere else than on the root is a fault.
void check_game_scene(platform::GameObject& root, platform::ValidationReport& report);
// Coins and the rewarded-video offer (scene_checks_coins.cpp).
void check_coins_scene(platform::GameObject& root, platform::ValidationReport& report);
// The title screen and the side menu (scene_checks_menu.cpp).
void check_menu_scene(platform::GameObject& root, platform::ValidationReport& report);

// Adds check_game_scene to the loader's validation (once, however often it is called).
void register_scene_checks();

}  // namespace core
