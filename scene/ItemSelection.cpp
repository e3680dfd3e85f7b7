/*
 * Keeps one inventory item selected and lets a press on a drop target stand in for dragging the
 * item there. The selection is the class-wide held, changed by toggle and deselect, while the
 * script registered in icon draws the picture at the pointer and rings the slot. on_created has to
 * run first, because it sets both icon and the world's press hook. Through that hook take_press
 * sees a press and answers true when it has used it up.
 */
#include "scene/ItemSelection.hpp"

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/gui.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "scene/HitScript.hpp"
#include "scene/Inventory_Script.hpp"
#include "scene/Zoom_Touch.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

// Climbs the parent chain from inner, so an object counts as within itself. A null on either side
// gives false.
bool within(const GameObject* inner, const GameObject* outer) {
    for (const GameObject* o = inner; o; o = o->parent())
        if (o == outer) return true;
    return false;
}

}  // namespace

// The world's press hook set by one selection script; it knows its owner, so the script takes
// back only a hook of its own.
struct ItemSelection::PressHook {
    ItemSelection* owner;
    bool operator()(GameObject* over, platform::Vec2 at) const { return owner->take_press(over, at); }
};

void ItemSelection::reset_class_state() {
    held.reset();
    icon.reset();
}

void ItemSelection::toggle(Inventory_Script& item) {
    // Compared before deselect empties held; afterwards a second press on the same item would look
    // like a new selection.
    const bool again = held.get() == &item;
    deselect();
    if (again) return;
    held = &item;
    platform::log::trace("inventory object " + item.game_object().name() + " selected");
    if (ItemSelection* shown = icon.get()) shown->show_icon();
}

void ItemSelection::deselect() {
    held.reset();
    if (ItemSelection* shown = icon.get()) shown->game_object().get<platform::Sprite>()->set_enabled(false);
}

void ItemSelection::on_created() {
    icon = this;
    if (!game_object().get<platform::Sprite>()) {
        platform::log::error(game_object().path() + ": ItemSelection draws the held item with a Sprite");
        return;
    }
    game_object().get<platform::Sprite>()->set_enabled(false);
    world()->press_hook = PressHook{this};
}

void ItemSelection::on_destroyed() {
    // A newer script may have registered itself already, so only this script's own entry is
    // cleared.
    if (icon.get() == this) icon.reset();
    // A scene started again may have set its own hook already; one left to this script would
    // outlive it (the class-wide state is reset before the old scene goes).
    const PressHook* hook = world()->press_hook.target<PressHook>();
    if (hook && hook->owner == this) world()->press_hook = nullptr;
}

void ItemSelection::show_icon() {
    Inventory_Script* item = held.get();
    platform::Sprite* picture = game_object().get<platform::Sprite>();
    const platform::Sprite* source = item ? item->game_object().get<platform::Sprite>() : nullptr;
    if (!picture || !source) return;
    picture->image = source->image;
    picture->texture = source->texture;
    picture->size = source->size;
    const platform::Vec3 scale = item->game_object().lossy_scale();
    // With the local scale at 1, the lossy scale read next is that of the parents alone, and
    // dividing by it cancels them. For an item at world scale 0.02 under icon parents at 0.01, the
    // local scale becomes 0.7 * 0.02 / 0.01 = 1.4, which shows as 0.014, 70% of the item.
    game_object().local_scale = {1, 1, 1};
    const platform::Vec3 own = game_object().lossy_scale();
    game_object().local_scale = {icon_scale * scale.x / own.x, icon_scale * scale.y / own.y, 1};
    picture->set_enabled(true);
    // Places the icon at the pointer at once, rather than leaving it at its last position until
    // the next update.
    on_update();
}

void ItemSelection::on_update() {
    if (!held) {
        // The item was used up or its strip rebuilt.
        if (platform::Sprite* picture = game_object().get<platform::Sprite>(); picture && picture->enabled()) deselect();
        return;
    }
    const platform::Vec2 at = world()->camera().screen_to_world(world()->input().pointer_position());
    game_object().set_world_position({at.x + icon_offset.x, at.y + icon_offset.y, 0});
}

void ItemSelection::on_gui() {
    Inventory_Script* item = held.get();
    const GameObject* slot = item ? item->game_object().parent() : nullptr;
    // An item hidden while its inner view is open stays held but gets no ring.
    if (!slot || !item->game_object().active_in_hierarchy()) return;
    const platform::Camera& camera = world()->camera();
    const platform::Vec3 at = slot->world_position(), scale = slot->lossy_scale();
    const platform::Vec2 centre = camera.world_to_screen({at.x, at.y});
    const float w = slot->rect_size.x * scale.x * camera.pixels_per_unit();
    const float h = slot->rect_size.y * scale.y * camera.pixels_per_unit();
    platform::gui::outline(*world(), {centre.x - w / 2, centre.y - h / 2, w, h}, ring_color, ring_pixels);
}

bool ItemSelection::take_press(GameObject* over, platform::Vec2 at) {
    Inventory_Script* item = held.get();
    if (!item || !Global::mouse_enabled) return false;
    if (over && over->get<Inventory_Script>()) return false;  // the strip's own press selects
    // The query looks at drop targets alone, so it can find one lying beneath something else; the
    // test against over below sorts that out.
    const platform::BoxCollider* target = world()->point_query(at, [](const platform::BoxCollider& box) {
        return box.is_trigger && box.game_object().tag() == HitScript::drop_target_tag;
    });
    GameObject* board = target ? &target->game_object() : nullptr;
    if (board && (within(over, board) || within(board, over))) {
        // The selection ends before the drop, whatever the target decides; item keeps the pointer
        // for the call.
        deselect();
        item->drop_on(board);
        return true;
    }
    if (!over) {
        deselect();
        return true;
    }
    return false;
}

void ItemSelection::use_inner_item() {
    Global* global = core::find_global(*this);
    GameObject* box = Global::current_inner_box.get();
    Inventory_Script* item = box ? box->get<Inventory_Script>() : nullptr;
    if (!global || !Global::inner_open || !item) return;
    // Closing comes first because it makes the item's object active again, which on_gui needs to
    // draw the ring.
    Zoom_Touch::close_view(*global);
    // The item may have been selected before its view was opened, and toggling it then would
    // deselect it.
    if (held.get() != item) toggle(*item);
}

void ItemSelection::describe(platform::TypeBuilder<ItemSelection>& t) {
    t.method("use_inner_item", &ItemSelection::use_inner_item);
}

}  // namespace scene
