#pragma once
// A collectable object in a room or a zoom view: "obj" followed by its object number. One press
// takes it: it leaves the scene, its picture (tween_mc) flies to the top of the inventory strip,
// the number joins inv_arr and the inventory box turns the picture into a new slot.
//
// An object collected earlier is gone as soon as it exists. An object with an appear effect
// is hidden on its first showing in the whole game, the effect plays where it lies, and it grows
// in (2.6 s later for Thunder1, at once for BlueStar); from then on it is simply there.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {
class Global;
}

namespace scene {

enum class effectz { None, Thunder1, BlueStar, Ground, Blast };

}  // namespace scene

namespace platform {
template <>
struct EnumNames<scene::effectz> {
    static constexpr std::array<std::string_view, 5> names{"None", "Thunder1", "BlueStar", "Ground", "Blast"};
};
}  // namespace platform

namespace scene {

class Object_Collect : public platform::ComponentOf<Object_Collect> {
public:
    // The object number follows as many free characters of the name as this has.
    static constexpr std::string_view name_prefix = "obj";
    // How long a Thunder1 object stays hidden while its effect plays.
    static constexpr float thunder_reveal_delay = 2.6f;
    // The reveal: from this share of the size to full size, from this opacity to opaque, from
    // this far above its place down to it.
    static constexpr float reveal_start_scale = 0.3f;
    static constexpr float reveal_grow_seconds = 0.7f;
    static constexpr float reveal_start_alpha = 0.4f;
    static constexpr float reveal_rise = 0.5f;
    static constexpr float reveal_settle_seconds = 0.4f;
    // The picture's flight from the press to the top of the strip.
    static constexpr float flight_seconds = 0.7f;

    effectz appear_effect = effectz::None;
    // Removal string and its conditions, run when the object is collected.
    std::string iobj_remove;
    std::string iobj_conditions;

    static inline platform::Ref<core::Global> global;

    void on_created() override;
    void on_started() override;
    void on_pointer_down() override;

    // The reveal after the appear effect (the two differ only in when they are scheduled).
    void obj_showing_fun1();
    void obj_showing_fun2();

    // The object number in the name, or nothing when the name holds none that indexes the flag
    // tables.
    std::optional<int> object_number() const;

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<Object_Collect>& t);

private:
    void start_appear_effect(int number);
    void reveal();
    void collect(int number);
    void send_picture_flying(int number);

    // The world point under the pointer at the collecting press.
    platform::Vec3 target{};
};

}  // namespace scene
