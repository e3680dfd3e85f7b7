#pragma once
// Immediate-mode UI for Component::on_gui(): a widget is one call that reads the pointer,
// returns its edited value and queues its look into the frame's GUI overlay. The overlay is
// drawn over the scene: after build_draw_list, append_overlay adds it to the same draw list.
//
// Widgets are told apart by their call order within the frame's GUI pass, so a widget keeps
// the pointer it was pressed with for as long as the button is held, even when the pointer
// leaves its rectangle. Positions are the game's screen pixels (y down), as Input reports them.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/math.hpp"

namespace platform {

class World;
class DrawList;

namespace gui {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// One filled rectangle of the overlay.
struct Box {
    Rect rect;
    Color color;
};

// A line of text on a dark plate beside a rectangle of the screen.
struct Caption {
    std::string text;
    Rect beside;
};

// The world's GUI pass of its current frame (the world owns one).
struct Pass {
    bool started = false;
    uint64_t frame = 0;
    std::vector<Box> boxes;
    std::vector<Caption> captions;
    int next_widget = 0;
    int grabbed = -1;  // the widget holding the pointer since its press
};

// A track across `rect` and a thumb at `value` (clamped to [min, max]). A press inside the
// rectangle grabs the slider; while held, the thumb follows the pointer's x.
float horizontal_slider(World& world, Rect rect, float value, float min, float max);

// A ring around `rect`: a light band of `thickness` pixels just outside it with a dark band of
// the same width outside that, so it shows on light and dark backgrounds alike.
void outline(World& world, Rect rect, Color light, float thickness);

// `text` in light letters on a dark plate, centred below `beside` or, where the screen ends
// first, above it; kept inside the screen. Drawn over the boxes.
void caption(World& world, std::string text, Rect beside);

// What the world's GUI pass of its current frame queued, in call order (empty before the
// first widget of a frame).
std::span<const Box> overlay(World& world);
std::span<const Caption> captions(World& world);
// Appends the overlay to a finished draw list, drawn after everything in it.
void append_overlay(World& world, DrawList& out);

}  // namespace gui
}  // namespace platform
