/*
 * Finds the scene objects that close-ups show and hide, and reads the comma lists and seen_arr
 * indices held in scene texts. Zoom and inner views are looked up by name under the zoom
 * container, while rooms and arrows are looked up through the game manager's canvas. No result is
 * kept here, so each call looks again with the values of that moment.
 */
#include "scene/zoom_views.hpp"

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/log.hpp"
#include "scene/scene_paths.hpp"
#include "runtime/decimal_number.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

GameObject* container_part(const Global& global, std::string_view name) {
    GameObject* container = global.zoom_container.get();
    if (!container) {
        platform::log::error("Global.zoom_container is not set (looking for " + std::string(name) + ")");
        return nullptr;
    }
    GameObject* part = container->find_child(name);
    if (!part) platform::log::error("Global: missing " + core::path_under(*container, name));
    return part;
}

GameObject* zoom_view(const Global& global, int number) { return container_part(global, view_name(number)); }

GameObject* inner_view(const Global& global, int number) {
    return container_part(global, "inner" + std::to_string(number));
}

GameObject* current_room(const Global& global) { return global.canvas_child(core::room_name(Global::current_bg)); }

// Goes by Global::current_bg, so call it before that number changes, or a different room is
// hidden.
void hide_room(const Global& global) {
    core::set_active(current_room(global), false);
    core::set_active(global.canvas_child(paths::left_arrow), false);
    core::set_active(global.canvas_child(paths::right_arrow), false);
}

std::vector<std::string> comma_items(std::string_view text) {
    std::vector<std::string> items;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // For the last item comma is npos, and npos - start still covers the rest of the text.
        // "3,,7" gives "3", "" and "7".
        items.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

bool mark_seen(std::string_view item, const GameObject& owner, std::string_view field) {
    const std::optional<int> index = platform::decimal_number(item);
    if (!index) {
        platform::log::error(owner.path() + ": " + std::string(field) + ": \"" + std::string(item) +
                             "\" is not a seen_arr index");
        return false;
    }
    // No range test is made here; the index goes to seen_arr as parsed.
    Global::seen_arr.set(*index, true);
    return true;
}

}  // namespace scene
