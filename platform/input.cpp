#include "platform/input.hpp"

#include <cstring>

namespace platform {

bool parse_key(const char* name, Key& out) {
    static const char* names[key_count] = {"Escape", "Left", "Right", "Up", "Down"};
    for (int i = 0; i < key_count; ++i)
        if (std::strcmp(names[i], name) == 0) {
            out = Key(i);
            return true;
        }
    return false;
}

void Input::pointer_pressed(Vec2 p) {
    pointer_ = p;
    queued_down_ = true;
}

void Input::pointer_released(Vec2 p) {
    pointer_ = p;
    queued_up_ = true;
}

void Input::key_pressed(Key k) { key_queued_[int(k)] = true; }
void Input::key_released(Key k) { key_release_queued_[int(k)] = true; }

void Input::latch() {
    down_ = queued_down_;
    up_ = queued_up_ && (held_ || queued_down_);
    // A press and release within one step still count as both; the button ends up released.
    held_ = queued_up_ ? false : (held_ || queued_down_);
    queued_down_ = queued_up_ = false;
    for (int i = 0; i < key_count; ++i) {
        // As with the button, a press and release within one step is a press that ends released.
        key_down_[i] = key_queued_[i] && !key_held_[i];
        key_held_[i] = key_release_queued_[i] ? false : (key_held_[i] || key_queued_[i]);
        key_queued_[i] = key_release_queued_[i] = false;
    }
}

}  // namespace platform
