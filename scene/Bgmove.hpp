#pragma once
// A navigation object: one of the two arrows ("left_arw", "right_arw" under the inventory) or an
// in-room jump spot, whose name from its fourth character on is the number of the room it leads
// to. A press shrinks it a little; the release that ends the press hides the shown room and
// shows the target room.
//
// All navigation objects share one state (bgmove_enable), so a switch in progress blocks every
// arrow and jump spot until 0.2 s after it:
//   idle (0) --press while mouse_enabled--> pressed (1)
//   pressed  --release while mouse_enabled--> switching (2); a release while the gate is
//              closed leaves it pressed, and then the release ending any later press switches
//   switching --clk_enab_fun, 0.2 s later--> idle
#include <string_view>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {
class Global;
}

namespace scene {

class Bgmove : public platform::ComponentOf<Bgmove> {
public:
    static constexpr int idle = 0, pressed = 1, switching = 2;
    // A jump spot's name holds its room after as many free characters as this has ("jmp5").
    static constexpr std::string_view jump_prefix = "jmp";
    static constexpr float press_scale = 0.9f;
    static constexpr float press_seconds = 0.1f;
    // How long input stays closed after a switch, and the next switch with it.
    static constexpr float switch_lock = 0.2f;
    // The arrows draw above the room and its spots.
    static constexpr int arrow_sorting_order = 10;

    static inline int bgmove_enable = idle;
    // The local scale of the object that started the press, put back on release.
    static inline platform::Vec3 temp_bgscale{};
    static inline platform::Ref<core::Global> global;

    void on_created() override;
    void on_pointer_down() override;
    void on_pointer_up() override;

    void clk_enab_fun();

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<Bgmove>& t);

    // The room this object leads to; false (logged) when a jump spot's name holds no number.
    bool target_room(int& room) const;

private:
    // A code lock's buttons keep their own press look.
    bool on_code_lock() const;
};

}  // namespace scene
