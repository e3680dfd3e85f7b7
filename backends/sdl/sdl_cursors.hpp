#pragma once
// Pictures handed to SDL as the window's icon and as colour mouse cursors. The cursor pictures
// are content paths, decoded once through the asset cache; each becomes one SDL cursor, kept
// until the window closes.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "runtime/asset_cache.hpp"
#include "formats/image.hpp"
#include "runtime/math.hpp"

struct SDL_Cursor;
struct SDL_Surface;
struct SDL_Window;

namespace platform {

// A surface over a copy of the picture's RGBA pixels; null (with SDL's reason logged) on failure.
// The caller frees it with SDL_FreeSurface.
SDL_Surface* make_surface(const Image& image);

// The PNG at `path` as the window's icon; false (logged) when it cannot be read.
bool set_window_icon(SDL_Window* window, const std::filesystem::path& path);

class SdlCursors {
public:
    explicit SdlCursors(AssetCache& assets) : assets_(assets) {}
    ~SdlCursors();
    SdlCursors(const SdlCursors&) = delete;
    SdlCursors& operator=(const SdlCursors&) = delete;

    // Shows the picture at `image_path` as the mouse cursor, `hot_spot` pixels from its top-left
    // pointing; an empty path is the system arrow. A picture that cannot be read leaves the
    // cursor as it is (logged once per picture).
    void show(const std::string& image_path, Vec2 hot_spot);

private:
    SDL_Cursor* cursor_for(const std::string& image_path, Vec2 hot_spot);

    AssetCache& assets_;
    // By picture and hot spot; null entries are pictures that failed.
    std::unordered_map<std::string, SDL_Cursor*> cursors_;
};

}  // namespace platform
