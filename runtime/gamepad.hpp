#pragma once
// A game controller as the keys it stands for, the same on every front-end: the d-pad and the
// left stick are the arrow keys (they move the focus ring, or walk where a board walks), A is
// Enter (press), B is Escape, the shoulder buttons page the inventory strip (PageUp, PageDown).
#include <optional>

#include "runtime/input.hpp"
#include "runtime/math.hpp"

namespace platform {

enum class PadButton { a, b, up, down, left, right, left_shoulder, right_shoulder };
// "A", "B", "Up", "Down", "Left", "Right", "LeftShoulder", "RightShoulder"; false for any other.
bool parse_pad_button(const char* name, PadButton& out);
Key pad_key(PadButton button);

// The left stick as an arrow key: tilted past half its travel it holds the arrow of its larger
// axis, and lets go once back within a third of it (so a stick resting near the threshold does
// not flicker).
class StickArrows {
public:
    // `tilt` from -1 to 1 on each axis, y down.
    void moved(Vec2 tilt, Input& input);

private:
    std::optional<Key> held_;
};

}  // namespace platform
