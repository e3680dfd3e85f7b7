// The runtime's own component types, registered under their scene names.
#include "runtime/animation.hpp"
#include "runtime/button.hpp"
#include "runtime/collider.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/raw_image.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/ui_text.hpp"

namespace platform {

// Adds the built-in component types to the given registry, one call for each type. Names are
// literals kept apart from the class names, so renaming a C++ class leaves its registered name
// unchanged.
void register_platform_types(Registry& r) {
    r.add<BoxCollider>("BoxCollider");
    r.add<Button>("Button");
    r.add<Sprite>("Sprite");
    r.add<UiImage>("UiImage");
    r.add<UiText>("UiText");
    r.add<RawImage>("RawImage");
    r.add<ParticleEmitter>("ParticleEmitter");
    r.add<Animation>("Animation");
}

}  // namespace platform
