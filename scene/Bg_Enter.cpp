/*
 * Connects the shown room to state that other objects use: its neighbour numbers go to Global,
 * where the arrows' Bgmove reads them on release, and the arrows are turned or hidden to match.
 * on_created finds Global, on_enabled repeats the setup and save at each showing, and on_started
 * does the first showing's clues and ad request. Area_viewer_fun works separately and pairs the
 * room's children with numbered markers by position. Without Global these steps return early.
 */
#include "scene/Bg_Enter.hpp"

#include <string_view>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry_json.hpp"
#include "scene/Area_Show.hpp"
#include "scene/scene_paths.hpp"
#include "scene/zoom_views.hpp"

namespace scene {

using core::Global;
using platform::GameObject;

namespace {

// The arrows' look at rest; a press in progress shrinks them.
constexpr platform::Vec3 arrow_scale{100, 100, 1};

// Room 0 means no neighbour: the arrow is hidden and keeps its last rotation, which the next room
// that shows it overwrites.
void show_arrow(GameObject* arrow, int room, int rotation) {
    if (!arrow) return;  // its lookup logged the fault
    arrow->set_active(room != 0);
    if (room != 0) arrow->local_euler = {0, 0, float(rotation)};
}

}  // namespace

void Bg_Enter::reset_class_state() {
    left_arw.reset();
    right_arw.reset();
    global.reset();
}

void Bg_Enter::on_created() { global = core::find_global(*this); }

void Bg_Enter::on_enabled() {
    if (!global) return;
    global->test_fun(seen_true, false, "0", 0);

    left_arw = global->canvas_child(paths::left_arrow);
    right_arw = global->canvas_child(paths::right_arrow);
    for (GameObject* arrow : {left_arw.get(), right_arw.get()})
        if (arrow) arrow->local_scale = arrow_scale;

    // Copied before the save below. Bgmove::target_room reads these two, so a press on an arrow
    // follows the room enabled last.
    Global::left_bg_num = left_bg_num;
    Global::right_bg_num = right_bg_num;
    show_arrow(left_arw.get(), left_bg_num, left_bg_rot);
    show_arrow(right_arw.get(), right_bg_num, right_bg_rot);

    Global::resume = true;
    global->SaveGame();
}

void Bg_Enter::on_started() {
    if (!global) return;
    Global::resume = true;
    mark_seen();
    // With right_bg_rot at -90 the request goes out; the default 0 sends none.
    if (right_bg_rot == new_room_ad_rot) global->open_new_bg_ad_fun();
    global->progress_testing_show();
}

// One save per clue, as each is marked.
void Bg_Enter::mark_seen() {
    // For "4,17" the loop saves twice when both items are newly marked.
    if (seen_true.empty()) return;
    for (const std::string& item : comma_items(seen_true))
        if (scene::mark_seen(item, game_object(), "Bg_Enter.seen_true")) global->SaveGame();
}

void Bg_Enter::Area_viewer_fun() {
    if (!global) return;
    GameObject* markers = global->Area_Shower.get();
    if (!markers) {
        platform::log::error("Global.Area_Shower is not set");
        return;
    }
    const GameObject& room = game_object();
    // Marker i belongs to the room's i-th child, counting from 1.
    for (size_t i = 1; i <= room.child_count(); ++i) {
        const GameObject& spot = *room.child(i - 1);
        const Area_Show* area = spot.get<Area_Show>();
        // Skipped children still count, so if children 1 and 2 have no Area_Show, the third child
        // still uses marker 3.
        if (!area || Global::conditions_checker(area->zoom_view_end)) continue;
        // A spot without its marker is a scene fault the validation reports.
        GameObject* marker = markers->find_child(std::string(paths::area_marker_prefix) + std::to_string(i));
        if (!marker) continue;
        marker->set_active(true);
        marker->set_world_position(spot.world_position());
        marker->local_scale = {area->scale, area->scale, area->scale};
        if (auto* effect = marker->get_in_children<platform::ParticleEmitter>()) effect->play();
    }
}

void Bg_Enter::describe(platform::TypeBuilder<Bg_Enter>& t) {
    t.field("left_bg_num", &Bg_Enter::left_bg_num)
        .field("right_bg_num", &Bg_Enter::right_bg_num)
        .field("left_bg_rot", &Bg_Enter::left_bg_rot)
        .field("right_bg_rot", &Bg_Enter::right_bg_rot)
        .field("seen_true", &Bg_Enter::seen_true)
        .method("Area_viewer_fun", &Bg_Enter::Area_viewer_fun);
}

}  // namespace scene
