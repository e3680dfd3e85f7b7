#pragma once
// Draws a frame into a picture: headless screenshots and the game's own screen capture. Each
// build links one maker: SDL's software renderer on the desktop, the page's canvas on the web.
#include <memory>

#include "formats/image.hpp"

namespace platform {

class DrawList;

class OffscreenRenderer {
public:
    virtual ~OffscreenRenderer() = default;
    // The list drawn into a width x height picture, letterboxed when its shape differs from
    // the game's; empty on failure (logged).
    virtual Image render_to_image(const DrawList& list, int width, int height) = 0;
};

// Null (logged) when no renderer can be made.
std::unique_ptr<OffscreenRenderer> make_offscreen_renderer(int width, int height);

}  // namespace platform
