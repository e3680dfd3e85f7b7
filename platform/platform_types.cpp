// The runtime's own component types, registered under their scene names.
#include "platform/animation.hpp"
#include "platform/button.hpp"
#include "platform/collider.hpp"
#include "platform/particle_emitter.hpp"
#include "platform/raw_image.hpp"
#include "platform/registry.hpp"
#include "platform/sprite.hpp"
#include "platform/ui_image.hpp"
#include "platform/ui_text.hpp"

namespace platform {

// Scenes name a type by the string, not by its C++ class, so changing a string breaks the scenes
// that use it. A new runtime component type needs its own line here.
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
