/*
 * Tests a box against points and other boxes under the object's world matrix. A point is taken
 * back into local space, where the box is upright; two boxes are compared by their world corners.
 * Borders count as inside in both tests.
 */
#include "runtime/collider.hpp"

#include <algorithm>
#include <cmath>

#include "runtime/registry_json.hpp"

namespace platform {

bool BoxCollider::contains(Vec2 p, const Affine& m) const {
    Vec2 local;
    // Without an inverse there is no local point to compare, so nothing is contained.
    if (!m.inverse_apply_xy(p, local)) return false;
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

void BoxCollider::world_corners(const Affine& m, Vec2 out[4]) const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // The corners run round the box, as the overlap test takes neighbours for edges.
    out[0] = m.apply(Vec2{offset.x - hx, offset.y - hy});
    out[1] = m.apply(Vec2{offset.x + hx, offset.y - hy});
    out[2] = m.apply(Vec2{offset.x + hx, offset.y + hy});
    out[3] = m.apply(Vec2{offset.x - hx, offset.y + hy});
}

namespace {
// Separating-axis test for two convex quadrilaterals.
bool separated_on_axes(const Vec2 a[4], const Vec2 b[4]) {
    for (int i = 0; i < 4; ++i) {
        const Vec2 e = a[(i + 1) % 4] - a[i];
        const Vec2 axis{-e.y, e.x};
        // A box of zero width has edges of no length; their axis would separate nothing.
        if (axis.x == 0 && axis.y == 0) continue;
        float amin = INFINITY, amax = -INFINITY, bmin = INFINITY, bmax = -INFINITY;
        for (int k = 0; k < 4; ++k) {
            const float pa = a[k].x * axis.x + a[k].y * axis.y;
            const float pb = b[k].x * axis.x + b[k].y * axis.y;
            amin = std::min(amin, pa), amax = std::max(amax, pa);
            bmin = std::min(bmin, pb), bmax = std::max(bmax, pb);
        }
        // Strict, so ranges 0..1 and 1..2 touch and still overlap.
        if (amax < bmin || bmax < amin) return true;
    }
    return false;
}
}  // namespace

// Each call tries only its first quad's edges, so both orders are needed.
bool quads_overlap(const Vec2 a[4], const Vec2 b[4]) { return !separated_on_axes(a, b) && !separated_on_axes(b, a); }

bool BoxCollider::overlaps(const BoxCollider& other) const {
    Vec2 a[4], b[4];
    world_corners(a);
    other.world_corners(b);
    return quads_overlap(a, b);
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size).field("offset", &BoxCollider::offset).field("is_trigger", &BoxCollider::is_trigger);
}

}  // namespace platform
