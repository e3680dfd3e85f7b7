#include "runtime/raw_image.hpp"

#include "runtime/draw_list.hpp"
#include "runtime/registry_json.hpp"

namespace platform {

void RawImage::emit(DrawList& out, const Affine& world) const {
    auto picture = shown();
    if (!picture) return;
    const Vec2 rect = game_object().rect_size;
    const Vec2 size = rect.x > 0 && rect.y > 0 ? rect : Vec2{float(picture->width), float(picture->height)};
    const Quad quad = Quad::centered(size, *picture);
    out.add(std::move(picture), out.to_screen(world), color, sorting_order);
    out.add_quad(quad);
}

void RawImage::describe(TypeBuilder<RawImage>& t) {
    describe_renderer(t);
    t.field("image", &RawImage::image);
}

}  // namespace platform
