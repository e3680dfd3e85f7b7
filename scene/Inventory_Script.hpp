#pragma once
// An inventory object in a slot of the strip, named by its object number ("0" is the filler).
// A press opens the object's inner view when it starts an inner list; otherwise the object is
// dragged (keeping where the pointer took it) and, on release over a drop target, the target's
// drop rules (HitScript) decide: a taken object is used up and leaves the strip, a refused one
// goes back to the centre of its slot. The drop that completes the final board ends the game.
//
// Drags and releases are handled while input is shut (a collected object still flying): the
// press itself marks the drag. Each frame the object's collider is on only while its slot is in
// the strip's visible window, and never for the filler.
#include "runtime/registry_fwd.hpp"
#include "scene/HitScript.hpp"

namespace core {
class Global;
}

namespace scene {

class Inventory_Script : public platform::ComponentOf<Inventory_Script> {
public:
    using GameObject = platform::GameObject;

    // Where a used object waits out of sight: after the game's end, or between the keyholes.
    static constexpr platform::Vec3 out_of_sight{5000, 5000, 1000};
    // From the completing drop on the final board to the completion sequence, and on to the page.
    static constexpr float game_complete_delay = 2;
    static constexpr float congrts_delay = 3;
    // A slot this far right of the strip's down button is outside the scrolled column: always on.
    static constexpr float beside_panel = 2;
    // A release within this many screen pixels of its press, over no target, is a press on the
    // item (it selects or deselects it, ItemSelection) rather than a drag.
    static constexpr float tap_slop = 12;

    // The object number, read from the name at each press.
    int drag_val = 0;
    // Set by every press; cleared when the press opens an inner view instead.
    bool dragging = false;

    // The target script of the last resolved drop, the final board's char_scale, and whether
    // the final board has been completed (for the rest of the game).
    static inline platform::Ref<scene::HitScript> HitScript;
    static inline float char_scale = 0;
    static inline bool game_end = false;
    static inline platform::Ref<core::Global> global;

    void on_created() override;
    void on_enabled() override;
    void on_update() override;
    void on_pointer_down() override;
    void on_pointer_drag() override;
    void on_pointer_up() override;
    void on_trigger_enter(platform::BoxCollider& other) override;
    void on_trigger_exit(platform::BoxCollider& other) override;

    // What releasing the object over `target` does (null: over no target); a press on a target
    // while the object is selected does the same.
    void drop_on(GameObject* target);

    // Back in the centre of its slot (the key after its first keyhole).
    void repeat_inv_fun();
    void game_complete_fun();
    void congrts_page();

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<Inventory_Script>& t);

private:
    platform::Vec3 pointer_world_point() const;
    // The collider is on only where the object may be grabbed.
    void gate_collider();
    void use_drop(const scene::HitScript::Drop& drop);

    // The strip's window markers under Canvas, looked up when the object is created.
    platform::Ref<GameObject> ipanel_down, bot_limit, up_limit;
    platform::Vec3 offset{};
    platform::Vec2 pressed_at{};  // screen pixels
    platform::Vec3 screenPoint{};  // its z is the depth of the pointer's world point
    bool hitted = false;
    platform::Ref<GameObject> hit_node;
    platform::Ref<GameObject> board;
    bool hit = false;
    bool hit_complete = false;
    bool repeat_hit = false;
};

}  // namespace scene
