/*
 * Turns the world's object tree into a flat list of draw items for one frame. build_draw_list()
 * runs the steps in a fixed order: begin() empties the list and sets the projection, walk() lets
 * the renderers append items, finish() sorts them. Items refer to their quads and fan points by
 * index into shared arrays, so sorting moves items and leaves those arrays alone.
 */
#include "runtime/draw_list.hpp"

#include <algorithm>
#include <utility>

#include "formats/invariant.hpp"
#include "runtime/registry.hpp"
#include "runtime/renderer.hpp"
#include "runtime/world.hpp"

namespace platform {

// A flip swaps two edges and leaves the picture coordinates as they are. A size of 4 x 2 gives
// left -2 and right 2; with flip_x, left is 2 and right -2.
Quad Quad::centered(Vec2 size, const Image& image, bool flip_x, bool flip_y) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Quad q{-hx, -hy, hx, hy, 0, 0, float(image.width), float(image.height)};
    if (flip_x) std::swap(q.left, q.right);
    if (flip_y) std::swap(q.bottom, q.top);
    return q;
}

Vec2 Quad::uv_at(Vec2 p) const {
    const float fx = right != left ? (p.x - left) / (right - left) : 0.0f;
    const float fy = top != bottom ? (top - p.y) / (top - bottom) : 0.0f;
    return {u0 + (u1 - u0) * fx, v0 + (v1 - v0) * fy};
}

void DrawList::begin(const Camera& camera, float output_scale) {
    output_scale_ = output_scale > 0 ? output_scale : 1;
    items_.clear();
    quads_.clear();
    points_.clear();
    screen_size_ = camera.screen_size;
    // world -> screen: x right from the centre, y flipped (world y up, screen y down).
    const float k = camera.pixels_per_unit();
    // With k = 72, the camera at the origin and a 1600 x 720 screen, world (1, 1) lands at (872,
    // 288).
    projection_ = {k, 0, 0, -k, camera.screen_size.x * 0.5f - camera.center.x * k,
                   camera.screen_size.y * 0.5f + camera.center.y * k};
}

Transform2 DrawList::to_screen(const Affine& w) const {
    // Orthographic: the world's z is dropped, so rotations about x and y foreshorten.
    const Transform2& p = projection_;
    // The projection has no b or c term, so the matrix product shrinks to scaling the x row by p.a
    // and the y row by p.d.
    return {p.a * w.m[0][0], p.d * w.m[1][0], p.a * w.m[0][1], p.d * w.m[1][1], p.a * w.t.x + p.tx, p.d * w.t.y + p.ty};
}

void DrawList::add(std::shared_ptr<const Image> image, const Transform2& transform, Color color, int sorting_order) {
    DrawItem& item = items_.emplace_back();
    item.image = std::move(image);
    item.transform = transform;
    item.color = color;
    item.sorting_order = sorting_order;
    item.first_quad = uint32_t(quads_.size());
    item.first_point = uint32_t(points_.size());
}

// Quads and fan points belong to the item added last.
void DrawList::add_quad(const Quad& quad) {
    ESCAPE_ASSERT(!items_.empty());
    quads_.push_back(quad);
    ++items_.back().quad_count;
}

void DrawList::add_fan_point(Vec2 local) {
    ESCAPE_ASSERT(!items_.empty());
    points_.push_back(local);
    ++items_.back().point_count;
}

void DrawList::finish() {
    const size_t n = items_.size();
    if (n < 2) return;
    // Stable LSD radix sort of positions by order relative to the lowest order, one pass per
    // byte of the spread: a single counting pass while orders span fewer than 256 values.
    int lowest = items_[0].sorting_order, highest = lowest;
    bool sorted = true;
    for (size_t i = 1; i < n; ++i) {
        const int order = items_[i].sorting_order;
        sorted = sorted && order >= items_[i - 1].sorting_order;
        lowest = std::min(lowest, order);
        highest = std::max(highest, order);
    }
    if (sorted) return;
    keys_.resize(n);
    // The unsigned subtraction stays correct for negative orders and for a spread too wide for an
    // int. Orders 5, -1 and 300 become keys 6, 0 and 301, which take two passes.
    for (size_t i = 0; i < n; ++i) keys_[i] = uint32_t(items_[i].sorting_order) - uint32_t(lowest);
    const uint32_t spread = uint32_t(highest) - uint32_t(lowest);
    order_.resize(n);
    scratch_.resize(n);
    for (uint32_t i = 0; i < n; ++i) order_[i] = i;
    for (int shift = 0; shift < 32 && (spread >> shift) != 0; shift += 8) {
        uint32_t count[256] = {};
        for (uint32_t key : keys_) ++count[(key >> shift) & 0xFF];
        uint32_t start = 0;
        // Turns each count into the first output slot of its byte value.
        for (uint32_t& c : count) start += std::exchange(c, start);
        for (uint32_t i : order_) scratch_[count[(keys_[i] >> shift) & 0xFF]++] = i;
        order_.swap(scratch_);
    }
    sorted_.clear();
    // Quads can no longer be added after this, since add_quad() writes to the last item, which may
    // now be another one.
    for (uint32_t i : order_) sorted_.push_back(std::move(items_[i]));
    items_.swap(sorted_);
}

const Renderer* DrawList::as_renderer(const Component& c) {
    const TypeInfo* type = &c.type();
    // The answer is cached by the address of the TypeInfo and survives begin(), so components
    // sharing one must agree on whether they are renderers.
    for (const auto& [known, draws] : renderer_types_)
        if (known == type) return draws ? static_cast<const Renderer*>(&c) : nullptr;
    const auto* r = dynamic_cast<const Renderer*>(&c);
    renderer_types_.emplace_back(type, r != nullptr);
    return r;
}

namespace {

// parent * local, without trigonometry or a full product for the common unrotated object.
Affine world_of(const GameObject& obj, const Affine& parent) {
    const Vec3 e = obj.local_euler;
    if (e.x != 0 || e.y != 0 || e.z != 0) return parent * obj.local_matrix();
    Affine m;
    const float s[3] = {obj.local_scale.x, obj.local_scale.y, obj.local_scale.z};
    // Multiplying by a pure scale just scales the parent's columns.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.m[i][j] = parent.m[i][j] * s[j];
    m.t = parent.apply(obj.local_position);
    return m;
}

}  // namespace

void DrawList::walk(const GameObject& obj, const Affine& parent) {
    // An inactive object ends the walk for its whole subtree, while a disabled component is
    // skipped alone.
    if (!obj.active_in_hierarchy()) return;
    const Affine world = world_of(obj, parent);
    for (const auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (const Renderer* r = as_renderer(*c)) {
            const size_t first = items_.size();
            r->emit(*this, world);
            // emit() may add several items or none, so the whole range it appended gets its source
            // here.
            for (size_t i = first; i < items_.size(); ++i) items_[i].source = r;
        }
    }
    for (const auto& child : obj.children()) walk(*child, world);
}

void build_draw_list(World& world, DrawList& out, float output_scale) {
    out.begin(world.camera(), output_scale);
    out.walk(world.root(), Affine{});
    out.finish();
}

}  // namespace platform
