#include "runtime/ui_text.hpp"

#include <cmath>

#include "runtime/enum_field.hpp"

namespace platform {

const TextLayout* UiText::layout(float pixels_per_unit) const {
    Font* f = font_slot_.get(world(), font.path).get();
    if (!f) return nullptr;
    const TextStyle style{font_size, alignment, vertical_alignment, line_spacing, game_object().rect_size};
    // A repacked atlas (another text added glyphs) moves the glyphs this layout points at. A
    // rotating label changes its pixel scale in the last bits only: that is the same layout.
    const bool fresh = cache_ && cache_->font == f && cache_->font_revision == f->revision() &&
                       std::fabs(cache_->pixels_per_unit - pixels_per_unit) <= 0.01f * pixels_per_unit &&
                       cache_->style == style && cache_->text == text;
    if (!fresh) {
        TextLayout laid = f->layout(text, style, pixels_per_unit);
        cache_ = Cached{text, style, pixels_per_unit, f, f->revision(), std::move(laid)};
    }
    return &cache_->layout;
}

void UiText::emit(DrawList& out, const Affine& world) const {
    if (text.empty()) return;
    const Transform2 to_screen = out.to_screen(world);
    const TextLayout* laid = layout(to_screen.scale() * out.output_scale());
    if (!laid || laid->glyphs.empty()) return;
    out.add(laid->atlas, to_screen, color, sorting_order);
    for (const Quad& q : laid->glyphs) out.add_quad(q);
}

void UiText::describe(TypeBuilder<UiText>& t) {
    describe_renderer(t);
    t.field("text", &UiText::text)
        .field("font", &UiText::font)
        .field("font_size", &UiText::font_size)
        .field("alignment", &UiText::alignment)
        .field("vertical_alignment", &UiText::vertical_alignment)
        .field("line_spacing", &UiText::line_spacing);
}

}  // namespace platform
