#pragma once
// UI text: a label laid out in its object's UI rectangle (rect_size), wrapped at the
// rectangle's width and aligned inside it. With no rectangle the text is one line per '\n',
// aligned about the object's position.
#include <memory>
#include <optional>
#include <string>

#include "runtime/asset_cache.hpp"
#include "runtime/font.hpp"
#include "runtime/registry_fwd.hpp"
#include "runtime/renderer.hpp"

namespace platform {

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<std::string_view, 3> names{"left", "center", "right"};
};
template <>
struct EnumNames<VerticalAlignment> {
    static constexpr std::array<std::string_view, 3> names{"top", "middle", "bottom"};
};

class UiText : public ComponentOf<UiText, Renderer> {
public:
    UiText() { color = {0.2f, 0.2f, 0.2f, 1}; }

    std::string text;
    FontPath font;  // "" is the bundled DejaVu Sans
    float font_size = 14;
    TextAlignment alignment = TextAlignment::left;
    VerticalAlignment vertical_alignment = VerticalAlignment::top;
    float line_spacing = 1;

    // The layout as drawn at `pixels_per_unit` screen pixels per local unit; remembered until the
    // text, its style or the font's atlas changes. Null without a font.
    const TextLayout* layout(float pixels_per_unit) const;

    void emit(DrawList& out, const Affine& world) const override;
    static void describe(TypeBuilder<UiText>& t);

private:
    FontSlot font_slot_;
    struct Cached {
        std::string text;
        TextStyle style;
        float pixels_per_unit = 0;
        const Font* font = nullptr;
        uint64_t font_revision = 0;
        TextLayout layout;
    };
    mutable std::optional<Cached> cache_;
};

}  // namespace platform
