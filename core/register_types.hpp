#pragma once
#include "runtime/registry_fwd.hpp"

namespace core {

// Every script type of the game-manager layer, under its scene name.
void register_types(platform::Registry& r);

}  // namespace core
