#pragma once
// The frame's draw list: what the renderer components describe, in drawing order, with no
// pixels yet. Backends (SDL_Renderer, the web page's canvas) consume it.
//
// Every item is one picture drawn through one transform from the component's local units to
// the game's screen pixels (1600 x 720 reference, y down), as one or more textured quads
// (a sprite: one; a text run: one per glyph). An item may carry a fan: a polygon in local
// units, star-shaped around its first point, that the item's single quad is clipped to
// (radial fill). Items are ordered by sorting order; ties keep tree order.
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "formats/image.hpp"
#include "runtime/math.hpp"

namespace platform {

class World;
class Component;
class GameObject;
class Renderer;
struct Camera;
struct TypeInfo;

// 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Transform2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Average pixels per local unit (for baking text at the size it shows).
    float scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

// A rectangle in local units (y up) and the part of the picture it shows, in image pixels
// (y down). (u0, v0) is shown at (left, top) and (u1, v1) at (right, bottom), so a mirrored
// quad is one whose left lies right of its right.
struct Quad {
    float left = 0, bottom = 0, right = 0, top = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;

    // The whole picture over a `size` rectangle centred on the origin.
    static Quad centered(Vec2 size, const Image& image, bool flip_x = false, bool flip_y = false);
    // Picture coordinates (pixels) at a local point of the quad.
    Vec2 uv_at(Vec2 local) const;
};

struct DrawItem {
    std::shared_ptr<const Image> image;
    Transform2 transform;  // local units -> game screen pixels
    Color color;           // tint; a is the opacity
    int sorting_order = 0;
    uint32_t first_quad = 0, quad_count = 0;
    uint32_t first_point = 0, point_count = 0;  // the fan; 0 points: no clipping
    // The component that described it (null for items drawn outside the scene, as the GUI pass).
    const Renderer* source = nullptr;
};

class DrawList {
public:
    // Starts a frame seen through `camera`; keeps the storage of the last frame. `output_scale`
    // is how many output pixels a game pixel becomes (the letterbox scale), so text is baked
    // at the size it is shown.
    void begin(const Camera& camera, float output_scale = 1);
    // Stable sort by sorting order; after it, items() is in drawing order.
    void finish();

    // Camera projection of an object's world matrix.
    Transform2 to_screen(const Affine& world) const;

    // Starts an item; the quads and fan points that follow belong to it.
    void add(std::shared_ptr<const Image> image, const Transform2& transform, Color color, int sorting_order);
    void add_quad(const Quad& quad);
    void add_fan_point(Vec2 local);

    std::span<const DrawItem> items() const { return items_; }
    std::span<const Quad> quads(const DrawItem& item) const { return {quads_.data() + item.first_quad, item.quad_count}; }
    std::span<const Vec2> fan(const DrawItem& item) const { return {points_.data() + item.first_point, item.point_count}; }
    Vec2 screen_size() const { return screen_size_; }
    float output_scale() const { return output_scale_; }
    size_t size() const { return items_.size(); }

private:
    friend void build_draw_list(World&, DrawList&, float);
    void walk(const GameObject& obj, const Affine& parent);
    // Whether components of a type draw, found once per type: a dynamic_cast per component
    // per frame costs more than the rest of the walk.
    const Renderer* as_renderer(const Component& c);

    Transform2 projection_;
    Vec2 screen_size_{1600, 720};
    float output_scale_ = 1;
    std::vector<DrawItem> items_;
    std::vector<DrawItem> sorted_;
    std::vector<uint32_t> keys_, order_, scratch_;
    std::vector<std::pair<const TypeInfo*, bool>> renderer_types_;
    std::vector<Quad> quads_;
    std::vector<Vec2> points_;
};

// Walks the world's tree (active objects, enabled renderers) with world matrices computed top
// down once per frame, and fills `out` in drawing order.
void build_draw_list(World& world, DrawList& out, float output_scale = 1);

}  // namespace platform
