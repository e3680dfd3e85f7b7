#include "app/picture_prefetch.hpp"

#include "core/Global.hpp"
#include "scene/neighbour_screens.hpp"

namespace app {

PicturePrefetch::PicturePrefetch(platform::AssetCache& assets) : assets_(assets) { assets_.start_worker(); }

void PicturePrefetch::after_step(platform::World& world) {
    const auto* global = world.root().get<core::Global>();
    if (!global) return;
    using G = core::Global;
    // What a press can open depends on the room, the open view and the arrows' targets.
    const std::array<int, 5> view{G::current_bg, G::zoom ? G::current_zoom : 0, G::inner_open ? G::current_inner_num : 0,
                                  G::left_bg_num, G::right_bg_num};
    if (view != view_) {
        view_ = view;
        pictures_ = scene::pictures_one_press_away(*global);
    }
    assets_.keep_ready(pictures_);
}

}  // namespace app
