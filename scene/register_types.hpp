#pragma once
#include "runtime/registry_fwd.hpp"

namespace scene {

// The scene layer's script types, under their scene names; the first call also adds the checks
// of what they rely on in a scene to the loader's validation.
void register_types(platform::Registry& r);

}  // namespace scene
