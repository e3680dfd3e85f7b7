// The game manager's inventory panel arrows: one-pitch scroll steps of the inventory column,
// bounded by two markers beside the strip.
#include <string>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"

namespace core {

using platform::GameObject;

namespace {

// The fillers and five objects fit the window: no scrolling below this many entries.
constexpr size_t unscrolled_entries = Global::start_slots + 5;
// The fillers are the oldest slots; the first real object comes right after them.
constexpr size_t oldest_object = Global::start_slots;

float world_y(const GameObject& object) { return object.world_position().y; }

GameObject* column(const Global& g) {
    if (!g.Boxes) platform::log::error("Global.Boxes is not set (the inventory column)");
    return g.Boxes.get();
}

// `direction` +1 moves the column up (older slots come into view), -1 down.
void scroll(Global& g, GameObject& boxes, float direction) {
    Global::i_box_move = false;
    g.world()->tweens().move_local_y(boxes, direction * Global::panel_scroll_step, Global::panel_scroll_seconds).relative();
    g.invoke("i_box_move_enab_fun", Global::panel_scroll_lock);
}

}  // namespace

void Global::down_arw_fun() {
    if (!i_box_move || inv_arr.size() <= unscrolled_entries) return;
    GameObject* boxes = column(*this);
    GameObject* bottom = canvas_child(paths::window_bottom);
    if (!boxes || !bottom) return;
    if (boxes->child_count() <= oldest_object) {
        platform::log::error(boxes->path() + ": " + std::to_string(boxes->child_count()) + " slots for " +
                             std::to_string(inv_arr.size()) + " inventory entries");
        return;
    }
    const float limit = world_y(*bottom);
    // Nothing real is hidden below the window.
    if (limit < world_y(*boxes->child(oldest_object)) || limit < world_y(*boxes->child(0))) return;
    scroll(*this, *boxes, +1);
}

void Global::up_arw_fun() {
    if (!i_box_move) return;
    platform::log::trace("inventory panel: up");
    GameObject* boxes = column(*this);
    GameObject* top = canvas_child(paths::window_top);
    if (!boxes || !top) return;
    if (boxes->child_count() == 0) {
        platform::log::error(boxes->path() + ": no slots to scroll");
        return;
    }
    // The newest slot is already inside the window.
    if (world_y(*top) > world_y(*boxes->child(boxes->child_count() - 1))) return;
    scroll(*this, *boxes, -1);
}

void Global::describe_panel(platform::TypeBuilder<Global>& t) {
    t.method("down_arw_fun", &Global::down_arw_fun).method("up_arw_fun", &Global::up_arw_fun);
}

}  // namespace core
