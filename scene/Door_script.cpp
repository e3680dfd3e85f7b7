/*
 * Opens a door on a press and restores its look when it is created again. on_created reads the
 * flag in Global::door_arr and either shows the open look or prepares the closed one, noting the
 * scales a flip needs. A press first applies its side effects, then records the opening and saves,
 * and only then starts the sound and movement. Plain doors end in hide_show_fun after a delay,
 * while flipping doors only change scales.
 */
#include "scene/Door_script.hpp"

#include <string>
#include <utility>

#include "core/Global.hpp"
#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"
#include "runtime/decimal_number.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

// Null covers both a missing object and one without an animation, so callers need a single test.
platform::Animation* animation_of(GameObject* object) {
    return object ? object->get<platform::Animation>() : nullptr;
}

}  // namespace

void Door_script::reset_class_state() { global.reset(); }

GameObject* Door_script::part(std::string_view name) const { return game_object().find_child(name); }

// Fills in move_clip for good, so code that runs after the first call may dereference it directly.
GameObject& Door_script::moving_part() {
    if (!move_clip) move_clip = &game_object();
    return *move_clip;
}

void Door_script::set_collider(bool on) {
    if (auto* box = game_object().get<platform::BoxCollider>()) box->set_enabled(on);
}

// The first four characters may be anything: "door12" and "gate12" both give 12. On failure
// door_val stays 0.
bool Door_script::read_door_number() {
    const std::string& name = game_object().name();
    const std::optional<int> number = platform::number_after(name, name_prefix, platform::Prefix::free);
    if (!number) {
        platform::log::error(name + "..applied door script...name...wrong");
        return false;
    }
    door_val = *number;
    return true;
}

void Door_script::on_created() {
    global = core::find_global(*this);
    GameObject& door = game_object();
    // A door without a number can never open; it keeps the look the scene gave it.
    if (door_val == 0 && !read_door_number()) {
        set_collider(false);
        return;
    }
    GameObject* panel = part("panel");
    GameObject* object = part("object");
    const bool open = Global::door_arr[door_val];
    if (open) {
        set_collider(false);
        hide_show_fun();
    } else {
        // A closed door must be pressable, so a collider is added where the scene has none.
        if (!door.get<platform::BoxCollider>()) door.add<platform::BoxCollider>();
        core::set_active(panel, true);
        core::set_active(object, false);
    }
    // A door that was opened earlier is put at its end position directly, without a slide.
    if ((moveX != 0 || moveY != 0) && open) {
        GameObject& moving = moving_part();
        moving.set_active(true);
        moving.local_position = {moveX, moveY, 0};
    }
    // The resting scales must be read before "object" is squeezed to zero width, or the flip would
    // have no width to grow back to.
    if (skew_effect || loop_skew_effect) {
        if (object) obj_scale = object->local_scale;
        if (panel) panel_scale = panel->local_scale;
        if (object && !open) object->local_scale = {0, obj_scale.y, obj_scale.z};
    }
    // A panel without an animation leaves this at 0, so the open look then follows the click with
    // no set delay.
    if (Animation_Time == 0)
        if (const platform::Animation* anim = animation_of(panel)) Animation_Time = anim->clip_length();
}

void Door_script::on_pointer_down() {
    if (!global) return;  // find_global logged it
    if (zooming && !Global::zoom) return;
    if (saw_another_hint != 0) Global::seen_arr.set(saw_another_hint, true);
    // Used up on every click; one the player does not hold is only reported.
    if (iobj_remove != 0) global->iobj_remove_fun(iobj_remove);
    // The clue and the inventory object above are dealt with before the number and the open flag
    // are looked at, so they take effect even when the door does not open.
    if (door_val == 0 && !read_door_number()) return;

    GameObject& door = game_object();
    platform::log::trace(door.path() + ": door " + std::to_string(door_val) + " clicked");
    // A back-and-forth door never sets its flag, so it passes here on every click.
    if (Global::door_arr[door_val]) return;
    platform::log::trace(door.path() + ": door " + std::to_string(door_val) + " opens");
    moving_part().set_active(true);

    if (!loop_skew_effect) {
        // The flag is set before the save so that the save can include it. With the collider off
        // as well, a second click cannot add another progress step while the door is still moving.
        Global::door_arr.set(door_val, true);
        set_collider(false);
        Global::add_progress_step();
        global->progress_testing_show();
        global->SaveGame();
    }
    global->Play_Sound("Dooropen_snd");
    if (platform::Animation* anim = animation_of(part("panel"))) anim->play();

    if (loop_skew_effect) {
        flip(true);
    } else if (skew_effect) {
        // The open look waits for the next time the door is created.
        flip(false);
    } else {
        if (moveX != 0 || moveY != 0) {
            platform::log::trace(door.path() + ": slides to " + std::to_string(moveX) + ", " + std::to_string(moveY));
            platform::TweenEngine& tweens = world()->tweens();
            // move_clip is set by now, because moving_part() ran above.
            tweens.move_local_x(*move_clip, moveX, slide_seconds);
            tweens.move_local_y(*move_clip, moveY, slide_seconds);
        }
        if (open_eff) global->open_eff_fun(&door);
        // Called by the name registered in describe, so the two strings must match. With
        // Animation_Time 0.5 the look changes 0.1 s after the 0.4 s slide ends.
        invoke("hide_show_fun", Animation_Time);
    }
}

// One side narrows for 0.3 s, then the other widens for 0.3 s, so a whole flip takes 0.6 s. Only x
// is animated away; with a resting scale of (1, 1, 1) the narrowing side ends at (0, 1, 1).
void Door_script::flip(bool back_and_forth) {
    GameObject* panel = part("panel");
    GameObject* object = part("object");
    if (!panel || !object) {
        platform::log::error(game_object().path() + ": a flipping door needs both panel and object");
        return;
    }
    object->set_active(true);
    GameObject* shrinking = panel;
    GameObject* growing = object;
    platform::Vec3 shrinking_rest = panel_scale, growing_rest = obj_scale;
    // The open side shows: this click turns the door back.
    if (back_and_forth && panel->local_scale.x == 0) {
        // Each side's resting scale is swapped along with it, so both still end at their own size.
        std::swap(shrinking, growing);
        std::swap(shrinking_rest, growing_rest);
    }
    platform::TweenEngine& tweens = world()->tweens();
    // A finished flip is not removed by itself, because auto_kill is off, so it is released here
    // before its handle is reused.
    if (flip_.is_complete()) flip_.kill();
    flip_ = tweens.sequence();
    flip_.append(tweens.scale(*shrinking, {0, shrinking_rest.y, shrinking_rest.z}, flip_seconds))
        .append(tweens.scale(*growing, growing_rest, flip_seconds))
        .auto_kill(false);
}

// The order settles overlaps: an object in both lists ends up shown, and move_clip, switched on
// last, stays visible even if it is the panel or in hide_arr.
void Door_script::hide_show_fun() {
    core::set_active(part("panel"), false);
    core::set_active(part("object"), true);
    for (const auto& hidden : hide_arr) core::set_active(hidden.get(), false);
    for (const auto& shown : show_arr) core::set_active(shown.get(), true);
    core::set_active(move_clip.get(), true);
}

// hide_show_fun is registered as a method because the delayed call looks it up by name.
void Door_script::describe(platform::TypeBuilder<Door_script>& t) {
    t.field("door_val", &Door_script::door_val)
        .field("move_clip", &Door_script::move_clip)
        .field("moveX", &Door_script::moveX)
        .field("moveY", &Door_script::moveY)
        .field("Animation_Time", &Door_script::Animation_Time)
        .field("skew_effect", &Door_script::skew_effect)
        .field("loop_skew_effect", &Door_script::loop_skew_effect)
        .field("zooming", &Door_script::zooming)
        .field("saw_another_hint", &Door_script::saw_another_hint)
        .field("iobj_remove", &Door_script::iobj_remove)
        .field("open_eff", &Door_script::open_eff)
        .field("hide_arr", &Door_script::hide_arr)
        .field("show_arr", &Door_script::show_arr)
        .method("hide_show_fun", &Door_script::hide_show_fun);
}

}  // namespace scene
