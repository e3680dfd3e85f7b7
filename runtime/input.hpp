#pragma once
// Pointer and key state. Front-ends queue events as they arrive (positions in the game's screen
// pixels, y down); the world latches them once per step, so "down this frame" means "went down
// since the previous step".
//
// Pointer events keep their own positions and are taken in order. A step takes them up to its
// first button change, so a press is hit-tested where it happened even when a move follows it
// before the step (a fast drag or swipe): the move waits for the next step. A press and a release
// at one position still fall in one step (a click within a frame); a release after a drag's move
// in the same step waits too, so the drop sees what the drag reached.
//
// Keys are taken in order too, one key press a step: Enter then Tab typed within one frame
// presses what the ring was on, then moves it.
#include <array>
#include <deque>

#include "runtime/math.hpp"

namespace platform {

// back_tab is Tab with Shift held; page_up and page_down scroll the inventory strip.
enum class Key { escape, left, right, up, down, tab, back_tab, enter, space, page_up, page_down };
constexpr int key_count = 11;
// "Escape", "Left", "Right", "Up", "Down", "Tab", "Shift+Tab", "Enter", "Space", "PageUp",
// "PageDown"; false for any other name.
bool parse_key(const char* name, Key& out);

class Input {
public:
    // Fed by front-ends between steps.
    void pointer_moved(Vec2 screen_px);
    void pointer_pressed(Vec2 screen_px);
    void pointer_released(Vec2 screen_px);
    void key_pressed(Key k);
    void key_released(Key k);

    // Read by the game during a step.
    Vec2 pointer_position() const { return pointer_; }
    bool button_down() const { return down_; }  // went down this frame
    bool button_up() const { return up_; }      // went up this frame
    bool button_held() const { return held_; }
    bool key_down(Key k) const { return key_down_[int(k)]; }
    bool key_held(Key k) const { return key_held_[int(k)]; }

    // Called by the world at the start of a step.
    void latch();

private:
    enum class PointerChange { move, press, release };
    struct PointerEvent {
        PointerChange change;
        Vec2 at;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    void latch_pointer();
    void latch_keys();

    Vec2 pointer_{};
    bool held_ = false, down_ = false, up_ = false;
    std::deque<PointerEvent> pointer_queue_;
    std::deque<KeyEvent> key_queue_;
    std::array<bool, key_count> key_held_{}, key_down_{};
};

}  // namespace platform
