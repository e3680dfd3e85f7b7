#pragma once
// The desktop's decoding ahead: after each step, the pictures of the screens one press away
// are kept ready in the asset cache, decoded on its worker thread, so a room or view opens
// without decoding on the frame thread. The set is found again only when the view changes.
#include <array>
#include <string>
#include <vector>

#include "runtime/asset_cache.hpp"
#include "runtime/world.hpp"

namespace app {

class PicturePrefetch {
public:
    // Starts the cache's worker.
    explicit PicturePrefetch(platform::AssetCache& assets);
    void after_step(platform::World& world);
    const std::vector<std::string>& pictures() const { return pictures_; }

private:
    platform::AssetCache& assets_;
    std::array<int, 5> view_{-1, -1, -1, -1, -1};
    std::vector<std::string> pictures_;
};

}  // namespace app
