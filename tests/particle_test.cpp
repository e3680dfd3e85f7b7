// Particle emitters on the real frame loop and virtual clock.
#include <gtest/gtest.h>

#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "render_fixture.hpp"

using namespace render_test;

namespace {

// The step that run() feeds to the world; the expected counts and positions below assume 60 steps
// to a second.
constexpr float frame = 1.0f / 60.0f;

class ParticleTest : public Scene {
protected:
    // An emitter that waits for play().
    ParticleEmitter& emitter(const char* name = "fx") {
        // The object is inactive while the component is added, because an emitter starts playing
        // by default once enabled. Turning play_on_enable off first and activating afterwards
        // leaves it ready but silent.
        GameObject& g = object(name, {});
        g.set_active(false);
        auto& e = g.add<ParticleEmitter>();
        e.play_on_enable = false;
        g.set_active(true);
        return e;
    }
    void run(float seconds) {
        // Rounds to the nearest frame: 0.5 s divided by 1/60 may come out a hair under 30 in
        // floats, and plain truncation would then drop a step.
        for (int i = 0, n = int(std::lround(seconds / frame)); i < n; ++i) world.step(frame);
    }
    // Centres of the drawn particles, in screen pixels.
    std::vector<Vec2> centres() {
        std::vector<Vec2> out;
        const DrawList& l = draw();
        for (const DrawItem& item : l.items()) {
            // Reads the first quad of each item, so it relies on one quad per particle. The quad
            // is in the item's own coordinates, and the transform takes its centre to the screen.
            const Quad& q = l.quads(item)[0];
            out.push_back(item.transform.apply({(q.left + q.right) / 2, (q.top + q.bottom) / 2}));
        }
        return out;
    }
};

TEST_F(ParticleTest, EmitsTheBurstThenTheRateForTheDuration) {
    struct Case {
        const char* what;
        int burst;
        float rate, duration, lifetime;
        bool looping;
        float after;
        size_t alive;
    };
    // The expected numbers follow from the settings: 4 + 20 * 0.5 = 14 for burst and rate, and 10
    // a second living 1 s keeps 10 alive when looping. A burst of 500 stops at 100, the default
    // max_particles.
    const Case cases[] = {
        {"burst only", 12, 0, 1, 2, false, 0.5f, 12},
        {"rate for a second", 0, 10, 1, 5, false, 2.0f, 10},
        {"half way through", 0, 10, 1, 5, false, 0.5f, 5},
        {"burst and rate", 4, 20, 0.5f, 5, false, 1.0f, 14},
        {"lifetime ends them", 8, 0, 1, 0.5f, false, 0.6f, 0},
        {"looping keeps emitting, lifetime caps the count", 0, 10, 1, 1, true, 5.0f, 10},
        {"capped by max_particles", 500, 0, 1, 2, false, 0.1f, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleEmitter& e = emitter();
        e.burst = c.burst;
        e.rate = c.rate;
        e.duration = c.duration;
        e.lifetime = c.lifetime;
        e.looping = c.looping;
        e.play();
        run(c.after);
        // One particle of slack allows for an emission or an expiry that falls on the frame
        // boundary.
        EXPECT_NEAR(double(e.particle_count()), double(c.alive), 1.0);
        // Each case makes a new emitter, so the old one is removed first; the step of length zero
        // runs the world without passing time.
        world.destroy(e.game_object());
        world.step(0);
    }
}

TEST_F(ParticleTest, PlayStopAndIsPlaying) {
    ParticleEmitter& e = emitter();
    e.burst = 3;
    e.rate = 10;
    e.lifetime = 0.5f;
    EXPECT_FALSE(e.is_playing());
    e.play();
    EXPECT_TRUE(e.is_playing());
    // The burst is out as soon as play() returns, before any step of the world.
    EXPECT_EQ(e.particle_count(), 3u);
    run(0.2f);
    e.stop();
    const size_t alive = e.particle_count();
    run(0.2f);
    EXPECT_LE(e.particle_count(), alive);  // no new ones after stop
    EXPECT_TRUE(e.is_playing());           // the last ones still fly
    // The youngest particle was emitted by 0.2 s and lives 0.5 s, so all are gone at 0.7 s; this
    // run ends at 0.8 s.
    run(0.4f);
    EXPECT_EQ(e.particle_count(), 0u);
    EXPECT_FALSE(e.is_playing());
    // Registered by name, as the scene's scripts call them.
    EXPECT_TRUE(call_method(e, "play", {}));
    // is_emitting follows play and stop directly, while is_playing also stays true until the last
    // particle has died.
    EXPECT_TRUE(e.is_emitting());
    EXPECT_TRUE(call_method(e, "stop", {}));
    EXPECT_FALSE(e.is_emitting());
}

// Leaves play_on_enable at its default, so activating the object is enough to release the burst,
// and deactivating it drops the living particles at once.
TEST_F(ParticleTest, PlaysWhenEnabledAndClearsWhenDisabled) {
    GameObject& g = object("fx", {});
    g.set_active(false);
    auto& e = g.add<ParticleEmitter>();
    e.burst = 5;
    EXPECT_FALSE(e.is_playing());
    g.set_active(true);
    EXPECT_EQ(e.particle_count(), 5u);
    g.set_active(false);
    EXPECT_FALSE(e.is_playing());
    EXPECT_EQ(draw().size(), 0u);
}

TEST_F(ParticleTest, TheSameSeedFliesTheSameWayEveryPlay) {
    ParticleEmitter& a = emitter("a");
    a.burst = 6;
    a.rate = 0;
    a.speed = 120;
    a.play();
    run(0.25f);
    const auto first = centres();
    a.play();  // restart: reseeded, so the new burst repeats the first one
    ParticleEmitter& b = emitter("b");
    b.burst = 6;
    b.rate = 0;
    b.speed = 120;
    b.seed = 2;
    b.play();
    run(0.25f);
    const auto all = centres();
    ASSERT_EQ(first.size(), 6u);
    // The restart keeps the particles already flying: 6 old and 6 new from a, then 6 from b, make
    // 18 in draw order.
    ASSERT_EQ(all.size(), 18u);
    // a's second burst (items 6..11) retraces its first; b (12..17) with another seed does not.
    int same_as_b = 0;
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(all[6 + i].x, first[i].x, 0.01);
        EXPECT_NEAR(all[6 + i].y, first[i].y, 0.01);
        same_as_b += std::fabs(all[12 + i].x - first[i].x) < 0.01f;
    }
    // A single match in x may be chance, so the test fails only if all six agree.
    EXPECT_LT(same_as_b, 6);
}

TEST_F(ParticleTest, MotionGravitySizeAndColourOverLife) {
    ParticleEmitter& e = emitter();
    e.burst = 1;
    e.rate = 0;
    // No spread and a fixed direction take chance out of the path, so exact positions can be
    // expected.
    e.spread = 0;
    e.direction = 0;  // to the right
    e.speed = 100;
    e.gravity = 200;
    e.start_size = 10;
    e.end_size_scale = 3;
    e.lifetime = 2;
    e.start_color = {1, 0, 0, 1};
    e.end_color = {0, 0, 1, 0};
    e.play();
    run(1.0f);
    const DrawList& l = draw();
    ASSERT_EQ(l.size(), 1u);
    const DrawItem& item = l.items()[0];
    const Quad& q = l.quads(item)[0];
    // After 1 s (60 Euler steps): x = 100, y close to -g t^2 / 2 = -100 (a little lower).
    EXPECT_NEAR((q.left + q.right) / 2, 100, 0.5);
    // Sixty steps that update speed before position fall 200 / 3600 * (60 * 61 / 2) = 101.7.
    // Moving first would give 98.3, which is outside the tolerance.
    EXPECT_NEAR((q.top + q.bottom) / 2, -101.7, 1.0);
    EXPECT_NEAR(q.right - q.left, 20, 0.5);  // half way from 10 to 30
    EXPECT_NEAR(item.color.r, 0.5, 0.02);
    EXPECT_NEAR(item.color.b, 0.5, 0.02);
    EXPECT_NEAR(item.color.a, 0.5, 0.02);

    // A new start size applies to particles emitted from then on.
    e.start_size = 40;
    e.play();
    const DrawList& l2 = draw();
    // The first particle is 1 s into its 2 s life, so it is still drawn, at width 20, beside the
    // new one of width 40.
    ASSERT_EQ(l2.size(), 2u);
    EXPECT_NEAR(l2.quads(l2.items()[0])[0].right - l2.quads(l2.items()[0])[0].left, 20, 0.5);
    EXPECT_NEAR(l2.quads(l2.items()[1])[0].right - l2.quads(l2.items()[1])[0].left, 40, 0.01);
}

// The world is still stepped 60 times, but with a time scale of 0 nothing may be emitted and
// nothing may age, so the count has to stay exactly the same.
TEST_F(ParticleTest, FrozenTimeFreezesTheEffect) {
    ParticleEmitter& e = emitter();
    e.rate = 30;
    e.play();
    run(0.5f);
    const size_t count = e.particle_count();
    world.time_scale = 0;
    run(1.0f);
    EXPECT_EQ(e.particle_count(), count);
}

}  // namespace
