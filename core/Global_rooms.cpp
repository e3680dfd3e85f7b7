// The game manager's room changes.
#include "core/Global.hpp"
#include "runtime/registry.hpp"

namespace core {

// Off Android the switch is not consulted: the page decides for itself whether to show an ad.
void Global::open_new_bg_ad_fun() {
    if (running_platform() != platform::RunningPlatform::android)
        gd_mid_ad_calling();
    else if (New_BG_Ita_Enable)
        ShowInterestialAds();
}

void Global::describe_rooms(platform::TypeBuilder<Global>& t) { t.method("open_new_bg_ad_fun", &Global::open_new_bg_ad_fun); }

}  // namespace core
