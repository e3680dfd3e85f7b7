/*
 * Copies decoded pictures into SDL surfaces, which live just long enough to make a window icon or
 * a colour cursor. Showing a cursor looks it up by path and rounded hot spot, and builds it on the
 * first request.
 */
#include "backends/sdl/sdl_cursors.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/log.hpp"

namespace platform {

SDL_Surface* make_surface(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::error(std::string("SDL surface: ") + SDL_GetError());
        return nullptr;
    }
    const size_t row = size_t(image.width) * 4;
    // Goes row by row because SDL may pad its rows, making `pitch` larger than width * 4.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), image.pixel(0, y), row);
    return s;
}

bool set_window_icon(SDL_Window* window, const std::filesystem::path& path) {
    std::string why;
    const auto picture = load_png(path, &why);
    if (!picture) {
        log::warning("window icon " + path.string() + ": " + why);
        return false;
    }
    SDL_Surface* s = make_surface(*picture);
    if (!s) return false;
    SDL_SetWindowIcon(window, s);
    // SDL keeps its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(s);
    return true;
}

SdlCursors::~SdlCursors() {
    // SDL's default cursor never enters this map, so it is not freed here.
    for (auto& [key, cursor] : cursors_)
        if (cursor) SDL_FreeCursor(cursor);
}

SDL_Cursor* SdlCursors::cursor_for(const std::string& image_path, Vec2 hot_spot) {
    // A hot spot of (3.6, 4.2) gives "path@4,4", so spots that round alike share a cursor.
    const std::string key = image_path + "@" + std::to_string(std::lround(hot_spot.x)) + "," +
                            std::to_string(std::lround(hot_spot.y));
    if (auto it = cursors_.find(key); it != cursors_.end()) return it->second;
    SDL_Cursor* cursor = nullptr;
    const AssetCache::PixelsWanted pixels(assets_);
    if (const auto picture = assets_.image(image_path)) {
        if (SDL_Surface* s = make_surface(*picture)) {
            // SDL wants the hot spot inside the picture.
            const int x = std::clamp(int(std::lround(hot_spot.x)), 0, picture->width - 1);
            // With a height of 32, a y of 40 becomes 31. The upper bound cannot be negative, as
            // make_surface refuses empty pictures.
            const int y = std::clamp(int(std::lround(hot_spot.y)), 0, picture->height - 1);
            cursor = SDL_CreateColorCursor(s, x, y);
            if (!cursor) log::error("cursor " + image_path + ": " + SDL_GetError());
            SDL_FreeSurface(s);
        }
    }
    // A null is stored too, so a failed picture is not tried again at each show.
    cursors_.emplace(key, cursor);
    return cursor;
}

void SdlCursors::show(const std::string& image_path, Vec2 hot_spot) {
    log::trace("cursor picture " + (image_path.empty() ? std::string("(system arrow)") : image_path));
    if (image_path.empty()) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        return;
    }
    if (SDL_Cursor* cursor = cursor_for(image_path, hot_spot)) SDL_SetCursor(cursor);
}

}  // namespace platform
