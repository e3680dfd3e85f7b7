/*
 * Records simulated permission requests without changing what is granted.
 */
#include "runtime/runtime_permissions.hpp"

#include "runtime/log.hpp"

namespace platform {

void SimulatedPermissions::request_permission(const std::string& permission) {
    // Repeats are kept, in call order.
    requests_.push_back(permission);
    log::trace("permission request (simulated): " + permission);
}

}  // namespace platform
