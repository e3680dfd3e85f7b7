#pragma once
// The particle effects the game manager plays on behalf of other scripts: the open effect (a
// door opened, a view solved) and the collect effect (an object picked up). The scene's
// Custom_Script holds them; the game manager finds this interface on the object its field
// `Custom_Script` names, so core needs nothing from the scene layer.
namespace platform {
class ParticleEmitter;
}

namespace core {

class SharedEffects {
public:
    virtual ~SharedEffects() = default;
    // Null when the scene left the effect unset.
    virtual platform::ParticleEmitter* open_effect() const = 0;
    virtual platform::ParticleEmitter* collect_effect() const = 0;
};

}  // namespace core
