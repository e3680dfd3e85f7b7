/*
 * Follows the scene from its root to the game manager and on to the ad object it names, and stops
 * at the first missing link.
 */
#include "ads/scene_checks.hpp"

#include "ads/VantorAds.hpp"
#include "core/Global.hpp"
#include "runtime/animation.hpp"

namespace ads {

void check_ad_scene(platform::GameObject& root, platform::ValidationReport& report) {
    const core::Global* global = root.get<core::Global>();
    if (!global || !global->VantorAds) return;  // a scene without ads shows none
    if (!report.require_component<VantorAds>(*global->VantorAds, "Global.VantorAds")) return;
    // Uses the adapter's own lookup, so validation and the running game cannot disagree.
    if (platform::GameObject* alert = report.require(root, "Rv_Ad_Alert", "VantorAds"); alert && !VantorAds::no_video_alert(*alert))
        report.error(alert->path(), {}, VantorAds::no_video_alert_fault);
}

void register_scene_checks() {
    // The initialiser of a local static runs once, on the first call.
    static const bool registered = [] {
        platform::register_scene_check(check_ad_scene);
        return true;
    }();
    (void)registered;
}

}  // namespace ads
