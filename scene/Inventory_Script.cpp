/*
 * Lets the player drag or tap an inventory object and carries out what a drop brings. A press
 * notes the number and the grip, trigger events remember the target underneath, and the release
 * either toggles the selection or goes to drop_on. That asks HitScript::drop for the outcome;
 * use_drop then applies the completed look, the effect, the removal and the save, while a miss
 * sends the object back to its slot. The end of the game runs later through invoke, from values
 * kept in the class.
 */
#include "scene/Inventory_Script.hpp"

#include <optional>
#include <string>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "runtime/world.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/ItemSelection.hpp"
#include "runtime/decimal_number.hpp"
#include "scene/game_completion.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

constexpr const char* filler_name = "0";

// The hit effect of the scene's Custom_Script, played where the object was used.
void play_hit_effect(const Global& global, const GameObject& at) {
    // A break anywhere in this chain is logged and costs only the effect; the drop goes on.
    GameObject* holder = global.Custom_Script.get();
    const Custom_Script* effects = holder ? holder->get<Custom_Script>() : nullptr;
    platform::ParticleEmitter* effect = effects ? effects->hit_eff.get() : nullptr;
    if (!effect) {
        platform::log::error("Global.Custom_Script: no hit_eff to play at " + at.path());
        return;
    }
    // The one effect serves whatever target was hit, so it is moved there before it plays.
    effect->game_object().set_world_position(at.world_position());
    effect->play();
}

}  // namespace

void Inventory_Script::reset_class_state() {
    HitScript.reset();
    char_scale = 0;
    game_end = false;
    global.reset();
}

void Inventory_Script::on_created() {
    global = core::find_global(*this);
    // Without global the window's three marks stay empty, and gate_collider then leaves the
    // collider of a numbered object as it is.
    if (!global) return;
    ipanel_down = global->canvas_child("inventory/i_btn/ipanel_down");
    bot_limit = global->canvas_child("inventory/i_btn/bot_limit");
    up_limit = global->canvas_child("inventory/i_btn/up_limit");
}

void Inventory_Script::on_enabled() { gate_collider(); }

// Repeated at each update, so the collider follows a slot that moves in or out of the window.
void Inventory_Script::on_update() { gate_collider(); }

void Inventory_Script::gate_collider() {
    GameObject& object = game_object();
    platform::BoxCollider* box = object.get<platform::BoxCollider>();
    if (!box) return;
    if (object.name() == filler_name) {
        box->set_enabled(false);
        return;
    }
    // Measured at the slot and not at the object: a dragged object leaves the window and would
    // otherwise lose its collider on the way to a target.
    const GameObject* slot = object.parent();
    if (!slot || !ipanel_down || !bot_limit || !up_limit) return;  // no window to keep to (logged)
    const platform::Vec3 at = slot->world_position();
    const bool beside = at.x >= ipanel_down->world_position().x + beside_panel;
    // The bottom edge counts as inside, the top edge does not.
    const bool in_window = at.y >= bot_limit->world_position().y && at.y < up_limit->world_position().y;
    box->set_enabled(beside || in_window);
}

platform::Vec3 Inventory_Script::pointer_world_point() const {
    const platform::Vec2 at = world()->camera().screen_to_world(world()->input().pointer_position());
    return {at.x, at.y, screenPoint.z};
}

void Inventory_Script::on_pointer_down() {
    dragging = true;
    pressed_at = world()->input().pointer_position();
    GameObject& object = game_object();
    const std::optional<int> number = platform::decimal_number(object.name());
    if (!number) platform::log::error(object.path() + ": an inventory object is named by its object number");
    drag_val = number.value_or(0);
    platform::log::trace("inventory press " + std::to_string(drag_val));

    // A press that opens the object's inner view is no drag, so dragging is taken back before a
    // grip is noted.
    if (global && !Global::inner_open)
        if (Container_Zoom* container = Container_Zoom::of(*global))
            if (container->open_inner_view(object, drag_val)) {
                dragging = false;
                return;
            }
    // Keeps the grip: an object at x 3 pressed at 2.8 gives 0.2, which each drag step adds back,
    // so the object does not jump to the pointer.
    offset = object.world_position() - pointer_world_point();
    platform::log::trace("inventory drag " + std::to_string(drag_val) + " from " + object.path());
}

void Inventory_Script::on_pointer_drag() {
    if (!dragging && !Global::mouse_enabled) return;
    game_object().set_world_position(pointer_world_point() + offset);
}

void Inventory_Script::on_trigger_enter(platform::BoxCollider& other) {
    GameObject& target = other.game_object();
    if (!dragging || target.tag() != HitScript::drop_target_tag) return;
    hitted = true;
    hit_node = &target;
    platform::log::trace("inventory object " + std::to_string(drag_val) + " over " + target.path());
}

void Inventory_Script::on_trigger_exit(platform::BoxCollider& other) {
    // Between neighbouring gaps the new entry can come before the old exit. hit_node is then the
    // new gap already, and the late exit must not clear hitted.
    if (dragging && &other.game_object() == hit_node.get()) hitted = false;
}

void Inventory_Script::on_pointer_up() {
    if (!dragging && !Global::mouse_enabled) return;
    const platform::Vec2 moved = world()->input().pointer_position() - pressed_at;
    // Squares are compared, which saves a root: a move of (3, 4) gives 25, a tap if tap_slop is at
    // least 5. A short move that reached a target counts as a drop.
    if (dragging && !hitted && moved.x * moved.x + moved.y * moved.y <= tap_slop * tap_slop) {
        // Even a tap may have shifted the object a little.
        game_object().local_position = {0, 0, 0};
        ItemSelection::toggle(*this);
        return;
    }
    // Comes before drop_on, which may remove this object from the inventory.
    if (ItemSelection::held.get() == this) ItemSelection::deselect();
    drop_on(hitted && hit_node ? hit_node.get() : nullptr);
}

void Inventory_Script::drop_on(GameObject* target) {
    // Every release starts from a clean result: a key left marked for return by an earlier
    // keyhole must not be hidden by a later drop.
    scene::HitScript::Drop drop;
    if (target) {
        hit_node = target;
        drop = scene::HitScript::drop(*target, drag_val, *this);
    }
    hit = drop.hit;
    hit_complete = drop.hit_complete;
    repeat_hit = drop.repeat_hit;
    // Board and script are kept when a later drop has none, unlike the three flags above.
    // game_complete_fun still reads the board after its delay.
    if (drop.board) board = drop.board;
    if (drop.target) HitScript = drop.target;
    platform::log::trace("inventory release " + std::to_string(drag_val) + (hit ? ": taken" : ": back to its slot"));
    if (hit && drop.target && global)
        use_drop(drop);
    else
        game_object().local_position = {0, 0, 0};
}

void Inventory_Script::use_drop(const scene::HitScript::Drop& drop) {
    Global& g = *global;
    scene::HitScript& target = *drop.target;
    Global::add_progress_step();
    g.progress_testing_show();
    if (hit_complete) {
        // An animated panel gets its Animation_Time before hide_arr and show_arr apply; otherwise
        // they apply at once.
        if (target.panel_animates())
            target.hide_show_fun(target.Animation_Time);
        else
            target.hide_show();
    }
    if (target.char_scale != 0 && hit_complete) {
        char_scale = target.char_scale;
        game_end = true;
        Global::mouse_enabled = false;
        g.Stop_Sound("Bg_snd");
        invoke("game_complete_fun", game_complete_delay);
    }
    if (GameObject* at = hit_node.get()) play_hit_effect(g, *at);
    // Neither object can be removed yet: the final one has game_complete_fun pending on this
    // script, and the key is brought back by repeat_inv_fun.
    if (game_end || repeat_hit)
        game_object().local_position = out_of_sight;
    else
        g.iobj_remove_fun(drag_val);
    // Comes last, so the save follows the progress step and the removal.
    g.SaveGame();
}

void Inventory_Script::repeat_inv_fun() { game_object().local_position = {0, 0, 0}; }

void Inventory_Script::game_complete_fun() {
    if (!global) return;
    GameObject* figure = board ? board->find_child("char") : nullptr;
    if (!figure) platform::log::error((board ? board->path() : std::string("the final board")) + ": missing char");
    // Called even without the figure, so a missing "char" does not hold up the completion page.
    play_completion(*global, figure, char_scale);
    invoke("congrts_page", congrts_delay);
}

void Inventory_Script::congrts_page() {
    if (global) show_completion_page(*global);
}

// These methods are started by name: repeat_inv_fun from HitScript::take_key, the other two by
// invoke in this class. The strings have to match those calls.
void Inventory_Script::describe(platform::TypeBuilder<Inventory_Script>& t) {
    t.method("repeat_inv_fun", &Inventory_Script::repeat_inv_fun)
        .method("game_complete_fun", &Inventory_Script::game_complete_fun)
        .method("congrts_page", &Inventory_Script::congrts_page);
}

}  // namespace scene
