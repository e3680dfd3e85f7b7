#include "runtime/letterbox.hpp"

#include <algorithm>

namespace platform {

Letterbox Letterbox::fit(Vec2 game_size, int output_width, int output_height) {
    Letterbox box;
    box.game_size = game_size;
    if (game_size.x <= 0 || game_size.y <= 0 || output_width <= 0 || output_height <= 0) return box;
    const float across = float(output_width) / game_size.x, down = float(output_height) / game_size.y;
    // The side that limits the scale has no bar (exactly 0, not a rounding error's worth).
    box.scale = std::min(across, down);
    if (across <= down)
        box.y = (float(output_height) - game_size.y * box.scale) * 0.5f;
    else
        box.x = (float(output_width) - game_size.x * box.scale) * 0.5f;
    return box;
}

}  // namespace platform
