/*
 * Builds, combines and applies the affine maps that place objects. trs makes a map from position,
 * rotation and scale, the product chains a parent's map with a child's, and inverse_apply_xy takes
 * a world point back to local coordinates. Maps that only turn about z take shorter paths with the
 * same meaning as the general ones.
 */
#include "runtime/math.hpp"

#include <numbers>

namespace platform {

Affine Affine::trs(Vec3 p, Vec3 e, Vec3 s) {
    Affine out;
    out.t = p;
    if (e.x == 0 && e.y == 0) {
        // Flat objects (nearly all of them) turn only about z.
        float cz = 1, sz = 0;
        if (e.z != 0) {
            const float k = std::numbers::pi_v<float> / 180.0f;
            cz = std::cos(e.z * k);
            sz = std::sin(e.z * k);
        }
        // Each column carries one axis's scale. With a turn of 90 degrees and scale (2, 3, 1), the
        // point (1, 0) lands on about (0, 2).
        out.m[0][0] = cz * s.x, out.m[0][1] = -sz * s.y, out.m[0][2] = 0;
        out.m[1][0] = sz * s.x, out.m[1][1] = cz * s.y, out.m[1][2] = 0;
        out.m[2][0] = 0, out.m[2][1] = 0, out.m[2][2] = s.z;
        return out;
    }
    // Rotation order: z first, then x, then y (R = Ry * Rx * Rz), applied after scale.
    const float k = std::numbers::pi_v<float> / 180.0f;
    const float cx = std::cos(e.x * k), sx = std::sin(e.x * k);
    const float cy = std::cos(e.y * k), sy = std::sin(e.y * k);
    const float cz = std::cos(e.z * k), sz = std::sin(e.z * k);
    const float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    const float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    const float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
    float a[3][3], r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            a[i][j] = 0;
            for (int q = 0; q < 3; ++q) a[i][j] += rx[i][q] * rz[q][j];
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = 0;
            for (int q = 0; q < 3; ++q) r[i][j] += ry[i][q] * a[q][j];
        }
    // Scaling columns equals multiplying by the scale on the right, so a point is scaled before it
    // is rotated.
    const float sc[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = r[i][j] * sc[j];
    return out;
}

namespace {
// Exact comparison is enough: the flat branch of trs writes true zeros here, and products of flat
// maps keep them.
bool flat(const float m[3][3]) { return m[0][2] == 0 && m[1][2] == 0 && m[2][0] == 0 && m[2][1] == 0; }
}  // namespace

// The right-hand map acts first: (a * b).apply(p) is a.apply(b.apply(p)) up to rounding, so a
// parent goes on the left.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    if (flat(m) && flat(o.m)) {
        // Both keep the xy plane: a 2x2 product and the z scale.
        r.m[0][0] = m[0][0] * o.m[0][0] + m[0][1] * o.m[1][0];
        r.m[0][1] = m[0][0] * o.m[0][1] + m[0][1] * o.m[1][1];
        r.m[1][0] = m[1][0] * o.m[0][0] + m[1][1] * o.m[1][0];
        r.m[1][1] = m[1][0] * o.m[0][1] + m[1][1] * o.m[1][1];
        r.m[2][2] = m[2][2] * o.m[2][2];
        r.t = {m[0][0] * o.t.x + m[0][1] * o.t.y + t.x, m[1][0] * o.t.x + m[1][1] * o.t.y + t.y, m[2][2] * o.t.z + t.z};
        return r;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    r.t = apply(o.t);
    return r;
}

Vec3 Affine::apply(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
}

// Solves the 2x2 part by its determinant, taking local z as 0. With scale 2 and translation (10,
// 0), world (14, 6) gives (2, 3). When the determinant is near zero, as for a panel seen edge-on,
// local is left unwritten.
bool Affine::inverse_apply_xy(Vec2 w, Vec2& local) const {
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (std::fabs(det) < 1e-12f) return false;
    const float dx = w.x - t.x, dy = w.y - t.y;
    local.x = (m[1][1] * dx - m[0][1] * dy) / det;
    local.y = (-m[1][0] * dx + m[0][0] * dy) / det;
    return true;
}

}  // namespace platform
