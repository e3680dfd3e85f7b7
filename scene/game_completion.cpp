/*
 * Plays the ending in two steps that do not call each other: play_completion starts a sound and
 * tweens and returns without waiting for them, and show_completion_page swaps the play view for
 * the closing page, so the caller sets the time between.
 */
#include "scene/game_completion.hpp"

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"
#include "scene/scene_paths.hpp"
#include "scene/zoom_views.hpp"

namespace scene {

using platform::GameObject;

void play_completion(core::Global& global, GameObject* figure, float figure_scale,
                     std::optional<platform::Vec3> banner_start) {
    global.Play_Sound("Gameover_snd");
    platform::TweenEngine& tweens = global.world()->tweens();
    if (GameObject* banner = global.canvas_child(paths::completion_banner)) {
        // Read before the banner is moved to banner_start; otherwise the flight would end where it
        // begins.
        const platform::Vec3 rest = banner->local_position;
        banner->set_active(true);
        if (banner_start) banner->set_world_position(*banner_start);
        banner->local_scale = {0, 0, 0};
        tweens.move_local(*banner, {rest.x, rest.y, 0}, banner_fly_seconds);
        tweens.scale(*banner, banner_scale, banner_fly_seconds);
    }
    if (figure) {
        figure->set_active(true);
        tweens.scale(*figure, figure_scale, figure_grow_seconds);
    }
}

void show_completion_page(core::Global& global) {
    for (std::string_view part : {core::paths::slot_template, paths::completion_banner, core::paths::inventory})
        core::set_active(global.canvas_child(part), false);
    core::set_active(global.Left_menu_mc.get(), false);
    core::set_active(current_room(global), false);
    // The page is shown here only outside a package build; input opens either way.
    if (global.package_build)
        global.game_end();
    else
        core::set_active(global.canvas_child("AndroidComplete"), true);
    core::Global::mouse_enabled = true;
}

}  // namespace scene
