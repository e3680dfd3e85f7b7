#include "ads/register_types.hpp"

#include "ads/VantorAds.hpp"
#include "runtime/registry.hpp"

namespace ads {

void register_types(platform::Registry& r) {
    // One line per script type, under its scene name.
    r.add<VantorAds>("VantorAds");
}

}  // namespace ads
