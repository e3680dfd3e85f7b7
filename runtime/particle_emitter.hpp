#pragma once
// A small particle effect. play() emits `burst` particles at once and then `rate` a second for
// `duration` seconds (for ever when looping); each particle flies from the emitter's origin at
// `speed` in a direction within `spread` degrees around `direction` (degrees, 90 = up), falls
// with `gravity`, and over its `lifetime` goes from start_color to end_color and from
// start_size to start_size * end_size_scale. Particles live in the emitter's local space, so
// moving, scaling or rotating the object carries them along.
//
// The random stream is reseeded from `seed` at every play(), so a play looks the same every
// time. Simulated in on_update on scaled game time.
#include <cstdint>
#include <vector>

#include "runtime/asset_cache.hpp"
#include "runtime/registry_fwd.hpp"
#include "runtime/renderer.hpp"

namespace platform {

class ParticleEmitter : public ComponentOf<ParticleEmitter, Renderer> {
public:
    ImagePath image;  // "" draws plain squares
    float duration = 1;
    bool looping = false;
    float rate = 10;
    int burst = 0;
    float lifetime = 1;
    float start_size = 10;  // local units; applies to particles emitted from then on
    float end_size_scale = 1;
    float speed = 100;
    float direction = 90;
    float spread = 360;
    float gravity = 0;
    Color start_color{1, 1, 1, 1};
    Color end_color{1, 1, 1, 0};
    int max_particles = 100;
    bool play_on_enable = true;
    int seed = 1;

    void play();
    void stop();  // no more particles; those alive finish their lives
    // Emitting, or particles still alive.
    bool is_playing() const { return emitting_ || !particles_.empty(); }
    bool is_emitting() const { return emitting_; }
    size_t particle_count() const { return particles_.size(); }
    // Advances the effect by `dt` seconds (on_update does this every frame).
    void simulate(float dt);

    void on_enabled() override;
    void on_disabled() override;
    void on_update() override;
    void emit(DrawList& out, const Affine& world) const override;
    static void describe(TypeBuilder<ParticleEmitter>& t);

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1, size = 1;
    };
    void spawn();
    float random01();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float elapsed_ = 0;
    float pending_ = 0;  // fraction of a particle owed by the rate
    uint32_t random_ = 1;
    ImageHandle picture_;
};

}  // namespace platform
