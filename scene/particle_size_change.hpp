#pragma once
// Tuning aid: a slider on the screen that sets the start size of this object's particle effect.
#include "runtime/particle_emitter.hpp"
#include "runtime/registry_fwd.hpp"

namespace scene {

class particle_size_change : public platform::ComponentOf<particle_size_change> {
public:
    float hSliderValue = 1.0f;

    void on_created() override;
    void on_update() override;
    void on_gui() override;

    static void describe(platform::TypeBuilder<particle_size_change>& t);

private:
    platform::ParticleEmitter* ps_ = nullptr;  // on this object
};

}  // namespace scene
