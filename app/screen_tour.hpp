#pragma once
// Puts a running game into the screens a player can reach, without playing up to them: the
// title, each room, each zoom view opened the way a click on its hotspot opens it, each inner
// view opened the way a press on its inventory object opens it, the completion page. `escape screenshots` and `escape audit` walk the game with it.
#include <functional>
#include <map>

#include "app/session.hpp"
#include "scene/Zoom_Touch.hpp"

namespace core {
class Global;
}

namespace app {

class ScreenTour {
public:
    static constexpr float frame = 1.0f / 60.0f;

    ScreenTour(Session& session, core::Global& global) : session_(session), global_(global) {}

    // Steps the frames that make `seconds` of game time (the recording audio device keeps pace),
    // calling after_step (when set) after each.
    void run_frames(float seconds);
    std::function<void()> after_step;
    // The title's Play (a new game) or Resume (the loaded save), room 1 shown; false (logged)
    // when the scene has no Title.
    bool start_play(bool resume = false);
    // Room "Bg" + n, a child of the root, or null.
    platform::GameObject* room(int n) const;
    // Shows room n in place of the current one, as the navigation arrows switch rooms.
    void show_room(int n);
    // The first hotspot of each zoom number, by number.
    std::map<int, scene::Zoom_Touch*> hotspots() const;
    // Opens the hotspot's zoom view as the release of a click on it does: its room is shown and
    // the hotspot (with what holds it) made visible first, since it may be hidden until the
    // player has done something. False when no zoom view opened.
    bool open_zoom(scene::Zoom_Touch& spot);
    // Opens inner view k over the room or the open zoom view as a press on its inventory object
    // in the strip does, putting the object into the strip first when the player does not hold
    // it. False when the scene has no inner view k or it did not open.
    bool open_inner(int k);
    // Back from the open view to the room (or from an inner view to what it covers), as the
    // close button does.
    void close_view();

private:
    platform::GameObject* strip_object(int number) const;

    Session& session_;
    core::Global& global_;
};

}  // namespace app
