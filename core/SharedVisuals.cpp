/*
 * Hands a cursor change to the object that the manager's Custom_Script names; the index is passed
 * on without a check against cursor_count.
 */
#include "core/SharedVisuals.hpp"

#include "core/Global.hpp"
#include "runtime/log.hpp"

namespace core {

void show_cursor(const Global& global, int index) {
    platform::GameObject* holder = global.Custom_Script.get();
    SharedVisuals* visuals = holder ? holder->get<SharedVisuals>() : nullptr;
    if (!visuals) {
        platform::log::error("Global.Custom_Script: no Custom_Script for the cursor");
        return;
    }
    visuals->set_cursor(index);
}

}  // namespace core
