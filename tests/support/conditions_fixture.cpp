#include "conditions_fixture.hpp"

#include <stdexcept>

#include "core/Global.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "runtime/world.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/register_types.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

using platform::GameObject;

namespace {

// Before any component exists (registering again later would swap tables under live ones).
const bool registered = [] {
    if (!platform::registry().find("Custom_Script")) scene::register_types(platform::registry());
    // Kept outside the check, because another fixture may have registered the scene types already
    // but not this one.
    platform::registry().add<NotingStrip>("NotingStrip");
    return true;
}();

platform::ParticleEmitter& idle_effect(GameObject& parent, const char* name) {
    auto& effect = parent.add_child(name).add<platform::ParticleEmitter>();
    effect.play_on_enable = false;
    effect.burst = 4;
    return effect;
}

}  // namespace

void NotingStrip::i_remove(GameObject* slot) {
    // Name and position are read first, while the slot still has its place among its siblings.
    taken.push_back({slot->name(), slot->sibling_index()});
    slot->world()->destroy(*slot);
}

std::shared_ptr<GameObject> build_conditions_scene(ConditionsParts parts) {
    auto root = build_game_scene();
    auto& global = *root->get<core::Global>();
    if (parts.strip) {
        GameObject& box = root->add_child("box_add");
        box.add<NotingStrip>();
        global.box_add = &box;
    }
    if (parts.effects) {
        GameObject& holder = root->add_child("Custom_Script");
        // The offset and half scale expose code that mixes up local and parent coordinates: the
        // local point (1, 1, 0) lies at (2.5, 1.5, 0) in the root.
        holder.local_position = {2, 1, 0};
        holder.local_scale = {0.5f, 0.5f, 1};
        auto& effects = holder.add<scene::Custom_Script>();
        effects.open_eff = &idle_effect(holder, "open_eff");
        effects.obj_col_eff = &idle_effect(holder, "obj_col_eff");
        global.Custom_Script = &holder;
    }
    return root;
}

void stock_inventory(GameObject& boxes, const std::vector<int>& inventory) {
    // New slots are appended, so leftovers would shift them: entry i of the list must match child
    // i of the strip.
    if (boxes.child_count() != 0) throw std::logic_error("stock_inventory fills an empty strip");
    core::Global::inv_arr = inventory;
    for (int number : inventory) boxes.add_child(std::to_string(number));
}

}  // namespace testing_support
