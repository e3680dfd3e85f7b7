#pragma once
// The skeleton game scene with collectable objects and a working inventory strip, and checks of
// the strip against inv_arr.
#include <memory>
#include <string>
#include <vector>

#include "runtime/game_object.hpp"
#include "scene/Object_Collect.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

// Object numbers the slot template and the flying picture have pictures for (0 to this).
constexpr int inventory_objects = 20;
// The column's place under "inventory" (root units, the screen's pixels) and its scale: slots
// 1.21 apart in the column are 1.21 world units apart. Its world y at rest is 0.5.
constexpr platform::Vec3 column_position{700, 50, 0};
constexpr float column_scale = 100;
// A collectable's collider side, in room units.
constexpr float collectable_side = 80;
// The inventory object in the slot template that comes with a collider of its own.
constexpr int object_with_own_collider = 11;

struct CollectableSpec {
    int number = 0;
    std::string room = "Bg1";  // "Bg1" or "Bg2"
    scene::effectz appear_effect = scene::effectz::None;
    std::string iobj_remove{};
    std::string iobj_conditions{};
    std::string name{};  // "obj" followed by the number when left empty
};

// build_conditions_scene() without its stand-in strip (the collect effect is there), plus:
//   inventory/Boxes: the column at column_position, scaled column_scale, with the box_add
//     (wired as Global.box_add and Global.Boxes);
//   the landing spot Box at the column's top;
//   templates/iBox: one inactive child per object number 0 to inventory_objects, named by it,
//     each with a sprite and a scale of its own (object_with_own_collider has a 2 x 2 collider);
//   tween_mc, moved under the root: one inactive picture per object number, then "effect";
//   the effect templates obj_coll_eff and BlueStar_eff, each with a particle effect;
//   the rooms Bg1 and Bg2 (inactive) holding the collectables, each with a sprite, a collider
//     and Object_Collect, laid out in a grid;
// and a total of 40 progress steps.
std::shared_ptr<platform::GameObject> build_inventory_scene(const std::vector<CollectableSpec>& objects);
// Objects 1 to `count` in Bg1, plain.
std::vector<CollectableSpec> plain_objects(int count);

// The scene path of a collectable.
std::string collectable_path(const CollectableSpec& setup);

// Back to a new run's class-wide state of the collecting scripts, then run.start(scene).
void start_inventory(GameRun& run, std::shared_ptr<platform::GameObject> scene);
// What Resume shows: room 1, the inventory with its column and the side menu; one frame follows.
void show_game(GameRun& run);

// Steps frames until `seconds` of game time have passed since `since` (a world time read before
// the step that did something, which is when that step's pointer handlers ran).
void wait_since(GameRun& run, double since, double seconds);
// Steps until no collected object is in flight and input is open again, then the slot moves end.
void settle(GameRun& run);

// The column's slots that are not on their way out, oldest first.
std::vector<platform::GameObject*> live_slots(GameRun& run);
// Empty when the column mirrors inv_arr: one slot per entry, slot i at its resting place for
// entry i and showing exactly object inv_arr[i]; else what differs.
std::string strip_mismatch(GameRun& run);

}  // namespace testing_support
