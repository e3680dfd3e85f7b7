#include "backends/sdl/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "runtime/log.hpp"

namespace platform {

namespace {

Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect game_rect(const Letterbox& box) {
    return {int(std::lround(box.x)), int(std::lround(box.y)), int(std::lround(box.game_size.x * box.scale)),
            int(std::lround(box.game_size.y * box.scale))};
}

// SDL's software triangle filler computes in 32-bit integers: a texel coordinate times twice a
// triangle's area (in half pixels) wraps for a large picture drawn large, and the texel it then
// reads lies outside the picture. Quads that are not axis-aligned (axis-aligned ones take its
// rectangle blitter) are drawn in pieces that keep that product, and every coordinate, in range.
constexpr double max_texel_area = double(1 << 27);  // texel coordinate x piece width x height
constexpr double max_piece_side = 1024;             // output pixels

bool axis_aligned(const Vec2 (&p)[4]) {
    return p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
}

// A plain panel: one opaque white pixel. SDL's software renderer stretches a picture into a
// scratch surface of the quad's size before each such draw; a panel gets the same pixels
// without it, filled when drawn opaque, else blended from a white picture of its own size.
bool white_pixel(const Image& image) {
    return image.width == 1 && image.height == 1 &&
           std::all_of(image.rgba.begin(), image.rgba.end(), [](uint8_t v) { return v == 255; });
}

// The longest side in output pixels that a piece of a picture whose texel coordinates reach
// `texels` may have.
double piece_side(double texels) {
    return std::clamp(std::sqrt(max_texel_area / std::max(texels, 1.0)) - 2, 8.0, max_piece_side);
}

bool fits_whole(const Vec2 (&p)[4], double texels) {
    const auto [x0, x1] = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x});
    const auto [y0, y1] = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y});
    const double side = piece_side(texels);
    return double(x1 - x0) <= side && double(y1 - y0) <= side;
}

// Clips a convex polygon to the side of the line `axis` = bound that `above` names; the
// clipped coordinate is set to the bound itself, so pieces meet exactly.
void clip(std::vector<Vec2>& polygon, int axis, float bound, bool above, std::vector<Vec2>& scratch) {
    const auto coord = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
    const auto in = [&](Vec2 p) { return above ? coord(p) >= bound : coord(p) <= bound; };
    scratch.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (in(a)) scratch.push_back(a);
        if (in(a) == in(b)) continue;
        const float t = (bound - coord(a)) / (coord(b) - coord(a));
        Vec2 cut = a + (b - a) * t;
        (axis == 0 ? cut.x : cut.y) = bound;
        scratch.push_back(cut);
    }
    polygon.swap(scratch);
}

// Draws quad `q` (or its fan, clipped) as a grid of pieces whose output sides are at most
// `side`, leaving out the pieces outside `clip_rect`; `corners` are q's corners on the output
// (left top, right top, right bottom, left bottom). Each piece goes to `emit` as a convex
// polygon in local units.
template <class Emit>
void draw_in_pieces(const Quad& q, std::span<const Vec2> fan, const Vec2 (&corners)[4], double side,
                    const SDL_Rect& clip_rect, Emit&& emit) {
    // Output = c0 + s ex + t ey for the quad's parameters s, t in [0, 1].
    const double c0x = corners[0].x, c0y = corners[0].y;
    const double exx = corners[1].x - c0x, exy = corners[1].y - c0y, eyx = corners[3].x - c0x, eyy = corners[3].y - c0y;
    const double det = exx * eyy - exy * eyx;
    if (std::fabs(det) < 1e-9) return;  // seen edge-on: nothing to draw
    constexpr double max_cells = 1 << 20;
    const int n = int(std::clamp(std::ceil(2 * std::max(std::fabs(exx), std::fabs(exy)) / side), 1.0, max_cells));
    const int m = int(std::clamp(std::ceil(2 * std::max(std::fabs(eyx), std::fabs(eyy)) / side), 1.0, max_cells));

    // The cells that the clip rectangle's preimage touches.
    double s0 = INFINITY, s1 = -INFINITY, t0 = INFINITY, t1 = -INFINITY;
    for (const auto& [px, py] : {std::pair{clip_rect.x, clip_rect.y}, {clip_rect.x + clip_rect.w, clip_rect.y},
                                 {clip_rect.x, clip_rect.y + clip_rect.h}, {clip_rect.x + clip_rect.w, clip_rect.y + clip_rect.h}}) {
        const double dx = px - c0x, dy = py - c0y;
        const double s = (dx * eyy - dy * eyx) / det, t = (exx * dy - exy * dx) / det;
        s0 = std::min(s0, s), s1 = std::max(s1, s), t0 = std::min(t0, t), t1 = std::max(t1, t);
    }
    const auto first = [](double v, int cells) { return int(std::clamp(std::floor(v * cells), 0.0, double(cells))); };
    const auto last = [](double v, int cells) { return int(std::clamp(std::ceil(v * cells), 0.0, double(cells))); };
    const auto x_at = [&](int i) { return i == n ? q.right : q.left + (q.right - q.left) * (float(i) / float(n)); };
    const auto y_at = [&](int j) { return j == m ? q.bottom : q.top + (q.bottom - q.top) * (float(j) / float(m)); };

    std::vector<Vec2> piece, scratch;
    for (int j = first(t0, m); j < last(t1, m); ++j) {
        for (int i = first(s0, n); i < last(s1, n); ++i) {
            // Left out when its output box misses the clip rectangle.
            double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
            for (const auto& [s, t] : {std::pair{i, j}, {i + 1, j}, {i, j + 1}, {i + 1, j + 1}}) {
                const double x = c0x + exx * s / n + eyx * t / m, y = c0y + exy * s / n + eyy * t / m;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
            if (x1 < clip_rect.x - 1 || x0 > clip_rect.x + clip_rect.w + 1 || y1 < clip_rect.y - 1 ||
                y0 > clip_rect.y + clip_rect.h + 1)
                continue;
            const float left = x_at(i), right = x_at(i + 1), top = y_at(j), bottom = y_at(j + 1);
            if (fan.empty()) {
                const Vec2 cell[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
                emit(std::span<const Vec2>(cell));
                continue;
            }
            for (size_t k = 1; k + 1 < fan.size(); ++k) {
                piece.assign({fan[0], fan[k], fan[k + 1]});
                clip(piece, 0, std::min(left, right), true, scratch);
                clip(piece, 0, std::max(left, right), false, scratch);
                clip(piece, 1, std::min(top, bottom), true, scratch);
                clip(piece, 1, std::max(top, bottom), false, scratch);
                // A corner on a cut comes out twice; the degenerate triangles it would make
                // confuse the renderer's search for rectangles among the triangles.
                const auto twice = std::unique(piece.begin(), piece.end(), [](Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; });
                piece.erase(twice, piece.end());
                if (piece.size() > 1 && piece.front().x == piece.back().x && piece.front().y == piece.back().y) piece.pop_back();
                if (piece.size() >= 3) emit(std::span<const Vec2>(piece));
            }
        }
    }
}

}  // namespace

SdlBackend::SdlBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

std::unique_ptr<SdlBackend> SdlBackend::create_software(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        log::error(std::string("software renderer: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    auto backend = std::make_unique<SdlBackend>(renderer);
    backend->surface_ = surface;
    return backend;
}

std::unique_ptr<OffscreenRenderer> make_offscreen_renderer(int width, int height) {
    return SdlBackend::create_software(width, height);
}

SdlBackend::~SdlBackend() {
    for (auto& [key, cached] : textures_)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    for (auto& [key, cached] : panels_of_size_) SDL_DestroyTexture(cached.texture);
    if (target_) SDL_DestroyTexture(target_);
    if (surface_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

void SdlBackend::drop_unused_textures() {
    std::erase_if(panels_of_size_, [this](auto& entry) {
        if (frame_ - entry.second.last_drawn <= idle_frames) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
    std::erase_if(textures_, [this](auto& entry) {
        if (!entry.second.image.expired() && frame_ - entry.second.last_drawn <= idle_frames) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        if (const auto image = entry.second.image.lock(); image && pixels_owner_) pixels_owner_->texture_dropped(*image);
        return true;
    });
}

SDL_Texture* SdlBackend::texture_for(const std::shared_ptr<const Image>& image) {
    if (!image) return nullptr;
    auto it = textures_.find(image.get());
    if (it != textures_.end()) {
        if (!it->second.image.expired()) {
            it->second.last_drawn = frame_;
            return it->second.texture;
        }
        // A new picture at the address of a freed one.
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    // Pixels that went to a texture of a window that has dropped it since: nothing to draw.
    if (image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) return nullptr;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
    if (texture && SDL_UpdateTexture(texture, nullptr, image->rgba.data(), image->width * 4) == 0) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        log::error("texture of " + std::to_string(image->width) + "x" + std::to_string(image->height) +
                   " picture: " + SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    textures_.emplace(image.get(), Cached{image, texture, frame_});
    if (texture && pixels_owner_) pixels_owner_->pixels_uploaded(*image);
    return texture;
}

bool SdlBackend::draw_panel(const DrawItem& item, std::span<const Quad> quads, const Letterbox& box, SDL_Color color) {
    panels_.clear();
    for (const Quad& q : quads) {
        const Vec2 corners[4] = {box.to_output(item.transform.apply({q.left, q.top})),
                                 box.to_output(item.transform.apply({q.right, q.top})),
                                 box.to_output(item.transform.apply({q.right, q.bottom})),
                                 box.to_output(item.transform.apply({q.left, q.bottom}))};
        if (!axis_aligned(corners)) return false;
        const auto [x0, x1] = std::minmax(corners[0].x, corners[2].x);
        const auto [y0, y1] = std::minmax(corners[0].y, corners[2].y);
        panels_.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    if (color.a == 255) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
        SDL_RenderFillRectsF(renderer_, panels_.data(), int(panels_.size()));
        return true;
    }
    // Every quad's picture first: a panel that cannot have one falls back to the stretched
    // pixel whole, with none of its quads blended twice.
    panel_textures_.clear();
    for (const SDL_FRect& rect : panels_) {
        // The renderer's own rounding of a copy's size.
        const int w = int(rect.w), h = int(rect.h);
        const bool empty = w < 1 || h < 1;
        SDL_Texture* white = empty ? nullptr : white_panel(w, h);
        if (!empty && !white) return false;
        panel_textures_.push_back(white);
    }
    for (size_t i = 0; i < panels_.size(); ++i) {
        SDL_Texture* white = panel_textures_[i];
        if (!white) continue;  // under a pixel wide or high: nothing to draw
        SDL_SetTextureColorMod(white, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(white, color.a);
        SDL_RenderCopyF(renderer_, white, nullptr, &panels_[i]);
    }
    return true;
}

SDL_Texture* SdlBackend::white_panel(int w, int h) {
    const uint64_t key = uint64_t(uint32_t(w)) << 32 | uint32_t(h);
    if (auto it = panels_of_size_.find(key); it != panels_of_size_.end()) {
        it->second.last_drawn = frame_;
        return it->second.texture;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    const std::vector<uint32_t> white(size_t(w) * size_t(h), 0xffffffffu);
    if (!texture || SDL_UpdateTexture(texture, nullptr, white.data(), w * 4) != 0) {
        log::error("texture of a " + std::to_string(w) + "x" + std::to_string(h) + " panel: " + SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    panels_of_size_.emplace(key, Cached{{}, texture, frame_});
    return texture;
}

void SdlBackend::draw_into(const DrawList& list, int width, int height) {
    ++frame_;
    game_size_ = list.screen_size();
    const Letterbox box = Letterbox::fit(game_size_, width, height);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect screen = game_rect(box);
    SDL_RenderSetClipRect(renderer_, &screen);

    for (const DrawItem& item : list.items()) {
        SDL_Texture* texture = texture_for(item.image);
        if (!texture) continue;
        const SDL_Color color{channel(item.color.r), channel(item.color.g), channel(item.color.b), channel(item.color.a)};
        if (color.a == 0) continue;
        const float du = 1.0f / float(item.image->width), dv = 1.0f / float(item.image->height);
        vertices_.clear();
        indices_.clear();
        const auto vertex = [&](Vec2 local, Vec2 uv) {
            const Vec2 at = box.to_output(item.transform.apply(local));
            vertices_.push_back({{at.x, at.y}, color, {uv.x * du, uv.y * dv}});
        };
        const auto quads = list.quads(item);
        const auto fan = list.fan(item);
        if (fan.empty() && white_pixel(*item.image) && draw_panel(item, quads, box, color)) continue;
        const auto polygon = [&](std::span<const Vec2> points, const Quad& q) {
            const int base = int(vertices_.size());
            for (Vec2 p : points) vertex(p, q.uv_at(p));
            for (int i = 1; i + 1 < int(points.size()); ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
        };
        for (const Quad& q : quads) {
            const Vec2 corners[4] = {box.to_output(item.transform.apply({q.left, q.top})),
                                     box.to_output(item.transform.apply({q.right, q.top})),
                                     box.to_output(item.transform.apply({q.right, q.bottom})),
                                     box.to_output(item.transform.apply({q.left, q.bottom}))};
            const double texels = std::max({std::fabs(q.u0), std::fabs(q.u1), std::fabs(q.v0), std::fabs(q.v1)});
            if (!fits_whole(corners, texels) && !(fan.empty() && axis_aligned(corners))) {
                draw_in_pieces(q, fan, corners, piece_side(texels), screen, [&](std::span<const Vec2> piece) { polygon(piece, q); });
            } else if (fan.empty()) {
                const int base = int(vertices_.size());
                vertex({q.left, q.top}, {q.u0, q.v0});
                vertex({q.right, q.top}, {q.u1, q.v0});
                vertex({q.right, q.bottom}, {q.u1, q.v1});
                vertex({q.left, q.bottom}, {q.u0, q.v1});
                indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            } else {
                // The fan is star-shaped around its first point: triangles from it to each edge.
                polygon(fan, q);
            }
            if (!fan.empty()) break;  // a fan clips the item's one quad
        }
        if (indices_.empty()) continue;
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // After the draw, so a texture drawn now is never dropped before it is drawn.
    drop_unused_textures();
}

void SdlBackend::draw(const DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    draw_into(list, w, h);
}

Letterbox SdlBackend::letterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::fit(game_size_, w, h);
}

namespace {
Image read_pixels(SDL_Renderer* renderer, const SDL_Rect& rect) {
    Image image(std::max(rect.w, 0), std::max(rect.h, 0));
    if (image.rgba.empty()) return image;
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), rect.w * 4) != 0) {
        log::error(std::string("reading the frame: ") + SDL_GetError());
        return {};
    }
    return image;
}
}  // namespace

Image SdlBackend::read_frame() const { return read_pixels(renderer_, game_rect(letterbox())); }

bool SdlBackend::save_frame_png(const std::filesystem::path& path) const {
    std::string why;
    if (write_png(path, read_frame(), &why)) return true;
    log::error("screenshot " + path.string() + ": " + why);
    return false;
}

Image SdlBackend::render_to_image(const DrawList& list, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // A software renderer of that size draws straight into its own surface: no second frame.
    if (surface_ && surface_->w == width && surface_->h == height) {
        draw_into(list, width, height);
        return read_pixels(renderer_, {0, 0, width, height});
    }
    if (!target_ || target_w_ != width || target_h_ != height) {
        if (target_) SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        target_w_ = width;
        target_h_ = height;
        if (!target_) {
            log::error(std::string("off-screen picture: ") + SDL_GetError());
            return {};
        }
    }
    SDL_SetRenderTarget(renderer_, target_);
    draw_into(list, width, height);
    Image image = read_pixels(renderer_, {0, 0, width, height});
    SDL_SetRenderTarget(renderer_, nullptr);
    return image;
}

}  // namespace platform
