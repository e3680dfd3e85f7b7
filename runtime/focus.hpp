#pragma once
// Keyboard and controller focus: a ring over one of the current screen's press targets
// (press_targets.hpp), moved by Tab / Shift+Tab in reading order and by the arrow keys to the
// nearest target in that direction; Enter or Space presses it the way a pointer does, with a
// press at the target's point in one step and the release in the next. The ring shows only
// while keys are in use: a pointer the player moves hides it (the next key shows it again).
//
// The world runs Focus::update at the end of every step, after the GUI pass, so the keys it
// reads are the ones latched in that step and the press it makes is latched in the next. A
// script that walks with the arrow keys itself (the box-pushing puzzle) calls take_arrows in its
// update; the arrows of that step then move no focus.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/game_object.hpp"
#include "runtime/gui.hpp"
#include "runtime/math.hpp"

namespace platform {

class World;

enum class FocusMove { next, previous, left, right, up, down };

// The order Tab walks `boxes` (screen pixels, y down) in: rows from the top, each row from the
// left. A box joins a row when its centre lies within half the height of the row's first box
// and of its own from that box's centre.
std::vector<size_t> reading_order(std::span<const gui::Rect> boxes);

// The box focus goes to from box `from` (or from none, when `from` is out of range) by `move`:
// next and previous wrap around the reading order; a direction goes to the box whose centre is
// nearest that way, counting distance across the way twice, and boxes within 45 degrees of it
// before the others; of two boxes with one centre, the later lies just right and down of the
// earlier. With no box that way it comes round from the far side of `screen`, as if the screen
// repeated. With no box at all the result is out of range.
size_t focus_move(std::span<const gui::Rect> boxes, size_t from, FocusMove move, Vec2 screen);

// The shortest run of `moves` that takes focus from box `from` to box `to` (empty when they are
// the same box); nullopt when those moves never get there.
std::optional<std::vector<FocusMove>> focus_route(std::span<const gui::Rect> boxes, size_t from, size_t to,
                                                  std::span<const FocusMove> moves, Vec2 screen);

// What focus can go to on the world's current screen: the press targets a press reaches, each
// with its box on the screen (clipped to it).
struct FocusTarget {
    GameObject* object;
    Vec2 point;  // where a press reaches it
    gui::Rect box;
};
std::vector<FocusTarget> focus_targets(World& world);
std::vector<gui::Rect> boxes_of(std::span<const FocusTarget> targets);

class Focus {
public:
    explicit Focus(World& world) : world_(world) {}

    void update();
    void take_arrows() { arrows_taken_ = true; }
    // Presses `object` as a pointer would, where a press reaches it, without moving the focus;
    // false (and nothing pressed) when no press reaches it on this screen.
    bool press_object(GameObject& object);

    // The focused object, or null.
    GameObject* focused() const { return focused_.get(); }
    // Whether the ring is on show.
    bool shown() const { return shown_ && focused_; }
    // The screen box the ring goes round (valid while shown).
    gui::Rect ring() const { return box_; }

private:
    void move(FocusMove m);
    // Keeps the focus on a target a press reaches; else moves it to the target nearest where it
    // was (or to the first in reading order when there was none).
    void keep_on_target();
    void press(Vec2 at);
    void draw();

    World& world_;
    Ref<GameObject> focused_;
    Vec2 point_{};  // screen pixels where a press reaches the focused object
    bool placed_ = false;  // point_ has been set: a lost focus goes to the target nearest it
    gui::Rect box_{};
    bool shown_ = false;
    bool release_due_ = false;
    Vec2 pressed_at_{};  // where the press to release next step went down
    bool arrows_taken_ = false;
    uint64_t next_search_ = 0;  // frame of the next search while nothing is focused
    Vec2 pointer_{};  // where the pointer was left: moved elsewhere, the player moved it
};

}  // namespace platform
