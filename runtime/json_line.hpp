#pragma once
// The run's JSON lines (host calls, ad requests, outward effects): one document a line, flushed at
// once, so a reader sees each as it happens and in the order things happened.
#include <iosfwd>
#include <nlohmann/json.hpp>

namespace platform {

// Writes `line` and a line break to `out`; nothing when `out` is null. Text that is not UTF-8 is
// written with replacement characters rather than failing the run.
void write_json_line(std::ostream* out, const nlohmann::ordered_json& line);

}  // namespace platform
