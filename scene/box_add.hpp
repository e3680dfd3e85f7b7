#pragma once
// The inventory box: the column of slots under Global::Boxes that mirrors inv_arr one to one,
// in the same order. Slot i is a copy of Global::iBox showing object inv_arr[i] (its child at
// that position); the newest slot rests at local y 0 and each older one a pitch lower.
//
// Every operation keeps "slot position = list position": building makes a slot per entry, a
// collection makes room at the top and adds the slot when the flying picture lands, a removal
// closes the gap. Slots are moved to where their position says they rest (not by relative
// steps), so a removal during a collection's moves still leaves every slot in its place.
#include <cstddef>
#include <vector>

#include "core/InventoryStrip.hpp"
#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {
class Global;
}

namespace scene {

class box_add : public platform::ComponentOf<box_add>, public core::InventoryStrip {
public:
    // Distance between two slots in the column's local space, downwards.
    static constexpr float slot_pitch = 1.21f;
    // A column whose world y is at least this far up has been scrolled away from its start.
    static constexpr float scrolled_world_y = 1;
    static constexpr float scroll_back_seconds = 0.7f;
    static constexpr float make_room_seconds = 0.3f;
    static constexpr float close_gap_seconds = 0.3f;
    static constexpr float landing_grow_seconds = 0.6f;
    // From the collection to the new slot (the picture's flight), and on to input coming back.
    static constexpr float landing_seconds = 0.7f;
    static constexpr float input_back_seconds = 0.3f;
    // Side of an inventory object's collider in its slot's space.
    static constexpr float collider_side = 0.5f;

    // The column's local y when the strip was built; a collection scrolls back to it.
    static inline float init_box_pos = 0;
    static inline platform::Ref<core::Global> global;

    void on_created() override;

    // The add sequence, run by a collected object after it appended its number to inv_arr.
    void add_btn1();
    void add_btn();
    void add_fun();
    void clk_enab_fun();
    // Removes `slot` (a slot of the column) and moves the older slots up into the gap.
    void i_remove(platform::GameObject* slot) override;

    // The slots, oldest first, leaving out any already on its way out (removal happens at the
    // end of the step); position k here is entry k of inv_arr.
    std::vector<platform::GameObject*> slots() const;
    // Where the slot at `position` of `count` slots rests in the column.
    static platform::Vec3 rest_position(size_t position, size_t count);

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<box_add>& t);

private:
    platform::GameObject* column() const;
    // Makes the slots of the entries of inv_arr that have none yet (all of them when building,
    // the newest one when a collected picture lands).
    void add_missing_slots();
    void show_object(platform::GameObject& slot, int number);
    // Moves slots [first, last) of `live` to where they rest, over `seconds`.
    void move_to_rest(const std::vector<platform::GameObject*>& live, size_t first, size_t last, float seconds);

    // A collected object's slot is on its way: the top place is kept free for it.
    bool incoming_ = false;
};

}  // namespace scene
