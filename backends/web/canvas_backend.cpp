#include "backends/web/canvas_backend.hpp"

#include "backends/web/handle_table.hpp"
#include "backends/web/js_calls.hpp"

namespace platform {

namespace {

enum Target { page_canvas = 0, capture_canvas = 1 };

// One table for the page: every canvas draws from the same pictures.
HandleTable<Image>& textures() {
    static HandleTable<Image> table(&escape_js_texture_drop);
    return table;
}

}  // namespace

void CanvasBackend::fit_canvas() { escape_js_canvas_fit(&width_, &height_); }

Letterbox CanvasBackend::letterbox() const { return Letterbox::fit(game_size_, width_, height_); }

// Commands: the game's rectangle (x, y, w, h), then per item: texture, r, g, b, a, the 2x3 matrix
// from local units to canvas pixels, the quad and fan point counts, 8 floats a quad (left,
// bottom, right, top, u0, v0, u1, v1) and 2 a fan point.
void CanvasBackend::encode(const DrawList& list, const Letterbox& box) {
    textures().drop_dead();
    commands_.assign({box.x, box.y, box.game_size.x * box.scale, box.game_size.y * box.scale});
    for (const DrawItem& item : list.items()) {
        if (!item.image || item.color.a <= 0) continue;
        bool fresh = false;
        const uint32_t id = textures().id_for(item.image, fresh);
        if (fresh) escape_js_texture_create(id, item.image->width, item.image->height, item.image->rgba.data());
        const Transform2& t = item.transform;
        const float s = box.scale;
        const auto quads = list.quads(item);
        const auto fan = list.fan(item);
        commands_.insert(commands_.end(), {float(id), item.color.r, item.color.g, item.color.b, item.color.a, s * t.a,
                                           s * t.b, s * t.c, s * t.d, s * t.tx + box.x, s * t.ty + box.y,
                                           float(quads.size()), float(fan.size())});
        for (const Quad& q : quads)
            commands_.insert(commands_.end(), {q.left, q.bottom, q.right, q.top, q.u0, q.v0, q.u1, q.v1});
        for (Vec2 p : fan) commands_.insert(commands_.end(), {p.x, p.y});
    }
}

void CanvasBackend::draw(const DrawList& list) {
    game_size_ = list.screen_size();
    encode(list, letterbox());
    escape_js_canvas_draw(page_canvas, commands_.data(), int(commands_.size()), width_, height_);
}

Image CanvasBackend::render_to_image(const DrawList& list, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    encode(list, Letterbox::fit(list.screen_size(), width, height));
    escape_js_canvas_draw(capture_canvas, commands_.data(), int(commands_.size()), width, height);
    Image image(width, height);
    escape_js_capture_read(image.rgba.data(), width, height);
    return image;
}

std::unique_ptr<OffscreenRenderer> make_offscreen_renderer(int, int) { return std::make_unique<CanvasBackend>(); }

}  // namespace platform
