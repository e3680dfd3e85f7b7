/*
 * Keeps the scene tree and the lifecycle state of its components in step. Attaching, detaching and
 * switching objects on or off all end in refresh_hierarchy, which compares the cached
 * in_hierarchy_ with what the parent now implies and runs hooks down the subtree on a change.
 * add_component and set_enabled do the same for a single component, sharing the created_ and
 * had_enable_ flags with it. Hooks can re-enter these methods, so state is written before a hook
 * runs and tested again after it. World transforms are not cached but worked out through the
 * parents on each call.
 */
#include "runtime/game_object.hpp"

#include <algorithm>
#include <charconv>

#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/world.hpp"

namespace platform {

// ---- Component ---------------------------------------------------------------------------

World* Component::world() const { return owner_ ? owner_->world() : nullptr; }

// type_ is null until add_component sets it.
std::string_view Component::type_name() const { return type_ ? std::string_view(type_->name) : std::string_view("?"); }

bool Component::is_active_and_enabled() const { return enabled_ && owner_ && owner_->active_in_hierarchy(); }

// In an inactive object only the flag changes; refresh_hierarchy reads it when the object becomes
// active.
void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->active_in_hierarchy()) return;
    if (on) {
        // Reached when a hook of an earlier component enables this one before refresh_hierarchy
        // has visited it; on_created still has to come first.
        if (!created_) {
            created_ = true;
            on_created();
            // on_created may have switched the component off again, and then on_enabled must not
            // run.
            if (!enabled_) return;
        }
        had_enable_ = true;
        if (!started_ && owner_->world()) owner_->world()->notify_created(*this);
        on_enabled();
    } else if (had_enable_) {
        // Cleared before the hook, so a nested deactivation does not run on_disabled a second
        // time.
        had_enable_ = false;
        on_disabled();
    }
}

void Component::invoke(std::string_view method, float seconds) {
    if (World* w = world())
        w->invoke(*this, method, seconds);
    else
        log::error("invoke of " + std::string(method) + " on an object outside any world");
}

void Component::cancel_invoke(std::string_view method) {
    if (World* w = world()) w->cancel_invoke(*this, method);
}

void Component::cancel_invoke() {
    if (World* w = world()) w->cancel_invoke(*this, {});
}

bool Component::is_invoking(std::string_view method) const {
    World* w = world();
    return w && w->is_invoking(*this, method);
}

// ---- GameObject --------------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return *g;
}

GameObject* GameObject::child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

// Among children with the same name, the first in child order wins.
GameObject* GameObject::find_child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

GameObject* GameObject::find(std::string_view path) {
    GameObject* at = this;
    // The root is the topmost ancestor, which in a detached subtree is that subtree's own top.
    if (!path.empty() && path.front() == '/') {
        at = &root();
        path.remove_prefix(1);
    }
    while (!path.empty() && at) {
        const size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Doubled and trailing slashes are ignored: "a//b" finds the same object as "a/b".
        if (step.empty()) continue;
        if (step.front() == '#') {
            size_t index = 0;
            auto [end, ec] = std::from_chars(step.data() + 1, step.data() + step.size(), index);
            // The whole rest of the step must be a number: "#2" is the third child, while "#" and
            // "#2x" give null.
            if (ec != std::errc{} || end != step.data() + step.size() || step.size() == 1) return nullptr;
            at = at->child(index);
        } else {
            at = at->find_child(step);
        }
    }
    return at;
}

size_t GameObject::sibling_index() const {
    if (!parent_) return 0;
    auto& sibs = parent_->children_;
    for (size_t i = 0; i < sibs.size(); ++i)
        if (sibs[i].get() == this) return i;
    return 0;
}

void GameObject::set_sibling_index(size_t index) {
    if (!parent_) return;
    auto& sibs = parent_->children_;
    const size_t from = sibling_index();
    // This copy keeps the object alive while it is out of the list.
    auto self = sibs[from];
    sibs.erase(sibs.begin() + long(from));
    // The index counts positions after the removal: moving A to 2 in A B C leaves B C, then gives
    // B C A. Larger values mean the end.
    index = std::min(index, sibs.size());
    sibs.insert(sibs.begin() + long(index), std::move(self));
}

std::string GameObject::path() const {
    if (!parent_) return "/";
    std::string p;
    // Climbs from this object and puts each name in front; the loop stops at the root, so its name
    // is left out.
    for (const GameObject* g = this; g->parent_; g = g->parent_) p = "/" + g->name_ + p;
    return p;
}

GameObject& GameObject::add_child(std::string name) {
    auto child = std::make_shared<GameObject>(std::move(name));
    GameObject& ref = *child;
    attach_child(std::move(child), children_.size());
    return ref;
}

void GameObject::set_parent(GameObject& parent) {
    // Starts at the new parent itself, so making an object its own child is refused as well.
    for (GameObject* g = &parent; g; g = g->parent_)
        if (g == this) {
            log::error("set_parent: " + path() + " cannot become a child of its own subtree");
            return;
        }
    // Detaching deactivates the subtree and attaching activates it again, so a move between active
    // parents runs on_disabled and then on_enabled.
    auto self = detach();
    parent.attach_child(std::move(self), parent.children_.size());
}

std::shared_ptr<GameObject> GameObject::detach() {
    // Holds the object while the parent's reference is erased. It must already be owned by a
    // shared_ptr, or shared_from_this throws.
    auto self = shared_from_this();
    if (!parent_) return self;
    auto& sibs = parent_->children_;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), self), sibs.end());
    parent_ = nullptr;
    // world_ is still set here, so on_disabled hooks can reach the world.
    refresh_hierarchy(false);
    return self;
}

void GameObject::attach_child(std::shared_ptr<GameObject> child, size_t index) {
    GameObject* c = child.get();
    c->parent_ = this;
    children_.insert(children_.begin() + long(std::min(index, children_.size())), std::move(child));
    // The world comes first: refresh_hierarchy treats an object without one as inactive.
    c->set_world_recursive(world_);
    c->refresh_hierarchy(in_hierarchy_);
}

void GameObject::set_world_recursive(World* world) {
    world_ = world;
    for (auto& c : children_) c->set_world_recursive(world);
}

void GameObject::set_active(bool on) {
    if (active_ == on) return;
    active_ = on;
    // An object without a parent can be active only as the root of its world.
    refresh_hierarchy(parent_ ? parent_->in_hierarchy_ : (world_ && &world_->root() == this));
}

// Brings the subtree's hierarchy state in line with its parent's, running the hooks in the
// documented order: this object's components first, then the children in order.
void GameObject::refresh_hierarchy(bool parent_active) {
    const bool now = parent_active && active_ && world_ != nullptr;
    if (now == in_hierarchy_) return;  // the subtree below is already consistent
    {
        in_hierarchy_ = now;
        if (now) {
            // Index loop: a hook may add components to this object.
            for (size_t i = 0; i < components_.size() && in_hierarchy_; ++i) {
                // Components are held by pointer, so this reference survives growth of the vector.
                Component& c = *components_[i];
                if (!c.created_) {
                    c.created_ = true;
                    world_->notify_created(c);
                    c.on_created();
                }
                // Tested after on_created, which may have disabled the component, enabled it
                // through set_enabled or deactivated the object.
                if (c.enabled_ && !c.had_enable_ && in_hierarchy_) {
                    c.had_enable_ = true;
                    c.on_enabled();
                }
            }
        } else {
            for (size_t i = 0; i < components_.size(); ++i) {
                Component& c = *components_[i];
                // Goes by whether on_enabled ran, so components that were never enabled get no
                // on_disabled.
                if (c.had_enable_) {
                    c.had_enable_ = false;
                    c.on_disabled();
                }
            }
        }
    }
    // Children may be added or removed by hooks; walk a snapshot that keeps them alive.
    auto kids = children_;
    // Skips children a hook has moved elsewhere, and passes the current state, which a hook may
    // have changed since now was computed.
    for (auto& c : kids)
        if (c->parent_ == this) c->refresh_hierarchy(in_hierarchy_);
}

Affine GameObject::world_matrix() const {
    Affine m = local_matrix();
    for (const GameObject* g = parent_; g; g = g->parent_) m = g->local_matrix() * m;
    return m;
}

Vec3 GameObject::world_position() const {
    return parent_ ? parent_->world_matrix().apply(local_position) : local_position;
}

void GameObject::set_world_position(Vec3 p) {
    if (!parent_) {
        local_position = p;
        return;
    }
    const Affine pm = parent_->world_matrix();
    Vec2 local;
    // A parent matrix with no inverse, as with a zero scale, leaves the position unchanged.
    if (!pm.inverse_apply_xy(Vec2{p.x, p.y}, local)) return;
    // Only x and y are converted; under a parent p.z is ignored.
    local_position = {local.x, local.y, local_position.z};
}

Vec3 GameObject::world_euler() const {
    Vec3 e = local_euler;
    for (const GameObject* g = parent_; g; g = g->parent_) e = e + g->local_euler;
    // Angles are not wrapped: 350 under 20 gives 370.
    return e;
}

Vec3 GameObject::lossy_scale() const {
    Vec3 s = local_scale;
    // Multiplies axis by axis and ignores rotation: an unscaled child turned 90 degrees under
    // scale (2, 1, 1) still reports 2 on x.
    for (const GameObject* g = parent_; g; g = g->parent_)
        s = {s.x * g->local_scale.x, s.y * g->local_scale.y, s.z * g->local_scale.z};
    return s;
}

Component& GameObject::add_component(std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& c = *component;
    c.owner_ = this;
    // Only the address is kept, so the TypeInfo must outlive the component.
    c.type_ = &type;
    components_.push_back(std::move(component));
    // In an inactive object the hooks wait for refresh_hierarchy.
    if (in_hierarchy_) {
        c.created_ = true;
        world_->notify_created(c);
        c.on_created();
        if (c.enabled_ && in_hierarchy_ && !c.had_enable_) {
            c.had_enable_ = true;
            c.on_enabled();
        }
    }
    return c;
}

Component& GameObject::add_component(std::unique_ptr<Component> component, std::type_index type) {
    return add_component(std::move(component), registry().require(type));
}

// Compares the exact type name, so asking for a base type does not find a derived component.
Component* GameObject::get_by_type_name(std::string_view type_name) const {
    for (auto& c : components_)
        if (c->type_ && c->type_->name == type_name) return c.get();
    return nullptr;
}

}  // namespace platform
