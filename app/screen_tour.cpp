/*
 * Drives a running session from screen to screen by calling the game's own methods and setting the
 * static state in Global that they read. Time passes only through run_frames, which the opening
 * and closing calls use to let the scene catch up. Success is read back from Global's flags after
 * the call, not assumed from it. start_play comes before the rooms and views, and an opened view
 * is closed before the next one.
 */
#include "app/screen_tour.hpp"

#include <optional>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/tree_search.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/box_add.hpp"
#include "runtime/decimal_number.hpp"

namespace app {

namespace {

using core::Global;
using platform::GameObject;

// Walks the tree parent first, then children in order. Because emplace leaves an existing key
// alone, the earliest hotspot in that walk is the one kept.
void collect_hotspots(GameObject& object, std::map<int, scene::Zoom_Touch*>& out) {
    if (auto* spot = object.get<scene::Zoom_Touch>()) {
        if (auto n = platform::number_after(object.name(), scene::Zoom_Touch::name_prefix, platform::Prefix::free))
            out.emplace(*n, spot);  // the first hotspot of a zoom number opens it
    }
    for (const auto& child : object.children()) collect_hotspots(*child, out);
}

// The room ("Bg" + n, a child of the root) that holds `object`, or 0.
int room_of(const GameObject& object) {
    // Climbs until `at` has a parent but no grandparent, which makes it a direct child of the
    // root. For the root itself the climb never starts and the answer is 0, as it is for a
    // top-level object not named as a room.
    const GameObject* at = &object;
    while (at->parent() && at->parent()->parent()) at = at->parent();
    if (!at->parent()) return 0;
    return platform::number_after(at->name(), core::room_prefix).value_or(0);
}

}  // namespace

void ScreenTour::run_frames(float seconds) {
    // Null with another kind of audio device, which then is not advanced here.
    auto* audio = dynamic_cast<platform::RecordingAudioDevice*>(&session_.audio());
    // Whole steps only: 0 seconds runs none, exactly one frame runs one, and any shorter positive
    // time still runs one full step.
    for (float t = 0; t < seconds; t += frame) {
        session_.step(frame);
        if (audio) audio->advance(frame);
        if (after_step) after_step();
    }
}

bool ScreenTour::start_play(bool resume) {
    const char* method = resume ? "resume_fun" : "play_fun";
    GameObject* title = global_.game_object().root().find_child(core::paths::title);
    // Looks for the component by the method it offers, so the same code serves both ways to start.
    platform::Component* owner = title ? platform::find_method_owner(*title, method) : nullptr;
    if (!owner) {
        platform::log::error(std::string("no Title with ") + method + "; the game cannot be started");
        return false;
    }
    return platform::call_method(*owner, method, {});
}

GameObject* ScreenTour::room(int n) const { return global_.game_object().root().find_child(core::room_name(n)); }

void ScreenTour::show_room(int n) {
    // The old room must be hidden before current_bg changes, since that number is how it is found.
    core::set_active(room(Global::current_bg), false);
    Global::current_bg = n;
    core::set_active(room(n), true);
}

std::map<int, scene::Zoom_Touch*> ScreenTour::hotspots() const {
    std::map<int, scene::Zoom_Touch*> out;
    collect_hotspots(global_.game_object().root(), out);
    return out;
}

bool ScreenTour::open_zoom(scene::Zoom_Touch& spot) {
    GameObject& object = spot.game_object();
    if (int n = room_of(object)) show_room(n);
    // Activates the hotspot and its ancestors up to but not including the root, as one inactive
    // ancestor is enough to hide it.
    for (GameObject* at = &object; at && at->parent(); at = at->parent()) at->set_active(true);
    run_frames(frame);
    // Set after the step, so that nothing the step did to this flag carries over into the release.
    Global::mouse_enabled = true;
    spot.on_pointer_up();
    return Global::zoom && !Global::inner_open;
}

// The picture of object `number` in a slot of the strip, or null when no slot shows it.
GameObject* ScreenTour::strip_object(int number) const {
    // A slot holds its possible pictures as children, indexed by object number; the active one is
    // what the slot shows. Object 7 is therefore sought as child 7 of each slot.
    for (scene::box_add* strip : platform::components_in<scene::box_add>(global_.game_object().root()))
        for (GameObject* slot : strip->slots())
            if (GameObject* object = slot->child(size_t(number)); object && object->active_self()) return object;
    return nullptr;
}

bool ScreenTour::open_inner(int k) {
    const std::vector<std::string>& list = Global::inner_arr.at(size_t(k));
    // The first entry of an inner view's list is the number of the object that opens it, kept as
    // text. An empty list or an entry that is no number makes the call return false.
    const std::optional<int> number = list.empty() ? std::nullopt : platform::decimal_number(list.front());
    scene::Container_Zoom* container = scene::Container_Zoom::of(global_);
    if (!number || *number < 0 || !container) return false;
    GameObject* object = strip_object(*number);
    if (!object) {
        // As a collected object lands in the strip: the slots make room, then the new one comes.
        Global::inv_arr.push_back(*number);
        for (scene::box_add* strip : platform::components_in<scene::box_add>(global_.game_object().root()))
            strip->add_btn1();
        // Waits out the landing and the return of input, plus one frame to spare for rounding,
        // before the strip is searched again.
        run_frames(scene::box_add::landing_seconds + scene::box_add::input_back_seconds + frame);
        object = strip_object(*number);
    }
    Global::mouse_enabled = true;
    // The object is still null if it never reached the strip, and then no view is tried.
    return object && container->open_inner_view(*object, *number) && Global::inner_open;
}

void ScreenTour::close_view() {
    // Closing works on the shared state, so it needs no record of which view was opened; the step
    // after it lets the scene settle.
    scene::Zoom_Touch::close_view(global_);
    run_frames(frame);
}

}  // namespace app
