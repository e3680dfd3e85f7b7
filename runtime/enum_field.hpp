#pragma once
// Enum fields in scene data, written as their names ("radial", "center"). An enum becomes a
// field type by naming its values, in order, beside the enum (EnumNames is declared in
// runtime/registry_fwd.hpp); the describe() that lists the field includes this header:
//
//   template <> struct EnumNames<FillMethod> {
//       static constexpr std::array<std::string_view, 4> names{"none", "horizontal", "vertical", "radial"};
//   };
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/registry_json.hpp"

namespace platform {

template <class E>
    requires std::is_enum_v<E> && requires { EnumNames<E>::names; }
struct FieldTraits<E> {
    static constexpr FieldKind kind = FieldKind::text;
    static std::string from_json(const nlohmann::json& v, E& out, FieldContext&) {
        const auto& names = EnumNames<E>::names;
        if (v.is_string()) {
            const auto& text = v.get_ref<const std::string&>();
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == text) {
                    out = E(i);
                    return {};
                }
        }
        std::string choices;
        for (auto name : names) choices += (choices.empty() ? "" : ", ") + std::string(name);
        return detail::expect("one of " + choices);
    }
};

}  // namespace platform
