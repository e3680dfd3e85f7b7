#pragma once
// Box collider: a rectangle of `size` centred at `offset` in the object's local space.
#include "platform/game_object.hpp"
#include "platform/registry.hpp"

namespace platform {

class BoxCollider : public ComponentOf<BoxCollider> {
public:
    Vec2 size{1, 1};
    Vec2 offset{};
    bool is_trigger = false;

    bool contains(Vec2 world_point) const;
    // Corners in world space, counter-clockwise from bottom-left.
    void world_corners(Vec2 out[4]) const;
    bool overlaps(const BoxCollider& other) const;

    static void describe(TypeBuilder<BoxCollider>& t) {
        t.field("size", &BoxCollider::size).field("offset", &BoxCollider::offset).field("is_trigger", &BoxCollider::is_trigger);
    }
};

}  // namespace platform
