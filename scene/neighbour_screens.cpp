/*
 * Works out which screens the player can reach with one press from the state held in core::Global,
 * and which pictures those screens use. The screens are gathered first, as objects of the scene
 * tree, and the picture paths are then collected from each. Both results are computed afresh on
 * each call, so they describe only the state at that moment.
 */
#include "scene/neighbour_screens.hpp"

#include <algorithm>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/scene_pictures.hpp"
#include "scene/Bgmove.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/zoom_views.hpp"

namespace scene {

using platform::GameObject;

namespace {

GameObject* room(const core::Global& global, int number) {
    return global.Canvas ? global.Canvas->find_child(core::room_name(number)) : nullptr;
}

// The objects a press in `screen` may reach: active ones, down from the screen.
template <class Fn>
void each_active(const GameObject& screen, Fn fn) {
    // An inactive object ends the descent, so an active child under it is not visited either.
    if (!screen.active_self()) return;
    fn(screen);
    for (const auto& child : screen.children()) each_active(*child, fn);
}

}  // namespace

std::vector<const GameObject*> screens_one_press_away(const core::Global& global) {
    std::vector<const GameObject*> out;
    const auto add = [&out](const GameObject* screen) {
        // Takes failed lookups as null and drops them, so callers can pass find_child results
        // straight in. When both arrows lead to room 3, it is listed once.
        if (screen && std::find(out.begin(), out.end(), screen) == out.end()) out.push_back(screen);
    };
    const GameObject* shown_room = room(global, core::Global::current_bg);
    // This return comes before the erase below, which would remove the shown room, the one entry
    // wanted here.
    if (core::Global::zoom || core::Global::inner_open) {
        add(shown_room);
        return out;
    }
    add(room(global, core::Global::left_bg_num));
    add(room(global, core::Global::right_bg_num));
    if (!shown_room) return out;
    bool opens_views = false;
    each_active(*shown_room, [&](const GameObject& object) {
        if (const auto* jump = object.get<Bgmove>()) {
            int target = 0;
            if (jump->target_room(target)) add(room(global, target));
        }
        if (const auto* spot = object.get<Zoom_Touch>(); spot && spot->zoom_number() > 0) {
            add(global.zoom_container ? global.zoom_container->find_child(view_name(spot->zoom_number()))
                                      : nullptr);
            opens_views = true;
        }
    });
    if (opens_views && global.zoom_container)
        for (std::string_view part : {core::views::backdrop, core::views::close_button, core::views::skip_button})
            add(global.zoom_container->find_child(part));
    // An arrow or jump spot may name the room already on show, which is no neighbour.
    std::erase(out, shown_room);
    return out;
}

std::vector<std::string> pictures_one_press_away(const core::Global& global) {
    std::vector<std::string> paths;
    for (const GameObject* screen : screens_one_press_away(global)) platform::collect_pictures(*screen, paths);
    return paths;
}

}  // namespace scene
