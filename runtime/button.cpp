/*
 * Turns a press and release into a call of a named method on a component. The release decides
 * whether it was a click; click() then looks up the owner, parses the argument text and makes the
 * call. Both happen anew on each click, so edited fields count from the next one.
 */
#include "runtime/button.hpp"

#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

namespace platform {

void Button::on_pointer_up() {
    const bool was_pressed = pressed_;
    // Cleared before any return, so a release elsewhere leaves no press behind.
    pressed_ = false;
    // A click ends over the object it began on; a drag off the button is no click.
    if (!was_pressed || !interactable || !world() || world()->hovered_object() != &game_object()) return;
    click();
}

// Does not look at interactable; only the pointer path does.
bool Button::click() {
    GameObject* to = target ? target.get() : &game_object();
    Component* owner = find_method_owner(*to, method);
    if (!owner) {
        log::error(game_object().path() + ": Button: no component on " + to->path() + " has a method " + method);
        return false;
    }
    // Used without a null check because the owner was chosen for having this method.
    const MethodInfo* m = owner->type().method(method);
    auto arg = parse_arg(m->arg, argument, to->root());
    if (!arg) {
        log::error(game_object().path() + ": Button: " + std::string(owner->type_name()) + "." + method + " takes " +
                   std::string(arg_kind_name(m->arg)) + ", not \"" + argument + "\"");
        return false;
    }
    m->call(*owner, *arg);
    return true;
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("target", &Button::target)
        .field("method", &Button::method)
        .field("argument", &Button::argument)
        .field("interactable", &Button::interactable)
        .method("click", &Button::click_by_name);
}

}  // namespace platform
