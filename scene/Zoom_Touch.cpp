/*
 * Opens a close-up view when a hotspot is released, and closes it again when it is solved or
 * dismissed. The same class fills two roles: a hotspot in a room, and the finisher that
 * Global.Zoom_Touch holds. open_view records the view number and the hotspot in class-wide state,
 * and the finisher's hide_show_fun reads them back, so a view has to be opened before it can be
 * finished. The finisher then uses delayed calls to give the hotspot its solved look and, for a
 * final one, to run the completion sequence. close_view leaves a view without solving it and also
 * serves the inner views of inventory items.
 */
#include "scene/Zoom_Touch.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/Global.hpp"
#include "core/SharedVisuals.hpp"
#include "core/scene_paths.hpp"
#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"
#include "scene/Container_Zoom.hpp"
#include "runtime/decimal_number.hpp"
#include "scene/game_completion.hpp"
#include "scene/zoom_views.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

// Cursor pictures of Custom_Script.cursor_arr.
constexpr int normal_cursor = 0, zoom_cursor = 1;

void enable_collider(GameObject& spot, bool on) {
    if (platform::BoxCollider* box = spot.get<platform::BoxCollider>()) box->set_enabled(on);
}

// The screenshot service is a script above the scene layer, so it is reached by name. A scene
// without the service takes no screenshots (and the backdrop keeps ss_scale 1).
void request_screenshot(const Global& global) {
    GameObject* shooter = global.MyScreenShot.get();
    if (!shooter) {
        platform::log::trace("Global.MyScreenShot is not set: no screenshot of the zoom press");
        return;
    }
    // A scene without the service is normal and only traced, but a service object lacking a
    // Capture method is a setup error.
    platform::Component* owner = platform::find_method_owner(*shooter, "Capture");
    if (!owner) {
        platform::log::error(shooter->path() + ": no script with Capture (the screenshot of a zoom press)");
        return;
    }
    platform::call_method(*owner, "Capture", {});
}

}  // namespace

void Zoom_Touch::reset_class_state() {
    current_zoom_mc.reset();
    // Zero marks the backdrop as not yet fitted, so the next open_view runs fit_backdrop again.
    zoombg_scaleX = 0;
    global.reset();
}

// The lookup is cached once it succeeds and tried again on each call until then. Callers have to
// handle null.
Global* Zoom_Touch::manager() {
    if (!global) global = core::find_global(*this);
    return global.get();
}

// Gives null, after logging, when the holder is unset or carries no such script, so callers must
// check the result.
Zoom_Touch* Zoom_Touch::finisher(const Global& global) {
    GameObject* holder = global.Zoom_Touch.get();
    Zoom_Touch* finisher = holder ? holder->get<Zoom_Touch>() : nullptr;
    if (!finisher) platform::log::error("Global.Zoom_Touch: no Zoom_Touch to finish the zoom view");
    return finisher;
}

// ---- the hotspot -----------------------------------------------------------------------------

void Zoom_Touch::on_created() {
    global = core::find_global(*this);
    GameObject& spot = game_object();
    // Zero stands for "not set": a number assigned beforehand is kept and the name is not read.
    if (zoom_num == 0) {
        const std::string& name = spot.name();
        const std::optional<int> number = platform::number_after(name, name_prefix, platform::Prefix::free);
        if (!number) {
            platform::log::error(name + "..applied zoom script...name...wrong");
            enable_collider(spot, false);
            return;  // such a spot never opens
        }
        zoom_num = *number;
    }

    GameObject* panel = spot.find_child("panel");
    // A spot solved earlier goes straight to its solved look, with no animation or delay.
    if (Global::code_arr[zoom_num]) {
        enable_collider(spot, false);
        show_solved_look();
    } else {
        core::set_active(panel, true);
        core::set_active(spot.find_child("object"), false);
        if (!spot.get<platform::BoxCollider>()) spot.add<platform::BoxCollider>();
    }
    // An unset delay takes the length of the panel's clip, so the solved look waits for the
    // animation to end; a 1.5 s clip gives 1.5. A negative value is left alone here and becomes 0
    // in hide_show_fun.
    if (hide_show_time == 0 && panel)
        if (const platform::Animation* anim = panel->get<platform::Animation>()) hide_show_time = anim->clip_length();
}

void Zoom_Touch::on_pointer_enter() {
    if (Global* g = manager()) core::show_cursor(*g, zoom_cursor);
}

void Zoom_Touch::on_pointer_exit() {
    if (Global* g = manager()) core::show_cursor(*g, normal_cursor);
}

// Requested on the press because the release may hide the room and open the view.
void Zoom_Touch::on_pointer_down() {
    if (Global* g = manager()) request_screenshot(*g);
}

void Zoom_Touch::on_pointer_up() {
    Global* g = manager();
    if (!g) return;
    g->SaveGame();  // also when the click is refused
    // Input is shut, for instance, while a collected object is flying.
    if (!Global::mouse_enabled || Global::code_arr[zoom_num]) return;
    // These marks are made before the end conditions are checked, so the conditions are judged
    // with this press's items already seen. The game is saved again for each item where mark_seen
    // answers true.
    if (!seen_true.empty())
        for (const std::string& item : comma_items(seen_true))
            if (mark_seen(item, game_object(), "Zoom_Touch.seen_true")) g->SaveGame();
    condition_fun();
    // A spot that has just met its end conditions has lost its collider and does not open.
    if (solved_zoom) return;
    open_view();
}

// The outcome is left in solved_zoom, which is cleared first so that an earlier result cannot
// linger. A finished spot loses its collider, but code_arr and the spot's look are not changed
// here.
void Zoom_Touch::condition_fun() {
    solved_zoom = false;
    // Unlike a condition of an action, an empty end condition means "never finished".
    if (zoom_end_conditions.empty() || zoom_end_conditions == "0") return;
    platform::log::trace(game_object().name() + ": zoom end conditions " + zoom_end_conditions);
    if (!Global::conditions_checker(zoom_end_conditions)) return;
    platform::log::trace(game_object().name() + ": zoom finished");
    solved_zoom = true;
    enable_collider(game_object(), false);
}

// Uses global directly, so the caller must have obtained it through manager() first, as
// on_pointer_up does.
void Zoom_Touch::open_view() {
    Global& g = *global;
    Global::current_zoom = zoom_num;
    Global::zoom = true;
    // Remembered for the finisher, a different instance that has no other link to this hotspot.
    current_zoom_mc = this;
    platform::log::trace("zoom open " + std::to_string(zoom_num));

    core::show_cursor(g, normal_cursor);
    hide_room(g);
    GameObject* bg = container_part(g, core::views::backdrop);
    core::set_active(bg, true);
    if (bg && zoombg_scaleX == 0) fit_backdrop(*bg);
    core::set_active(container_part(g, core::views::close_button), true);
    core::set_active(zoom_view(g, zoom_num), true);
    if (Container_Zoom* container = Container_Zoom::of(g)) container->zoom_book_checker();
}

// The root's scale carries the layout scale (screen_fit); the backdrop drops it and takes the
// screenshot's scale instead, once per run.
void Zoom_Touch::fit_backdrop(GameObject& bg) {
    // This is 1 / screen_fit, so screen_fit must not be zero. With screen_fit 0.8, ss_scale 0.5
    // and a local scale of 2 in x and y, unfit is 1.25, zoombg_scaleX becomes 2.5, and the new
    // scale is (125, 125, 50).
    const float unfit = 100 / (Global::screen_fit * 100);
    const float ss = Global::ss_scale;
    zoombg_scaleX = bg.local_scale.x * unfit;
    bg.local_scale = {ss * zoombg_scaleX * 100, bg.local_scale.y * unfit * ss * 100, ss * 100};
    platform::log::trace("zoom backdrop scale x " + std::to_string(zoombg_scaleX));
}

void Zoom_Touch::show_solved_look() {
    GameObject& spot = game_object();
    core::set_active(spot.find_child("panel"), false);
    core::set_active(spot.find_child("object"), true);
    // Hiding comes before showing, so an object listed in both arrays ends up shown.
    for (const auto& hidden : hide_arr) core::set_active(hidden.get(), false);
    for (const auto& shown : show_arr) core::set_active(shown.get(), true);
}

// ---- the finisher ----------------------------------------------------------------------------

void Zoom_Touch::hide_show_fun() {
    Global* g = manager();
    if (!g) return;
    Global::add_progress_step();
    g->progress_testing_show();
    platform::log::trace("zoom solved " + std::to_string(Global::current_zoom));

    // Undoes what open_view showed and brings the room back, before the hotspot's own effects
    // start there.
    core::set_active(container_part(*g, core::views::backdrop), false);
    core::set_active(container_part(*g, core::views::close_button), false);
    core::set_active(zoom_view(*g, Global::current_zoom), false);
    core::set_active(current_room(*g), true);

    // Without a hotspot the view is already closed and the progress counted; only the effects and
    // delayed calls are skipped.
    Zoom_Touch* spot = current_zoom_mc.get();
    if (!spot) {
        platform::log::error("Zoom_Touch: no zoom hotspot was opened to finish");
        return;
    }
    GameObject& hotspot = spot->game_object();
    g->open_eff_fun(&hotspot);
    // Switched off now rather than with the solved look, so the spot cannot be opened again while
    // its panel animates.
    enable_collider(hotspot, false);
    if (GameObject* panel = hotspot.find_child("panel")) {
        // An animated panel stays visible to play its clip and is hidden later by
        // show_solved_look; a plain one disappears at once.
        if (platform::Animation* anim = panel->get<platform::Animation>())
            anim->play();
        else
            panel->set_active(false);
    }
    // A nonzero char_scale marks a hotspot whose solving ends the game. It is kept in completing_
    // because current_zoom_mc may point elsewhere by the time the delayed call runs.
    if (spot->char_scale != 0) {
        completing_ = spot;
        invoke("game_complete_fun", game_complete_delay);
    }
    // The due time stored here mirrors the invoke below, so each queued entry has one matching
    // call. At world time 10, a delay of 1.5 is due at 11.5 and a delay of -1 at 10.
    const float delay = std::max(0.0f, spot->hide_show_time);
    solving_.push_back({spot, world()->time() + delay});
    invoke("hide_show_time_fun", delay);
    // Shows the object immediately instead of when the panel's delay has passed.
    if (spot->quick_object_show) core::set_active(hotspot.find_child("object"), true);
}

// The call carries no argument, so it finds its hotspot by taking the earliest due entry. If one
// spot is solved at 10 with a delay of 3 and another at 11 with a delay of 1, the call at 12 takes
// the second and the call at 13 the first.
void Zoom_Touch::hide_show_time_fun() {
    Global* g = manager();
    if (!g) return;
    // Delayed calls run in the order they are due, equal times in the order they were made.
    const auto first = std::min_element(solving_.begin(), solving_.end(),
                                        [](const Solving& a, const Solving& b) { return a.due < b.due; });
    if (first != solving_.end()) {
        // The entry is erased even when its hotspot no longer exists, which keeps the remaining
        // entries in step with their calls.
        if (Zoom_Touch* spot = first->spot.get()) spot->show_solved_look();
        solving_.erase(first);
    }
    g->slider_solved_fun();
}

void Zoom_Touch::game_complete_fun() {
    Global* g = manager();
    if (!g) return;
    // If the hotspot has gone in the meantime, the completion still plays, without a character,
    // and the page still follows.
    if (Zoom_Touch* spot = completing_.get()) {
        GameObject& hotspot = spot->game_object();
        play_completion(*g, hotspot.find_child("char"), spot->char_scale, hotspot.world_position());
    } else {
        play_completion(*g, nullptr, 0);
    }
    invoke("congrts_page", congrts_delay);
}

void Zoom_Touch::congrts_page() {
    if (Global* g = manager()) show_completion_page(*g);
}

// ---- the close button --------------------------------------------------------------------------

void Zoom_Touch::close_view(Global& g) {
    // Closes one layer at a time. An inner view opened over a zoom view returns to that view and
    // leaves zoom set, so the next close ends it; one opened from the room returns to the room.
    // With no inner view open, the zoom view itself is closed.
    if (Global::inner_open) {
        if (Global::zoom) {
            core::set_active(zoom_view(g, Global::current_zoom), true);
        } else {
            core::set_active(current_room(g), true);
            core::set_active(container_part(g, core::views::backdrop), false);
            core::set_active(container_part(g, core::views::close_button), false);
        }
        // The inventory object whose inner view this was, hidden while it was open.
        core::set_active(Global::current_inner_box.get(), true);
        core::set_active(inner_view(g, Global::current_inner_num), false);
        Global::inner_open = false;
    } else {
        Global::zoom = false;
        core::set_active(current_room(g), true);
        core::set_active(container_part(g, core::views::backdrop), false);
        core::set_active(container_part(g, core::views::close_button), false);
        // Relies on current_zoom keeping its number after the zoom flag is cleared.
        core::set_active(zoom_view(g, Global::current_zoom), false);
    }
    core::set_active(container_part(g, core::views::inner_backdrop), false);
}

// The delayed calls in hide_show_fun and game_complete_fun look methods up by these strings, so a
// rename has to be made in both places.
void Zoom_Touch::describe(platform::TypeBuilder<Zoom_Touch>& t) {
    t.field("seen_true", &Zoom_Touch::seen_true)
        .field("zoom_end_conditions", &Zoom_Touch::zoom_end_conditions)
        .field("char_scale", &Zoom_Touch::char_scale)
        .field("hide_show_time", &Zoom_Touch::hide_show_time)
        .field("quick_object_show", &Zoom_Touch::quick_object_show)
        .field("hide_arr", &Zoom_Touch::hide_arr)
        .field("show_arr", &Zoom_Touch::show_arr)
        .method("condition_fun", &Zoom_Touch::condition_fun)
        .method("hide_show_fun", &Zoom_Touch::hide_show_fun)
        .method("hide_show_time_fun", &Zoom_Touch::hide_show_time_fun)
        .method("game_complete_fun", &Zoom_Touch::game_complete_fun)
        .method("congrts_page", &Zoom_Touch::congrts_page);
}

}  // namespace scene
