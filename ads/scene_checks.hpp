#pragma once
// What the ad adapter relies on in a game scene. `escape validate` runs these checks, so a scene
// fault shows up before the game starts instead of as an error line when an ad is asked for.
#include "runtime/game_object.hpp"
#include "runtime/scene_loader.hpp"

namespace ads {

// The object the game manager's VantorAds field names carries the adapter, and the alert that
// plays when no rewarded video is there ("Rv_Ad_Alert" under the root) has its animation.
void check_ad_scene(platform::GameObject& root, platform::ValidationReport& report);

// Adds check_ad_scene to the loader's validation (once, however often it is called).
void register_scene_checks();

}  // namespace ads
