#pragma once
// A scene button: the inventory panel's arrows, the close button of zoom and inner views, a code
// lock's keys, the skip, home, link and sound buttons. Every button gets the same press look and
// the same gate, and the release acts by the button's name.
//
// All buttons share one gate (clk_enable), so one click at a time gets through:
//   idle (0) --press while mouse_enabled--> pressed (1)
//   pressed  --release while mouse_enabled--> acts, input off; clk_enab_fun 0.2 s later: idle
// A refused press still shows the button's "glow" child while it is held. A code lock's keys
// keep their own press look (the lock squashes them) and report the release to the lock; the
// "skip" button over a code lock's zoom view skips the lock at the press.
// A code lock's key pressed while the gate is shut is not lost: the click waits (one at most,
// the first) and is applied as soon as the gate opens, so a code tapped at a normal pace keeps
// every digit.
#include <string_view>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {
class Global;
}

namespace scene {

class Click_fun : public platform::ComponentOf<Click_fun> {
public:
    static constexpr int idle = 0, pressed = 1;
    // How long input and every button stay shut after an accepted click.
    static constexpr float click_lock = 0.2f;
    static constexpr float press_seconds = 0.1f;
    static constexpr float press_scale = 0.9f;
    static constexpr platform::Vec3 arrow_press_scale{0.8f, 0.8f, 1};
    static constexpr platform::Vec3 arrow_rest_scale{1, 1, 1};
    static constexpr platform::Vec3 home_press_scale{0.6f, 0.6f, 1};
    static constexpr platform::Vec3 home_rest_scale{0.7f, 0.7f, 1};
    // The setting that holds the portal's home page, opened by "Web_logo".
    static constexpr std::string_view portal_home_key = "portal_home_url";

    static inline int clk_enable = idle;
    static inline platform::Ref<core::Global> global;
    // The code-lock key whose click waits for the gate, or null.
    static inline platform::Ref<platform::GameObject> queued_click;

    void on_created() override;
    void on_pointer_down() override;
    void on_pointer_up() override;
    void on_update() override;
    void on_disabled() override;

    void clk_enab_fun();

    // Back to the values a new run starts with.
    static void reset_class_state();

    // Whether a button of this name acts when clicked (the arrows, the close, link, share, sound,
    // skip and home buttons); any other button's click only saves.
    static bool acts_on(std::string_view name);

    static void describe(platform::TypeBuilder<Click_fun>& t);

private:
    // An accepted release: input shut, the action, the gate reopened click_lock later, saved.
    void accept_release();
    // The release's action, chosen by the button's name.
    void act();
    // Sets the release scale of the arrows and the home button at once, ending a press tween.
    void snap_scale(platform::Vec3 scale);
    // The code lock on the button's parent, or null.
    platform::Component* parent_lock() const;

    // The local scale at the press, put back on release.
    platform::Vec3 temp_scale{};
    // A code-lock key pressed while the gate was shut: its release waits for the gate.
    bool pressed_while_shut_ = false;
};

}  // namespace scene
