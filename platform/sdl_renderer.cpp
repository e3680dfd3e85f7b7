/*
 * Draws lists of textured quads and fans through an SDL renderer, fitted into the output with
 * black bars around the game area, and reads frames back as images. On-screen and off-screen
 * drawing share draw_into, which uploads pictures on first use and keeps their textures in a cache
 * keyed by image address. It also remembers the list's screen size, so letterbox and read_frame
 * describe the last list drawn.
 */
#include "platform/sdl_renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"

namespace platform {

namespace {

// Clamped first, since a value outside 0 to 1 would not fit a byte. 0.5 gives 127.5, which rounds
// to 128.
Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect game_rect(const Letterbox& box) {
    return {int(std::lround(box.x)), int(std::lround(box.y)), int(std::lround(box.game_size.x * box.scale)),
            int(std::lround(box.game_size.y * box.scale))};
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
    // Setting surface_ is what makes the backend own the renderer; the destructor frees both only
    // when it is set.
    backend->surface_ = surface;
    return backend;
}

std::unique_ptr<OffscreenRenderer> make_offscreen_renderer(int width, int height) {
    return SdlBackend::create_software(width, height);
}

// Textures go first because SDL frees a renderer's textures along with it, and the surface goes
// last because the software renderer draws into it. A renderer passed to the constructor is not
// destroyed here and must outlive the backend.
SdlBackend::~SdlBackend() {
    for (auto& [key, cached] : textures_)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    if (target_) SDL_DestroyTexture(target_);
    if (surface_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

void SdlBackend::drop_unused_textures() {
    std::erase_if(textures_, [this](auto& entry) {
        // An entry stays while its image is alive and was used recently. If idle_frames were 5, a
        // picture last used in frame 10 would stay through frame 15 and go in frame 16.
        if (!entry.second.image.expired() && frame_ - entry.second.last_drawn <= idle_frames) return false;
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

SDL_Texture* SdlBackend::texture_for(const std::shared_ptr<const Image>& image) {
    if (!image) return nullptr;
    auto it = textures_.find(image.get());
    if (it != textures_.end()) {
        // The key is a bare address, which a new image can reuse after the old one is freed; the
        // expired check keeps the old picture from being drawn in its place.
        if (!it->second.image.expired()) {
            it->second.last_drawn = frame_;
            return it->second.texture;
        }
        // A new picture at the address of a freed one.
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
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
    // A failed upload is cached as null, so it is not retried and logged again in each frame that
    // uses the picture.
    textures_.emplace(image.get(), Cached{image, texture, frame_});
    return texture;
}

void SdlBackend::draw_into(const DrawList& list, int width, int height) {
    ++frame_;
    drop_unused_textures();
    game_size_ = list.screen_size();
    const Letterbox box = Letterbox::fit(game_size_, width, height);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect screen = game_rect(box);
    // Set after the clear, so the bars stay black and items reaching past the game area are cut at
    // its edge.
    SDL_RenderSetClipRect(renderer_, &screen);

    for (const DrawItem& item : list.items()) {
        SDL_Texture* texture = texture_for(item.image);
        if (!texture) continue;
        const SDL_Color color{channel(item.color.r), channel(item.color.g), channel(item.color.b), channel(item.color.a)};
        if (color.a == 0) continue;
        // Texture positions come in pixels and SDL wants fractions: pixel 16 of a 64-wide picture
        // becomes 0.25.
        const float du = 1.0f / float(item.image->width), dv = 1.0f / float(item.image->height);
        vertices_.clear();
        indices_.clear();
        const auto vertex = [&](Vec2 local, Vec2 uv) {
            const Vec2 at = box.to_output(item.transform.apply(local));
            vertices_.push_back({{at.x, at.y}, color, {uv.x * du, uv.y * dv}});
        };
        const auto quads = list.quads(item);
        const auto fan = list.fan(item);
        if (fan.empty()) {
            for (const Quad& q : quads) {
                // Four corners serve two triangles. The second quad starts at base 4 and gets the
                // indices 4, 5, 6 and 4, 6, 7.
                const int base = int(vertices_.size());
                vertex({q.left, q.top}, {q.u0, q.v0});
                vertex({q.right, q.top}, {q.u1, q.v0});
                vertex({q.right, q.bottom}, {q.u1, q.v1});
                vertex({q.left, q.bottom}, {q.u0, q.v1});
                indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        } else if (!quads.empty()) {
            // The fan is star-shaped around its first point: triangles from it to each edge.
            for (Vec2 p : fan) vertex(p, quads[0].uv_at(p));
            // Four points give the triangles 0, 1, 2 and 0, 2, 3. Fewer than three points give no
            // indices, and the item is skipped below.
            for (int i = 1; i + 1 < int(fan.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
        }
        if (indices_.empty()) continue;
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::draw(const DrawList& list) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    draw_into(list, w, h);
}

// Worked out afresh from the current output size, so it follows a resized window even before the
// next draw.
Letterbox SdlBackend::letterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox::fit(game_size_, w, h);
}

namespace {
Image read_pixels(SDL_Renderer* renderer, const SDL_Rect& rect) {
    // Negative sizes become 0, and an empty image is returned without asking SDL for pixels.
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
    // The target is kept between calls and made again when the size changes. A failed creation
    // leaves it null, so the next call tries again.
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
    // Read before the target is reset, because SDL reads from whichever target is current.
    Image image = read_pixels(renderer_, {0, 0, width, height});
    SDL_SetRenderTarget(renderer_, nullptr);
    return image;
}

}  // namespace platform
