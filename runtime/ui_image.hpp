#pragma once
// UI image: a picture in a UI rectangle (the object's rect_size, or the picture's own size when
// that is 0), with a fill amount that clips it from one edge or around its centre (progress
// bars, loader rings). Without a picture it is a plain rectangle of its colour.
//
// Fill methods: horizontal grows from the left edge, vertical from the bottom edge, radial
// clockwise from 12 o'clock around the centre. fill_amount is clamped to 0..1 and clips exactly.
#include "runtime/asset_cache.hpp"
#include "runtime/registry_fwd.hpp"
#include "runtime/renderer.hpp"

namespace platform {

enum class FillMethod { none, horizontal, vertical, radial };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<std::string_view, 4> names{"none", "horizontal", "vertical", "radial"};
};

class UiImage : public ComponentOf<UiImage, Renderer> {
public:
    ImagePath image;
    float fill_amount = 1.0f;
    FillMethod fill_method = FillMethod::none;
    // A picture set at run time (a download, a capture); shown instead of `image` while set.
    std::shared_ptr<const Image> texture;

    // The picture shown now, or null.
    std::shared_ptr<const Image> shown() const { return texture ? texture : picture_.get(world(), image.path); }
    void emit(DrawList& out, const Affine& world) const override;
    static void describe(TypeBuilder<UiImage>& t);

private:
    ImageHandle picture_;
};

}  // namespace platform
