#pragma once
// Searches over a scene tree, for the scene checks that walk a loaded scene.
#include <string_view>
#include <vector>

#include "runtime/game_object.hpp"

namespace platform {

namespace detail {
template <class T>
void add_components(GameObject& object, std::vector<T*>& out) {
    for (const auto& c : object.components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : object.children()) add_components(*child, out);
}
}  // namespace detail

// Every component of type T (or derived from it) on `object` and below: parent first, children
// in order, components in order.
template <class T>
std::vector<T*> components_in(GameObject& object) {
    std::vector<T*> out;
    detail::add_components(object, out);
    return out;
}

// The first object called `name` at or below `object` (parent first), or nullptr.
inline GameObject* find_named(GameObject& object, std::string_view name) {
    if (object.name() == name) return &object;
    for (const auto& child : object.children())
        if (GameObject* hit = find_named(*child, name)) return hit;
    return nullptr;
}

}  // namespace platform
