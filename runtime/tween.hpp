#pragma once
// Tweens: values of scene objects animated over time, and sequences of them.
//
//   auto& tw = world.tweens();
//   tw.move_local(obj, {0, 2, 0}, 0.5f).ease(Ease::out_back).delay(0.2f).on_complete([] { ... });
//   auto seq = tw.sequence();
//   seq.append(tw.scale(obj, {1.2f, 1.2f, 1}, 0.1f))
//       .join(tw.fade(sprite, 0.5f, 0.1f))
//       .append_interval(0.3f)
//       .append_callback([] { ... });
//   seq.loops(-1, LoopType::yoyo).auto_kill(false);
//
// Timing. The world advances the engine once per step, after the delayed calls. A tween made
// during a step (or restarted or resumed in it) takes that step's tween phase to start and
// advances from the next step on, so a 0.5 s tween made at game time t ends in the step whose
// clock reads t + 0.5, the same step in which a delayed call made at t with 0.5 s runs (the call
// first). A tween made between steps advances in the next step. Zero-length tweens therefore
// apply "at once": in the tween phase of the step that made them.
//
// Values. A tween's start value is read when it starts running (after its delay), not when it
// is made, and kept for its whole life: loops, restart() and rewind() reuse it. The end value is
// written exactly when a tween ends. Tweens of one value run in the order they were made, so the
// newest one's write is what shows.
//
// Lifetime. The engine owns every tween; callers hold handles (TweenHandle, SequenceHandle) that
// turn inert when the tween is freed: every call on a dead or empty handle does nothing and
// queries answer false or 0. A finished tween is freed unless auto_kill(false) was set; then it
// stays, finished, until restarted, rewound or killed. A tween whose target object was freed is
// dropped silently, without its completion callback. Callbacks may make and kill tweens
// (themselves included) freely.
//
// Sequences own the tweens put into them; a tween put into a sequence is driven only by it
// (control calls on its own handle are refused with a warning) and should be fully set up
// before it goes in. Its delay opens its slot; endless loops are not allowed inside.
// A sequence's own ease is linear unless set (tweens default to out-quad).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/game_object.hpp"

namespace platform {

class World;
class Renderer;
class UiImage;

enum class Ease : uint8_t {
    linear,
    in_quad, out_quad, in_out_quad,
    in_cubic, out_cubic, in_out_cubic,
    in_sine, out_sine, in_out_sine,
    in_back, out_back, in_out_back,
    in_elastic, out_elastic, in_out_elastic,
    in_bounce, out_bounce, in_out_bounce,
};
// The curve at progress t (clamped to [0, 1]); 0 and 1 map to exactly 0 and 1.
float ease_value(Ease ease, float t);

enum class LoopType : uint8_t {
    restart,  // every loop runs from the start value to the end value
    yoyo,     // every second loop runs backwards (the curve mirrored in time)
};

enum class RotateMode : uint8_t {
    shortest,  // each angle turns the shorter way (at most 180 degrees), ending on the given angle
    full,      // angles move linearly through the given values: 0 -> 360 turns once
};

inline constexpr int endless = -1;  // loop count that never ends

namespace detail {
class TweenNode;
}

// Chainable settings and controls shared by tween and sequence handles. Settings return the
// handle itself so they chain; set them before the tween starts running.
template <class Self>
class HandleBase {
public:
    Self& ease(Ease e);
    Self& delay(float seconds);
    Self& loops(int count, LoopType type = LoopType::restart);  // count 1 plays once; endless
    Self& auto_kill(bool on);                                  // default on: freed when finished
    Self& on_complete(std::function<void()> fn);               // after the last loop
    Self& id(std::string id);                                  // for TweenEngine::kill_id
    Self& unscaled(bool on = true);                            // run on unscaled time
    // Also ties the tween to `owner`: it matches kill(owner) and is dropped when owner is freed.
    Self& target(GameObject& owner);
    Self& target(Component& owner);

    // Controls; refused (with a warning) on a tween inside a sequence.
    void kill(bool complete = false);  // complete first: jump to the end and run on_complete
    void complete();                   // jump to the end (an endless tween ends its current loop)
    void pause();
    void play();                       // resume after pause() or rewind()
    void restart();                    // from the start, delay included, with the kept start values
    void rewind();                     // back to the start values, paused

    bool is_active() const;   // not killed or freed
    bool is_playing() const;  // active, not paused and not finished
    bool is_complete() const; // reached its end (only seen with auto_kill off)
    double elapsed() const;   // seconds since it was made, delay included; 0 for a dead handle
    double length() const;    // delay + duration x loops; infinity when endless
    explicit operator bool() const { return is_active(); }

protected:
    HandleBase() = default;
    explicit HandleBase(std::weak_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    std::shared_ptr<detail::TweenNode> live() const;
    std::shared_ptr<detail::TweenNode> controllable(const char* what) const;
    Self& self() { return static_cast<Self&>(*this); }

    std::weak_ptr<detail::TweenNode> node_;
    friend class TweenEngine;
    template <class>
    friend class HandleBase;
    friend class SequenceHandle;
};

class TweenHandle : public HandleBase<TweenHandle> {
public:
    TweenHandle() = default;
    // The end value becomes start value + the given value.
    TweenHandle& relative(bool on = true);
    // Jumps to the given value now and animates back to the value the target had (property
    // tweens only; after relative(), the given value is an offset from the current one).
    TweenHandle& from();

private:
    explicit TweenHandle(std::weak_ptr<detail::TweenNode> node) : HandleBase(std::move(node)) {}
    friend class TweenEngine;
    friend class SequenceHandle;
};

class SequenceHandle : public HandleBase<SequenceHandle> {
public:
    SequenceHandle() = default;
    operator TweenHandle() const { return TweenHandle(node_); }  // NOLINT: a sequence is a tween

    // At the end of the sequence so far.
    SequenceHandle& append(const TweenHandle& tween);
    // At the same start time as the item appended last (tween, interval or callback).
    SequenceHandle& join(const TweenHandle& tween);
    // At `at` seconds from the sequence's start.
    SequenceHandle& insert(float at, const TweenHandle& tween);
    SequenceHandle& append_interval(float seconds);
    // Callbacks run each time the sequence passes their time going forwards.
    SequenceHandle& append_callback(std::function<void()> fn);
    SequenceHandle& insert_callback(float at, std::function<void()> fn);

    float duration() const;  // one loop

private:
    explicit SequenceHandle(std::weak_ptr<detail::TweenNode> node) : HandleBase(std::move(node)) {}
    friend class TweenEngine;
};

class TweenEngine {
public:
    explicit TweenEngine(World& world);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // Advances every running tween; called by the world once per step.
    void update(float scaled_dt, float unscaled_dt);

    // Transform tweens. move/rotate work in world space, the *_local ones in the parent's.
    TweenHandle move(GameObject& obj, Vec3 to, float seconds);
    TweenHandle move_local(GameObject& obj, Vec3 to, float seconds);
    TweenHandle move_local_x(GameObject& obj, float x, float seconds);  // other axes untouched
    TweenHandle move_local_y(GameObject& obj, float y, float seconds);
    TweenHandle scale(GameObject& obj, Vec3 to, float seconds);  // local scale
    TweenHandle scale(GameObject& obj, float uniform, float seconds);
    TweenHandle rotate(GameObject& obj, Vec3 euler, float seconds, RotateMode mode = RotateMode::shortest);
    TweenHandle rotate_local(GameObject& obj, Vec3 euler, float seconds, RotateMode mode = RotateMode::shortest);
    // Opacity (color.a) of any renderer: sprite, UI image, UI text.
    TweenHandle fade(Renderer& renderer, float alpha, float seconds);
    TweenHandle fill(UiImage& image, float amount, float seconds);
    // Shakes the local position around its start: `vibrato` moves per second, each one turning
    // from the last by 180 degrees +- `randomness`, at most `strength` per axis, shrinking to
    // nothing when `fade_out`; ends exactly at the start. Linear ease unless set. Directions
    // come from the engine's seeded generator (set_seed), so runs repeat.
    TweenHandle shake_position(GameObject& obj, float seconds, Vec3 strength, int vibrato = 10,
                               float randomness = 90, bool fade_out = true);
    // Any float through a getter and a setter (add .target(...) to tie it to an object).
    TweenHandle to(std::function<float()> get, std::function<void(float)> set, float end, float seconds);
    // Does nothing for `seconds`: a delay to hang on_complete on, or a pause in a sequence.
    TweenHandle wait(float seconds);
    SequenceHandle sequence();

    // Kill the tweens and sequences that animate `target` (a sequence matches when any tween in
    // it does), or carry `id`, or all; `complete` first jumps them to their ends (running their
    // callbacks). They return how many top-level tweens were killed. Targets match exactly: a
    // fade's target is its renderer, not the renderer's object.
    int kill(const GameObject& target, bool complete = false);
    int kill(const Component& target, bool complete = false);
    int kill_id(std::string_view id, bool complete = false);
    int kill_all(bool complete = false);
    // A tween that animates `target` exists and has not finished (paused ones count).
    bool is_tweening(const GameObject& target) const;
    bool is_tweening(const Component& target) const;
    size_t active_count() const;  // live top-level tweens and sequences

    // Seed of the generator behind shake directions.
    void set_seed(uint64_t seed) { rng_ = seed; }

    // Internal: used by the tweens.
    World& world() { return world_; }
    float random01();

private:
    template <class>
    friend class HandleBase;
    friend class SequenceHandle;
    TweenHandle add(std::shared_ptr<detail::TweenNode> node);
    int kill_where(const std::function<bool(const detail::TweenNode&)>& match, bool complete);
    bool any_running(const void* key) const;

    World& world_;
    std::vector<std::shared_ptr<detail::TweenNode>> nodes_;  // top-level, in the order made
    uint64_t rng_ = 0x9e3779b97f4a7c15ull;
    bool updating_ = false;
    int walking_ = 0;  // passes over nodes_ in progress: removal waits for the last to end
};

extern template class HandleBase<TweenHandle>;
extern template class HandleBase<SequenceHandle>;

}  // namespace platform
