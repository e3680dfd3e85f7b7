#pragma once
// The skeleton game scene with what inventory removal and the shared effects use: an inventory
// box that notes the slots it is asked to take out, and the Custom_Script with its effects.
#include <memory>
#include <string>
#include <vector>

#include "core/InventoryStrip.hpp"
#include "runtime/game_object.hpp"

namespace testing_support {

// Stands in for the inventory box: notes each slot it is given and removes it, as the box does.
class NotingStrip : public platform::ComponentOf<NotingStrip>, public core::InventoryStrip {
public:
    struct Taken {
        std::string slot;  // the slot's name: the number it shows
        size_t position;   // its child position when it was given
        friend bool operator==(const Taken&, const Taken&) = default;
    };
    std::vector<Taken> taken;
    void i_remove(platform::GameObject* slot) override;
};

// The parts build_conditions_scene adds; a test leaves one out to see the fault reported.
struct ConditionsParts {
    bool strip = true;    // "box_add" with a NotingStrip, wired to Global.box_add
    bool effects = true;  // "Custom_Script" with the open and collect effects, wired
};

// build_game_scene() plus the parts above. The effects are the children "open_eff" and
// "obj_col_eff" of "Custom_Script" (under a moved, scaled parent), idle until played.
std::shared_ptr<platform::GameObject> build_conditions_scene(ConditionsParts parts = {});

// Makes `inventory` the inventory list and gives the empty `boxes` one slot per entry, in
// order, each named by the number it shows, as the inventory box builds them.
void stock_inventory(platform::GameObject& boxes, const std::vector<int>& inventory);

}  // namespace testing_support
