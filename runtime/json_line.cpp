/*
 * Turns one JSON document into one output line: compact dumping escapes line breaks inside
 * strings.
 */
#include "runtime/json_line.hpp"

#include <ostream>

namespace platform {

void write_json_line(std::ostream* out, const nlohmann::ordered_json& line) {
    if (!out) return;
    *out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n" << std::flush;
}

}  // namespace platform
