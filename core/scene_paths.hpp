#pragma once
// Names and paths of the shipped scene that the game manager's scripts look up and the scene
// checks require: one spelling for both, so a renamed object breaks the check along with the game.
#include <string>
#include <string_view>

namespace core {

// Room n is the root's child "Bg" + n.
inline constexpr std::string_view room_prefix = "Bg";
inline std::string room_name(int number) { return std::string(room_prefix) + std::to_string(number); }

}  // namespace core
