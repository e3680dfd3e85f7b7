#pragma once
// Turns what a UI raw image shows into this object's scene sprite, each time it is enabled.
// The sprite takes the picture at its natural size, one local unit per pixel, centred on the
// object; under the scene root's 0.01 scale that is 100 picture pixels per world unit.
#include "runtime/raw_image.hpp"
#include "runtime/registry_fwd.hpp"

namespace scene {

class SimpleRectangle : public platform::ComponentOf<SimpleRectangle> {
public:
    platform::Ref<platform::RawImage> m_Texture;

    void on_enabled() override;

    static void describe(platform::TypeBuilder<SimpleRectangle>& t);
};

}  // namespace scene
