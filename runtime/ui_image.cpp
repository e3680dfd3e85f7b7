/*
 * Draws a picture, or a plain coloured rectangle when there is none, clipped to a fill amount.
 * emit picks the picture and the size, trims the quad for the straight fills, then opens a batch
 * in the draw list and adds the quad to it. A partial radial fill keeps the quad whole and adds a
 * fan of points after it, so the batch has to be opened first.
 */
#include "runtime/ui_image.hpp"

#include <algorithm>
#include <numbers>

#include "runtime/draw_list.hpp"
#include "runtime/enum_field.hpp"

namespace platform {

namespace {

// The fan of a radial fill: centre, 12 o'clock, the corners passed, and the point on the edge
// at `amount` of a clockwise turn.
void add_radial_fan(DrawList& out, Vec2 half, float amount) {
    const float turn = amount * 2.0f * std::numbers::pi_v<float>;
    const float corner = std::atan2(half.x, half.y);  // clockwise from up to the top-right corner
    const float pi = std::numbers::pi_v<float>;
    const struct {
        float angle;
        Vec2 at;
    } corners[] = {{corner, {half.x, half.y}},
                   {pi - corner, {half.x, -half.y}},
                   {pi + corner, {-half.x, -half.y}},
                   {2 * pi - corner, {-half.x, half.y}}};
    out.add_fan_point({0, 0});
    out.add_fan_point({0, half.y});
    for (const auto& c : corners)
        if (c.angle < turn) out.add_fan_point(c.at);
    // The fan ends where the ray at the turn angle leaves the rectangle, which is the nearer of
    // the two edge distances. With half {1, 1} and amount 0.25 the top-right corner is passed and
    // the ray ends at {1, 0}. A component near zero counts as infinitely far, which avoids
    // dividing by it.
    const Vec2 dir{std::sin(turn), std::cos(turn)};
    const float tx = std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : INFINITY;
    const float ty = std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : INFINITY;
    out.add_fan_point(dir * std::min(tx, ty));
}

}  // namespace

void UiImage::emit(DrawList& out, const Affine& world) const {
    auto picture = shown();
    const bool plain = image.path.empty() && !texture;
    if (plain) picture = white_pixel();
    if (!picture) return;
    const bool has_rect = game_object().rect_size.x > 0 && game_object().rect_size.y > 0;
    const Vec2 size = has_rect ? game_object().rect_size
                      : plain  ? Vec2{}
                               : Vec2{float(picture->width), float(picture->height)};
    if (size.x <= 0 || size.y <= 0) return;

    const float amount = fill_method == FillMethod::none ? 1.0f : std::clamp(fill_amount, 0.0f, 1.0f);
    if (amount <= 0) return;
    Quad q = Quad::centered(size, *picture);
    if (fill_method == FillMethod::horizontal) {
        // Size and texture coordinates shrink by the same share, so the picture is cut and not
        // squeezed: at 0.25 a 200 wide quad keeps its left 50 units and the left quarter of its
        // texture range.
        q.right = q.left + size.x * amount;
        q.u1 = q.u0 + (q.u1 - q.u0) * amount;
    } else if (fill_method == FillMethod::vertical) {
        q.top = q.bottom + size.y * amount;
        q.v0 = q.v1 - (q.v1 - q.v0) * amount;
    }
    out.add(std::move(picture), out.to_screen(world), color, sorting_order);
    out.add_quad(q);
    if (fill_method == FillMethod::radial && amount < 1) add_radial_fan(out, size * 0.5f, amount);
}

void UiImage::describe(TypeBuilder<UiImage>& t) {
    describe_renderer(t);
    t.field("image", &UiImage::image).field("fill_amount", &UiImage::fill_amount).field("fill_method", &UiImage::fill_method);
}

}  // namespace platform
