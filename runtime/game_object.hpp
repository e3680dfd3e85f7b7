#pragma once
// The scene tree: game objects with a transform, ordered children and components.
//
// Lifecycle order (the game's scripts depend on it; tests/lifecycle_test.cpp pins it down):
//
//  * An object is "active in the hierarchy" when it and all its ancestors are active and it is
//    attached to a world's root.
//  * When a subtree becomes active in the hierarchy (set_active(true), attaching a copy, or the
//    world starting), objects are visited parent first, then children in child order. For each
//    object, its components are visited in the order they were added; each component gets
//    on_created() the first time it is visited (whether or not it is enabled), and then
//    on_enabled() if it is enabled. Component i's on_created and on_enabled both run before
//    component i+1's.
//  * on_started() runs once per component, at the start of the first frame update phase after its
//    on_created(), before any on_update() of that frame; only for components that are active and
//    enabled at that moment (a component disabled before it started starts when next updated).
//  * When a subtree stops being active in the hierarchy, objects are visited in the same
//    order (parent first, children in order, components in order) and every enabled component
//    that had on_enabled() gets on_disabled().
//  * set_enabled(false/true) on a component in an active object calls on_disabled/on_enabled.
//  * Removal (World::destroy) happens at the end of the current step: the subtree is first
//    deactivated as above (on_disabled), then every created component gets on_destroyed(),
//    children before parents, then it is detached and freed. Delayed calls and tweens of the
//    removed objects die with them.
//  * Hooks may activate, deactivate, copy or remove objects; changes to the tree made from a
//    hook take effect at once, except removal, which is always deferred.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "formats/invariant.hpp"
#include "runtime/math.hpp"

namespace platform {

class World;
class GameObject;
class BoxCollider;
struct TypeInfo;

class Component {
public:
    // The two kinds the frame loop looks for on every object, told apart without a dynamic cast.
    enum class Kind : uint8_t { other, collider, renderer };

    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_), kind_(other.kind_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& game_object() const { return *owner_; }
    World* world() const;
    const TypeInfo& type() const { return *type_; }
    std::string_view type_name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    Kind kind() const { return kind_; }
    // Active in the hierarchy and enabled.
    bool is_active_and_enabled() const;

    // Copy with the same field values; lifecycle state is not copied.
    virtual std::unique_ptr<Component> clone() const = 0;

    // Hooks (see the order above). Pointer hooks fire for the object whose collider is hit.
    virtual void on_created() {}
    virtual void on_enabled() {}
    virtual void on_started() {}
    virtual void on_update() {}
    virtual void on_disabled() {}
    virtual void on_destroyed() {}
    virtual void on_pointer_down() {}
    virtual void on_pointer_drag() {}
    virtual void on_pointer_up() {}
    virtual void on_pointer_enter() {}
    virtual void on_pointer_exit() {}
    virtual void on_trigger_enter(BoxCollider& /*other*/) {}
    virtual void on_trigger_exit(BoxCollider& /*other*/) {}
    // Immediate-mode UI pass, once per frame after the updates.
    virtual void on_gui() {}

    // Named delayed calls of this component's registered methods, on scaled game time.
    // They keep running while the object is inactive and die with it.
    void invoke(std::string_view method, float seconds);
    void cancel_invoke(std::string_view method);
    void cancel_invoke();
    bool is_invoking(std::string_view method) const;

protected:
    explicit Component(Kind kind) : kind_(kind) {}

private:
    friend class GameObject;
    friend class World;
    friend class Registry;
    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    Kind kind_ = Kind::other;
    bool created_ = false;
    bool had_enable_ = false;  // on_enabled ran and on_disabled has not yet
    bool started_ = false;
};

// Base of concrete component types: supplies clone() from the copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// A reference from one object's field to another object or component that turns empty
// when its target is freed (instead of dangling). Targets must be owned by the scene tree.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target);  // NOLINT: references are assigned from plain pointers freely
    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    void reset() { object_.reset(); target_ = nullptr; }

private:
    std::weak_ptr<GameObject> object_;
    T* target_ = nullptr;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = {});
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    // What the player calls the object ("Tool cabinet", "Oil can"): shown beside keyboard focus
    // and read out by screen readers; "" when the scene gives none. Copies keep it.
    const std::string& label() const { return label_; }
    void set_label(std::string label) { label_ = std::move(label); }

    bool active_self() const { return active_; }
    bool active_in_hierarchy() const { return in_hierarchy_; }
    void set_active(bool on);

    // Tree.
    GameObject* parent() const { return parent_; }
    GameObject& root();
    World* world() const { return world_; }
    size_t child_count() const { return children_.size(); }
    GameObject* child(size_t index) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    // "a/b/c" relative to this object; "#k" names the child at position k; a leading "/" starts
    // at the root. Empty path is this object. Returns null when any step is missing.
    GameObject* find(std::string_view path);
    GameObject* find_child(std::string_view name) const;
    size_t sibling_index() const;
    void set_sibling_index(size_t index);
    // Moves this object under a new parent (at the end of its children), keeping local values.
    void set_parent(GameObject& parent);
    // Creates a new empty child at the end of the children.
    GameObject& add_child(std::string name);
    // Path from the root, "/a/b"; the root itself is "/".
    std::string path() const;

    // Transform: local values; world values are derived through the parents.
    Vec3 local_position{};
    Vec3 local_scale{1, 1, 1};
    Vec3 local_euler{};  // degrees
    Vec2 rect_size{};    // size of a UI rectangle (width, height) in local units; 0 when unused

    Affine local_matrix() const { return Affine::trs(local_position, local_euler, local_scale); }
    Affine world_matrix() const;
    Vec3 world_position() const;
    void set_world_position(Vec3 p);
    Vec3 world_euler() const;  // sum of the local angles up the tree (2D objects)
    Vec3 lossy_scale() const;

    // Components.
    template <class T>
    T* get() const {
        for (auto& c : components_) {
            if constexpr (requires { T::kind_of_type; }) {
                if (c->kind() != T::kind_of_type) continue;
                if constexpr (std::is_same_v<T, typename T::kind_base>) return static_cast<T*>(c.get());
            }
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        }
        return nullptr;
    }
    template <class T>
    T* get_in_children() {
        if (auto* p = get<T>()) return p;
        for (auto& ch : children_)
            if (auto* p = ch->get_in_children<T>()) return p;
        return nullptr;
    }
    // T must be registered (runtime/registry.hpp); an unregistered type is a programming error.
    template <class T>
    T& add() {
        return static_cast<T&>(add_component(std::make_unique<T>(), std::type_index(typeid(T))));
    }
    Component& add_component(std::unique_ptr<Component> component, const TypeInfo& type);
    Component& add_component(std::unique_ptr<Component> component, std::type_index type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* get_by_type_name(std::string_view type_name) const;

    bool destroy_pending() const { return destroy_pending_; }

private:
    friend class World;
    friend class Component;
    void attach_child(std::shared_ptr<GameObject> child, size_t index);
    std::shared_ptr<GameObject> detach();
    void refresh_hierarchy(bool parent_active);
    void set_world_recursive(World* world);

    std::string name_;
    std::string tag_ = "Untagged";
    std::string label_;
    bool active_ = true;
    bool in_hierarchy_ = false;
    bool destroy_pending_ = false;
    GameObject* parent_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Ref<T>::Ref(T* target) : target_(target) {
    if (!target) return;
    if constexpr (std::is_same_v<T, GameObject>)
        object_ = target->weak_from_this();
    else
        object_ = target->game_object().weak_from_this();
    // Only an object a shared_ptr owns (the scene tree's) can be followed; any other would read
    // as gone at once.
    ESCAPE_ASSERT(!object_.expired());
}

template <class T>
T* Ref<T>::get() const {
    if (!target_) return nullptr;
    // Removal is deferred to the end of the step, so a target stays reachable until then.
    if (object_.expired()) return nullptr;
    return target_;
}

}  // namespace platform
