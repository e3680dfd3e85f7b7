#pragma once
// The screens one press away from what is on show, whose pictures the desktop decodes ahead:
// from a room, the rooms its arrows and jump spots lead to and the zoom views its hotspots
// open (with the zoom container's backdrop and buttons); from a zoom or inner view, the room
// that closing it returns to.
#include <string>
#include <vector>

#include "runtime/game_object.hpp"

namespace core {
class Global;
}

namespace scene {

std::vector<const platform::GameObject*> screens_one_press_away(const core::Global& global);
// The content pictures of those screens, each once.
std::vector<std::string> pictures_one_press_away(const core::Global& global);

}  // namespace scene
