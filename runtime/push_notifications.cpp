#include "runtime/push_notifications.hpp"

#include "runtime/log.hpp"

namespace platform {

void SimulatedPushNotifications::initialize(const std::string& app_id) {
    initialized_with_.push_back(app_id);
    log::trace("push notifications (simulated): started with app id " + app_id);
}

}  // namespace platform
