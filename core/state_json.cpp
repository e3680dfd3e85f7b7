/*
 * Writes GameState's class-wide fields as one JSON object. state_json visits them through
 * for_each_class_field and picks a path by type at compile time: text goes in directly, references
 * are skipped, and the rest passes through value_of. The ordered object keeps the order of the
 * visit.
 */
#include "core/state_json.hpp"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "core/GameState.hpp"

namespace core {

namespace {

template <class T>
constexpr bool is_flag_table = false;
template <size_t N>
constexpr bool is_flag_table<FlagTable<N>> = true;

template <class T>
constexpr bool is_reference = false;
template <class T>
constexpr bool is_reference<platform::Ref<T>> = true;

// The shortest decimal that reads back as the same float, so 0.8f prints as 0.8.
double shortest(float v) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
    // Widening 0.8f directly would print 0.800000011920929; its shortest text "0.8" parsed as a
    // double prints as 0.8. The widened value remains as the fallback.
    double out = v;
    if (written.ec == std::errc{}) std::from_chars(buffer, written.ptr, out);
    return out;
}

template <class T>
nlohmann::ordered_json value_of(const T& field) {
    if constexpr (is_flag_table<T>) {
        return field.set_indices();
    } else if constexpr (std::is_same_v<T, float>) {
        return shortest(field);
    } else if constexpr (std::is_same_v<T, platform::Vec3>) {
        return {shortest(field.x), shortest(field.y), shortest(field.z)};
    } else if constexpr (std::is_same_v<T, std::array<std::vector<std::string>, 11>>) {
        // The inner lists; entry 0 is the placeholder 0.
        nlohmann::ordered_json out = nlohmann::ordered_json::array({0});
        // Starting at 1 behind the placeholder keeps each list at its own index k; field[0] is not
        // written.
        for (size_t k = 1; k < field.size(); ++k) out.push_back(field[k]);
        return out;
    } else {
        return field;
    }
}

// The remote sheet's address carries its API key, which the state line must not show.
std::string key_masked(std::string url) {
    // "?id=7&key=abc&x=1" becomes "?id=7&key=***&x=1". A match inside a longer name, such as
    // "monkey=", is passed over.
    for (size_t at = url.find("key="); at != std::string::npos; at = url.find("key=", at + 1)) {
        if (at != 0 && url[at - 1] != '?' && url[at - 1] != '&') continue;
        const size_t value = at + 4;
        // With no further '&' the count is huge, and replace cuts it to the end of the text.
        url.replace(value, url.find('&', value) - value, "***");
    }
    return url;
}

}  // namespace

std::string state_json() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    GameState::for_each_class_field([&](const char* name, const auto& field) {
        using T = std::decay_t<decltype(field)>;
        // The address singles out the one field to mask, since its type is the same as that of
        // other text.
        if constexpr (std::is_same_v<T, std::string>)
            out[name] = &field == &GameState::myad_json_url ? key_masked(field) : field;
        else if constexpr (!is_reference<T>)
            out[name] = value_of(field);
    });
    return out.dump();
}

}  // namespace core
