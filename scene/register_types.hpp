#pragma once
#include "platform/registry.hpp"

namespace scene {

// The scene layer's script types, under their scene names.
void register_types(platform::Registry& r);

}  // namespace scene
