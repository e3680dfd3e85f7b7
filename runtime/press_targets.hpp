#pragma once
// What a press reaches on the current screen: every object the player is meant to press, drag
// or drop onto, and a point of the screen where a press really lands on it. `escape audit` and
// keyboard focus both walk this list, so what the audit passes is what focus can press.
//
// A press target is an object active in the hierarchy with an enabled box collider that some
// rule claims. The runtime's own rule claims objects with an enabled component whose type takes
// pointer input (on_pointer_down, on_pointer_drag or on_pointer_up: Button and the game's
// pointer scripts); the game layers
// add rules of their own with add_press_rule (drop targets, puzzle pieces). Objects whose
// collider lies wholly off the screen are not on this screen and are left out; an inventory
// slot scrolled out of the strip's window has its collider switched off, so it is left out too.
//
// For each target the collider's centre is tried first, then a grid over the collider, in
// screen order, keeping only points inside the screen. The first point where World::point_query
// returns one of the target's own colliders is the target's `point` and the target is
// `reachable`. Otherwise `point` is the first on-screen sample and `taken_by` is what the query
// returns there (null: nothing takes the press).
#include <functional>
#include <string>
#include <vector>

#include "runtime/math.hpp"

namespace platform {

class World;
class GameObject;
class BoxCollider;

struct PressTarget {
    GameObject* object = nullptr;
    BoxCollider* collider = nullptr;  // the collider the press lands on
    std::string role;                 // the type name of its pointer script ("Button", "Click_fun"),
                                      // or a game rule's name ("drop target", "puzzle piece")
    bool reachable = false;
    Vec2 point{};                     // game screen pixels (y down)
    GameObject* taken_by = nullptr;   // when not reachable: the object the query returns at `point`
};

// A rule names the role an object plays for presses, or returns "" when it plays none. It is
// asked only for objects active in the hierarchy with an enabled collider.
using PressRule = std::function<std::string(const GameObject&)>;
// Adds (or, under the same name, replaces) a rule; rules are asked after the runtime's own, in
// the order they were first added.
void add_press_rule(const std::string& name, PressRule rule);

// The press targets of the world's current screen, in tree order.
std::vector<PressTarget> press_targets(World& world);
// The role the rules give `object` ("" for none).
std::string press_role(const GameObject& object);

}  // namespace platform
