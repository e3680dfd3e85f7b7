#pragma once
// Conversions from scene values (JSON) to field types, for the scene loader and the describe()
// tables that list fields. Included only there, so the JSON library stays out of the headers
// every script includes.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/registry.hpp"

namespace platform {

// ---- field conversions ----------------------------------------------------------------------

// Longest text field a scene may give.
inline constexpr size_t max_field_text = 64u << 10;

namespace detail {
std::string expect(std::string_view what);
std::string object_from_json(const nlohmann::json& v, GameObject*& out, FieldContext& ctx);
std::string missing_component(const std::string& path, std::type_index type);
GameObject* remap_object(GameObject* target, const RefRemap& map);
Component* remap_component(Component* target, const RefRemap& map);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::boolean;
    static std::string from_json(const nlohmann::json& v, bool& out, FieldContext&) {
        if (!v.is_boolean()) return detail::expect("a bool");
        out = v.get<bool>();
        return {};
    }
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::integer;
    static std::string from_json(const nlohmann::json& v, int& out, FieldContext&);
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::number;
    static std::string from_json(const nlohmann::json& v, float& out, FieldContext&) {
        if (!v.is_number()) return detail::expect("a number");
        const double d = v.get<double>();
        if (!(d >= -3.4e38 && d <= 3.4e38)) return detail::expect("a number within the float range");
        out = float(d);
        return {};
    }
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::text;
    static std::string from_json(const nlohmann::json& v, std::string& out, FieldContext&) {
        if (!v.is_string()) return detail::expect("a string");
        if (v.get_ref<const std::string&>().size() > max_field_text)
            return "a text of " + std::to_string(v.get_ref<const std::string&>().size()) + " bytes, over the limit of " +
                   std::to_string(max_field_text);
        out = v.get<std::string>();
        return {};
    }
};
template <>
struct FieldTraits<Vec2> {
    static constexpr FieldKind kind = FieldKind::vec2;
    static std::string from_json(const nlohmann::json& v, Vec2& out, FieldContext&);
};
template <>
struct FieldTraits<Vec3> {
    static constexpr FieldKind kind = FieldKind::vec3;
    static std::string from_json(const nlohmann::json& v, Vec3& out, FieldContext&);
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::color;
    static std::string from_json(const nlohmann::json& v, Color& out, FieldContext&);
};

template <class P, FieldKind K>
struct PathTraits {
    static constexpr FieldKind kind = K;
    static std::string from_json(const nlohmann::json& v, P& out, FieldContext& ctx) {
        if (!v.is_string()) return detail::expect("a content path");
        std::string fault = ctx.check_asset(K, v.get<std::string>());
        if (!fault.empty()) return fault;
        out.path = v.get<std::string>();
        return {};
    }
};
template <> struct FieldTraits<ImagePath> : PathTraits<ImagePath, FieldKind::image> {};
template <> struct FieldTraits<SoundPath> : PathTraits<SoundPath, FieldKind::sound> {};
template <> struct FieldTraits<ClipPath> : PathTraits<ClipPath, FieldKind::clip> {};
template <> struct FieldTraits<FontPath> : PathTraits<FontPath, FieldKind::font> {};

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr FieldKind kind = std::is_same_v<T, GameObject> ? FieldKind::object : FieldKind::component;
    static std::type_index component() { return std::type_index(typeid(T)); }
    static std::string from_json(const nlohmann::json& v, Ref<T>& out, FieldContext& ctx) {
        if constexpr (std::is_same_v<T, GameObject>) {
            GameObject* obj = nullptr;
            std::string fault = detail::object_from_json(v, obj, ctx);
            if (fault.empty()) out = obj;
            return fault;
        } else {
            GameObject* obj = nullptr;
            std::string fault = detail::object_from_json(v, obj, ctx);
            if (!fault.empty() || !obj) return fault;
            for (auto& c : obj->components())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    out = t;
                    return {};
                }
            return detail::missing_component(v.get<std::string>(), std::type_index(typeid(T)));
        }
    }
    static void remap(Ref<T>& ref, const RefRemap& map) {
        if constexpr (std::is_same_v<T, GameObject>)
            ref = detail::remap_object(ref.get(), map);
        else
            ref = static_cast<T*>(detail::remap_component(ref.get(), map));
    }
};

// Plain records held by value in a component (for example one entry of a sound table): a struct
// with `static void describe(RecordBuilder<R>&)` listing its fields. In the scene a record is a
// JSON object whose keys are those fields; keys it leaves out keep their defaults.
template <class R>
class RecordBuilder {
public:
    struct Member {
        std::string name;
        std::function<std::string(R&, const nlohmann::json&, FieldContext&)> set;
    };
    template <class M>
    RecordBuilder& field(std::string name, M R::*member) {
        members.push_back({std::move(name), [member](R& r, const nlohmann::json& v, FieldContext& ctx) {
                               return FieldTraits<M>::from_json(v, r.*member, ctx);
                           }});
        return *this;
    }
    std::vector<Member> members;
};

template <class R>
    requires requires(RecordBuilder<R>& b) { R::describe(b); }
struct FieldTraits<R> {
    static constexpr FieldKind kind = FieldKind::record;
    static const std::vector<typename RecordBuilder<R>::Member>& members() {
        static const auto table = [] {
            RecordBuilder<R> b;
            R::describe(b);
            return b.members;
        }();
        return table;
    }
    static std::string from_json(const nlohmann::json& v, R& out, FieldContext& ctx) {
        if (!v.is_object()) return detail::expect("an object");
        R value{};
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& key = it.key();
            const auto& ms = members();
            auto m = std::find_if(ms.begin(), ms.end(), [&](auto& x) { return x.name == key; });
            if (m == ms.end()) return "unknown field " + key;
            std::string fault = m->set(value, it.value(), ctx);
            if (!fault.empty()) return key + ": " + fault;
        }
        out = std::move(value);
        return {};
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::list;
    static constexpr FieldKind element = FieldTraits<E>::kind;
    static std::type_index component() {
        if constexpr (requires { FieldTraits<E>::component(); }) return FieldTraits<E>::component();
        return std::type_index(typeid(void));
    }
    static std::string from_json(const nlohmann::json& v, std::vector<E>& out, FieldContext& ctx) {
        if (!v.is_array()) return detail::expect("a list");
        std::vector<E> items(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            std::string fault = FieldTraits<E>::from_json(v[i], items[i], ctx);
            if (!fault.empty()) return "[" + std::to_string(i) + "]: " + fault;
        }
        out = std::move(items);
        return {};
    }
    static void remap(std::vector<E>& items, const RefRemap& map)
        requires requires(E& e, const RefRemap& r) { FieldTraits<E>::remap(e, r); }
    {
        for (auto& e : items) FieldTraits<E>::remap(e, map);
    }
};

}  // namespace platform
