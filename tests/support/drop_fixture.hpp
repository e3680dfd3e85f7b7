#pragma once
// The skeleton game scene with a working inventory strip whose objects can be dragged, use
// targets (boards) in room 1, and a player's pointer drags through the real frame loop.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/game_object.hpp"
#include "scene/HitScript.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

// The strip's visible window (world y, bottom inclusive) and its down button's world x.
constexpr float window_bottom = -3.0f;
constexpr float window_top = 1.0f;
constexpr float panel_down_x = 7.0f;
// Distance between the pictures (gaps) of a board's panel, in room units.
constexpr float picture_pitch = 100;
// What a panel picture's sprite measures, in its own units.
constexpr platform::Vec2 picture_size{40, 30};
// The panel animation's clip and its length.
constexpr const char* panel_clip = ESCAPE_TEST_DATA "/drop/panel_open.clip.json";
constexpr float panel_clip_seconds = 0.8f;
// The inner list of the fixture's Container_Zoom: object 19 opens inner view 3, marking 40, 41.
constexpr int inner_object = 19;

struct BoardSpec {
    std::string name;               // "board3", "key_hit1", ...
    platform::Vec3 position{};      // in Bg1 (root units: the screen's pixels)
    std::vector<int> hit_arr;
    int Hit_Type = 1;
    scene::MyEnum Hit_move_type = scene::MyEnum::None;
    bool Panel_Active = false;
    bool panel = true;              // a "panel" child
    bool panel_animation = false;   // the panel carries panel_clip
    bool pictures = true;           // the panel has a picture named by each entry of hit_arr
    std::vector<int> left_out;      // entries whose picture is left out all the same
    int Saw_Another_Hint = 0;
    float char_scale = 0;           // not 0: the final board, with a "char" child
    int Board_val = 0;
};

// The inventory scene (inventory_fixture.hpp) without collectables, plus:
//   Inventory_Script on every object of the slot template;
//   the navigation arrows inventory/left_arw and right_arw (bare);
//   inventory/i_btn with ipanel_down, bot_limit and up_limit marking the window above;
//   the hit effect "hit_eff" of Custom_Script, idle until played;
//   Container_Zoom on zoom_container (inner3 "19,40,41", with the inner view "inner3", the book
//     button Left_Menu/Book and an empty book);
//   the root's banner "complete" (inactive);
//   the boards in Bg1, each with a 100 x 100 collider, "panel" (pictures picture_pitch apart
//     along x, centred, each a sprite of picture_size), "object" (inactive), "char" (inactive,
//     final board only), and in Bg1 beside it "<name>_hidden" (active, its hide_arr) and
//     "<name>_shown" (inactive, its show_arr).
std::shared_ptr<platform::GameObject> build_drop_scene(const std::vector<BoardSpec>& boards);

// Back to a new run's class-wide state of the scene scripts; `inventory` becomes inv_arr when
// given (a run without a save file then starts with it); starts the run and shows room 1 with
// the strip.
void start_drop(GameRun& run, std::shared_ptr<platform::GameObject> scene,
                std::optional<std::vector<int>> inventory = std::nullopt);

// The object showing `number` in the newest slot that shows it; throws when none does.
platform::GameObject& inventory_object(GameRun& run, int number);
// Where a board's picture (gap) `number` is: "/Bg1/<board>/panel/<number>".
std::string picture_path(const std::string& board, int number);
// Whether the object at `path` has a box collider and it is enabled.
bool collider_on(GameRun& run, const std::string& path);

// Pointer work in the game's screen pixels at world points; each is one frame.
void pointer_press_at(GameRun& run, platform::Vec3 world);
void pointer_move_to(GameRun& run, platform::Vec3 world);
// Returns the world time before the release frame, when its handlers ran.
double pointer_release(GameRun& run);
// Presses on object `number` (at its centre), moves halfway and then onto `to`, releases.
// Returns the world time of the release.
double drag_object(GameRun& run, int number, platform::Vec3 to);
// The same onto the world position of the object at `path`.
double drag_object_onto(GameRun& run, int number, const std::string& path);

}  // namespace testing_support
