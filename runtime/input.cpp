#include "runtime/input.hpp"

#include <cstring>

namespace platform {

bool parse_key(const char* name, Key& out) {
    static const char* names[key_count] = {"Escape", "Left",      "Right", "Up",     "Down",    "Tab",
                                               "Shift+Tab", "Enter", "Space", "PageUp", "PageDown"};
    for (int i = 0; i < key_count; ++i)
        if (std::strcmp(names[i], name) == 0) {
            out = Key(i);
            return true;
        }
    return false;
}

void Input::pointer_moved(Vec2 p) {
    // Only where a run of moves ends matters.
    if (!pointer_queue_.empty() && pointer_queue_.back().change == PointerChange::move)
        pointer_queue_.back().at = p;
    else
        pointer_queue_.push_back({PointerChange::move, p});
}

void Input::pointer_pressed(Vec2 p) { pointer_queue_.push_back({PointerChange::press, p}); }
void Input::pointer_released(Vec2 p) { pointer_queue_.push_back({PointerChange::release, p}); }

void Input::key_pressed(Key k) { key_queue_.push_back({k, true}); }
void Input::key_released(Key k) { key_queue_.push_back({k, false}); }

void Input::latch_pointer() {
    down_ = up_ = false;
    bool dragged = false, released = false;  // dragged: moved while held from an earlier step
    while (!pointer_queue_.empty()) {
        const PointerEvent& e = pointer_queue_.front();
        const bool changed = down_ || released;
        if (e.change == PointerChange::move) {
            if (changed) break;
            dragged = dragged || (held_ && e.at != pointer_);
        } else if (e.change == PointerChange::press) {
            if (changed) break;
            down_ = true;
        } else {
            if (released || dragged || (down_ && e.at != pointer_)) break;
            released = true;
        }
        pointer_ = e.at;
        pointer_queue_.pop_front();
    }
    // A release without a press before it is no release; a press and its release within one
    // step still count as both, and the button ends up released.
    up_ = released && (held_ || down_);
    held_ = !released && (held_ || down_);
}

void Input::latch_keys() {
    key_down_.fill(false);
    bool pressed = false;
    while (!key_queue_.empty()) {
        const KeyEvent e = key_queue_.front();
        const int k = int(e.key);
        if (e.down && !key_held_[k]) {
            if (pressed) break;
            pressed = key_down_[k] = true;
        }
        // As with the button, a press and release within one step is a press that ends released;
        // a repeat while held is no new press.
        key_held_[k] = e.down;
        key_queue_.pop_front();
    }
}

void Input::latch() {
    latch_pointer();
    latch_keys();
}

}  // namespace platform
