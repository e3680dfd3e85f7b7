#pragma once
// The side menu's hint button: what to do next, in three steps, one per press. The first step
// names the room ("Something in the Hall can help you now"), the second makes the object pulse,
// the third says the action ("Drag the oil can onto the hatch"). The first step is free; the
// second and third cost half a skip each (rounded up), refused like the other paid things when
// coins are short. The action comes from the hint search over the scene's rules
// (hint_search.hpp); a new action starts again at the first step.
//
// Words for rooms are scene data, `room_names` (room n at entry n - 1); an object goes by its
// label (GameObject::label), or that of the nearest labelled object above it, with the first
// letter in lower case, since the words sit inside a sentence ("Oil can": "Drag the oil can onto
// the hatch"); the inventory's objects go by their pictures in the slot template.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "runtime/registry_fwd.hpp"
#include "scene/hint_search.hpp"

namespace core {
class Global;
}

namespace scene {

class Hint_Guide : public platform::ComponentOf<Hint_Guide> {
public:
    using GameObject = platform::GameObject;

    static constexpr float pulse_seconds = 3;
    static constexpr float pulse_scale = 1.2f;
    static constexpr int pulse_swings = 6;  // out and back, three times
    // A step's words stay on the game's message panel this long: they are read, then acted on.
    static constexpr float message_seconds = 4;

    std::vector<std::string> room_names;

    static inline platform::Ref<core::Global> global;

    void on_created() override;

    // A press of the hint button.
    void hint_fun();

    // What a step price is: half a skip, rounded up.
    static int step_price();
    // The three steps' words for `action`.
    std::array<std::string, 3> steps(const HintAction& action) const;
    // Words for an object (its own or those of the nearest named object above it), a room and
    // an inventory object.
    std::string name_of(const GameObject* object) const;
    std::string room_name(int room) const;
    std::string item_name(int item) const;
    // What the second step makes pulse: the object, or the first thing to press on the way to it.
    GameObject* pulse_target(const HintRules& rules, const HintAction& action, const HintState& state,
                             const HintPlace& place) const;

    // The step shown last (0 before the first press) and how far this action is paid for.
    int step() const { return step_; }

    static void reset_class_state();
    static void describe(platform::TypeBuilder<Hint_Guide>& t);

private:
    void pulse(GameObject& target);

    std::optional<HintAction> last_;
    int step_ = 0;
    int paid_ = 0;
};

}  // namespace scene
