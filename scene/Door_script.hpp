#pragma once
// A door: anything in a room or zoom view that opens with one click and stays open (a cupboard
// door, a drawer that slides out, a lid, a card that flips over). Its number, read from its name
// after the first four characters unless door_val is set, indexes Global::door_arr; opening sets
// that flag, so "door" items of condition strings hold from then on.
//
// Children, both optional: "panel" (the closed look, maybe with an opening animation) and
// "object" (the open look). Kinds, by the fields:
//   plain        the open look comes Animation_Time after the click; move_clip slides to
//                (moveX, moveY) when either is not 0
//   skew_effect  a flip: "panel" narrows to nothing, then "object" widens to its size
//   loop_skew_effect  the flip goes back and forth on every click; never marked open
// A door created open shows its open look at once, its moving part already in place.
#include <string_view>
#include <vector>

#include "runtime/registry_fwd.hpp"
#include "runtime/tween.hpp"

namespace core {
class Global;
}

namespace scene {

class Door_script : public platform::ComponentOf<Door_script> {
public:
    using GameObject = platform::GameObject;

    // A door's name holds its number after as many free characters as this has.
    static constexpr std::string_view name_prefix = "door";

    static constexpr float slide_seconds = 0.4f;
    static constexpr float flip_seconds = 0.3f;  // each half of a flip

    // The door number; 0 reads it from the name.
    int door_val = 0;
    // The part that moves or shows when the door opens; unset, the door itself.
    platform::Ref<GameObject> move_clip;
    float moveX = 0;
    float moveY = 0;
    // Seconds from the click to the open look; 0 takes the length of the panel's animation.
    float Animation_Time = 0;
    bool skew_effect = false;
    bool loop_skew_effect = false;
    // Reacts only while a zoom view is open.
    bool zooming = false;
    // seen_arr entry set on every click; 0 for none.
    int saw_another_hint = 0;
    // Inventory object used up on every click; 0 for none.
    int iobj_remove = 0;
    // The open effect at a plain door when it opens.
    bool open_eff = true;
    std::vector<platform::Ref<GameObject>> hide_arr;
    std::vector<platform::Ref<GameObject>> show_arr;

    static inline platform::Ref<core::Global> global;

    void on_created() override;
    void on_pointer_down() override;

    // The open look: "object" instead of "panel", the lists applied, the moving part shown.
    void hide_show_fun();

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<Door_script>& t);

private:
    // door_val from the name; false, with the scene fault logged, when the name holds no number.
    bool read_door_number();
    GameObject* part(std::string_view name) const;
    GameObject& moving_part();
    void set_collider(bool on);
    // The two halves of a flip; `back_and_forth` turns it round when the open side shows.
    void flip(bool back_and_forth);

    // The scales of "object" and "panel" when the door was created: where a flip ends.
    platform::Vec3 obj_scale{};
    platform::Vec3 panel_scale{};
    // The last flip, kept when it ends; let go when the next one starts.
    platform::SequenceHandle flip_;
};

}  // namespace scene
