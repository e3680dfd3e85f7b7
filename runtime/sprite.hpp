#pragma once
// Sprite: a picture in the scene, centred on its object. Its natural size in local units is
// the picture's size in pixels (so under the scene root's 0.01 scale, 100 pixels per unit).
#include "runtime/asset_cache.hpp"
#include "runtime/registry_fwd.hpp"
#include "runtime/renderer.hpp"

namespace platform {

// Axis-aligned rectangle in world units.
struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
};

class Sprite : public ComponentOf<Sprite, Renderer> {
public:
    ImagePath image;
    bool flip_x = false;
    bool flip_y = false;
    Vec2 size{};  // drawn size in local units; a 0 component takes the picture's
    // A picture set at run time (a sprite made from a texture); shown instead of `image`.
    std::shared_ptr<const Image> texture;

    std::shared_ptr<const Image> shown() const { return texture ? texture : picture_.get(world(), image.path); }
    // Size in local units: `size`, completed by the picture's pixel size (0 without a picture).
    Vec2 drawn_size() const;
    // The world-space rectangle around the drawn picture (as rotated and scaled); an empty
    // rectangle at the object's position when nothing is shown.
    Bounds bounds() const;

    void emit(DrawList& out, const Affine& world) const override;
    static void describe(TypeBuilder<Sprite>& t);

private:
    Vec2 size_for(Vec2 natural) const;
    ImageHandle picture_;
};

}  // namespace platform
