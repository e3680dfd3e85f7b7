/*
 * Finds a part's component by its registered type name, going through the menu's object at the
 * part's path when given a Global; an object without the component is logged with its full path.
 */
#include "core/menu_parts.hpp"

#include "core/Global.hpp"
#include "runtime/log.hpp"

namespace core {

std::string menu_part_fault(const MenuPart& part) {
    return "missing " + std::string(part.component) + " (" + std::string(part.use) + ")";
}

platform::Component* menu_part(platform::GameObject& object, const MenuPart& part) {
    platform::Component* c = object.get_by_type_name(part.component);
    if (!c) platform::log::error(object.path() + ": " + menu_part_fault(part));
    return c;
}

platform::Component* menu_part(const Global& global, const MenuPart& part) {
    platform::GameObject* object = global.menu_child(part.path);
    return object ? menu_part(*object, part) : nullptr;
}

}  // namespace core
