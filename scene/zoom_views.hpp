#pragma once
// The parts of the view state that zoom hotspots, the inner views and the close button all
// show and hide: the zoom container's children, the current room and its navigation arrows.
// Every lookup logs a missing object as a scene fault and returns null.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/game_object.hpp"

namespace core {
class Global;
}

namespace scene {

// Zoom view n is the zoom container's child "zoom" + n.
inline constexpr std::string_view view_prefix = "zoom";
inline std::string view_name(int number) { return std::string(view_prefix) + std::to_string(number); }

// A child of the game manager's zoom_container ("bg", "ibg", "zoom_close", "zoom3", ...).
platform::GameObject* container_part(const core::Global& global, std::string_view name);
// Zoom view n ("zoom" + n) and inner view k ("inner" + k) under the zoom container.
platform::GameObject* zoom_view(const core::Global& global, int number);
platform::GameObject* inner_view(const core::Global& global, int number);
// Room current_bg.
platform::GameObject* current_room(const core::Global& global);
// Hides room current_bg and both navigation arrows: a close-up covers the room.
void hide_room(const core::Global& global);
// The comma-separated items of a scene text, empty items kept ("" gives one empty item).
std::vector<std::string> comma_items(std::string_view text);
// Sets seen_arr at `item` read as a decimal index; false, with the fault logged against `owner`'s
// `field`, when it is not one.
bool mark_seen(std::string_view item, const platform::GameObject& owner, std::string_view field);

}  // namespace scene
