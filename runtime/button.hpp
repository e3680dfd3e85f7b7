#pragma once
// A UI button: a click (press and release over the same object) calls a registered method by
// name on another object, with at most one argument written as text in the scene. The first
// component of the target whose type registers the method receives the call.
#include <string>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace platform {

class Button : public ComponentOf<Button> {
public:
    Ref<GameObject> target;
    std::string method;
    std::string argument;  // parsed for the method's argument kind when clicked; "" for none
    bool interactable = true;

    void on_pointer_down() override { pressed_ = true; }
    void on_pointer_up() override;
    // Calls the bound method now, as a click would; false (logged) when it cannot.
    bool click();

    static void describe(TypeBuilder<Button>& t);

private:
    void click_by_name() { click(); }
    bool pressed_ = false;
};

}  // namespace platform
