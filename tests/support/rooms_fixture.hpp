#pragma once
// The skeleton game scene with rooms to walk through, and the pointer work of a player.
#include <memory>
#include <string>
#include <string_view>

#include "runtime/game_object.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

// build_game_scene() plus:
//   inventory/left_arw and inventory/right_arw: Bgmove, a 1 x 1 collider, a sprite, at the
//     screen's left and right edges;
//   Bg1 (right 2; seen_true "3,8") with children, in order: spot_a (Area_Show "code5"), plain (no
//     Area_Show), spot_b (Area_Show ""), spot_c (Area_Show "obj7", scale 0.8), jmp3 (jump spot to
//     room 3, with a sprite);
//   Bg2 (left 1, right 3, right arrow turned -90: the room that asks for the new-room ad);
//   Bg3 (no arrows) with the jump spots jmp1 (to room 1) and go_12 (to room 12), and Bg12 (no
//     arrows, no spots);
//   Area_Shower (moved off the origin) with the markers Area1 to Area5, inactive, each with a
//     particle effect that does not play by itself.
// The Global counts 10 progress steps.
std::shared_ptr<platform::GameObject> build_rooms_scene();

// Bg_Enter's fields for one room.
struct RoomSpec {
    int number = 1;
    int left_bg_num = 0, right_bg_num = 0;
    int left_bg_rot = 180, right_bg_rot = 0;
    std::string seen_true = "";
};

// Room setup.number (made at the end of the root's children unless there is one), inactive, with
// its Bg_Enter.
platform::GameObject& add_room(platform::GameObject& root, const RoomSpec& setup);
// A jump spot (Bgmove and a collider) named `name` under `room`, at `position` in the room.
platform::GameObject& add_jump_spot(platform::GameObject& room, const std::string& name, platform::Vec3 position);

// Back to a new run's class-wide state of the room scripts, then run.start(scene).
void start_rooms(GameRun& run, std::shared_ptr<platform::GameObject> scene = build_rooms_scene());
// What Play shows: room 1, the inventory with the arrows and the side menu; one frame follows.
void show_first_room(GameRun& run);

// Pointer work at the centre of an object's collider; each is one frame.
void press_on(GameRun& run, std::string_view path);
void release_pointer(GameRun& run);
void click_on(GameRun& run, std::string_view path);

}  // namespace testing_support
