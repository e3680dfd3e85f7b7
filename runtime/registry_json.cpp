#include "runtime/registry_json.hpp"

#include <charconv>
#include <cmath>

namespace platform {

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
