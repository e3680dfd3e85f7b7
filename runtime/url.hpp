#pragma once
// Pieces of URLs built from text that may hold any byte (settings, sheet ids, keys).
#include <string>
#include <string_view>

namespace platform {

// Every byte but the unreserved ones (ASCII letters, digits, '-', '.', '_', '~') as %XX with
// upper-case hex, so the text stays inside one query value or path segment.
std::string percent_encode(std::string_view text);

}  // namespace platform
