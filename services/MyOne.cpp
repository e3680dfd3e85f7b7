/*
 * Starts push notifications as soon as its object is created. The app id is read from the settings
 * and the log levels are set before the SDK is initialized, and the permissions are looked at
 * last. The id is static, so all instances share it, and a later call of Initialize by name uses
 * whatever it holds by then.
 */
#include "services/MyOne.hpp"

#include "runtime/log.hpp"
#include "runtime/push_notifications.hpp"
#include "runtime/registry.hpp"
#include "runtime/runtime_permissions.hpp"
#include "runtime/settings.hpp"
#include "runtime/world.hpp"

namespace services {

namespace {

constexpr const char* notifications_permission = "android.permission.POST_NOTIFICATIONS";
constexpr const char* internet_permission = "android.permission.INTERNET";

}  // namespace

void MyOne::on_created() {
    const platform::Services& services = world()->services();
    // A setting the settings lack leaves the app id as it is.
    appId = services.settings->get_string("push_app_id", appId);
    services.push->set_log_level(platform::PushLogLevel::info);
    services.push->set_alert_level(platform::PushLogLevel::fatal);
    Initialize();

    platform::RuntimePermissions* permissions = services.permissions;
    // Read before any request is made, so the log line tells the state at start-up, not the
    // player's answer.
    const bool notifications = permissions->has_permission(notifications_permission);
    platform::log::info(std::string("permission_enabled") + (notifications ? "True" : "False"));
    if (!notifications) permissions->request_permission(notifications_permission);
    if (!permissions->has_permission(internet_permission)) permissions->request_permission(internet_permission);
}

void MyOne::Initialize() {
    platform::log::info("Initializing with appId <b>" + appId + "</b>");
    world()->services().push->initialize(appId);
}

void MyOne::describe(platform::TypeBuilder<MyOne>& t) { t.method("Initialize", &MyOne::Initialize); }

}  // namespace services
