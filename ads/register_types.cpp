#include "ads/register_types.hpp"

namespace ads {

void register_types(platform::Registry& r) {
    // One line per script type, under its scene name.
    (void)r;
}

}  // namespace ads
