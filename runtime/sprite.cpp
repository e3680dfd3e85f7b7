/*
 * Works out how large a sprite is and turns it into a quad for the draw list. Bounds and drawing
 * both take their size from size_for, so the rectangle and the drawn picture agree.
 */
#include "runtime/sprite.hpp"

#include <algorithm>

#include "runtime/draw_list.hpp"
#include "runtime/registry_json.hpp"

namespace platform {

// The size is known without the pixels: hit tests and layout do not decode pictures.
Vec2 Sprite::drawn_size() const {
    return size_for(texture ? Vec2{float(texture->width), float(texture->height)} : picture_.size(world(), image.path));
}

Vec2 Sprite::size_for(Vec2 natural) const { return {size.x > 0 ? size.x : natural.x, size.y > 0 ? size.y : natural.y}; }

Bounds Sprite::bounds() const {
    const Affine m = game_object().world_matrix();
    const Vec2 half = drawn_size() * 0.5f;
    const Vec2 first = m.apply(Vec2{-half.x, -half.y});
    // Both ends start at a real corner, not at zero, so a sprite far from the origin does not get
    // a rectangle that reaches back to it.
    Bounds b{first, first};
    for (Vec2 corner : {Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}}) {
        const Vec2 p = m.apply(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

void Sprite::emit(DrawList& out, const Affine& world) const {
    auto picture = shown();
    if (!picture) return;
    // The quad reads the picture, so it is built before the pointer is moved into the list.
    const Quad quad = Quad::centered(size_for({float(picture->width), float(picture->height)}), *picture, flip_x, flip_y);
    out.add(std::move(picture), out.to_screen(world), color, sorting_order);
    out.add_quad(quad);
}

void Sprite::describe(TypeBuilder<Sprite>& t) {
    describe_renderer(t);
    t.field("image", &Sprite::image).field("flip_x", &Sprite::flip_x).field("flip_y", &Sprite::flip_y).field("size", &Sprite::size);
}

}  // namespace platform
