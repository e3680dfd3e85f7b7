#include "services/register_types.hpp"

namespace services {

void register_types(platform::Registry& r) {
    // One line per script type, under its scene name.
    (void)r;
}

}  // namespace services
