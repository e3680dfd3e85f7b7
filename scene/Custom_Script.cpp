#include "scene/Custom_Script.hpp"

#include <string>

#include "runtime/log.hpp"
#include "runtime/world.hpp"

namespace scene {

void Custom_Script::set_cursor(int index) {
    if (index < 0 || size_t(index) >= cursor_arr.size()) {
        platform::log::error(game_object().path() + ": Custom_Script has no cursor image " + std::to_string(index));
        return;
    }
    if (platform::AppServices* app = world()->services().app) app->set_cursor(cursor_arr[size_t(index)].path, hotSpot, cursorMode);
}

}  // namespace scene
