#pragma once
// The parts of the side menu that the coin operations animate or read: the object under the menu
// and the component it must carry. Each is one rule for the operation at run time (it logs the
// fault and does without the part), `escape validate` and `escape audit`.
#include <string>
#include <string_view>

#include "runtime/game_object.hpp"

namespace core {

class Global;

struct MenuPart {
    std::string_view path;       // under Global::Left_menu_mc
    std::string_view component;  // its registered type name
    std::string_view use;        // what the operation does with it
};

inline constexpr MenuPart low_coin_signal{"Coins", "Animation", "the low-coin signal"};
inline constexpr MenuPart offer_readiness{"Purchase", "Property", "the rewarded-video readiness"};
inline constexpr MenuPart offer_icon{"Purchase/i_con", "UiImage", "the rewarded-video offer's icon"};
inline constexpr MenuPart menu_parts[] = {low_coin_signal, offer_readiness, offer_icon};

// "missing Animation (the low-coin signal)", after the object's path.
std::string menu_part_fault(const MenuPart& part);
// The part's component on `object`, or null with the fault logged.
platform::Component* menu_part(platform::GameObject& object, const MenuPart& part);
// The same on the menu's object at the part's path; null also when the object is missing (the
// menu's lookup logs that).
platform::Component* menu_part(const Global& global, const MenuPart& part);

}  // namespace core
