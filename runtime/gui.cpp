/*
 * Widgets read the pointer and queue boxes and captions in the world's one Pass, which the first
 * widget call of a frame empties. Later in the frame, append_overlay turns the queue into quads,
 * boxes first and captions after. The readers compare frame numbers, so a frame without widgets
 * shows nothing instead of the previous queue. The spans they return point into the Pass and hold
 * only until more is queued or the pass restarts.
 */
#include "runtime/gui.hpp"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "runtime/asset_cache.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/font.hpp"
#include "runtime/world.hpp"

namespace platform::gui {

namespace {

constexpr Color track_color{0.1f, 0.1f, 0.1f, 0.6f};
constexpr Color thumb_color{0.9f, 0.9f, 0.9f, 1.0f};
constexpr Color caption_plate{0.08f, 0.05f, 0.02f, 0.88f};
constexpr Color caption_ink{1.0f, 0.97f, 0.88f, 1.0f};
constexpr float caption_size = 22, caption_pad = 7, caption_gap = 6;

Pass& begin(World& world) {
    Pass& p = world.gui_pass();
    if (p.started && p.frame == world.frame_count()) return p;
    // A grab ends with the button, even when its widget was not drawn on that frame.
    if (!world.input().button_held()) p.grabbed = -1;
    p.started = true;
    p.frame = world.frame_count();
    p.boxes.clear();
    p.captions.clear();
    // Ids restart at 0 while grabbed carries over, so a slider keeps its grab only if the same
    // number of sliders is called before it on each frame.
    p.next_widget = 0;
    return p;
}

}  // namespace

float horizontal_slider(World& world, Rect rect, float value, float min, float max) {
    Pass& p = begin(world);
    const int id = p.next_widget++;
    const Input& in = world.input();
    // The thumb's centre runs from one end of the track to the other, half a thumb inside.
    const float thumb = std::min(rect.width, rect.height) * 0.5f;
    const float travel = std::max(rect.width - thumb, 0.0f);

    if (in.button_down() && rect.contains(in.pointer_position())) p.grabbed = id;
    if (p.grabbed == id) {
        // Half a thumb is subtracted to put the thumb's centre under the pointer. In a 200 by 20
        // rectangle the thumb is 10 wide and the travel 190, so a pointer 100 pixels in gives (100
        // - 5) / 190 = 0.5.
        const float t = travel > 0 ? std::clamp((in.pointer_position().x - rect.x - thumb * 0.5f) / travel, 0.0f, 1.0f) : 0.0f;
        value = min + (max - min) * t;
        // For a press that is no longer held on its own frame, the value has still moved; the grab
        // must end here because begin resets it only once a frame.
        if (!in.button_held()) p.grabbed = -1;
    }
    // std::clamp needs ordered bounds, and min may exceed max for a slider that runs backwards:
    // from 10 to 0, the value 10 sits at the left end.
    const float lo = std::min(min, max), hi = std::max(min, max);
    value = std::clamp(value, lo, hi);

    const float t = max != min ? (value - min) / (max - min) : 0.0f;
    const float track_height = rect.height * 0.25f;
    p.boxes.push_back({{rect.x, rect.y + (rect.height - track_height) * 0.5f, rect.width, track_height}, track_color});
    p.boxes.push_back({{rect.x + travel * t, rect.y, thumb, rect.height}, thumb_color});
    return value;
}

void outline(World& world, Rect rect, Color light, float thickness) {
    Pass& p = begin(world);
    const Color dark{0.08f, 0.05f, 0.02f, light.a};
    auto ring = [&](Rect r, float t, Color c) {
        // The top and bottom bands take the corners and the side bands only the rectangle's
        // height, so no pixel is covered twice and a translucent ring stays even.
        p.boxes.push_back({{r.x - t, r.y - t, r.width + 2 * t, t}, c});
        p.boxes.push_back({{r.x - t, r.y + r.height, r.width + 2 * t, t}, c});
        p.boxes.push_back({{r.x - t, r.y, t, r.height}, c});
        p.boxes.push_back({{r.x + r.width, r.y, t, r.height}, c});
    };
    // With the left edge at 100 and a thickness of 2, the light band covers 98 to 100 and the dark
    // one 96 to 98.
    ring({rect.x - thickness, rect.y - thickness, rect.width + 2 * thickness, rect.height + 2 * thickness}, thickness, dark);
    ring(rect, thickness, light);
}

void caption(World& world, std::string text, Rect beside) {
    // Empty text returns before begin, so it neither queues a plate nor starts the pass.
    if (!text.empty()) begin(world).captions.push_back({std::move(text), beside});
}

std::span<const Box> overlay(World& world) {
    const Pass& p = world.gui_pass();
    if (!p.started || p.frame != world.frame_count()) return {};
    return p.boxes;
}

std::span<const Caption> captions(World& world) {
    const Pass& p = world.gui_pass();
    if (!p.started || p.frame != world.frame_count()) return {};
    return p.captions;
}

void append_overlay(World& world, DrawList& out) {
    // One white pixel, made on the first call and shared by all boxes; each box stretches it and
    // supplies its own colour.
    static const auto white = [] {
        auto img = std::make_shared<Image>(1, 1);
        std::fill(img->rgba.begin(), img->rgba.end(), uint8_t(255));
        return std::shared_ptr<const Image>(std::move(img));
    }();
    // Local units are screen pixels with y up, so a quad's top is minus the rectangle's y.
    const Transform2 flip{1, 0, 0, -1, 0, 0};
    auto box = [&](const Rect& r, Color c) {
        out.add(white, flip, c, INT_MAX);
        // A box at y 10 with height 20 spans -30 to -10 here, which the flip turns back into 30 to
        // 10 on screen.
        out.add_quad({r.x, -(r.y + r.height), r.x + r.width, -r.y, 0, 0, 1, 1});
    };
    for (const Box& b : overlay(world)) box(b.rect, b.color);
    AssetCache* assets = world.services().assets;
    const std::span<const Caption> lines = captions(world);
    if (lines.empty()) return;
    const std::shared_ptr<Font> font = assets->font("");
    // Without a font the captions are dropped, but the boxes are already in the list.
    if (!font) return;
    const Vec2 screen = out.screen_size();
    for (const Caption& c : lines) {
        const TextLayout laid = font->layout(
            c.text, {caption_size, TextAlignment::center, VerticalAlignment::middle}, out.output_scale());
        const Vec2 plate{laid.extent.x + 2 * caption_pad, laid.extent.y + 2 * caption_pad};
        float y = c.beside.y + c.beside.height + caption_gap;
        // On a screen 600 high, a plate 36 high below a rectangle spanning 540 to 580 would end at
        // 622, so it moves above, to 540 - 6 - 36 = 498.
        if (y + plate.y > screen.y) y = c.beside.y - caption_gap - plate.y;
        // The inner max keeps the upper bound from falling below 0 when the plate is larger than
        // the screen; the plate then starts at the edge.
        y = std::clamp(y, 0.0f, std::max(screen.y - plate.y, 0.0f));
        const float x = std::clamp(c.beside.x + (c.beside.width - plate.x) * 0.5f, 0.0f, std::max(screen.x - plate.x, 0.0f));
        box({x, y, plate.x, plate.y}, caption_plate);
        // The layout is centred on its origin, so the origin goes to the middle of the plate,
        // which is added first to lie behind the letters.
        out.add(laid.atlas, {1, 0, 0, -1, x + plate.x * 0.5f, y + plate.y * 0.5f}, caption_ink, INT_MAX);
        for (const Quad& q : laid.glyphs) out.add_quad(q);
    }
}

}  // namespace platform::gui
