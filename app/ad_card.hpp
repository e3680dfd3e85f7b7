#pragma once
// The desktop's picture of a simulated full-screen ad: a dark card over the whole game screen
// that says what is on show, with a close control. While it is up it takes every press.
#include <memory>

#include "sim/ad_simulation.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/font.hpp"
#include "runtime/gui.hpp"
#include "runtime/math.hpp"

namespace app {

class AdCard {
public:
    // `screen_size` is the game's screen in pixels; `font` may be null: the card is then drawn
    // without its texts.
    AdCard(std::shared_ptr<platform::Font> font, platform::Vec2 screen_size)
        : font_(std::move(font)), screen_(screen_size) {}

    // A press at a point of the game's screen (pixels, y down). True when the card took it: any
    // press while an ad is on show; one on the close control also ends the ad.
    bool press(platform::AdScreen& screen, platform::Vec2 point) const;
    // Appends the card to a finished draw list, over everything in it.
    void draw(const platform::AdScreen& screen, platform::DrawList& list) const;

    platform::gui::Rect panel() const;
    platform::gui::Rect close_control() const;

private:
    void box(platform::DrawList& list, const platform::gui::Rect& r, platform::Color color) const;
    void text(platform::DrawList& list, const std::string& line, platform::Vec2 centre, float size,
              platform::Color color) const;

    std::shared_ptr<platform::Font> font_;
    platform::Vec2 screen_;
};

}  // namespace app
