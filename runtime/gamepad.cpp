/*
 * Maps controller buttons to keys through one table, and the stick to at most one arrow key at a
 * time. The stick's only memory is the key it holds, and the input hears of it only when that key
 * changes.
 */
#include "runtime/gamepad.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {
constexpr float press_tilt = 0.5f, release_tilt = 0.33f;

struct PadName {
    const char* name;
    PadButton button;
    Key key;
};
constexpr PadName pad_names[] = {
    {"A", PadButton::a, Key::enter},
    {"B", PadButton::b, Key::escape},
    {"Up", PadButton::up, Key::up},
    {"Down", PadButton::down, Key::down},
    {"Left", PadButton::left, Key::left},
    {"Right", PadButton::right, Key::right},
    {"LeftShoulder", PadButton::left_shoulder, Key::page_up},
    {"RightShoulder", PadButton::right_shoulder, Key::page_down},
};
}  // namespace

bool parse_pad_button(const char* name, PadButton& out) {
    for (const PadName& p : pad_names)
        if (std::strcmp(p.name, name) == 0) {
            out = p.button;
            return true;
        }
    return false;
}

Key pad_key(PadButton button) {
    for (const PadName& p : pad_names)
        if (p.button == button) return p.key;
    // Every PadButton has a row in the table, so only a value outside the enum gets here.
    return Key::escape;
}

void StickArrows::moved(Vec2 tilt, Input& input) {
    const float reach = std::max(std::fabs(tilt.x), std::fabs(tilt.y));
    std::optional<Key> want;
    // From rest, a tilt of 0.4 does nothing and 0.6 presses an arrow; going back, 0.4 keeps it and
    // 0.3 releases it.
    if (reach >= press_tilt) {
        if (std::fabs(tilt.x) >= std::fabs(tilt.y))
            want = tilt.x < 0 ? Key::left : Key::right;
        else
            want = tilt.y < 0 ? Key::up : Key::down;
    } else if (held_ && reach > release_tilt) {
        want = held_;  // still leaning the same way
    }
    if (want == held_) return;
    // The old key goes up before the new one goes down, so the stick never holds two arrows.
    if (held_) input.key_released(*held_);
    if (want) input.key_pressed(*want);
    held_ = want;
}

}  // namespace platform
