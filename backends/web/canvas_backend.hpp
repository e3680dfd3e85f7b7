#pragma once
// Draws a DrawList on the page's <canvas> with Canvas2D: the game's screen letterboxed into the
// canvas at its device-pixel size. Pictures are handed to the page once each (as canvases) and
// dropped when the picture is gone; a frame goes over as one buffer of drawing commands.
#include <vector>

#include "runtime/draw_list.hpp"
#include "runtime/letterbox.hpp"
#include "runtime/offscreen_renderer.hpp"

namespace platform {

class CanvasBackend : public OffscreenRenderer {
public:
    // Matches the canvas to its size on the page (times the device pixel ratio); call once per
    // frame before letterbox() and draw().
    void fit_canvas();
    // Where the game's screen lies in the canvas, in device pixels.
    Letterbox letterbox() const;
    void draw(const DrawList& list);
    // Drawn on a canvas of its own, then read back.
    Image render_to_image(const DrawList& list, int width, int height) override;

private:
    void encode(const DrawList& list, const Letterbox& box);

    int width_ = 1, height_ = 1;
    Vec2 game_size_{1600, 720};
    std::vector<float> commands_;
};

}  // namespace platform
