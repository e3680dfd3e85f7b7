#include "runtime/registry.hpp"

#include <charconv>
#include <cmath>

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
            int v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
            return Arg{v};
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

TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    TypeInfo& ref = *info;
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
    for (auto& [type, info] : by_type_)
        if (info->reset_class_state) info->reset_class_state();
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

// ---- field conversions ----------------------------------------------------------------------

namespace detail {

std::string expect(std::string_view what) { return "expected " + std::string(what); }

std::string object_from_json(const nlohmann::json& v, GameObject*& out, FieldContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return {};
    }
    if (!v.is_string()) return expect("an object path");
    const std::string p = v.get<std::string>();
    out = ctx.resolve_object(p);
    if (!out) return "no object at " + p;
    return {};
}

std::string missing_component(const std::string& path, std::type_index type) {
    const TypeInfo* t = registry().find(type);
    return "object " + path + " has no " + (t ? t->name : std::string("such component"));
}

GameObject* remap_object(GameObject* target, const RefRemap& map) {
    auto it = map.find(target);
    return it == map.end() ? target : it->second;
}

Component* remap_component(Component* target, const RefRemap& map) {
    if (!target) return nullptr;
    auto it = map.find(&target->game_object());
    if (it == map.end()) return target;
    const auto& src = target->game_object().components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == target) return it->second->components()[i].get();
    return target;
}

}  // namespace detail

std::string FieldTraits<int>::from_json(const nlohmann::json& v, int& out, FieldContext&) {
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT32_MAX)) return detail::expect("a 32-bit integer");
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return detail::expect("a 32-bit integer");
        out = int(n);
        return {};
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (std::floor(d) == d && std::fabs(d) < 2147483647.0) {
            out = int(d);
            return {};
        }
    }
    return detail::expect("an integer");
}

namespace {
// Each element as a float field takes it, so one beyond the float range is refused too.
std::string floats(const nlohmann::json& v, float* out, size_t min_n, size_t max_n, const char* what,
                   FieldContext& ctx) {
    if (!v.is_array() || v.size() < min_n || v.size() > max_n) return detail::expect(what);
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return detail::expect(what);
        if (std::string fault = FieldTraits<float>::from_json(v[i], out[i], ctx); !fault.empty())
            return "[" + std::to_string(i) + "]: " + fault;
    }
    return {};
}
}  // namespace

std::string FieldTraits<Vec2>::from_json(const nlohmann::json& v, Vec2& out, FieldContext& ctx) {
    float f[2] = {0, 0};
    std::string fault = floats(v, f, 2, 2, "[x, y]", ctx);
    if (fault.empty()) out = {f[0], f[1]};
    return fault;
}

std::string FieldTraits<Vec3>::from_json(const nlohmann::json& v, Vec3& out, FieldContext& ctx) {
    float f[3] = {0, 0, 0};
    std::string fault = floats(v, f, 2, 3, "[x, y, z]", ctx);
    if (fault.empty()) out = {f[0], f[1], f[2]};
    return fault;
}

std::string FieldTraits<Color>::from_json(const nlohmann::json& v, Color& out, FieldContext& ctx) {
    if (v.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            unsigned parts[4] = {0, 0, 0, 255};
            bool ok = true;
            for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
                auto [end, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, parts[i], 16);
                ok = ok && ec == std::errc{} && end == s.data() + 3 + i * 2;
            }
            if (ok) {
                out = {parts[0] / 255.0f, parts[1] / 255.0f, parts[2] / 255.0f, parts[3] / 255.0f};
                return {};
            }
        }
        return detail::expect("a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    float f[4] = {1, 1, 1, 1};
    std::string fault = floats(v, f, 3, 4, "a colour [r, g, b, a]", ctx);
    if (fault.empty()) out = {f[0], f[1], f[2], f[3]};
    return fault;
}

}  // namespace platform
