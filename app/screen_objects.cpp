/*
 * Lists the labelled objects that keyboard focus can reach, and presses one of them by its path. A
 * path that comes back from the reader of the list is looked up again among the press targets of
 * that moment, so an entry from an earlier screen presses nothing once its object is out of reach.
 */
#include "app/screen_objects.hpp"

#include <nlohmann/json.hpp>

#include "runtime/focus.hpp"
#include "runtime/press_targets.hpp"

namespace app {

namespace {

// The result points into `targets`, so the caller must keep that vector alive while using it.
const platform::PressTarget* listed(const std::vector<platform::PressTarget>& targets, const std::string& path) {
    for (const platform::PressTarget& t : targets)
        if (t.reachable && !t.object->label().empty() && t.object->path() == path) return &t;
    return nullptr;
}

}  // namespace

std::vector<ScreenObject> screen_objects(platform::World& world) {
    std::vector<ScreenObject> out;
    const std::vector<platform::FocusTarget> targets = platform::focus_targets(world);
    // The reading order is a list of indices into `targets`, worked out from their boxes;
    // unlabelled objects drop out here without disturbing the order of the rest.
    for (size_t i : platform::reading_order(platform::boxes_of(targets)))
        if (const platform::GameObject& o = *targets[i].object; !o.label().empty()) out.push_back({o.label(), o.path()});
    return out;
}

std::string screen_objects_json(const std::vector<ScreenObject>& objects) {
    nlohmann::json list = nlohmann::json::array();
    for (const ScreenObject& o : objects) list.push_back({{"label", o.label}, {"path", o.path}});
    // Labels are checked text, but a replacement character beats an exception on any byte.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool press_screen_object(platform::World& world, const std::string& path) {
    const std::vector<platform::PressTarget> targets = platform::press_targets(world);
    const platform::PressTarget* t = listed(targets, path);
    // A path that is not listed gives null and stops before the focus is asked to press.
    return t && world.focus().press_object(*t->object);
}

}  // namespace app
