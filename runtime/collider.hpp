#pragma once
// Box collider: a rectangle of `size` centred at `offset` in the object's local space.
#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace platform {

class BoxCollider : public ComponentOf<BoxCollider> {
public:
    static constexpr Kind kind_of_type = Kind::collider;
    using kind_base = BoxCollider;  // every component of this kind is at least a BoxCollider
    BoxCollider() : ComponentOf(Kind::collider) {}
    BoxCollider(const BoxCollider&) = default;

    Vec2 size{1, 1};
    Vec2 offset{};
    bool is_trigger = false;

    bool contains(Vec2 world_point) const { return contains(world_point, game_object().world_matrix()); }
    // The same with the object's world matrix already at hand.
    bool contains(Vec2 world_point, const Affine& world) const;
    // Corners in world space, counter-clockwise from bottom-left.
    void world_corners(Vec2 out[4]) const { world_corners(game_object().world_matrix(), out); }
    void world_corners(const Affine& world, Vec2 out[4]) const;
    bool overlaps(const BoxCollider& other) const;

    static void describe(TypeBuilder<BoxCollider>& t);
};

// Whether two convex quadrilaterals (corners in order) share any point.
bool quads_overlap(const Vec2 a[4], const Vec2 b[4]);

}  // namespace platform
