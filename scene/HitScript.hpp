#pragma once
// A use target ("board" followed by its number): where inventory objects are used. A board with
// one entry in hit_arr takes exactly that object on its own trigger collider; a board with more
// entries (one consecutive range) has a gap per object under its "panel", each a drop target of
// its own, and is complete when every gap is filled. Its look is rebuilt from the flag table
// Global::hit_arr whenever it is created: open (panel shown), partly filled, or complete
// ("object" shown, collider off, hide_arr and show_arr applied).
//
// The drop rules run when an inventory object is released over a drop target (an object tagged
// "Finish" with a trigger collider); Inventory_Script applies what they yield. The keyholes
// "key_hit1" and "key_hit2" follow a rule of their own: object 6 opens both and returns to the
// strip after the first.
#include <array>
#include <string_view>
#include <vector>

#include "runtime/registry_fwd.hpp"
#include "runtime/tween.hpp"

namespace core {
class Global;
}

namespace scene {

// How a placed picture slides into its gap on a multi-hit board.
enum class MyEnum { None, Top, Bottom, Left, Right };

}  // namespace scene

namespace platform {
template <>
struct EnumNames<scene::MyEnum> {
    static constexpr std::array<std::string_view, 5> names{"None", "Top", "Bottom", "Left", "Right"};
};
}  // namespace platform

namespace scene {

class HitScript : public platform::ComponentOf<HitScript> {
public:
    using GameObject = platform::GameObject;

    // The board number follows as many free characters of the name as this has.
    static constexpr std::string_view name_prefix = "board";
    // The collider a gap gets when the scene gave it none.
    static constexpr float gap_side = 0.05f;
    // From a completing drop to the object shown and the panel removed, without a panel
    // animation: a single-hit board with / without the placed picture, a multi-hit board.
    static constexpr float single_picture_delay = 0.3f;
    static constexpr float single_plain_delay = 0.1f;
    static constexpr float multi_delay = 0.5f;
    // The slide-in of a placed picture and its pulse.
    static constexpr float slide_seconds = 0.3f;
    static constexpr float pulse_scale = 1.15f;
    static constexpr float pulse_seconds = 0.1f;
    // The two keyholes: the object that opens them, and per keyhole its flag and the time until
    // its panel is gone, the object shows and the key is back in the strip.
    static constexpr int key_object = 6;
    struct Keyhole {
        std::string_view name;
        int flag;
        float seconds;
    };
    static constexpr std::array<Keyhole, 2> keyholes{{{"key_hit1", 6, 2.2f}, {"key_hit2", 50, 2.5f}}};

    // The tag of a drop target: a board's own trigger collider or one of its gaps.
    static constexpr std::string_view drop_target_tag = "Finish";
    // "drop target" for an object with that tag and an enabled trigger collider, else "" (the
    // press rule of runtime/press_targets.hpp).
    static std::string press_role(const GameObject& object);

    // The object numbers this board takes: one makes a single-hit board, several (first to last,
    // consecutive) a multi-hit board.
    std::vector<int> hit_arr;
    // Multi-hit boards: which gap a taken object fills. 1: the gap it was dropped on; 2: the gap
    // of its own number, wherever on the board; anything else: gap 0.
    int Hit_Type = 1;
    MyEnum Hit_move_type = MyEnum::None;
    // The panel stays after completion, showing the placed pictures.
    bool Panel_Active = false;
    // Seconds from completion to the completed look when the panel animates; 0 takes its clip's
    // length.
    float Animation_Time = 0;
    // seen_arr entry set when the board is completed; 0 for none.
    int Saw_Another_Hint = 0;
    // Not 0 only on the final board: completing it ends the game and "char" grows to this scale.
    float char_scale = 0;
    // The board number, for fault lines; read from the name when 0.
    int Board_val = 0;
    std::vector<platform::Ref<GameObject>> hide_arr;
    std::vector<platform::Ref<GameObject>> show_arr;

    // The start coordinate of the latest slide-in.
    static inline float hit_move_disX = 0;
    static inline float hit_move_disY = 0;
    static inline platform::Ref<core::Global> global;

    // What a release over a drop target comes to.
    struct Drop {
        GameObject* board = nullptr;   // the board the target belongs to
        HitScript* target = nullptr;   // its script
        bool hit = false;              // the object was taken
        bool hit_complete = false;     // the board is now complete
        bool repeat_hit = false;       // the object goes back to the strip instead of being used up
    };
    // The drop rules for object `dragged_number` released over `hit_node`; `dragged` is the
    // inventory object's script, whose repeat_inv_fun brings the key back after a keyhole.
    static Drop drop(GameObject& hit_node, int dragged_number, platform::Component& dragged);

    void on_created() override;

    // The completed look: hide_arr off, show_arr on; with Panel_Active the panel and its placed
    // pictures.
    void hide_show();
    void hide_show_fun(float anim_time);
    void object_mc_visible_fun(float time_cnt);
    // Shows the completed board's "object".
    void call_fun();
    // Slides a placed picture into its place from one picture size away, then pulses it.
    void hit_obj_anim(GameObject* hit_obj, MyEnum move_type);

    bool single_hit() const { return hit_arr.size() == 1; }
    // A filled gap keeps taking drops on a board of hit type 2, where any gap sends an object to
    // its own: the whole board stays a drop target until it is complete.
    bool gaps_stay_open() const { return Hit_Type == 2; }
    // Whether the panel carries an animation (played on completion).
    bool panel_animates() const;

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<HitScript>& t);

private:
    GameObject* panel() const;
    void set_up_single();
    void set_up_multi();
    void show_completed();
    // A complete board's gaps take no more drops.
    void close_gaps();
    void take_single(int number, Drop& result);
    void take_multi(GameObject& hit_node, int number, Drop& result);
    void take_key(int number, platform::Component& dragged, Drop& result);
    // After the completing drop: the panel animates or is removed, and the "object" shows.
    // Without an animation the object shows `plain_delay` later; `object_now_if_kept` shows it at
    // once instead when the panel stays.
    void finish_panel(float plain_delay, bool object_now_if_kept);
    void mark_hint();
    void enable_own_collider(bool on);

    platform::SequenceHandle scale_Sequence;
};

}  // namespace scene
