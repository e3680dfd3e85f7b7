/*
 * Animates values over time: each frame the engine adds the time step to a top-level node's
 * position and seeks it there, and the node works out its loop, direction and eased progress from
 * that position alone. A sequence is itself a node; it maps its own position to a playhead and
 * seeks the nodes it owns. Handles hold weak pointers, so a finished tween can go away under them
 * and their calls then do nothing. Callbacks run in the middle of a seek, so control calls on a
 * busy node are parked and settled afterwards, and nodes are erased from the engine's list just
 * when no walk over it is under way.
 */
#include "runtime/tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "formats/invariant.hpp"
#include "runtime/log.hpp"
#include "runtime/renderer.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/world.hpp"

namespace platform {

namespace {
// Clocks are sums of frame steps, so "30 frames of 1/60 s" must count as 0.5 s.
constexpr double end_slack = 1e-6;
// The length of an endless node; update() can add to its position for as long as it runs without
// meeting an end.
constexpr double infinite = std::numeric_limits<double>::infinity();
// Bounds the catch-up work of Sequence::seek when one step spans a great many short loops.
constexpr int64_t max_loops_per_step = 64;

// Four parabolas joined end to end; each branch shifts t to the middle of its own arc and then
// adds that arc's lowest value. For t = 0.5 the second branch applies: t becomes about -0.04545,
// and 7.5625 * t * t + 0.75 gives 0.765625.
float out_bounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// Angle difference folded into (-180, 180].
float shortest_turn(float degrees) {
    // fmod keeps the sign of its input, so the result lies in (-360, 360) and one correction is
    // enough: -340 becomes 20, and 190 becomes -170.
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
}  // namespace

// Maps linear progress to eased progress. Input outside 0..1 is cut off first, so every curve
// starts at exactly 0 and ends at exactly 1, but the back and elastic curves leave that range in
// between: in_back at 0.5 is about -0.088.
float ease_value(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float back = 1.70158f, back_io = back * 1.525f;
    switch (ease) {
        case Ease::linear: return t;
        case Ease::in_quad: return t * t;
        case Ease::out_quad: return 1 - (1 - t) * (1 - t);
        case Ease::in_out_quad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::in_cubic: return t * t * t;
        case Ease::out_cubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::in_out_cubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * std::pow(1 - t, 3.0f);
        case Ease::in_sine: return 1 - std::cos(t * pi / 2);
        case Ease::out_sine: return std::sin(t * pi / 2);
        case Ease::in_out_sine: return (1 - std::cos(pi * t)) / 2;
        case Ease::in_back: return (back + 1) * t * t * t - back * t * t;
        case Ease::out_back: {
            const float u = t - 1;
            return 1 + (back + 1) * u * u * u + back * u * u;
        }
        case Ease::in_out_back: {
            const float u = 2 * t;
            // Both halves give 0.5 at t = 0.5, where u is 1, so the curve has no jump in the
            // middle.
            return t < 0.5f ? u * u * ((back_io + 1) * u - back_io) / 2
                            : ((u - 2) * (u - 2) * ((back_io + 1) * (u - 2) + back_io) + 2) / 2;
        }
        case Ease::in_elastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * pi / 3));
        case Ease::out_elastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * pi / 3)) + 1;
        case Ease::in_out_elastic: {
            const float s = std::sin((20 * t - 11.125f) * (2 * pi / 4.5f));
            return t < 0.5f ? -std::pow(2.0f, 20 * t - 10) * s / 2 : std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
        }
        // The bounce is written once, for the end of the motion; the "in" form plays it reversed
        // in time and value, and the "in_out" form joins both at half size.
        case Ease::in_bounce: return 1 - out_bounce(1 - t);
        case Ease::out_bounce: return out_bounce(t);
        case Ease::in_out_bounce: return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
    }
    // Reached just for a value that is not one of the enumerators; it then acts as linear.
    return t;
}

namespace detail {

// Where the last seek left a node relative to its own span. The step into `after` fires
// on_complete, and a sequence uses the region to decide which items it may leave alone.
enum class Region : uint8_t { before, inside, after };
// The control operation parked on a busy node. There is one slot, so a later request replaces an
// earlier one.
enum class Pending : uint8_t { none, complete, restart, rewind };

// One tween or sequence. Positions are local times in seconds, delay included: the engine's
// clock for a top-level node, the owning sequence's timeline for a nested one; negative means
// "before it starts".
class TweenNode {
public:
    explicit TweenNode(TweenEngine& engine, Ease default_ease) : engine(engine), ease(default_ease) {}
    virtual ~TweenNode() = default;

    TweenEngine& engine;
    // Settings.
    Ease ease;
    float delay = 0;
    // Negative means endless; the handle's setter keeps finite counts at 1 or more, which loop_at
    // relies on.
    int loops = 1;
    LoopType loop_type = LoopType::restart;
    bool auto_kill = true;
    bool unscaled = false;
    std::string id;
    std::function<void()> on_complete;
    Ref<GameObject> bound_object;  // set by target(): lifetime and kill key
    const void* bound_key = nullptr;

    // State.
    TweenNode* parent = nullptr;  // the sequence that owns it
    double pos = 0;
    Region region = Region::before;
    bool started = false;   // past its delay once: start values captured
    bool killed = false;
    bool paused = false;
    bool ran = false;       // advanced by the engine at least once
    bool fresh = true;      // (re)started or resumed and not yet advanced
    bool busy = false;      // inside a seek: control calls wait for it to return
    bool kill_after = false;
    Pending pending = Pending::none;
    uint64_t still_frame = 0;  // the world frame in which `fresh` was set

    bool finite() const { return loops >= 0; }
    // The delay is counted once, before the first loop, and not repeated between loops.
    double length() const { return finite() ? delay + cycle() * loops : infinite; }
    // Control state such as `killed` and `paused` counts on the topmost node, since the engine
    // advances that one alone.
    TweenNode& root() {
        TweenNode* n = this;
        while (n->parent) n = n->parent;
        return *n;
    }
    bool dead() { return root().killed; }

    virtual double cycle() const = 0;  // one loop
    // Moves to local time p, writing values; runs on_complete when it reaches its end.
    virtual void seek(double p) = 0;
    // Back to the state before its start (start values shown again when it had started).
    virtual void reset() = 0;
    // The key is a bare address, so the weak reference must still be alive too; otherwise a new
    // object at a reused address could match an old tween.
    virtual bool matches(const void* key) const { return bound_key && key == bound_key && bound_object; }
    virtual bool has_target() const { return bound_key != nullptr; }
    // A node bound to nothing counts as alive, so it can run without an owner.
    virtual bool target_alive() const { return !bound_key || bound_object; }

protected:
    // Loop index and progress in it for local time p (past the delay).
    void loop_at(double local, int64_t& k, double& phase) const {
        const double d = cycle();
        // The very end belongs to the last loop with phase 1, not to a next loop with phase 0.
        // With a 0.5 s cycle and 3 loops, local 1.5 gives k = 2 and phase 1, while local 1.2 gives
        // k = 2 and phase 0.4.
        if (finite() && local >= d * loops - end_slack) {
            k = std::max(loops - 1, 0);
            phase = 1;
        } else if (d <= 0) {
            // An endless node with a cycle of zero length has no loop to divide by, so it stays at
            // the end of loop 0.
            k = 0;
            phase = 1;
        } else {
            k = int64_t(std::floor((local + end_slack) / d));
            // The slack can round up into the next loop while the local time is still a hair short
            // of it; the clamp turns that tiny negative phase into 0.
            phase = std::clamp((local - double(k) * d) / d, 0.0, 1.0);
        }
    }
    // Under yoyo the odd loops run from the end value back to the start: 0 forwards, 1 backwards,
    // 2 forwards.
    bool backward(int64_t k) const { return loop_type == LoopType::yoyo && k % 2 == 1; }
    void enter(Region r) {
        // Fires on the change into `after` only, so repeated seeks past the end stay silent, while
        // a node that was rewound and finishes again calls back again.
        const bool ended = r == Region::after && region != Region::after;
        region = r;
        if (ended && on_complete) {
            auto fn = on_complete;  // the callback may replace or free the stored one
            fn();
        }
    }
};

// A tween of one value: the base writes nothing (waits, callbacks).
class Leaf : public TweenNode {
public:
    Leaf(TweenEngine& engine, float seconds, Ease default_ease)
        : TweenNode(engine, default_ease), duration(std::max(0.0f, seconds)) {}
    float duration;

    double cycle() const override { return duration; }

    // Computes the value straight from the time, without stepping through skipped loops, so a
    // large step costs the same as a small one. The value is written before enter(), so
    // on_complete already sees the final state.
    void seek(double p) override {
        if (p < delay) {
            // Moving back into the delay shows the start value again; before the first start there
            // is no captured value to show.
            if (started) show(0);
            enter(Region::before);
            return;
        }
        // Start values are captured on the first move past the delay, not at creation, so a
        // delayed tween begins from whatever the value is by then. The flag stays set through
        // reset(), so a restart uses the same start values.
        if (!started) {
            started = true;
            begin();
        }
        int64_t k;
        double phase;
        const double local = p - delay;
        loop_at(local, k, phase);
        show(backward(k) ? 1 - phase : phase);
        // An endless leaf has a negative loop count, which would make the product negative and end
        // it at once; hence the finite() test first.
        enter(finite() && local >= duration * loops - end_slack ? Region::after : Region::inside);
    }

    void reset() override {
        if (started) show(0);
        region = Region::before;
    }

protected:
    virtual void begin() {}
    virtual void apply(float /*eased*/, bool /*at_end*/) {}

private:
    // Passes the end on as a flag besides the eased 1, so that a subclass can write its exact
    // final value and not a rounded interpolation.
    void show(double t) { apply(t >= 1 ? 1.0f : ease_value(ease, float(t)), t >= 1); }
};

// Picks what ValueTween reads and writes. Alpha and fill go through `component`, custom through
// the two functions, the rest through `object`.
enum class Prop : uint8_t { position, local_position, local_scale, euler, local_euler, alpha, fill, custom };

// Move, scale, rotate, fade, fill and custom floats: from -> to through a masked Vec3.
class ValueTween final : public Leaf {
public:
    ValueTween(TweenEngine& engine, Prop prop, float seconds) : Leaf(engine, seconds, Ease::out_quad), prop(prop) {}

    Prop prop;
    Ref<GameObject> object;
    Ref<Component> component;
    uint8_t mask = 7;  // bit 0: x, 1: y, 2: z
    Vec3 given{};
    bool relative = false;
    bool from_set = false;
    RotateMode rotate = RotateMode::full;
    std::function<float()> get;
    std::function<void(float)> set;

    // Must hold before read() or write(), which follow the reference without a test. A custom
    // tween has no object to lose, so its functions must stay valid for as long as it runs, unless
    // target() binds it to an owner.
    bool alive() const {
        switch (prop) {
            case Prop::alpha:
            case Prop::fill: return bool(component);
            case Prop::custom: return true;
            default: return bool(object);
        }
    }

    Vec3 read() const {
        switch (prop) {
            case Prop::position: return object->world_position();
            case Prop::local_position: return object->local_position;
            case Prop::local_scale: return object->local_scale;
            case Prop::euler: return object->world_euler();
            case Prop::local_euler: return object->local_euler;
            // The cast is unchecked and rests on the prop: fade() stores a Renderer for alpha, as
            // fill() stores a UiImage for the fill amount. Scalars travel in x.
            case Prop::alpha: return {static_cast<Renderer*>(component.get())->color.a, 0, 0};
            case Prop::fill: return {static_cast<UiImage*>(component.get())->fill_amount, 0, 0};
            case Prop::custom: return {get(), 0, 0};
        }
        return {};
    }

    void write(Vec3 v) {
        // Axes outside the mask are read afresh at each write, so move_local_x and move_local_y
        // can run on one object at the same time without undoing each other.
        if (mask != 7) {
            const Vec3 now = read();
            if (!(mask & 1)) v.x = now.x;
            if (!(mask & 2)) v.y = now.y;
            if (!(mask & 4)) v.z = now.z;
        }
        switch (prop) {
            case Prop::position: object->set_world_position(v); break;
            case Prop::local_position: object->local_position = v; break;
            case Prop::local_scale: object->local_scale = v; break;
            // Only the local angles can be set, so the difference between world and local angles
            // is taken as the parents' share and subtracted. With world 90 and local 30 the share
            // is 60, and a wanted 100 is stored as 40.
            case Prop::euler: object->local_euler = v - (object->world_euler() - object->local_euler); break;
            case Prop::local_euler: object->local_euler = v; break;
            case Prop::alpha: static_cast<Renderer*>(component.get())->color.a = v.x; break;
            case Prop::fill: static_cast<UiImage*>(component.get())->fill_amount = v.x; break;
            case Prop::custom: set(v.x); break;
        }
    }

    // from(): the current value becomes the end, the given one is shown now.
    void start_from_given() {
        if (!alive()) return;
        to_ = read();
        from_ = relative ? to_ + given : given;
        // Tells begin() to keep both ends; reading again at the start would take the value just
        // written below for the end.
        from_set = true;
        write(from_);
    }

    bool matches(const void* key) const override {
        // Also found by the object or component it animates, so kill(object) works without a call
        // to target().
        return TweenNode::matches(key) || (alive() && (key == object.get() || key == component.get()));
    }
    bool has_target() const override { return prop != Prop::custom || TweenNode::has_target(); }
    bool target_alive() const override { return alive() && TweenNode::target_alive(); }

protected:
    // Fixes the two ends of the path when the tween first passes its delay. Relative values are
    // added to the value found here, so the result depends on what ran before.
    void begin() override {
        if (!alive()) return;
        if (!from_set) {
            from_ = read();
            to_ = relative ? from_ + given : given;
        }
        // Saved before the turn is shortened: going from 350 to 10 the path runs up to 370, but
        // the value written at the end is the 10 that was asked for.
        end_ = to_;
        // A relative turn is itself the amount to rotate, so it is not folded; +720 stays two full
        // turns.
        if (rotate == RotateMode::shortest && !relative) {
            to_.x = from_.x + shortest_turn(to_.x - from_.x);
            to_.y = from_.y + shortest_turn(to_.y - from_.y);
            to_.z = from_.z + shortest_turn(to_.z - from_.z);
        }
    }

    void apply(float e, bool at_end) override {
        // The target may have been destroyed since the last step, even by a callback, so it is
        // tested before each write.
        if (!alive() || !started) return;
        write(at_end ? end_ : from_ + (to_ - from_) * e);
    }

private:
    Vec3 from_{}, to_{}, end_{};  // to_ is the path's end; end_ the exact value written at the end
};

// Position shake: a zigzag through offsets around the start, back to the start at the end.
class ShakeTween final : public Leaf {
public:
    ShakeTween(TweenEngine& engine, float seconds) : Leaf(engine, seconds, Ease::linear) {}

    Ref<GameObject> object;
    Vec3 strength{};
    int vibrato = 10;
    float randomness = 90;
    bool fade_out = true;

    bool matches(const void* key) const override { return TweenNode::matches(key) || (object && key == object.get()); }
    bool has_target() const override { return true; }
    bool target_alive() const override { return object && TweenNode::target_alive(); }

protected:
    void begin() override {
        if (!object) return;
        start_ = object->local_position;
        // vibrato counts moves per second: 10 over 0.5 s gives 5 moves and 6 points. At least 2
        // moves leave one point between the ends and keep the divisor moves - 1 below above zero.
        const int moves = std::max(2, int(std::lround(float(vibrato) * duration)));
        // All points begin as zero and the loop fills just the inner ones, so the shake leaves
        // from the start position and returns to it.
        points_.assign(size_t(moves) + 1, Vec3{});
        constexpr float to_rad = std::numbers::pi_v<float> / 180;
        float angle = engine.random01() * 360;
        for (int i = 1; i < moves; ++i) {
            // Fades linearly over the inner points; with 5 moves the factors are 1, 0.75, 0.5 and
            // 0.25.
            const float size = fade_out ? float(moves - i) / float(moves - 1) : 1.0f;
            points_[size_t(i)] = {std::cos(angle * to_rad) * strength.x * size, std::sin(angle * to_rad) * strength.y * size,
                                  (engine.random01() * 2 - 1) * strength.z * size};
            // Each move heads roughly to the opposite side, off by up to `randomness` degrees
            // either way.
            angle += 180 + (engine.random01() * 2 - 1) * randomness;
        }
    }

    void apply(float e, bool) override {
        if (!object || !started) return;
        // Writes the stored position itself, so a rewind restores it without any arithmetic.
        if (e <= 0) {
            object->local_position = start_;
            return;
        }
        const float x = std::min(e, 1.0f) * float(points_.size() - 1);
        // Picks the segment and holds it at the last one. With 6 points, e = 0.5 gives x = 2.5,
        // halfway along segment 2; e = 1 gives x = 5, which is held at segment 4 with f = 1 and so
        // lands on the final zero point.
        const size_t i = std::min(size_t(x), points_.size() - 2);
        const float f = x - float(i);
        object->local_position = start_ + points_[i] + (points_[i + 1] - points_[i]) * f;
    }

private:
    Vec3 start_{};
    std::vector<Vec3> points_;
};

// A timeline of nested nodes. Moving its playhead forwards updates the items in start order,
// backwards in reverse order; an item is touched only while the playhead is inside it or
// crosses one of its ends, so a finished tween never overwrites a later one.
class Sequence final : public TweenNode {
public:
    explicit Sequence(TweenEngine& engine) : TweenNode(engine, Ease::linear) {}

    struct Item {
        double start;
        std::shared_ptr<TweenNode> node;
    };
    std::vector<Item> items;  // by start time; ties in the order added
    // Length of one loop: the latest end among the items, or more when an interval was appended.
    double duration = 0;
    // Where the last added item or interval begins; join() places its tween there.
    double last_start = 0;

    double cycle() const override { return duration; }

    void insert(double at, std::shared_ptr<TweenNode> node) {
        node->parent = this;
        // The item's length is read once, here, so its delay and loops have to be set before it is
        // inserted. The length must be finite.
        duration = std::max(duration, at + node->length());
        last_start = at;
        // upper_bound puts an item behind those with the same start; that keeps the order in which
        // they were added and so the order in which they write.
        auto it = std::upper_bound(items.begin(), items.end(), at, [](double t, const Item& i) { return t < i.start; });
        items.insert(it, Item{at, std::move(node)});
    }

    // Plays the loops between the old position and the new one, since items have callbacks and end
    // values that a direct jump would skip. Each stage can run callbacks that kill the tree, which
    // is why dead() is tested in between.
    void seek(double p) override {
        if (p < delay) {
            if (started) reset();
            region = Region::before;
            return;
        }
        started = true;
        const double local = p - delay;
        int64_t k;
        double phase;
        loop_at(local, k, phase);
        // A jump to an earlier loop starts over from loop 0 and plays forward again from there.
        if (k < loop_) reset();
        while (loop_ < k) {
            play_to(loop_, 1);  // finish the current loop
            if (dead()) return;
            // A step across very many loops (tiny loops, a huge step) plays only the last ones.
            loop_ = k - loop_ > max_loops_per_step ? k - 1 : loop_ + 1;
            // A forward loop needs its items back at their start. A yoyo loop that runs backwards
            // begins from the end state, so its items stay where they are.
            if (!backward(loop_)) rewind_items();
        }
        play_to(k, phase);
        if (dead()) return;
        // Comes last, so the sequence's own on_complete runs after those of its items.
        enter(finite() && local >= duration * loops - end_slack ? Region::after : Region::inside);
    }

    void reset() override {
        rewind_items();
        loop_ = 0;
        region = Region::before;
    }

    bool matches(const void* key) const override {
        if (TweenNode::matches(key)) return true;
        // One matching item is enough: killing by an object stops the whole sequence that animates
        // it, not just that item.
        return std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.node->matches(key); });
    }
    bool has_target() const override {
        return TweenNode::has_target() ||
               std::any_of(items.begin(), items.end(), [](const Item& i) { return i.node->has_target(); });
    }
    // Alive while any of its targeted tweens still has its target (or none has one).
    bool target_alive() const override {
        if (!TweenNode::target_alive()) return false;
        bool targeted = false;
        for (auto& i : items) {
            // Waits and callbacks have no target and say nothing about whether the sequence still
            // has work to do.
            if (!i.node->has_target()) continue;
            if (i.node->target_alive()) return true;
            targeted = true;
        }
        return !targeted;
    }

private:
    void play_to(int64_t k, double phase) {
        double q = backward(k) ? 1 - phase : phase;
        // The sequence's ease bends the playhead's time, not the items' values. Curves that
        // overshoot are cut to 0..1, because the timeline has nothing outside it.
        q = q >= 1 ? 1.0 : std::clamp(double(ease_value(ease, float(q))), 0.0, 1.0);
        move_playhead(q * duration);
    }

    // Expects `items` sorted by start. head_ is stored after the walk, so the direction is judged
    // against the last completed move.
    void move_playhead(double t) {
        if (t >= head_) {
            for (size_t i = 0; i < items.size(); ++i) {
                TweenNode& n = *items[i].node;
                const double local = t - items[i].start;
                // The items are sorted, so all later ones start after the playhead too.
                if (local < 0) break;
                const double len = n.length();
                if (n.region == Region::after && local >= len) continue;
                // Cut to the item's length so that a step past its end still writes the final
                // value and fires on_complete once. A callback item of length 0 is sought to 0 and
                // completes at once.
                n.seek(std::min(local, len));
                if (dead()) return;
            }
        } else {
            for (size_t i = items.size(); i-- > 0;) {
                TweenNode& n = *items[i].node;
                const double local = t - items[i].start;
                // Items not yet entered, and finished ones whose end is still behind the playhead,
                // have nothing to undo.
                if (n.region == Region::before || (n.region == Region::after && local >= n.length())) continue;
                // Delays are not negative, so -1 lies before the start whatever the item's delay
                // is, and the item shows its start value.
                n.seek(local < 0 ? -1.0 : local);
                if (dead()) return;
            }
        }
        head_ = t;
    }

    // Every item back before its start, latest first, so the earliest start value shows.
    void rewind_items() {
        for (size_t i = items.size(); i-- > 0;)
            if (items[i].node->region != Region::before) items[i].node->reset();
        // Below every valid time, so the next move, even to 0, counts as forwards and reaches the
        // items that start at 0.
        head_ = -1;
    }

    int64_t loop_ = 0;
    double head_ = -1;  // playhead on the timeline; -1 before the start
};

}  // namespace detail

using detail::Leaf;
using detail::Pending;
using detail::Prop;
using detail::Region;
using detail::Sequence;
using detail::ShakeTween;
using detail::TweenNode;
using detail::ValueTween;

namespace {

// Runs one control operation on a top-level node, or parks it while the node is mid-seek
// (a callback of the node itself asked for it); the engine runs it when the seek returns.
void control(TweenNode& n, Pending op);

// Runs what callbacks parked during the seek, then decides whether the node survives. It loops
// because a parked operation can itself run callbacks that park another. A restart puts the region
// back to `before`, so a tween restarted from its own on_complete escapes the auto-kill below.
void settle(TweenNode& n) {
    while (n.pending != Pending::none && !n.killed) {
        const Pending op = n.pending;
        n.pending = Pending::none;
        control(n, op);
    }
    if (n.kill_after) n.killed = true;
    if (!n.killed && n.region == Region::after && n.auto_kill) n.killed = true;
}

// Remembers the frame, so that update() can hold a node still for the rest of the frame in which
// it was started or resumed.
void mark_fresh(TweenNode& n) {
    n.fresh = true;
    n.still_frame = n.engine.world().frame_count();
}

void control(TweenNode& n, Pending op) {
    // Callers filter nested nodes out first: controllable() and kill_where() both do.
    ESCAPE_ASSERT(!n.parent);  // a sequence drives its members; nothing controls them alone
    if (n.busy) {
        n.pending = op;
        return;
    }
    switch (op) {
        case Pending::none: return;
        case Pending::complete: {
            // Already at the end: completing again must not call back a second time.
            if (n.region == Region::after) return;
            if (!n.finite()) {
                // End the loop it is in.
                const double local = std::max(0.0, n.pos - n.delay);
                const double d = n.cycle();
                n.loops = d > 0 ? int(std::floor(local / d)) + 1 : 1;
            }
            n.pos = n.length();
            // While set, a control call from a callback inside the seek is parked instead of
            // re-entering the node; settle() picks it up.
            n.busy = true;
            n.seek(n.pos);
            n.busy = false;
            break;
        }
        case Pending::restart:
            n.reset();
            n.pos = 0;
            n.paused = false;
            // Treated like a new tween: a restart in the middle of a frame does not also receive
            // that frame's time step.
            mark_fresh(n);
            break;
        case Pending::rewind:
            n.reset();
            n.pos = 0;
            // Shows the start values and waits there; play() sets it going again.
            n.paused = true;
            break;
    }
    settle(n);
}

}  // namespace

// ---- handles -----------------------------------------------------------------------------

template <class Self>
std::shared_ptr<TweenNode> HandleBase<Self>::live() const {
    // The shared pointer keeps the node alive for the caller's statement. A killed node that still
    // sits in the engine's list counts as gone, as does an item of a killed sequence.
    auto n = node_.lock();
    if (!n || n->dead()) return nullptr;
    return n;
}

// Guards the calls that change playback. A nested node follows its sequence's playhead, so driving
// it separately would put the two out of step; it gets a warning and no action. Setters use live()
// instead and do work on nested nodes.
template <class Self>
std::shared_ptr<TweenNode> HandleBase<Self>::controllable(const char* what) const {
    auto n = live();
    if (n && n->parent) {
        log::warning(std::string("tween ") + what + " ignored: the tween belongs to a sequence");
        return nullptr;
    }
    return n;
}

// Like the other setters, does nothing once the tween is gone and returns the handle, so that
// calls can be chained.
template <class Self>
Self& HandleBase<Self>::ease(Ease e) {
    if (auto n = live()) n->ease = e;
    return self();
}

template <class Self>
Self& HandleBase<Self>::delay(float seconds) {
    if (auto n = live()) n->delay = std::max(0.0f, seconds);
    return self();
}

// Any negative count means endless and 0 is raised to 1, so a tween plays at least once.
template <class Self>
Self& HandleBase<Self>::loops(int count, LoopType type) {
    if (auto n = live()) {
        n->loops = count < 0 ? endless : std::max(1, count);
        n->loop_type = type;
    }
    return self();
}

template <class Self>
Self& HandleBase<Self>::auto_kill(bool on) {
    if (auto n = live()) n->auto_kill = on;
    return self();
}

template <class Self>
Self& HandleBase<Self>::on_complete(std::function<void()> fn) {
    if (auto n = live()) n->on_complete = std::move(fn);
    return self();
}

template <class Self>
Self& HandleBase<Self>::id(std::string id) {
    if (auto n = live()) n->id = std::move(id);
    return self();
}

template <class Self>
Self& HandleBase<Self>::unscaled(bool on) {
    if (auto n = live()) n->unscaled = on;
    return self();
}

// Ties the tween to an owner: update() drops it when the owner is gone, and kill(owner) finds it.
// A second call replaces the first binding.
template <class Self>
Self& HandleBase<Self>::target(GameObject& owner) {
    if (auto n = live()) {
        n->bound_object = &owner;
        n->bound_key = &owner;
    }
    return self();
}

// The component is the key for kill(), but the lifetime followed here is that of its game object.
template <class Self>
Self& HandleBase<Self>::target(Component& owner) {
    if (auto n = live()) {
        n->bound_object = &owner.game_object();
        n->bound_key = &owner;
    }
    return self();
}

// Without `complete` the value stays where it is and on_complete does not run. The node is only
// marked here; the engine erases it at the end of a later walk.
template <class Self>
void HandleBase<Self>::kill(bool complete) {
    auto n = controllable("kill");
    if (!n) return;
    if (!complete) {
        n->killed = true;
        return;
    }
    if (n->busy) {
        n->pending = Pending::complete;
        // Called from a callback of the node itself: the jump to the end waits for the running
        // seek, and settle() then kills it even when auto_kill is off.
        n->kill_after = true;
        return;
    }
    control(*n, Pending::complete);
    n->killed = true;
}

template <class Self>
void HandleBase<Self>::complete() {
    if (auto n = controllable("complete")) control(*n, Pending::complete);
}

template <class Self>
void HandleBase<Self>::pause() {
    if (auto n = controllable("pause")) n->paused = true;
}

template <class Self>
void HandleBase<Self>::play() {
    auto n = controllable("play");
    // A tween that is already running is left alone; marking it fresh would cost it a time step.
    if (!n || !n->paused) return;
    n->paused = false;
    mark_fresh(*n);
}

template <class Self>
void HandleBase<Self>::restart() {
    if (auto n = controllable("restart")) control(*n, Pending::restart);
}

template <class Self>
void HandleBase<Self>::rewind() {
    if (auto n = controllable("rewind")) control(*n, Pending::rewind);
}

// Asks the root, so an item counts as active for as long as its sequence does, even after its own
// end.
template <class Self>
bool HandleBase<Self>::is_active() const {
    auto n = live();
    return n && n->root().target_alive();
}

template <class Self>
bool HandleBase<Self>::is_playing() const {
    auto n = live();
    if (!n) return false;
    TweenNode& r = n->root();
    return r.target_alive() && !r.paused && r.region != Region::after;
}

// True just for a finished tween that is still kept, that is, with auto_kill off or inside a live
// sequence. One that was auto-killed reads as false, because live() no longer finds it.
template <class Self>
bool HandleBase<Self>::is_complete() const {
    auto n = live();
    return n && n->region == Region::after;
}

template <class Self>
double HandleBase<Self>::elapsed() const {
    auto n = live();
    return n ? n->pos : 0.0;
}

// Includes the delay and all loops; infinite for an endless tween, 0 once it is gone.
template <class Self>
double HandleBase<Self>::length() const {
    auto n = live();
    return n ? n->length() : 0.0;
}

// The template bodies are in this source file, so both handle types are instantiated here for the
// other sources to link against.
template class HandleBase<TweenHandle>;
template class HandleBase<SequenceHandle>;

// Has its effect when the ends are fixed, so it must be called before from(), which reads the flag
// at once, and before the tween starts.
TweenHandle& TweenHandle::relative(bool on) {
    if (auto n = live()) {
        if (auto* v = dynamic_cast<ValueTween*>(n.get()))
            v->relative = on;
        else
            log::warning("relative() applies to property tweens only");
    }
    return *this;
}

// Swaps the direction: the given value becomes the start and the current one the end. It is
// written immediately, even under a delay, so the object does not show its old value for a frame.
TweenHandle& TweenHandle::from() {
    if (auto n = live()) {
        auto* v = dynamic_cast<ValueTween*>(n.get());
        if (v && !v->started)
            v->start_from_given();
        else
            log::warning("from() applies to property tweens that have not started");
    }
    return *this;
}

namespace {
// The sequence behind a handle, when items may still be added to it.
Sequence* open_sequence(const std::shared_ptr<TweenNode>& n) {
    // The cast is unchecked: the node must come from sequence(), which creates a Sequence.
    auto* seq = static_cast<Sequence*>(n.get());
    if (seq->ran || seq->parent) {
        log::warning("a sequence cannot change once it has started or been nested");
        return nullptr;
    }
    return seq;
}
}  // namespace

SequenceHandle& SequenceHandle::insert(float at, const TweenHandle& tween) {
    auto n = live();
    if (!n) return *this;
    Sequence* seq = open_sequence(n);
    auto item = tween.node_.lock();
    if (!seq || !item) return *this;
    if (item->killed || item->parent || item->ran || item.get() == seq) {
        log::warning("a sequence takes only new tweens of its own engine that are in no other sequence");
        return *this;
    }
    // An endless item would give the sequence an infinite duration, and nothing could follow it.
    if (!item->finite()) {
        log::warning("endless loops are not allowed inside a sequence");
        return *this;
    }
    // From here the sequence owns the node; the engine skips it because it has a parent and drops
    // its own pointer after the next walk.
    seq->insert(std::max(0.0f, at), std::move(item));
    return *this;
}

// Places the tween at the current end. After a 1 s tween, append() starts the next at 1, and a
// join() after that starts at 1 as well.
SequenceHandle& SequenceHandle::append(const TweenHandle& tween) {
    auto n = live();
    return n ? insert(float(static_cast<Sequence&>(*n).duration), tween) : *this;
}

SequenceHandle& SequenceHandle::join(const TweenHandle& tween) {
    auto n = live();
    return n ? insert(float(static_cast<Sequence&>(*n).last_start), tween) : *this;
}

SequenceHandle& SequenceHandle::append_interval(float seconds) {
    auto n = live();
    if (!n) return *this;
    if (Sequence* seq = open_sequence(n)) {
        // A join() after an interval therefore starts together with the gap, and an append()
        // starts behind it.
        seq->last_start = seq->duration;
        seq->duration += std::max(0.0f, seconds);
    }
    return *this;
}

SequenceHandle& SequenceHandle::insert_callback(float at, std::function<void()> fn) {
    auto n = live();
    if (!n || !open_sequence(n)) return *this;
    // A leaf of length 0 writes nothing and finishes as soon as the playhead reaches it, so its
    // on_complete is the callback. It is not added to the engine, since the sequence is its only
    // owner.
    auto leaf = std::make_shared<Leaf>(n->engine, 0.0f, Ease::linear);
    leaf->on_complete = std::move(fn);
    static_cast<Sequence&>(*n).insert(std::max(0.0f, at), std::move(leaf));
    return *this;
}

SequenceHandle& SequenceHandle::append_callback(std::function<void()> fn) {
    auto n = live();
    return n ? insert_callback(float(static_cast<Sequence&>(*n).duration), std::move(fn)) : *this;
}

// One loop of the timeline, without the delay; length() on the same handle counts both.
float SequenceHandle::duration() const {
    auto n = live();
    return n ? float(static_cast<Sequence&>(*n).duration) : 0.0f;
}

// ---- engine ------------------------------------------------------------------------------

TweenEngine::TweenEngine(World& world) : world_(world) {}
TweenEngine::~TweenEngine() = default;

float TweenEngine::random01() {
    // splitmix64: small, fast and the same on every platform.
    uint64_t z = (rng_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The shift leaves 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return float(z >> 40) * (1.0f / 16777216.0f);
}

// The engine takes ownership and the caller gets a weak handle. The node does not start here; its
// first seek comes in update().
TweenHandle TweenEngine::add(std::shared_ptr<TweenNode> node) {
    ESCAPE_ASSERT(&node->engine == this);
    node->still_frame = world_.frame_count();
    TweenHandle h{std::weak_ptr<TweenNode>(node)};
    nodes_.push_back(std::move(node));
    return h;
}

void TweenEngine::update(float scaled_dt, float unscaled_dt) {
    // A callback that calls update() would advance nodes in the middle of their own seek.
    if (updating_) return;
    updating_ = true;
    ++walking_;
    const uint64_t frame = world_.frame_count();
    // By index: callbacks may add tweens (they run in this pass, from a standstill); removal
    // waits for the end of the pass.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        TweenNode& n = *nodes_[i];
        // Finished nodes with auto_kill off stay in the list, ready for a restart, but cost no
        // seek.
        if (n.killed || n.parent || n.paused || n.region == Region::after) continue;
        if (!n.target_alive()) {
            n.killed = true;
            continue;
        }
        double dt = n.unscaled ? unscaled_dt : scaled_dt;
        const bool first = n.fresh;
        if (first) {
            n.fresh = false;
            // A tween created in this frame, for example by a callback in this pass, gets its
            // first seek at time 0: it captures and shows its start value without a jump. One from
            // an earlier frame takes the full step.
            if (n.still_frame == frame) dt = 0;
        }
        // While scaled time stands still nothing needs writing, but a first seek goes through so
        // that the tween starts.
        if (dt <= 0 && !first) continue;
        n.ran = true;
        n.pos += dt;
        n.busy = true;
        n.seek(n.pos);
        n.busy = false;
        settle(n);
    }
    // A callback may run kill_where() inside this pass, and then two walks are open; the outermost
    // one erases, so the indices of the other stay valid.
    if (--walking_ == 0) std::erase_if(nodes_, [](const auto& n) { return n->killed || n->parent; });
    updating_ = false;
}

namespace {
std::shared_ptr<ValueTween> value_tween(TweenEngine& e, Prop prop, GameObject& obj, Vec3 to, float seconds,
                                        uint8_t mask = 7) {
    auto t = std::make_shared<ValueTween>(e, prop, seconds);
    t->object = &obj;
    t->given = to;
    t->mask = mask;
    return t;
}
}  // namespace

TweenHandle TweenEngine::move(GameObject& obj, Vec3 to, float seconds) {
    return add(value_tween(*this, Prop::position, obj, to, seconds));
}

TweenHandle TweenEngine::move_local(GameObject& obj, Vec3 to, float seconds) {
    return add(value_tween(*this, Prop::local_position, obj, to, seconds));
}

TweenHandle TweenEngine::move_local_x(GameObject& obj, float x, float seconds) {
    // The mask lets x through alone; the zeros in the other components are replaced by the
    // object's current values on each write.
    return add(value_tween(*this, Prop::local_position, obj, {x, 0, 0}, seconds, 1));
}

TweenHandle TweenEngine::move_local_y(GameObject& obj, float y, float seconds) {
    return add(value_tween(*this, Prop::local_position, obj, {0, y, 0}, seconds, 2));
}

TweenHandle TweenEngine::scale(GameObject& obj, Vec3 to, float seconds) {
    return add(value_tween(*this, Prop::local_scale, obj, to, seconds));
}

TweenHandle TweenEngine::scale(GameObject& obj, float uniform, float seconds) {
    return scale(obj, {uniform, uniform, uniform}, seconds);
}

TweenHandle TweenEngine::rotate(GameObject& obj, Vec3 euler, float seconds, RotateMode mode) {
    auto t = value_tween(*this, Prop::euler, obj, euler, seconds);
    t->rotate = mode;
    return add(std::move(t));
}

TweenHandle TweenEngine::rotate_local(GameObject& obj, Vec3 euler, float seconds, RotateMode mode) {
    auto t = value_tween(*this, Prop::local_euler, obj, euler, seconds);
    t->rotate = mode;
    return add(std::move(t));
}

TweenHandle TweenEngine::fade(Renderer& renderer, float alpha, float seconds) {
    auto t = std::make_shared<ValueTween>(*this, Prop::alpha, seconds);
    t->component = &renderer;
    t->given = {alpha, 0, 0};
    return add(std::move(t));
}

TweenHandle TweenEngine::fill(UiImage& image, float amount, float seconds) {
    auto t = std::make_shared<ValueTween>(*this, Prop::fill, seconds);
    t->component = &image;
    t->given = {amount, 0, 0};
    return add(std::move(t));
}

TweenHandle TweenEngine::shake_position(GameObject& obj, float seconds, Vec3 strength, int vibrato, float randomness,
                                        bool fade_out) {
    auto t = std::make_shared<ShakeTween>(*this, seconds);
    t->object = &obj;
    t->strength = strength;
    // A count below 1 is raised to 1; begin() turns it into at least two moves in any case.
    t->vibrato = std::max(1, vibrato);
    t->randomness = randomness;
    t->fade_out = fade_out;
    return add(std::move(t));
}

TweenHandle TweenEngine::to(std::function<float()> get, std::function<void(float)> set, float end, float seconds) {
    auto t = std::make_shared<ValueTween>(*this, Prop::custom, seconds);
    t->get = std::move(get);
    t->set = std::move(set);
    t->given = {end, 0, 0};
    return add(std::move(t));
}

TweenHandle TweenEngine::wait(float seconds) { return add(std::make_shared<Leaf>(*this, seconds, Ease::linear)); }

SequenceHandle TweenEngine::sequence() {
    auto seq = std::make_shared<Sequence>(*this);
    TweenHandle h = add(std::move(seq));
    // The sequence sits in the engine's list like any tween; the second handle type just adds the
    // calls that build a timeline.
    return SequenceHandle(h.node_);
}

// Kills each top-level node that matches and returns how many there were. With `complete`, nodes
// whose target is alive jump to their end first and run on_complete.
int TweenEngine::kill_where(const std::function<bool(const TweenNode&)>& match, bool complete) {
    int count = 0;
    ++walking_;
    // By index and holding each node: completing runs callbacks that may add or kill tweens.
    for (size_t i = 0; i < nodes_.size(); ++i) {
        std::shared_ptr<TweenNode> n = nodes_[i];
        if (n->killed || n->parent || !match(*n)) continue;
        ++count;
        if (complete && n->target_alive()) {
            // Reached from a callback of this very node: finishing and killing are left to
            // settle(), after the seek returns.
            if (n->busy) {
                n->pending = Pending::complete;
                n->kill_after = true;
                continue;
            }
            control(*n, Pending::complete);
        }
        // Set even after completing, because control() leaves a node with auto_kill off alive.
        n->killed = true;
    }
    if (--walking_ == 0) std::erase_if(nodes_, [](const auto& n) { return n->killed || n->parent; });
    return count;
}

int TweenEngine::kill(const GameObject& target, bool complete) {
    return kill_where([key = static_cast<const void*>(&target)](const TweenNode& n) { return n.matches(key); }, complete);
}

int TweenEngine::kill(const Component& target, bool complete) {
    return kill_where([key = static_cast<const void*>(&target)](const TweenNode& n) { return n.matches(key); }, complete);
}

int TweenEngine::kill_id(std::string_view id, bool complete) {
    // Matches the id of top-level nodes only; an id set on an item inside a sequence is not looked
    // at.
    return kill_where([id](const TweenNode& n) { return n.id == id; }, complete);
}

int TweenEngine::kill_all(bool complete) {
    return kill_where([](const TweenNode&) { return true; }, complete);
}

// Paused and delayed tweens count as running; those at their end do not, even when they are kept.
bool TweenEngine::any_running(const void* key) const {
    return std::any_of(nodes_.begin(), nodes_.end(), [key](const auto& n) {
        return !n->killed && !n->parent && n->region != Region::after && n->matches(key);
    });
}

bool TweenEngine::is_tweening(const GameObject& target) const { return any_running(&target); }
bool TweenEngine::is_tweening(const Component& target) const { return any_running(&target); }

// Counts sequences as one each and leaves out their items; finished tweens kept for a restart are
// included.
size_t TweenEngine::active_count() const {
    return size_t(std::count_if(nodes_.begin(), nodes_.end(), [](const auto& n) { return !n->killed && !n->parent; }));
}

}  // namespace platform
