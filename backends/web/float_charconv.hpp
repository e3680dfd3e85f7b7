#pragma once
// The web toolchain's C++ library has <charconv> for integers only. The web build includes this
// header in every file (top CMakeLists.txt), so the float overloads the game uses exist there
// too, with the standard's meaning: to_chars gives the shortest text that reads back as the same
// value, from_chars reads the general format.
#include <charconv>

namespace std {
to_chars_result to_chars(char* first, char* last, float value);
to_chars_result to_chars(char* first, char* last, double value);
from_chars_result from_chars(const char* first, const char* last, float& value,
                             chars_format format = chars_format::general);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);
}  // namespace std
