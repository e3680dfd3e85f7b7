#include "rooms_fixture.hpp"

#include <stdexcept>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "scene/Area_Show.hpp"
#include "scene/Bg_Enter.hpp"
#include "scene/Bgmove.hpp"
#include "scene/register_types.hpp"

namespace testing_support {

using platform::GameObject;

namespace {

// Before any component exists (registering again later would swap tables under live ones).
const bool registered = [] {
    if (!platform::registry().find("Bg_Enter")) scene::register_types(platform::registry());
    return true;
}();

constexpr int area_markers = 5;

void add_spot(GameObject& room, const std::string& name, platform::Vec3 position, const char* zoom_view_end,
              float scale = 0.6f) {
    GameObject& spot = room.add_child(name);
    spot.local_position = position;
    auto& area = spot.add<scene::Area_Show>();
    area.zoom_view_end = zoom_view_end;
    area.scale = scale;
}

GameObject& add_arrow(GameObject& inventory, const std::string& name, float x) {
    GameObject& arrow = inventory.add_child(name);
    arrow.local_position = {x, 0, 0};
    arrow.local_scale = {100, 100, 1};
    arrow.add<platform::BoxCollider>().size = {1, 1};
    arrow.add<platform::Sprite>();
    arrow.add<scene::Bgmove>();
    return arrow;
}

platform::Vec2 screen_point(GameRun& run, std::string_view path) {
    GameObject& target = run.at(path);
    auto* box = target.get<platform::BoxCollider>();
    if (!box) throw std::runtime_error("no collider at " + std::string(path));
    platform::Vec2 c[4];
    box->world_corners(c);
    return run.world.camera().world_to_screen((c[0] + c[1] + c[2] + c[3]) * 0.25f);
}

}  // namespace

GameObject& add_room(GameObject& root, const RoomSpec& setup) {
    const std::string name = "Bg" + std::to_string(setup.number);
    GameObject* room = root.find_child(name);
    if (!room) room = &root.add_child(name);
    room->set_active(false);
    auto& enter = room->add<scene::Bg_Enter>();
    enter.left_bg_num = setup.left_bg_num;
    enter.right_bg_num = setup.right_bg_num;
    enter.left_bg_rot = setup.left_bg_rot;
    enter.right_bg_rot = setup.right_bg_rot;
    enter.seen_true = setup.seen_true;
    return *room;
}

GameObject& add_jump_spot(GameObject& room, const std::string& name, platform::Vec3 position) {
    GameObject& spot = room.add_child(name);
    spot.local_position = position;
    spot.add<platform::BoxCollider>().size = {100, 100};
    spot.add<scene::Bgmove>();
    return spot;
}

std::shared_ptr<GameObject> build_rooms_scene() {
    auto root = build_game_scene();
    root->get<core::Global>()->total_progress_count = 10;

    GameObject& inventory = *root->find("inventory");
    add_arrow(inventory, "left_arw", -700);
    add_arrow(inventory, "right_arw", 700);

    GameObject& bg1 = add_room(*root, {.number = 1, .right_bg_num = 2, .seen_true = "3,8"});
    add_spot(bg1, "spot_a", {-300, 100, 0}, "code5");
    bg1.add_child("plain").local_position = {-100, 100, 0};
    add_spot(bg1, "spot_b", {100, 100, 0}, "");
    add_spot(bg1, "spot_c", {300, -150, 0}, "obj7", 0.8f);
    add_jump_spot(bg1, "jmp3", {0, 250, 0}).add<platform::Sprite>();

    add_room(*root, {.number = 2, .left_bg_num = 1, .right_bg_num = 3, .right_bg_rot = scene::Bg_Enter::new_room_ad_rot});
    GameObject& bg3 = add_room(*root, {.number = 3});
    add_jump_spot(bg3, "jmp1", {-200, 0, 0});
    add_jump_spot(bg3, "go_12", {200, 0, 0});
    add_room(*root, {.number = 12});

    GameObject& markers = *root->find("Area_Shower");
    markers.local_position = {50, -40, 0};
    for (int i = 1; i <= area_markers; ++i) {
        GameObject& marker = markers.add_child("Area" + std::to_string(i));
        marker.set_active(false);
        marker.add<platform::ParticleEmitter>().play_on_enable = false;
    }
    return root;
}

void start_rooms(GameRun& run, std::shared_ptr<GameObject> scene) {
    run.start(std::move(scene));
}

void show_first_room(GameRun& run) {
    run.at("Title").set_active(false);
    for (const char* shown : {"Bg1", "inventory", "Left_Menu"}) run.at(shown).set_active(true);
    run.step();
}

void press_on(GameRun& run, std::string_view path) {
    const platform::Vec2 p = screen_point(run, path);
    run.world.input().pointer_moved(p);
    run.world.input().pointer_pressed(p);
    run.step();
}

void release_pointer(GameRun& run) {
    run.world.input().pointer_released(run.world.input().pointer_position());
    run.step();
}

void click_on(GameRun& run, std::string_view path) {
    press_on(run, path);
    release_pointer(run);
}

}  // namespace testing_support
