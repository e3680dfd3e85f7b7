/*
 * Validates how rooms are linked and how their area spots are marked, reporting each fault against
 * the object that carries it. The entry point first makes sure the scene has a game state object
 * and at least one room, then checks the arrows, each room's neighbours, the jump spots and
 * finally the area spots with their markers. Faults do not stop the run, so one pass can report
 * several.
 */
#include "scene/room_checks.hpp"

#include <string>
#include <vector>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/collider.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/tree_search.hpp"
#include "scene/Area_Show.hpp"
#include "scene/Bg_Enter.hpp"
#include "scene/Bgmove.hpp"
#include "scene/scene_paths.hpp"
#include "runtime/decimal_number.hpp"

namespace scene {

using platform::GameObject;

namespace {

constexpr std::string_view needed_by = "Bgmove";

// Both parts matter: a well-named object deeper in the tree is not a room, nor is a root child
// whose name lacks the prefix and number.
bool is_room(const GameObject& root, const GameObject& object) {
    return object.parent() == &root && platform::number_of_name(object.name(), core::room_prefix);
}

void require_room(GameObject& root, int number, const GameObject& from, const char* field,
                  platform::ValidationReport& report) {
    const GameObject* room = root.find_child(core::room_name(number));
    // The right name is not enough; the object must also carry Bg_Enter to count as a room.
    if (!room || !room->get<Bg_Enter>()) report.error(from.path(), field, "no room " + core::room_name(number));
}

void check_arrow(GameObject& root, std::string_view path, platform::ValidationReport& report) {
    GameObject* arrow = report.require(root, path, needed_by);
    if (!arrow) return;
    report.require_component<Bgmove>(*arrow, "Bg_Enter");
    report.require_component<platform::BoxCollider>(*arrow, needed_by);
}

void check_jump_spot(GameObject& root, const Bgmove& spot, platform::ValidationReport& report) {
    const GameObject& object = spot.game_object();
    const std::string& name = object.name();
    // The arrows carry Bgmove too, but their names hold no room number. Their targets come from
    // the room's left_bg_num and right_bg_num, which check_rooms_scene checks.
    if (name == paths::name_of(paths::left_arrow) || name == paths::name_of(paths::right_arrow)) return;
    const std::optional<int> room = platform::number_after(name, Bgmove::jump_prefix, platform::Prefix::free);
    if (!room)
        report.error(object.path(), {}, "a jump spot's name needs its room number after three characters");
    else
        require_room(root, *room, object, "Bgmove", report);
}

// The spots of `room` and their markers: marker i for the room's i-th child.
void check_spots(const GameObject& room, const GameObject* markers, platform::ValidationReport& report) {
    // Markers are numbered from 1 and children from 0. Children without Area_Show still use up a
    // number: if only the third child is a spot, its marker ends in 3. Reordering a room's
    // children therefore changes which marker a spot needs.
    for (size_t i = 1; i <= room.child_count(); ++i) {
        const GameObject& spot = *room.child(i - 1);
        if (!spot.get<Area_Show>() || !markers) continue;
        const std::string marker_name = std::string(paths::area_marker_prefix) + std::to_string(i);
        GameObject* marker = markers->find_child(marker_name);
        if (!marker)
            report.error(spot.path(), "Area_Show", "no marker " + core::path_under(*markers, marker_name));
        else if (!marker->get_in_children<platform::ParticleEmitter>())
            report.error(marker->path(), {}, "an area marker needs a particle effect (needed by Area_Show)");
    }
}

}  // namespace

void check_rooms_scene(GameObject& root, platform::ValidationReport& report) {
    const core::Global* global = root.get<core::Global>();
    if (!global) return;
    const std::vector<Bg_Enter*> rooms = platform::components_in<Bg_Enter>(root);
    // A scene without rooms is not asked for arrows.
    if (rooms.empty()) return;

    check_arrow(root, core::path_under(root, paths::left_arrow), report);
    check_arrow(root, core::path_under(root, paths::right_arrow), report);
    for (const Bg_Enter* room : rooms) {
        const GameObject& object = room->game_object();
        if (!is_room(root, object)) {
            report.error(object.path(), "Bg_Enter", "a room is a child of the root named Bg followed by its number");
            continue;
        }
        // Zero means no neighbour on that side, so there is nothing to look up.
        if (room->left_bg_num != 0) require_room(root, room->left_bg_num, object, "Bg_Enter.left_bg_num", report);
        if (room->right_bg_num != 0) require_room(root, room->right_bg_num, object, "Bg_Enter.right_bg_num", report);
    }

    const std::vector<Bgmove*> movers = platform::components_in<Bgmove>(root);
    for (const Bgmove* mover : movers) check_jump_spot(root, *mover, report);

    const std::vector<Area_Show*> spots = platform::components_in<Area_Show>(root);
    // A missing marker container is reported once here; check_spots then skips its marker lookups
    // instead of repeating the fault for each spot.
    if (!spots.empty() && !global->Area_Shower) report.error("/", "Global.Area_Shower", "not set (needed by Area_Show)");
    for (const Area_Show* spot : spots) {
        const GameObject* room = spot->game_object().parent();
        // check_spots walks only the direct children of rooms, so a spot placed elsewhere would go
        // unnoticed without this check.
        if (!room || !room->get<Bg_Enter>())
            report.error(spot->game_object().path(), "Area_Show", "must sit on a direct child of a room");
    }
    for (const Bg_Enter* room : rooms) check_spots(room->game_object(), global->Area_Shower.get(), report);
}

}  // namespace scene
