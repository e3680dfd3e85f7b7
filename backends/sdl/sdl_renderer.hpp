#pragma once
// Draws a DrawList with an SDL_Renderer: the desktop window's (hardware or software) or, for
// headless runs, a software renderer over a memory surface (no display and no SDL video
// needed). Pictures become textures on first use, cached by picture identity and dropped once
// the picture is gone or has not been drawn for idle_frames draws (the rooms not on show would
// otherwise keep a second copy of their pictures in the driver). Quads go through
// SDL_RenderGeometry, so rotated, mirrored and foreshortened pictures and radial fills (a
// triangle fan) take the same road; a large one that is not axis-aligned goes in pieces small
// enough for the software renderer's integer triangle filler. Plain panels (a white pixel on
// axis-aligned quads) are filled rectangles, or white pictures of their size when translucent.
//
// The game's screen (1600 x 720) is scaled uniformly into the output and centred, with black
// bars (see Letterbox).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "runtime/asset_cache.hpp"
#include "runtime/draw_list.hpp"
#include "formats/image.hpp"
#include "runtime/letterbox.hpp"
#include "runtime/offscreen_renderer.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_Color;

namespace platform {

class SdlBackend : public OffscreenRenderer {
public:
    // Draws with `renderer` (a window's); the caller keeps it alive longer than the backend.
    explicit SdlBackend(SDL_Renderer* renderer);
    // A software renderer over its own width x height memory surface; null (logged) on failure.
    static std::unique_ptr<SdlBackend> create_software(int width, int height);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Clears the output to black and draws the list letterboxed into it; the caller presents.
    void draw(const DrawList& list);
    // Where the game's screen lies in the current output.
    Letterbox letterbox() const;
    // The game's screen as last drawn, at output resolution (read it before presenting).
    Image read_frame() const;
    bool save_frame_png(const std::filesystem::path& path) const;
    // Draws the list into an off-screen width x height picture (letterboxed when its shape
    // differs from the game's) and returns it; the output is left as it was.
    Image render_to_image(const DrawList& list, int width, int height) override;

    // A window's textures keep the content pictures of `cache`: once uploaded, the cache frees
    // their pixels, and takes the picture back when its texture goes (see AssetCache).
    void hand_pixels_to(AssetCache& cache) { pixels_owner_ = &cache; }

    static constexpr uint64_t idle_frames = 600;
    size_t texture_count() const { return textures_.size(); }

private:
    struct Cached {
        std::weak_ptr<const Image> image;
        SDL_Texture* texture = nullptr;  // null: the picture could not become a texture (logged)
        uint64_t last_drawn = 0;
    };
    void draw_into(const DrawList& list, int width, int height);
    SDL_Texture* texture_for(const std::shared_ptr<const Image>& image);
    void drop_unused_textures();
    // Draws a plain panel's quads without stretching its pixel; false (nothing drawn) when they
    // are not all axis-aligned.
    bool draw_panel(const DrawItem& item, std::span<const Quad> quads, const Letterbox& box, SDL_Color color);
    SDL_Texture* white_panel(int w, int h);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // software mode only; owned with renderer_
    Vec2 game_size_{1600, 720};
    std::unordered_map<const Image*, Cached> textures_;
    uint64_t frame_ = 0;  // counts draws
    AssetCache* pixels_owner_ = nullptr;
    SDL_Texture* target_ = nullptr;  // for render_to_image
    int target_w_ = 0, target_h_ = 0;
    // Scratch buffers reused from item to item.
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FRect> panels_;
    std::vector<SDL_Texture*> panel_textures_;  // each panel quad's white picture, null when empty
    std::unordered_map<uint64_t, Cached> panels_of_size_;  // white pictures by width << 32 | height
};

}  // namespace platform
