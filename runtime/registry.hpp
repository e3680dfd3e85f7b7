#pragma once
// The name registry: every component type registers, in one table beside its class, the fields
// the scene may set and the methods that may be called by name (zero or one argument). The scene
// loader, delayed calls, UI button bindings and calls from the web page host all go through it.
//
//   // Door_script.hpp (runtime/registry_fwd.hpp declares the builder):
//   static void describe(platform::TypeBuilder<Door_script>& t);
//   // Door_script.cpp (fields need runtime/registry_json.hpp, methods only this header):
//   void Door_script::describe(platform::TypeBuilder<Door_script>& t) {
//       t.field("moveY", &Door_script::moveY).method("hide_show_fun", &Door_script::hide_show_fun);
//   }
//   registry().add<Door_script>("Door_script");
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace platform {

enum class FieldKind { boolean, integer, number, text, vec2, vec3, color, object, component, image, sound, clip, font, list, record };
std::string_view field_kind_name(FieldKind kind);

// What the loader offers a field setter: object paths and content files.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    virtual GameObject* resolve_object(std::string_view path) = 0;
    // Empty when the content file is usable, else the reason.
    virtual std::string check_asset(FieldKind kind, std::string_view path) = 0;
};

// Old object -> its copy, for references inside a copied subtree.
using RefRemap = std::unordered_map<const GameObject*, GameObject*>;

struct FieldInfo {
    std::string name;
    FieldKind kind;
    FieldKind element = FieldKind::boolean;         // for lists
    std::type_index component{typeid(void)};        // for component references
    // Returns "" on success, else the fault ("expected a number", "no object at /x").
    std::function<std::string(Component&, const nlohmann::json&, FieldContext&)> set;
    std::function<void(Component&, const RefRemap&)> remap;  // only for reference fields
};

using Arg = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;
enum class ArgKind { none, integer, number, boolean, text, object };
std::string_view arg_kind_name(ArgKind kind);
// Parses a method argument written as text (headless scripts, host calls); object arguments are
// paths from `root`. Empty when the text does not fit the kind.
std::optional<Arg> parse_arg(ArgKind kind, std::string_view text, GameObject& root);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::none;
    std::function<void(Component&, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Whether the type has per-frame or immediate-mode UI work; the frame loop skips the rest.
    bool has_update = true;
    bool has_gui = true;
    // Whether the type takes pointer input (press, drag or release over its collider).
    bool takes_pointer = false;
    // T::reset_class_state (a base's counts: every puzzle has its frame's), null when T has none.
    void (*reset_class_state)() = nullptr;

    const FieldInfo* field(std::string_view field_name) const;
    const MethodInfo* method(std::string_view method_name) const;
};

// Conversions between field types and scene values (runtime/registry_json.hpp). A describe()
// that lists fields includes that header; without it, field() names an incomplete type.
template <class T>
struct FieldTraits;

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class Owner>
    TypeBuilder& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldTraits<M>::kind;
        if constexpr (requires { FieldTraits<M>::element; }) f.element = FieldTraits<M>::element;
        if constexpr (requires { FieldTraits<M>::component(); }) f.component = FieldTraits<M>::component();
        f.set = [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
            return FieldTraits<M>::from_json(v, static_cast<T&>(c).*member, ctx);
        };
        if constexpr (requires(M& m, const RefRemap& r) { FieldTraits<M>::remap(m, r); })
            f.remap = [member](Component& c, const RefRemap& r) { FieldTraits<M>::remap(static_cast<T&>(c).*member, r); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)()) {
        return add_method(std::move(name), ArgKind::none, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(int)) {
        return add_method(std::move(name), ArgKind::integer,
                          [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(float)) {
        return add_method(std::move(name), ArgKind::number,
                          [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(bool)) {
        return add_method(std::move(name), ArgKind::boolean,
                          [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(const std::string&)) {
        return add_method(std::move(name), ArgKind::text,
                          [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(std::string)) {
        return add_method(std::move(name), ArgKind::text,
                          [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
    }
    template <class Owner>
    TypeBuilder& method(std::string name, void (Owner::*fn)(GameObject*)) {
        return add_method(std::move(name), ArgKind::object,
                          [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(std::get<GameObject*>(a)); });
    }

private:
    TypeBuilder& add_method(std::string name, ArgKind kind, std::function<void(Component&, const Arg&)> call) {
        info_.methods.push_back({std::move(name), kind, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

class Registry {
public:
    // Registers T under `name`, filling its table from T::describe(TypeBuilder<T>&) when present
    // and taking T::reset_class_state() when T has one.
    template <class T>
    TypeInfo& add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = std::type_index(typeid(T));
        info->make = [] { return std::make_unique<T>(); };
        info->has_update = !std::is_same_v<decltype(&T::on_update), void (Component::*)()>;
        info->has_gui = !std::is_same_v<decltype(&T::on_gui), void (Component::*)()>;
        info->takes_pointer = !std::is_same_v<decltype(&T::on_pointer_down), void (Component::*)()> ||
                              !std::is_same_v<decltype(&T::on_pointer_drag), void (Component::*)()> ||
                              !std::is_same_v<decltype(&T::on_pointer_up), void (Component::*)()>;
        if constexpr (requires { T::reset_class_state(); }) info->reset_class_state = &T::reset_class_state;
        TypeBuilder<T> builder(*info);
        if constexpr (requires { T::describe(builder); }) T::describe(builder);
        return insert(std::move(info));
    }
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T>
    const TypeInfo& of() const {
        return require(std::type_index(typeid(T)));
    }
    const TypeInfo& require(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;
    // Every registered type's class-wide state back to a new run's (each reset is idempotent, so
    // a frame reset shared by many puzzles may run many times).
    void reset_class_state() const;

private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::unordered_map<std::string, TypeInfo*> by_name_;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> by_type_;
};

// The process-wide registry; the runtime's own components are registered on first use.
Registry& registry();

// Calls a registered method by name on a component; false (and an error logged) when the
// component's type has no such method or the argument does not fit.
bool call_method(Component& component, std::string_view method, const Arg& arg);
// The first component of `object` whose type registers `method`.
Component* find_method_owner(GameObject& object, std::string_view method);

}  // namespace platform
