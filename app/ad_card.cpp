/*
 * Lays out, draws and handles presses for a simulated full-screen ad. Every rectangle is derived
 * from the screen size on demand, so drawing and hit testing share the same geometry. The AdScreen
 * passed in says whether an ad is showing; the card keeps no such state itself.
 */
#include "app/ad_card.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "formats/image.hpp"

namespace app {

namespace {

constexpr platform::Color shade{0.02f, 0.02f, 0.05f, 0.92f};
constexpr platform::Color card{0.13f, 0.14f, 0.2f, 1.0f};
constexpr platform::Color close_back{0.3f, 0.32f, 0.42f, 1.0f};
constexpr platform::Color title_color{1, 1, 1, 1};
constexpr platform::Color detail_color{0.75f, 0.78f, 0.9f, 1};

// One white pixel, built once and shared, serves all boxes; the colour given with it does the
// rest.
const std::shared_ptr<const platform::Image>& white() {
    static const std::shared_ptr<const platform::Image> img = [] {
        auto i = std::make_shared<platform::Image>(1, 1);
        std::fill(i->rgba.begin(), i->rgba.end(), uint8_t(255));
        return std::shared_ptr<const platform::Image>(std::move(i));
    }();
    return img;
}

}  // namespace

// Centred at 60 percent of each side: a 1000 by 500 screen gives 600 by 300 at (200, 100).
platform::gui::Rect AdCard::panel() const {
    const float w = screen_.x * 0.6f, h = screen_.y * 0.6f;
    return {(screen_.x - w) * 0.5f, (screen_.y - h) * 0.5f, w, h};
}

platform::gui::Rect AdCard::close_control() const {
    const platform::gui::Rect p = panel();
    // The floor of 32 pixels applies to panels lower than about 229 pixels. A height of 300 gives
    // a side of 42 and a margin of 12.6.
    const float side = std::max(32.0f, p.height * 0.14f);
    const float margin = side * 0.3f;
    return {p.x + p.width - side - margin, p.y + margin, side, side};
}

bool AdCard::press(platform::AdScreen& screen, platform::Vec2 point) const {
    if (!screen.showing()) return false;
    if (close_control().contains(point)) screen.close();
    // Presses beside the close control count as taken too, so they do not reach the game below.
    return true;
}

void AdCard::draw(const platform::AdScreen& screen, platform::DrawList& list) const {
    const auto& shown = screen.showing();
    if (!shown) return;
    const platform::gui::Rect p = panel();
    box(list, {0, 0, screen_.x, screen_.y}, shade);
    box(list, p, card);
    const platform::gui::Rect x = close_control();
    box(list, x, close_back);
    const float cx = p.x + p.width * 0.5f;
    text(list, "Advertisement", {cx, p.y + p.height * 0.4f}, p.height * 0.16f, title_color);
    // Works on a copy, since the screen is const: "Rewarded_Android" reads "Rewarded Android".
    std::string label = shown->label;
    std::replace(label.begin(), label.end(), '_', ' ');
    text(list, shown->network + " - " + label, {cx, p.y + p.height * 0.62f}, p.height * 0.08f, detail_color);
    text(list, "X", {x.x + x.width * 0.5f, x.y + x.height * 0.5f}, x.height * 0.6f, title_color);
}

// Local units are screen pixels with y up, so a quad's top is minus the rectangle's y.
void AdCard::box(platform::DrawList& list, const platform::gui::Rect& r, platform::Color color) const {
    // INT_MAX sorts the card above everything else.
    list.add(white(), {1, 0, 0, -1, 0, 0}, color, INT_MAX);
    list.add_quad({r.x, -(r.y + r.height), r.x + r.width, -r.y, 0, 0, 1, 1});
}

void AdCard::text(platform::DrawList& list, const std::string& line, platform::Vec2 centre, float size,
                  platform::Color color) const {
    if (!font_) return;
    platform::TextStyle style;
    style.size = size;
    style.alignment = platform::TextAlignment::center;
    style.vertical = platform::VerticalAlignment::middle;
    const platform::TextLayout layout = font_->layout(line, style, list.output_scale());
    if (!layout.atlas) return;
    list.add(layout.atlas, {1, 0, 0, -1, centre.x, centre.y}, color, INT_MAX);
    for (const platform::Quad& q : layout.glyphs) list.add_quad(q);
}

}  // namespace app
