#pragma once
// The game's screen (1600 x 720) scaled uniformly into an output and centred, with bars on the
// sides that do not fit. Backends draw through it; front-ends map the pointer back with it.
#include "runtime/math.hpp"

namespace platform {

struct Letterbox {
    float x = 0, y = 0;  // where the game's screen starts in the output
    float scale = 1;     // output pixels per game pixel
    Vec2 game_size{1600, 720};

    static Letterbox fit(Vec2 game_size, int output_width, int output_height);
    Vec2 to_game(Vec2 output_px) const { return {(output_px.x - x) / scale, (output_px.y - y) / scale}; }
    Vec2 to_output(Vec2 game_px) const { return {game_px.x * scale + x, game_px.y * scale + y}; }
};

}  // namespace platform
