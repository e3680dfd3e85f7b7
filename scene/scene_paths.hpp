#pragma once
// Names and paths of the shipped scene that the interaction scripts look up and their scene
// checks require (the game manager's own are in core/scene_paths.hpp). Paths are under Canvas.
#include <string_view>

namespace scene::paths {

// The navigation arrows; a Bgmove on either is an arrow, not a jump spot.
inline constexpr std::string_view left_arrow = "inventory/left_arw";
inline constexpr std::string_view right_arrow = "inventory/right_arw";
// The banner of the final zoom or board.
inline constexpr std::string_view completion_banner = "complete";
// Area marker i is the game manager's Area_Shower child "Area" + i.
inline constexpr std::string_view area_marker_prefix = "Area";

// The object's own name: the last step of its path.
constexpr std::string_view name_of(std::string_view path) { return path.substr(path.rfind('/') + 1); }

}  // namespace scene::paths
