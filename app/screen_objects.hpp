#pragma once
// The current screen's objects by name, for a player who does not see the screen: the web page
// keeps them as an invisible list of buttons that a screen reader reads out and presses.
//
// An object is listed when it is a press target (runtime/press_targets.hpp) that a press
// reaches and that has a label. Pressing one is a pointer press where the press reaches it, and
// the release one step later, so it goes through the same gates as the player's own press.
// The page also reads out the label of what keyboard focus moves to (announce_focus).
#include <string>
#include <vector>

#include "runtime/world.hpp"

namespace app {

struct ScreenObject {
    std::string label;
    std::string path;  // scene path, to press it by
    friend bool operator==(const ScreenObject&, const ScreenObject&) = default;
};

// In the order Tab walks them (runtime/focus.hpp), so the list reads as the keys go.
std::vector<ScreenObject> screen_objects(platform::World& world);
// [{"label": ..., "path": ...}, ...]
std::string screen_objects_json(const std::vector<ScreenObject>& objects);

// Presses the listed object at `path` the way keyboard focus presses (runtime/focus.hpp): down
// where a press reaches it, up in the next step. False, with nothing pressed, when the object is
// not on the list now or a press is still on its way up.
bool press_screen_object(platform::World& world, const std::string& path);

}  // namespace app
