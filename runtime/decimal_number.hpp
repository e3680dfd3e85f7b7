#pragma once
// Numbers that scene data writes as text: a room's, view's or script's number in its name, clue
// indices in a seen list, object numbers in a removal, an answer's values. One reading for all,
// so that a scene check accepts exactly what the game plays.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The whole of `text` as a decimal int: the digits 0 to 9, a leading '-' allowed ('+' is not),
// spaces (' ' only) allowed before and after; empty when anything else is there, when there
// are no digits or when the value does not fit an int.
inline std::optional<int> decimal_number(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// How the start of a name must read before its number.
enum class Prefix {
    exact,  // the name starts with the prefix itself ("zoom12" is view 12, "view12" is not one)
    free,   // any characters as many as the prefix has: a script's name ("spot12" is zoom 12 too)
};

// The decimal number that follows `prefix` in `name` ("zoom12" after "zoom" gives 12); empty when
// the start does not read as `rule` asks or the rest is not a decimal_number.
inline std::optional<int> number_after(std::string_view name, std::string_view prefix, Prefix rule = Prefix::exact) {
    if (name.size() <= prefix.size()) return std::nullopt;
    if (rule == Prefix::exact && !name.starts_with(prefix)) return std::nullopt;
    return decimal_number(name.substr(prefix.size()));
}

// The n of a name built as `prefix` + n the way the game writes n ("Bg12"), the only spelling
// under which the game finds object n by its number; empty for "Bg012", "Bg 12" or "Bg-0".
inline std::optional<int> number_of_name(std::string_view name, std::string_view prefix) {
    const std::optional<int> n = number_after(name, prefix);
    if (!n || name.substr(prefix.size()) != std::to_string(*n)) return std::nullopt;
    return n;
}

}  // namespace platform
