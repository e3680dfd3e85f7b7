// The runtime's own component types, registered under their scene names.
#include "platform/collider.hpp"
#include "platform/registry.hpp"

namespace platform {

void register_platform_types(Registry& r) {
    r.add<BoxCollider>("BoxCollider");
}

}  // namespace platform
