#pragma once
#include "runtime/registry_fwd.hpp"

namespace ads {

// The ads layer's script types, under their scene names.
void register_types(platform::Registry& r);

}  // namespace ads
