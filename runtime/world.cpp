/*
 * Runs a scene tree one step at a time: polls services, turns pointer input into component hooks,
 * moves the clocks, then runs starts, updates, delayed calls, tweens, overlaps and GUI. Removal is
 * split in two: destroy only marks an object, and the end of the step runs its hooks and lets it
 * go, so the raw component pointers gathered earlier in the step can be used until then. Queues
 * that outlive a step pair such pointers with a weak reference to the owning object, which is
 * checked before use. Delays count in scaled time.
 */
#include "runtime/world.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "formats/invariant.hpp"
#include "runtime/ad_networks.hpp"
#include "runtime/asset_cache.hpp"
#include "runtime/collider.hpp"
#include "runtime/default_services.hpp"
#include "runtime/focus.hpp"
#include "runtime/gui.hpp"
#include "runtime/http.hpp"
#include "runtime/screenshot_capture.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/renderer.hpp"
#include "runtime/tween.hpp"

namespace platform {

namespace {
// Timers due within this much of the clock run in this step: the clock is a sum of frame
// steps, so "12 frames of 1/60 s" must count as 0.2 s.
constexpr double due_slack = 1e-7;
}  // namespace

// Pixels count down from the top left, world units up from the camera's centre. The scale comes
// from the height alone, so a wider screen shows more world. With view_height 10 on a 1000 x 500
// screen a pixel is 0.02 units, and pixel {0, 0} lies 10 left of the centre and 5 above it.
Vec2 Camera::screen_to_world(Vec2 px) const {
    const float k = view_height / screen_size.y;
    return {center.x + (px.x - screen_size.x * 0.5f) * k, center.y + (screen_size.y * 0.5f - px.y) * k};
}

Vec2 Camera::world_to_screen(Vec2 w) const {
    const float k = screen_size.y / view_height;
    return {(w.x - center.x) * k + screen_size.x * 0.5f, screen_size.y * 0.5f - (w.y - center.y) * k};
}

World::World()
    : defaults_(std::make_unique<DefaultServices>()),
      root_(std::make_shared<GameObject>("root")),
      tweens_(std::make_unique<TweenEngine>(*this)),
      gui_pass_(std::make_unique<gui::Pass>()),
      focus_(std::make_unique<Focus>(*this)) {
    root_->world_ = this;
    defaults_->fill(services_);
}

World::~World() {
    // Tear down without running hooks: the world is going away as a whole.
    tweens_.reset();
    timers_.clear();
}

void World::set_root(std::shared_ptr<GameObject> root) {
    // The scene it replaces goes the way a destroyed object goes: its scripts take back what they
    // left with the world and its services (hooks, listeners) before the new scene starts.
    if (root_) run_destroy_hooks(*root_);
    // Starts, timers and removals still queued for the old scene are not cleared here; they hold
    // weak references and are dropped once its objects are freed.
    root_ = std::move(root);
    root_->parent_ = nullptr;
    root_->set_world_recursive(this);
    root_->refresh_hierarchy(true);
}

// Queues the component for run_starts. The object must already be in this world; the weak
// reference to it tells later whether the raw pointer may still be used.
void World::notify_created(Component& c) {
    ESCAPE_ASSERT(c.game_object().world() == this);
    pending_start_.push_back({c.game_object().weak_from_this(), &c});
}

void World::step(float dt) {
    // A script never steps the world it runs in, and a front-end replaces a service, never
    // empties its slot.
    ESCAPE_ASSERT(!stepping_);
    ESCAPE_ASSERT(services_.audio && services_.app && services_.settings && services_.http && services_.host &&
                  services_.assets && services_.data && services_.admob && services_.vantor && services_.push &&
                  services_.permissions && services_.screenshots);
    stepping_ = true;
    services_.http->poll();
    services_.admob->poll();
    services_.vantor->poll();
    services_.screenshots->poll();
    input_.latch();
    dispatch_pointer();

    // The clocks move after the pointer hooks, so a delay set in such a hook counts from the
    // previous step's time. With dt 0.02 and time_scale 0.5 the scaled clock gains 0.01 and the
    // unscaled one 0.02.
    unscaled_delta_ = dt;
    delta_ = dt * time_scale;
    unscaled_time_ += dt;
    time_ += delta_;
    ++frames_;
    services_.assets->advance(unscaled_time_);

    // Starts precede updates so that a component can have its first update in the step that starts
    // it. Overlaps follow the tweens and so test the positions the tweens have just written.
    run_starts();
    run_updates();
    run_timers();
    run_removals();
    tweens_->update(delta_, unscaled_delta_);
    track_overlaps(input_.button_up());
    run_gui();
    focus_->update();
    flush_destroyed();
    stepping_ = false;
}

// ---- pointer -----------------------------------------------------------------------------

namespace {
template <class Fn>
void each_enabled(GameObject& obj, Fn fn) {
    // Holds the object through its own hooks. The loop rereads the size and tests each component
    // just before its call, so a hook may add components or disable later ones.
    auto alive = obj.shared_from_this();
    for (size_t i = 0; i < obj.components().size(); ++i) {
        Component& c = *obj.components()[i];
        if (c.is_active_and_enabled()) fn(c);
    }
}
}  // namespace

// Order within a step: exit and enter, then down, drag and up. Drag and up go to the object that
// was pressed, even when the pointer has since left it.
void World::dispatch_pointer() {
    const Vec2 at = camera_.screen_to_world(input_.pointer_position());
    BoxCollider* hit = point_query(at);
    GameObject* over = hit ? &hit->game_object() : nullptr;

    if (over != hovered_.get()) {
        if (GameObject* old = hovered_.get()) each_enabled(*old, [](Component& c) { c.on_pointer_exit(); });
        hovered_ = over;
        if (over) each_enabled(*over, [](Component& c) { c.on_pointer_enter(); });
    }
    if (input_.button_down()) {
        // The hook may remove objects; `over` stays alive through the press either way.
        const std::shared_ptr<GameObject> keep = over ? over->shared_from_this() : nullptr;
        // A hook that returns true takes the press: pressed_ becomes null, so no object gets down,
        // drag or up for it.
        if (press_hook && press_hook(over, at)) over = nullptr;
        pressed_ = over;
        // A new press starts with no known overlaps; leftovers are forgotten without exit calls.
        overlaps_.clear();
        if (over) each_enabled(*over, [](Component& c) { c.on_pointer_down(); });
    }
    if (GameObject* p = pressed_.get()) {
        // The release step sends a last drag before up. pressed_ stays set afterwards because
        // track_overlaps still has to end this press's overlaps.
        if (input_.button_held() || input_.button_up()) each_enabled(*p, [](Component& c) { c.on_pointer_drag(); });
        if (input_.button_up()) each_enabled(*p, [](Component& c) { c.on_pointer_up(); });
    }
}

namespace {
// State shared by one walk of the tree. best_order means nothing until best is set, and accept is
// a reference that must outlive the walk.
struct QueryState {
    Vec2 point;
    const std::function<bool(const BoxCollider&)>& accept;
    BoxCollider* best = nullptr;
    int best_order = 0;
};

// World matrices are carried down the walk rather than rebuilt from the root per object.
void query(GameObject& obj, const Affine& parent, QueryState& q) {
    if (!obj.active_in_hierarchy()) return;
    const Affine world = parent * obj.local_matrix();
    // A collider takes the sorting order of the renderer on its own object, or 0 without one. An
    // early object of order 2 beats a later one of order 0, but loses to a later one of order 2.
    int order = 0;
    if (auto* r = obj.get<Renderer>()) order = r->sorting_order;
    for (auto& c : obj.components()) {
        if (c->kind() != Component::Kind::collider || !c->enabled()) continue;
        auto* box = static_cast<BoxCollider*>(c.get());
        if (!box->contains(q.point, world) || (q.accept && !q.accept(*box))) continue;
        // Later in tree order draws on top, so ">=" lets it win a tie.
        if (!q.best || order >= q.best_order) {
            q.best = box;
            q.best_order = order;
        }
    }
    for (auto& ch : obj.children()) query(*ch, world, q);
}
}  // namespace

// Finds the topmost enabled collider under the point, or null. An empty accept lets all through; a
// rejected collider does not hide those beneath it.
BoxCollider* World::point_query(Vec2 world_point, const std::function<bool(const BoxCollider&)>& accept) {
    QueryState q{world_point, accept};
    query(*root_, Affine{}, q);
    return q.best;
}

// ---- starts, updates, timers ---------------------------------------------------------------

void World::run_starts() {
    if (pending_start_.empty()) return;
    std::vector<PendingStart> batch;
    // Swapped out because on_started may create components. Those join the fresh list, start in
    // the next step and get no update before that.
    batch.swap(pending_start_);
    for (auto& p : batch) {
        if (p.object.expired()) continue;
        Component& c = *p.component;
        if (c.started_) continue;
        if (!c.is_active_and_enabled()) {
            pending_start_.push_back(p);  // starts when it next becomes enabled and updated
            continue;
        }
        c.started_ = true;
        c.on_started();
    }
}

// Gathers parents before their children, in tree order, which becomes the order of updates and GUI
// calls. An inactive object hides its whole subtree.
void World::collect_active(GameObject& obj) {
    if (!obj.active_in_hierarchy()) return;
    for (auto& c : obj.components()) {
        if (!c->enabled()) continue;
        if (c->type().has_update) update_list_.push_back(c.get());
        if (c->type().has_gui) gui_list_.push_back(c.get());
    }
    for (auto& ch : obj.children()) collect_active(*ch);
}

void World::run_updates() {
    // One walk finds both phases' components; removal is deferred, so the pointers stay valid
    // through the step. Objects woken during the step join in the next one.
    update_list_.clear();
    gui_list_.clear();
    collect_active(*root_);
    for (size_t i = 0; i < update_list_.size(); ++i) {
        Component* c = update_list_[i];
        // Checked again because an earlier update in this pass may have disabled the component.
        // One that has not started yet is passed over.
        if (c->started_ && c->is_active_and_enabled()) c->on_update();
    }
}

// Looks the method up now, so a wrong name is logged at the call and nothing is queued. Negative
// delays count as 0, and the sequence number keeps calls due at the same time in the order they
// were made.
void World::invoke(Component& target, std::string_view method, float seconds) {
    if (!target.type().method(method)) {
        log::error(std::string(target.type_name()) + " has no method " + std::string(method) + " to invoke");
        return;
    }
    timers_.push_back({target.game_object().weak_from_this(), &target, std::string(method),
                       time_ + std::max(0.0f, seconds), timer_seq_++});
}

// An empty method name cancels all of the component's delayed calls.
void World::cancel_invoke(const Component& target, std::string_view method) {
    std::erase_if(timers_, [&](const Timer& t) { return t.target == &target && (method.empty() || t.method == method); });
}

bool World::is_invoking(const Component& target, std::string_view method) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return t.target == &target && (method.empty() || t.method == method) && !t.object.expired();
    });
}

void World::run_timers() {
    // Only calls made before this phase began may run in it, so a call that re-invokes itself
    // with no delay waits for the next step.
    const uint64_t last_seq = timer_seq_;
    // Picks the earliest due call afresh on each pass, so a call may cancel another that is due in
    // the same step. After a long step, a call due at 0.1 runs before one due at 0.2 whichever was
    // made first.
    for (;;) {
        auto due = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->seq >= last_seq || it->due > time_ + due_slack) continue;
            if (due == timers_.end() || it->due < due->due || (it->due == due->due && it->seq < due->seq)) due = it;
        }
        if (due == timers_.end()) break;
        // Taken out of the list before it runs, since the method may add or cancel timers and so
        // move the list's elements.
        Timer t = std::move(*due);
        timers_.erase(due);
        auto alive = t.object.lock();
        if (!alive) continue;
        ESCAPE_ASSERT(&t.target->game_object() == alive.get());
        if (const MethodInfo* m = t.target->type().method(t.method)) m->call(*t.target, Arg{});
    }
    std::erase_if(timers_, [](const Timer& t) { return t.object.expired(); });
}

// ---- overlaps --------------------------------------------------------------------------------

namespace {
struct PlacedCollider {
    BoxCollider* box;
    Vec2 corners[4];
};

// parent must be the world matrix of the object's parent. Corners are worked out once per collider
// here and reused for all pair tests of the step.
void collect_colliders(GameObject& obj, const Affine& parent, bool triggers_only, std::vector<PlacedCollider>& out) {
    if (!obj.active_in_hierarchy()) return;
    const Affine world = parent * obj.local_matrix();
    for (auto& c : obj.components()) {
        if (c->kind() != Component::Kind::collider || !c->enabled()) continue;
        auto* b = static_cast<BoxCollider*>(c.get());
        if (triggers_only && !b->is_trigger) continue;
        out.push_back({b, {}});
        b->world_corners(world, out.back().corners);
    }
    for (auto& ch : obj.children()) collect_colliders(*ch, world, triggers_only, out);
}

// Tells both sides, the first collider's object before the second's. All enabled components of an
// object hear of it, and each is handed the other side's collider.
void send_overlap(BoxCollider& a, BoxCollider& b, bool begin) {
    for (const auto& pair : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        GameObject& obj = pair.first->game_object();
        for (size_t i = 0; i < obj.components().size(); ++i) {
            Component& c = *obj.components()[i];
            if (!c.is_active_and_enabled()) continue;
            if (begin)
                c.on_trigger_enter(*pair.second);
            else
                c.on_trigger_exit(*pair.second);
        }
    }
}
}  // namespace

// Overlaps exist only during a press, between colliders in the pressed object's subtree and
// triggers anywhere in the scene. When the press ends the first list stays empty, so no overlap
// holds any more and the loop below ends them all.
void World::track_overlaps(bool press_ended) {
    std::vector<PlacedCollider> mine, triggers;
    if (GameObject* p = pressed_.get(); p && !press_ended)
        collect_colliders(*p, p->parent() ? p->parent()->world_matrix() : Affine{}, false, mine);
    if (!mine.empty()) collect_colliders(*root_, Affine{}, true, triggers);
    auto placed = [](const std::vector<PlacedCollider>& list, const BoxCollider* box) -> const PlacedCollider* {
        for (auto& p : list)
            if (p.box == box) return &p;
        return nullptr;
    };

    // End the overlaps that no longer hold (or whose colliders went away), then begin new ones.
    std::vector<Overlap> kept;
    std::vector<Overlap> ended;
    for (auto& o : overlaps_) {
        const PlacedCollider* a = placed(mine, o.mine.get());
        const PlacedCollider* b = placed(triggers, o.other.get());
        const bool holds = a && b && quads_overlap(a->corners, b->corners);
        (holds ? kept : ended).push_back(o);
    }
    // Stored before the exit hooks run, so the list is already settled when scripts are called. An
    // exit is sent only if both colliders still exist.
    overlaps_ = std::move(kept);
    for (auto& o : ended)
        if (o.mine && o.other) send_overlap(*o.mine, *o.other, false);

    for (const PlacedCollider& a : mine)
        for (const PlacedCollider& b : triggers) {
            // Colliders of one object never meet each other, but those of a pressed object and its
            // child can.
            if (a.box == b.box || &b.box->game_object() == &a.box->game_object()) continue;
            const bool known = std::any_of(overlaps_.begin(), overlaps_.end(),
                                           [&](const Overlap& o) { return o.mine.get() == a.box && o.other.get() == b.box; });
            if (known || !quads_overlap(a.corners, b.corners)) continue;
            // Recorded before the hooks run; the next step then finds the pair known and does not
            // send enter again.
            overlaps_.push_back({a.box, b.box});
            send_overlap(*a.box, *b.box, true);
        }
    if (press_ended) pressed_.reset();
}

// ---- gui, copies, removal --------------------------------------------------------------------

void World::run_gui() {
    // Walks the list made in run_updates, so a component added since then waits for the next step.
    for (size_t i = 0; i < gui_list_.size(); ++i)
        if (gui_list_[i]->is_active_and_enabled()) gui_list_[i]->on_gui();
}

// Copies a subtree and attaches it as the parent's last child. The map links originals to their
// copies, so that references can be redirected once all copies exist.
GameObject& World::instantiate(const GameObject& original, GameObject& parent) {
    RefRemap map;
    std::shared_ptr<GameObject> copy;
    {
        // Build the copy detached (no world), so no hook runs before references are remapped.
        std::vector<std::pair<const GameObject*, GameObject*>> stack;
        copy = std::make_shared<GameObject>(original.name());
        stack.push_back({&original, copy.get()});
        // An explicit stack replaces recursion. Children are added in source order when their
        // parent is visited, so siblings keep their order although the last one's subtree is
        // filled first.
        while (!stack.empty()) {
            auto [src, dst] = stack.back();
            stack.pop_back();
            dst->set_tag(src->tag());
            dst->set_label(src->label());
            dst->local_position = src->local_position;
            dst->local_scale = src->local_scale;
            dst->local_euler = src->local_euler;
            dst->rect_size = src->rect_size;
            dst->active_ = src->active_self();
            map[src] = dst;
            for (auto& c : src->components()) dst->add_component(c->clone(), c->type());
            for (auto& ch : src->children()) stack.push_back({ch.get(), &dst->add_child(ch->name())});
        }
    }
    for (auto& [src, dst] : map)
        for (auto& c : dst->components())
            for (auto& f : c->type().fields)
                if (f.remap) f.remap(*c, map);
    // Taken before the move below empties copy. Attaching comes last, when the fields are already
    // remapped.
    GameObject& ref = *copy;
    parent.attach_child(std::move(copy), parent.child_count());
    return ref;
}

// A positive delay queues the object for run_removals. Otherwise it is marked once, further calls
// are ignored, and it lives on until flush_destroyed.
void World::destroy(GameObject& object, float delay) {
    if (delay > 0) {
        removals_.push_back({object.weak_from_this(), time_ + delay});
        return;
    }
    if (object.destroy_pending_) return;
    object.destroy_pending_ = true;
    doomed_.push_back(object.weak_from_this());
}

void World::run_removals() {
    for (size_t i = 0; i < removals_.size();) {
        if (removals_[i].object.expired()) {
            removals_.erase(removals_.begin() + long(i));
        } else if (removals_[i].due <= time_ + due_slack) {
            // The lock cannot fail, as expiry was checked just above. The index stays put because
            // erasing moves the next entry into its place.
            auto obj = removals_[i].object.lock();
            removals_.erase(removals_.begin() + long(i));
            destroy(*obj);
        } else {
            ++i;
        }
    }
}

// Children come before their parent. Components whose created_ flag is not set get no hook.
void World::run_destroy_hooks(GameObject& obj) {
    for (auto& ch : obj.children()) run_destroy_hooks(*ch);
    for (auto& c : obj.components())
        if (c->created_) c->on_destroyed();
}

void World::flush_destroyed() {
    // Destroy hooks may doom more objects; those land in the fresh list and go in a further round
    // of the same flush.
    while (!doomed_.empty()) {
        std::vector<std::weak_ptr<GameObject>> batch;
        batch.swap(doomed_);
        for (auto& w : batch) {
            auto obj = w.lock();
            // Already gone, for example a child freed along with a parent earlier in the batch.
            if (!obj) continue;
            if (obj.get() == root_.get()) {
                log::error("the scene root cannot be removed");
                obj->destroy_pending_ = false;
                continue;
            }
            ESCAPE_ASSERT(obj->world() == this);
            // Both kinds of hook run while the object still has its parent and world. Only then is
            // it detached and its world pointer cleared, with obj keeping it alive until the end
            // of this pass.
            obj->refresh_hierarchy(false);  // on_disabled through the subtree
            run_destroy_hooks(*obj);
            obj->detach();
            obj->set_world_recursive(nullptr);
            // Dropping the last owner frees the subtree; delayed calls and tweens hold only
            // weak references to it and lapse.
        }
    }
}

}  // namespace platform
