#pragma once
// What the game manager needs of the inventory box script (box_add): taking one slot out of the
// strip. The manager finds this interface on the object its field `box_add` names and passes the
// slot showing the object it removes, before that number leaves inv_arr.
namespace platform {
class GameObject;
}

namespace core {

class InventoryStrip {
public:
    virtual ~InventoryStrip() = default;
    // Removes `slot` (a child of Global::Boxes) and closes the gap it leaves.
    virtual void i_remove(platform::GameObject* slot) = 0;
};

}  // namespace core
