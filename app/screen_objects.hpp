#pragma once
// The current screen's objects by name, for a player who does not see the screen: the web page
// keeps them as an invisible list of buttons that a screen reader reads out and presses.
//
// An object is listed when it is a press target (platform/press_targets.hpp) that a press
// reaches and that has a label. Pressing one is a pointer press where the press reaches it, and
// the release one step later, so it goes through the same gates as the player's own press.
#include <string>
#include <vector>

#include "platform/math.hpp"
#include "platform/world.hpp"

namespace app {

struct ScreenObject {
    std::string label;
    std::string path;  // scene path, to press it by
    friend bool operator==(const ScreenObject&, const ScreenObject&) = default;
};

// In the order of the press targets.
std::vector<ScreenObject> screen_objects(platform::World& world);
// [{"label": ..., "path": ...}, ...]
std::string screen_objects_json(const std::vector<ScreenObject>& objects);

class ObjectPresser {
public:
    // Presses the listed object at `path`; false (nothing pressed) when it is not listed now.
    bool press(platform::World& world, const std::string& path);
    // Called after every step: releases a press the step before took.
    void after_step(platform::World& world);

private:
    bool release_due_ = false;
    platform::Vec2 at_{};
};

}  // namespace app
