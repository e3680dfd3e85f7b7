/*
 * Decides whether a collectable object still appears in its room, and turns a press on it into an
 * inventory entry. The number in the object's name ties everything together: it indexes the flags
 * for taken objects and for effects already played, and picks the picture that flies to the strip.
 * on_created and on_started read those flags, start_appear_effect and collect set them and save
 * the game. A collection runs from on_pointer_down through collect, which shuts input, records the
 * object, starts the flight and finally asks the inventory box for a slot.
 */
#include "scene/Object_Collect.hpp"

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/enum_field.hpp"
#include "runtime/log.hpp"
#include "runtime/sprite.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"
#include "scene/box_add.hpp"
#include "runtime/decimal_number.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

constexpr const char* collect_sound = "objtake_snd";

// The effect template an appear effect copies, or null for the kinds that show plainly.
GameObject* effect_template(const Global& global, effectz effect) {
    switch (effect) {
        case effectz::Thunder1: return global.obj_coll_eff.get();
        case effectz::BlueStar: return global.BlueStar_eff.get();
        default: return nullptr;
    }
}

// Meaningful only for Thunder1 and BlueStar, the two kinds on_started lets through; any other
// value would read as BlueStar_eff.
const char* effect_field(effectz effect) { return effect == effectz::Thunder1 ? "obj_coll_eff" : "BlueStar_eff"; }

}  // namespace

void Object_Collect::reset_class_state() { global.reset(); }

// A name such as "obj12" gives 12. The range check is what allows callers to use the result as an
// index without testing it again.
std::optional<int> Object_Collect::object_number() const {
    const std::string& name = game_object().name();
    const std::optional<int> number = platform::number_after(name, name_prefix, platform::Prefix::free);
    if (!number || *number < 0 || *number >= core::ObjectFlags::size()) return std::nullopt;
    return number;
}

// The very first moment: a collected object must not show even for the frame its room appears.
void Object_Collect::on_created() {
    platform::log::trace(game_object().path() + ": Object_Collect created");
    global = core::find_global(*this);
    const std::optional<int> number = object_number();
    // A bad name is passed over silently here; on_started reports it.
    if (number && Global::obj_arr[*number]) world()->destroy(game_object());
}

void Object_Collect::on_started() {
    platform::log::trace(game_object().path() + ": Object_Collect set up");
    const std::optional<int> number = object_number();
    if (!number) {
        platform::log::error(game_object().name() + "..applied object script...name...wrong");
        // A misnamed object stays visible but cannot be pressed through its collider.
        if (auto* box = game_object().get<platform::BoxCollider>()) box->set_enabled(false);
        return;
    }
    // Catches a flag that was set after on_created ran, for example by another object with the
    // same number.
    if (Global::obj_arr[*number]) {
        world()->destroy(game_object());
        return;
    }
    const bool has_effect = appear_effect == effectz::Thunder1 || appear_effect == effectz::BlueStar;
    if (has_effect && !Global::obj_eff_arr1[*number] && global) start_appear_effect(*number);
}

void Object_Collect::start_appear_effect(int number) {
    GameObject& object = game_object();
    object.set_active(false);
    GameObject* original = effect_template(*global, appear_effect);
    if (original && global->Canvas) {
        GameObject& copy = world()->instantiate(*original, *global->Canvas);
        copy.set_world_position(object.world_position());
        platform::log::trace(object.path() + ": appear effect at " + copy.path());
    } else {
        platform::log::error(object.path() + ": Global." + effect_field(appear_effect) +
                             (global->Canvas ? " is not set" : ": Global.Canvas is not set") + "; no appear effect");
    }
    // Marked and saved as the effect starts, not when it ends, so leaving the game midway does not
    // replay it. This happens even when no effect could be made, and the object is still revealed
    // below.
    Global::obj_eff_arr1.set(number, true);
    global->SaveGame();
    if (appear_effect == effectz::Thunder1)
        invoke("obj_showing_fun1", thunder_reveal_delay);
    else
        invoke("obj_showing_fun2", 0);
}

void Object_Collect::obj_showing_fun1() { reveal(); }

void Object_Collect::obj_showing_fun2() { reveal(); }

void Object_Collect::reveal() {
    GameObject& object = game_object();
    object.set_active(true);
    // The resting height and full scale are read before the scale is zeroed, since they are the
    // end values of the tweens.
    const float y = object.local_position.y;
    const platform::Vec3 full = object.local_scale;
    object.local_scale = {0, 0, 0};

    platform::TweenEngine& tweens = world()->tweens();
    // Only x and y shrink: a full scale of (2, 2, 1) starts at (0.6, 0.6, 1).
    const platform::Vec3 small{reveal_start_scale * full.x, reveal_start_scale * full.y, full.z};
    tweens.sequence()
        .append(tweens.scale(object, small, 0))
        .append(tweens.scale(object, small, 0))
        .append(tweens.scale(object, full, reveal_grow_seconds));
    if (auto* sprite = object.get<platform::Sprite>())
        tweens.sequence()
            .append(tweens.fade(*sprite, reveal_start_alpha, 0))
            .append(tweens.fade(*sprite, 1, reveal_settle_seconds));
    // Runs alongside the scale and fade sequences. An object resting at y 1 starts at 1.5 and
    // lands after 0.4 s, while it is still growing for another 0.3 s.
    tweens.sequence()
        .append(tweens.move_local_y(object, y + reveal_rise, 0))
        .append(tweens.move_local_y(object, y, reveal_settle_seconds));
}

void Object_Collect::on_pointer_down() {
    // object_number accepts any three leading characters, so "box12" would also yield 12; this
    // test turns such names away.
    if (game_object().name().find("obj") == std::string::npos) return;
    // A nonzero tween_val means an object is already being collected, so only one is taken at a
    // time.
    if (Global::tween_val != 0 || !Global::mouse_enabled || !global) return;
    if (const std::optional<int> number = object_number()) collect(*number);
}

void Object_Collect::collect(int number) {
    Global::mouse_enabled = false;
    Global::tween_val = number;
    global->obj_col_eff_fun(&game_object());
    // Set before the removal conditions are evaluated, so they are judged with this object already
    // taken.
    Global::obj_arr.set(number, true);
    // Collecting this object may use up inventory objects; the strip still shows them all.
    if (!iobj_remove.empty()) global->iobj_remove_conditions(iobj_conditions, iobj_remove);
    // The rest of the method still uses this object and its members, so it relies on destroy
    // leaving them usable until the call returns.
    world()->destroy(game_object());

    send_picture_flying(number);

    platform::log::trace(game_object().path() + ": collected object " + std::to_string(number));
    Global::inv_arr.push_back(number);
    Global::obj_arr.set(number, true);
    Global::add_progress_step();
    global->progress_testing_show();
    global->Play_Sound(collect_sound);
    // Saved after the flag, the inventory number and the progress step, so that one save holds all
    // three.
    global->SaveGame();

    // Without a strip the object remains recorded and saved; only its slot is not made.
    GameObject* box = global->box_add.get();
    if (box_add* strip = box ? box->get<box_add>() : nullptr)
        strip->add_btn1();
    else
        platform::log::error("Global.box_add: no inventory box to add object " + std::to_string(number) + " to");
}

void Object_Collect::send_picture_flying(int number) {
    GameObject* flying = global->tween_mc.get();
    if (!flying) {
        platform::log::error("Global.tween_mc is not set; object " + std::to_string(number) + " does not fly");
        return;
    }
    // The flight starts under the pointer, not at the object's own position.
    const platform::Vec2 at = world()->camera().screen_to_world(world()->input().pointer_position());
    target = {at.x, at.y, 0};
    flying->set_world_position(target);
    if (GameObject* trail = flying->find_child("effect"))
        trail->set_active(true);
    else
        platform::log::error(flying->path() + ": missing effect");
    platform::log::trace(flying->path() + ": flying picture " + std::to_string(number));
    // The child index is the object number, so the order of children under tween_mc matters:
    // object 7 shows the child at index 7, the eighth one.
    if (GameObject* picture = flying->child(size_t(number)))
        picture->set_active(true);
    else
        platform::log::error(flying->path() + ": no picture for object " + std::to_string(number));
    // The destination is in the local space of the flying object's parent, unlike the start, which
    // was set in world space.
    world()->tweens().move_local(*flying, Global::ibox_pos, flight_seconds);
}

// The method names must match the strings start_appear_effect passes to invoke.
void Object_Collect::describe(platform::TypeBuilder<Object_Collect>& t) {
    t.field("appear_effect", &Object_Collect::appear_effect)
        .field("iobj_remove", &Object_Collect::iobj_remove)
        .field("iobj_conditions", &Object_Collect::iobj_conditions)
        .method("obj_showing_fun1", &Object_Collect::obj_showing_fun1)
        .method("obj_showing_fun2", &Object_Collect::obj_showing_fun2);
}

}  // namespace scene
