/*
 * Runs a particle effect from emission to drawing. play reseeds the random stream and spawns the
 * burst; simulate then ages, moves and removes particles before it emits new ones at the set rate.
 * emit turns the survivors into quads, working out size and colour from each particle's age, so
 * drawing changes no simulation state.
 */
#include "runtime/particle_emitter.hpp"

#include <algorithm>
#include <numbers>

#include "runtime/draw_list.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

namespace platform {

namespace {
Color mix(Color a, Color b, float t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)}; }
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Advances the state and keeps its top 24 bits, which a float holds exactly, so the result is at
// least 0 and always below 1.
float ParticleEmitter::random01() {
    // xorshift32: the same stream on every platform and standard library.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return float(random_ >> 8) / float(1u << 24);
}

// Particles alive from an earlier play stay and still count towards max_particles.
void ParticleEmitter::play() {
    random_ = uint32_t(seed) * 0x9E3779B9u + 0x7F4A7C15u;
    // Zero is a fixed point of xorshift: from it every draw would be 0.
    if (random_ == 0) random_ = 1;
    emitting_ = true;
    elapsed_ = 0;
    pending_ = 0;
    for (int i = 0; i < burst; ++i) spawn();
}

void ParticleEmitter::stop() { emitting_ = false; }

void ParticleEmitter::spawn() {
    // Returns before drawing a random number, so a refused spawn does not advance the stream.
    if (int(particles_.size()) >= max_particles) return;
    const float k = std::numbers::pi_v<float> / 180.0f;
    // With direction 90 and spread 60, angles run from 60 up to just under 120 degrees.
    const float angle = (direction + (random01() - 0.5f) * spread) * k;
    // The floor on the lifetime keeps age / life in emit from dividing by zero.
    particles_.push_back({{}, Vec2{std::cos(angle), std::sin(angle)} * speed, 0, std::max(lifetime, 1e-3f), start_size});
}

void ParticleEmitter::simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Removal comes before emission, so expired particles free room under max_particles, and new
    // ones start at age 0, unmoved until the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_) return;
    // Only the part of the step inside the emission time emits.
    const float active = looping ? dt : std::clamp(duration - elapsed_, 0.0f, dt);
    elapsed_ += dt;
    pending_ += rate * active;
    // At rate 10, a first step of 0.25 owes 2.5: two spawn and 0.5 carries over. Spawns refused at
    // the limit are used up, not postponed.
    for (; pending_ >= 1; pending_ -= 1) spawn();
    if (!looping && elapsed_ >= duration) emitting_ = false;
}

void ParticleEmitter::on_enabled() {
    if (play_on_enable) play();
}

// Unlike stop, this drops the living particles at once.
void ParticleEmitter::on_disabled() {
    emitting_ = false;
    particles_.clear();
}

void ParticleEmitter::on_update() { simulate(world()->delta_time()); }

void ParticleEmitter::emit(DrawList& out, const Affine& world) const {
    if (particles_.empty()) return;
    auto picture = image.path.empty() ? white_pixel() : picture_.get(this->world(), image.path);
    if (!picture) return;
    const Transform2 to_screen = out.to_screen(world);
    const float aspect = float(picture->height) / float(picture->width);
    for (const Particle& p : particles_) {
        // Stays below 1, since simulate has removed every particle whose age reached its life.
        const float t = p.age / p.life;
        // The size is the quad's width; height follows the picture's aspect. Size 10 with
        // end_size_scale 0.5 is 7.5 wide at half life.
        const float s = p.size * lerp(1.0f, end_size_scale, t);
        Quad q = Quad::centered({s, s * aspect}, *picture);
        q.left += p.position.x;
        q.right += p.position.x;
        q.bottom += p.position.y;
        q.top += p.position.y;
        out.add(picture, to_screen, times(color, mix(start_color, end_color, t)), sorting_order);
        out.add_quad(q);
    }
}

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    describe_renderer(t);
    t.field("image", &ParticleEmitter::image)
        .field("duration", &ParticleEmitter::duration)
        .field("looping", &ParticleEmitter::looping)
        .field("rate", &ParticleEmitter::rate)
        .field("burst", &ParticleEmitter::burst)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("start_size", &ParticleEmitter::start_size)
        .field("end_size_scale", &ParticleEmitter::end_size_scale)
        .field("speed", &ParticleEmitter::speed)
        .field("direction", &ParticleEmitter::direction)
        .field("spread", &ParticleEmitter::spread)
        .field("gravity", &ParticleEmitter::gravity)
        .field("start_color", &ParticleEmitter::start_color)
        .field("end_color", &ParticleEmitter::end_color)
        .field("max_particles", &ParticleEmitter::max_particles)
        .field("play_on_enable", &ParticleEmitter::play_on_enable)
        .field("seed", &ParticleEmitter::seed)
        .method("play", &ParticleEmitter::play)
        .method("stop", &ParticleEmitter::stop);
}

}  // namespace platform
