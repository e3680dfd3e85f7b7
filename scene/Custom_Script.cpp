/*
 * Puts a picture from cursor_arr on the pointer through the application service, and registers the
 * cursor settings and effects by name.
 */
#include "scene/Custom_Script.hpp"

#include <string>

#include "runtime/enum_field.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

namespace scene {

void Custom_Script::set_cursor(int index) {
    // With two pictures, 0 and 1 pass; 2 or -1 is logged and the current cursor stays.
    if (index < 0 || size_t(index) >= cursor_arr.size()) {
        platform::log::error(game_object().path() + ": Custom_Script has no cursor image " + std::to_string(index));
        return;
    }
    world()->services().app->set_cursor(cursor_arr[size_t(index)].path, hotSpot, cursorMode);
}

void Custom_Script::describe(platform::TypeBuilder<Custom_Script>& t) {
    t.field("cursor_arr", &Custom_Script::cursor_arr)
        .field("cursorMode", &Custom_Script::cursorMode)
        .field("hotSpot", &Custom_Script::hotSpot)
        .field("hit_eff", &Custom_Script::hit_eff)
        .field("open_eff", &Custom_Script::open_eff)
        .field("obj_col_eff", &Custom_Script::obj_col_eff);
}

}  // namespace scene
