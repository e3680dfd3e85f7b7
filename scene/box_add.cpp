/*
 * Keeps a column of scene objects in step with the number list inv_arr and plays the timed steps
 * that follow a collection. on_created notes where the column starts and builds its slots; a later
 * addition goes through add_btn1 and add_btn, then by timer through add_fun and clk_enab_fun,
 * where input opens again. i_remove can come in between, and incoming_ makes both paths count the
 * place reserved for a picture still in flight. Targets are computed from a slot's index and the
 * number of places, so slots() has to return the slots in the order of inv_arr.
 */
#include "scene/box_add.hpp"

#include <algorithm>
#include <string>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

// Inventory objects get a collider of collider_side in the slot's space whatever their scale.
void give_collider(GameObject& object) {
    if (object.get<platform::BoxCollider>()) return;
    const platform::Vec3 scale = object.local_scale;
    // The size below divides by the scale, so 0 has to be turned away first. With a scale of 0.25
    // the box gets size 2, which the scale brings back to 0.5 in the slot.
    if (scale.x == 0 || scale.y == 0) {
        platform::log::error(object.path() + ": an inventory object of scale 0 gets no collider");
        return;
    }
    auto& box = object.add<platform::BoxCollider>();
    box.size = {box_add::collider_side / scale.x, box_add::collider_side / scale.y};
    box.is_trigger = true;
}

}  // namespace

void box_add::reset_class_state() {
    init_box_pos = 0;
    global.reset();
}

// Of 3 slots, position 0 rests at -2.42, position 1 at -1.21 and the newest at 0.
platform::Vec3 box_add::rest_position(size_t position, size_t count) {
    return {0, -(float(count) - 1 - float(position)) * slot_pitch, 0};
}

GameObject* box_add::column() const {
    if (!global) return nullptr;
    if (!global->Boxes) platform::log::error("Global.Boxes is not set");
    return global->Boxes.get();
}

std::vector<GameObject*> box_add::slots() const {
    std::vector<GameObject*> live;
    if (GameObject* boxes = column())
        for (const auto& slot : boxes->children())
            if (!slot->destroy_pending()) live.push_back(slot.get());
    return live;
}

void box_add::on_created() {
    global = core::find_global(*this);
    GameObject* boxes = column();
    if (!boxes) return;
    // Has to be read before anything scrolls the column, because add_btn1 returns it to this
    // height.
    init_box_pos = boxes->local_position.y;
    add_missing_slots();
}

void box_add::add_missing_slots() {
    GameObject* boxes = column();
    if (!boxes) return;
    if (!global->iBox) {
        platform::log::error("Global.iBox is not set; the inventory shows no slots");
        return;
    }
    const std::vector<int>& entries = Global::inv_arr;
    const size_t count = entries.size();
    // The slots present are taken to stand for the first entries, so only the tail of the list is
    // built; this relies on new numbers being appended.
    const size_t have = slots().size();
    if (have > count)
        platform::log::error(boxes->path() + ": " + std::to_string(have) + " slots for " + std::to_string(count) +
                             " inventory entries");
    for (size_t i = have; i < count; ++i) {
        GameObject& slot = world()->instantiate(*global->iBox, *boxes);
        slot.local_position = rest_position(i, count);
        slot.local_scale = {1, 1, 1};
        slot.set_active(true);
        show_object(slot, entries[i]);
    }
}

void box_add::show_object(GameObject& slot, int number) {
    // A negative number is refused before the cast, which would turn it into a huge index.
    GameObject* object = number >= 0 ? slot.child(size_t(number)) : nullptr;
    if (!object) {
        platform::log::error(slot.path() + ": the inventory slot has no object " + std::to_string(number));
        return;
    }
    give_collider(*object);
    object->set_active(true);
}

void box_add::move_to_rest(const std::vector<GameObject*>& live, size_t first, size_t last, float seconds) {
    platform::TweenEngine& tweens = world()->tweens();
    // With 3 live slots and a picture on its way there are 4 places, so the newest live slot goes
    // to -1.21 and 0 stays free.
    const size_t places = live.size() + (incoming_ ? 1 : 0);
    for (size_t k = first; k < last; ++k) {
        // A move still running heads for a place that no longer holds.
        tweens.kill(*live[k]);
        tweens.move_local_y(*live[k], rest_position(k, places).y, seconds);
    }
}

void box_add::add_btn1() {
    GameObject* boxes = column();
    if (!boxes) return;
    const float y = boxes->world_position().y;
    platform::log::trace("inventory box world y " + std::to_string(y));
    if (y >= scrolled_world_y) {
        world()->tweens().move_local_y(*boxes, init_box_pos, scroll_back_seconds);
        platform::log::trace("inventory box scrolled: back to its start");
    } else {
        platform::log::trace("inventory box at its start");
    }
    add_btn();
}

void box_add::add_btn() {
    // Set before the move, which counts the reserved place.
    incoming_ = true;
    const std::vector<GameObject*> live = slots();
    move_to_rest(live, 0, live.size(), make_room_seconds);

    if (GameObject* landing = global ? global->canvas_child("Box") : nullptr) {
        landing->set_active(true);
        landing->local_scale = {1, 1, 1};
        const float s = live.size() > 1 ? live[1]->local_scale.x : 1;
        world()->tweens().scale(*landing, {100 * s, 100, 0}, landing_grow_seconds);
    }
    invoke("add_fun", landing_seconds);
}

void box_add::add_fun() {
    if (!global) return;
    if (GameObject* landing = global->canvas_child("Box")) landing->set_active(false);
    // The reserved place becomes a real slot within this call, so the number of places stays the
    // same and the older slots need no further move.
    incoming_ = false;
    add_missing_slots();

    if (GameObject* flying = global->tween_mc.get()) {
        if (GameObject* picture = flying->child(size_t(std::max(Global::tween_val, 0)))) picture->set_active(false);
        if (GameObject* trail = flying->find_child("effect")) trail->set_active(false);
    }
    invoke("clk_enab_fun", input_back_seconds);
}

void box_add::clk_enab_fun() {
    // add_fun still reads tween_val to find the picture to hide, so it is cleared only here.
    Global::tween_val = 0;
    Global::mouse_enabled = true;
}

void box_add::i_remove(GameObject* slot) {
    std::vector<GameObject*> live = slots();
    const auto at = std::find(live.begin(), live.end(), slot);
    if (at == live.end()) {
        platform::log::error("box_add.i_remove: " + (slot ? slot->path() : std::string("no object")) +
                             " is not a slot of the inventory");
        return;
    }
    const size_t position = size_t(at - live.begin());
    world()->destroy(*slot);
    // Dropped from the copy so that the places are counted without it: removing position 1 of 4
    // sends slot 0 from -3.63 to -2.42. inv_arr is left to the caller.
    live.erase(at);
    // The older slots, below the gap, move up one place; the newer ones keep theirs.
    move_to_rest(live, 0, position, close_gap_seconds);
}

void box_add::describe(platform::TypeBuilder<box_add>& t) {
    t.method("add_btn1", &box_add::add_btn1)
        .method("add_btn", &box_add::add_btn)
        .method("add_fun", &box_add::add_fun)
        .method("clk_enab_fun", &box_add::clk_enab_fun)
        .method("i_remove", &box_add::i_remove);
}

}  // namespace scene
