/*
 * Extends the conditions scene with a working inventory strip and collectable objects, and offers
 * helpers that wait for a collection to end and compare the strip with the inventory list. The
 * slot template has one child per object number, and an entry of inv_arr says which of them a slot
 * shows. A test builds the scene, starts it, calls show_game to leave the title, and settles after
 * each collection before it checks the strip.
 */
#include "inventory_fixture.hpp"

#include <cmath>
#include <stdexcept>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "scene/box_add.hpp"
#include "scene/register_types.hpp"
#include "support/conditions_fixture.hpp"

namespace testing_support {

using platform::GameObject;

namespace {

// Before any component exists (registering again later would swap tables under live ones).
const bool registered = [] {
    if (!platform::registry().find("Object_Collect")) scene::register_types(platform::registry());
    return true;
}();

// Pictures differ in scale, so the colliders they get show that their scale was allowed for.
platform::Vec3 picture_scale(int number) {
    // Width and height differ for each number: 1 gives 0.75 by 1, 2 gives 1 by 0.5, and 3 gives
    // 0.5 by 0.75.
    return {0.5f + 0.25f * float(number % 3), 0.5f + 0.25f * float((number + 1) % 3), 1};
}

// Lays numbers out from 1 in rows of eight, 150 apart: 1 is at (-600, 250), 8 at (450, 250), and 9
// starts the next row at (-600, 100).
platform::Vec3 grid_position(int number) {
    const int i = number - 1;
    return {-600 + float(i % 8) * 150, 250 - float(i / 8) * 150, 0};
}

// Finds the room or creates it inactive, so objects naming the same room share one parent.
GameObject& room(GameObject& root, const std::string& name) {
    GameObject* found = root.find_child(name);
    if (!found) {
        found = &root.add_child(name);
        found->set_active(false);
    }
    return *found;
}

}  // namespace

std::vector<CollectableSpec> plain_objects(int count) {
    std::vector<CollectableSpec> specs;
    for (int n = 1; n <= count; ++n) specs.push_back({.number = n});
    return specs;
}

// Has to name objects the way build_inventory_scene does: number 3 without a name in Bg1 is
// /Bg1/obj3.
std::string collectable_path(const CollectableSpec& setup) {
    return "/" + setup.room + "/" + (setup.name.empty() ? "obj" + std::to_string(setup.number) : setup.name);
}

std::shared_ptr<GameObject> build_inventory_scene(const std::vector<CollectableSpec>& objects) {
    auto root = build_conditions_scene({.strip = false});
    auto& global = *root->get<core::Global>();
    global.total_progress_count = 40;

    GameObject& boxes = *global.Boxes;
    boxes.local_position = column_position;
    boxes.local_scale = {column_scale, column_scale, 1};
    boxes.add<scene::box_add>();
    global.box_add = &boxes;
    root->find_child("Box")->local_position = column_position;

    GameObject& slot = *global.iBox;
    // Children are added from 0 upwards, so a child's index equals its name. strip_mismatch relies
    // on this when it reads an index as an object number; another child put in front would shift
    // them all.
    for (int n = 0; n <= inventory_objects; ++n) {
        GameObject& object = slot.add_child(std::to_string(n));
        object.set_active(false);
        object.local_scale = picture_scale(n);
        object.add<platform::Sprite>();
        // One object brings a collider of its own, so tests also cover a picture that already has
        // one.
        if (n == object_with_own_collider) object.add<platform::BoxCollider>().size = {2, 2};
    }

    GameObject& flying = *global.tween_mc;
    // build_game_scene keeps this object under the inactive templates parent, where it could not
    // be seen flying; directly under the root it can.
    flying.set_parent(*root);
    for (int n = 0; n <= inventory_objects; ++n) flying.add_child(std::to_string(n)).set_active(false);
    flying.add_child("effect").set_active(false);

    for (GameObject* effect : {global.obj_coll_eff.get(), global.BlueStar_eff.get()})
        effect->add<platform::ParticleEmitter>().burst = 4;

    for (const CollectableSpec& setup : objects) {
        GameObject& object =
            room(*root, setup.room).add_child(setup.name.empty() ? "obj" + std::to_string(setup.number) : setup.name);
        object.local_position = grid_position(setup.number);
        object.add<platform::Sprite>();
        object.add<platform::BoxCollider>().size = {collectable_side, collectable_side};
        auto& collect = object.add<scene::Object_Collect>();
        collect.appear_effect = setup.appear_effect;
        collect.iobj_remove = setup.iobj_remove;
        collect.iobj_conditions = setup.iobj_conditions;
    }
    return root;
}

void start_inventory(GameRun& run, std::shared_ptr<GameObject> scene) {
    // The move hands on the only reference, which GameRun::start insists on.
    run.start(std::move(scene));
}

// Switches from the title to room 1 by setting the active flags directly, then steps one frame so
// that the newly shown objects get an update.
void show_game(GameRun& run) {
    run.at("Title").set_active(false);
    for (const char* shown : {"Bg1", "inventory", "inventory/Boxes", "Left_Menu"}) run.at(shown).set_active(true);
    run.step();
}

// Counts from `since`, not from now, so frames already stepped are included and a moment already
// past steps nothing. The small allowance keeps rounding in the summed frame times from costing an
// extra frame.
void wait_since(GameRun& run, double since, double seconds) {
    while (run.world.time() < since + seconds - 1e-6) run.step();
}

// A collection is over when no tween is counted and the mouse is enabled again. The limit of 600
// frames, 10 seconds of game time, turns a stuck collection into an error instead of an endless
// loop. The last wait lets the slots finish closing the gap, plus one frame.
void settle(GameRun& run) {
    for (int frames = 0; core::Global::tween_val != 0 || !core::Global::mouse_enabled; ++frames) {
        if (frames > 600) throw std::runtime_error("the collection never ended");
        run.step();
    }
    run.wait(scene::box_add::close_gap_seconds + GameRun::frame);
}

std::vector<GameObject*> live_slots(GameRun& run) {
    std::vector<GameObject*> slots;
    // A slot marked for destruction can still be among the children, so it is left out of the
    // count.
    for (const auto& slot : run.at("/inventory/Boxes").children())
        if (!slot->destroy_pending()) slots.push_back(slot.get());
    return slots;
}

// Returns an empty string when the strip agrees with inv_arr, otherwise a description for the
// failure message. Differing counts end the check at once, since slots and entries could no longer
// be paired by index.
std::string strip_mismatch(GameRun& run) {
    const std::vector<int>& entries = core::Global::inv_arr;
    const std::vector<GameObject*> slots = live_slots(run);
    if (slots.size() != entries.size())
        return std::to_string(slots.size()) + " slots for " + std::to_string(entries.size()) + " entries";
    std::string faults;
    for (size_t i = 0; i < slots.size(); ++i) {
        const GameObject& slot = *slots[i];
        // The resting place depends on the number of slots as well as the index, so every slot may
        // move when one is added or removed.
        const platform::Vec3 rest = scene::box_add::rest_position(i, slots.size());
        if (std::abs(slot.local_position.x - rest.x) > 1e-4f || std::abs(slot.local_position.y - rest.y) > 1e-4f)
            faults += "slot " + std::to_string(i) + " at y " + std::to_string(slot.local_position.y) + ", rests at " +
                      std::to_string(rest.y) + "; ";
        // Lists every active child, so a slot showing both 3 and 5 reads "3,5" and one showing
        // nothing reads as empty; neither matches a single entry.
        std::string shown;
        for (size_t k = 0; k < slot.child_count(); ++k)
            if (slot.child(k)->active_self()) shown += (shown.empty() ? "" : ",") + std::to_string(k);
        if (shown != std::to_string(entries[i]))
            faults += "slot " + std::to_string(i) + " shows [" + shown + "] for entry " + std::to_string(entries[i]) + "; ";
    }
    return faults;
}

}  // namespace testing_support
