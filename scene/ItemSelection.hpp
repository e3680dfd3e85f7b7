#pragma once
// Using an item without dragging it: a press and release on an item in the strip (or the "Use"
// button of its inner view) selects it; the selected item's slot is highlighted and a small copy
// of its picture follows the pointer (this script's object, drawn by its Sprite). A press on a drop target then does
// what dropping the item there does (Inventory_Script::drop_on); a press on the item again, or
// on empty space, deselects it. Presses on anything else (arrows, zoom spots, the strip's
// buttons) go through as usual and keep the selection, so an item can be carried to another room.
//
// A drop target is taken by a press only when it is what the press would reach: the topmost
// object under the pointer is the target, one of its own parts, or an object it belongs to.
#include "runtime/registry_fwd.hpp"
#include "runtime/renderer.hpp"
#include "runtime/world.hpp"

namespace scene {

class Inventory_Script;

class ItemSelection : public platform::ComponentOf<ItemSelection> {
public:
    // The icon's size as a share of the item's in the strip, and where it sits from the pointer
    // (world units, right and below, so it never hides what the pointer points at).
    static constexpr float icon_scale = 0.7f;
    static constexpr platform::Vec2 icon_offset{0.45f, -0.45f};
    // The selected item's slot is ringed in this colour, this many pixels wide.
    static constexpr platform::Color ring_color{1.0f, 0.84f, 0.2f, 1.0f};
    static constexpr float ring_pixels = 4;

    static inline platform::Ref<Inventory_Script> held;

    // Selecting the item held already deselects it.
    static void toggle(Inventory_Script& item);
    static void deselect();

    void on_created() override;
    void on_destroyed() override;
    void on_update() override;
    void on_gui() override;

    // The "Use" button of an inner view: closes the view and selects its item.
    void use_inner_item();

    static void reset_class_state();
    static void describe(platform::TypeBuilder<ItemSelection>& t);

private:
    struct PressHook;
    bool take_press(platform::GameObject* over, platform::Vec2 at);
    void show_icon();

    static inline platform::Ref<ItemSelection> icon;
};

}  // namespace scene
