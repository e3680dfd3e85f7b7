#pragma once
// Numbers that scene data writes as text (a jump spot's room in its name, clue indices in a
// room's seen list).
#include <charconv>
#include <optional>
#include <string_view>

namespace platform {

// The whole of `text` as a decimal integer, spaces around it allowed; empty when it is not one.
inline std::optional<int> decimal_number(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace platform
