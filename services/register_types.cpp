#include "services/register_types.hpp"

#include "runtime/registry.hpp"
#include "services/MyOne.hpp"
#include "services/MyScreenShot.hpp"
#include "services/service_checks.hpp"

namespace services {

void register_types(platform::Registry& r) {
    // One line per script type, under its scene name.
    r.add<MyOne>("MyOne");
    r.add<MyScreenShot>("MyScreenShot");
    // What the services need goes to `escape validate` with the types (once per process).
    static const bool checks = [] {
        platform::register_scene_check(check_services_scene);
        return true;
    }();
    (void)checks;
}

}  // namespace services
