#pragma once
// Small value types of the 2D runtime. World space is y-up; screen space is y-down pixels.
#include <cmath>
#include <cstdint>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec2 xy() const { return {x, y}; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};

// Affine map of 3D space (3x3 linear part plus translation). Objects live in the z = 0 plane
// of their parent; rotations about x and y (flipping panels) foreshorten them on screen.
struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;

    static Affine trs(Vec3 position, Vec3 euler_degrees, Vec3 scale);
    Affine operator*(const Affine& o) const;
    Vec3 apply(Vec3 p) const;
    Vec2 apply(Vec2 p) const { Vec3 r = apply(Vec3{p.x, p.y, 0}); return {r.x, r.y}; }
    // Inverse of the xy part, used by point tests; false when the map is degenerate.
    bool inverse_apply_xy(Vec2 world, Vec2& local) const;
};

// Nearest whole number, halves to the even neighbour.
inline float round_half_even(float v) { return std::nearbyint(v); }
inline int round_to_int(float v) { return static_cast<int>(std::nearbyint(v)); }

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace platform
