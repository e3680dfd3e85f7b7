#pragma once
#include "runtime/registry_fwd.hpp"

namespace puzzles {

// The puzzle layer's script types, under their scene names.
void register_types(platform::Registry& r);

}  // namespace puzzles
