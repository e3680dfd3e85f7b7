#include "runtime/registry.hpp"

#include <charconv>
#include <cmath>
#include <unordered_set>

#include "formats/invariant.hpp"
#include "runtime/decimal_number.hpp"
#include "runtime/log.hpp"

namespace platform {

void register_platform_types(Registry& r);  // platform_types.cpp

std::string_view field_kind_name(FieldKind kind) {
    switch (kind) {
        case FieldKind::boolean: return "bool";
        case FieldKind::integer: return "int";
        case FieldKind::number: return "number";
        case FieldKind::text: return "string";
        case FieldKind::vec2: return "vec2";
        case FieldKind::vec3: return "vec3";
        case FieldKind::color: return "color";
        case FieldKind::object: return "object";
        case FieldKind::component: return "component";
        case FieldKind::image: return "image";
        case FieldKind::sound: return "sound";
        case FieldKind::clip: return "clip";
        case FieldKind::font: return "font";
        case FieldKind::list: return "list";
        case FieldKind::record: return "record";
    }
    return "?";
}

std::string_view arg_kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::none: return "none";
        case ArgKind::integer: return "int";
        case ArgKind::number: return "number";
        case ArgKind::boolean: return "bool";
        case ArgKind::text: return "string";
        case ArgKind::object: return "object";
    }
    return "?";
}

std::optional<Arg> parse_arg(ArgKind kind, std::string_view text, GameObject& root) {
    switch (kind) {
        case ArgKind::none:
            if (text.empty()) return Arg{};
            return std::nullopt;
        case ArgKind::integer: {
            const std::optional<int> v = decimal_number(text);
            if (!v) return std::nullopt;
            return Arg{*v};
        }
        case ArgKind::number: {
            float v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc{} || end != text.data() + text.size() || text.empty() || !std::isfinite(v))
                return std::nullopt;
            return Arg{v};
        }
        case ArgKind::boolean:
            if (text == "true" || text == "1") return Arg{true};
            if (text == "false" || text == "0") return Arg{false};
            return std::nullopt;
        case ArgKind::text: return Arg{std::string(text)};
        case ArgKind::object:
            if (GameObject* g = root.find(text)) return Arg{g};
            return std::nullopt;
    }
    return std::nullopt;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

namespace {
template <class Info>
bool names_unique(const std::vector<Info>& infos) {
    for (size_t i = 0; i < infos.size(); ++i)
        for (size_t j = i + 1; j < infos.size(); ++j)
            if (infos[i].name == infos[j].name) return false;
    return true;
}
}  // namespace

TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
    // A name stays with one type and a type with one name (registering it again replaces it), and
    // describe() gives each field and method one name: a second of the same name is never reached.
    const auto named = by_name_.find(ref.name);
    ESCAPE_ASSERT(named == by_name_.end() || named->second->type == ref.type);
    const auto typed = by_type_.find(ref.type);
    ESCAPE_ASSERT(typed == by_type_.end() || typed->second->name == ref.name);
    ESCAPE_ASSERT(names_unique(ref.fields));
    ESCAPE_ASSERT(names_unique(ref.methods));
    by_name_[ref.name] = &ref;
    by_type_[ref.type] = std::move(info);
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second.get();
}

const TypeInfo& Registry::require(std::type_index type) const {
    const TypeInfo* t = find(type);
    if (!t) {
        log::error(std::string("component type not registered: ") + type.name());
        std::abort();
    }
    return *t;
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : by_name_) out.push_back(info);
    return out;
}

void Registry::reset_class_state() const {
    // Every puzzle type carries its frame's reset: each reset runs once.
    std::unordered_set<void (*)()> done;
    for (auto& [type, info] : by_type_)
        if (info->reset_class_state && done.insert(info->reset_class_state).second) info->reset_class_state();
}

Registry& registry() {
    static Registry* r = [] {
        auto* reg = new Registry;
        register_platform_types(*reg);
        return reg;
    }();
    return *r;
}

Component* find_method_owner(GameObject& object, std::string_view method) {
    for (auto& c : object.components())
        if (c->type().method(method)) return c.get();
    return nullptr;
}

bool call_method(Component& component, std::string_view method, const Arg& arg) {
    const MethodInfo* m = component.type().method(method);
    if (!m) {
        log::error(std::string(component.type_name()) + " has no method " + std::string(method));
        return false;
    }
    const bool fits = (m->arg == ArgKind::none && std::holds_alternative<std::monostate>(arg)) ||
                      (m->arg == ArgKind::integer && std::holds_alternative<int>(arg)) ||
                      (m->arg == ArgKind::number && std::holds_alternative<float>(arg)) ||
                      (m->arg == ArgKind::boolean && std::holds_alternative<bool>(arg)) ||
                      (m->arg == ArgKind::text && std::holds_alternative<std::string>(arg)) ||
                      (m->arg == ArgKind::object && std::holds_alternative<GameObject*>(arg));
    if (!fits) {
        log::error(std::string(component.type_name()) + "." + std::string(method) + " takes " +
                   std::string(arg_kind_name(m->arg)));
        return false;
    }
    m->call(component, arg);
    return true;
}

}  // namespace platform
