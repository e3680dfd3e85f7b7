#pragma once
// UI raw image: shows a whole picture in its object's UI rectangle (or at the picture's own size
// when the rectangle is 0): a content file, a picture registered in the asset cache under a name
// (downloads, captures), or one set directly.
#include "runtime/asset_cache.hpp"
#include "runtime/registry_fwd.hpp"
#include "runtime/renderer.hpp"

namespace platform {

class RawImage : public ComponentOf<RawImage, Renderer> {
public:
    ImagePath image;  // a content path or a name registered with AssetCache::put_image
    std::shared_ptr<const Image> texture;  // shown instead of `image` while set

    // The picture shown now, or null.
    std::shared_ptr<const Image> shown() const { return texture ? texture : picture_.get(world(), image.path); }

    void emit(DrawList& out, const Affine& world) const override;
    static void describe(TypeBuilder<RawImage>& t);

private:
    ImageHandle picture_;
};

}  // namespace platform
