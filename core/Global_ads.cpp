// The game manager's interstitial cadence over solved zoom views.
#include "core/Global.hpp"

namespace core {

void Global::slider_solved_fun() {
    ++slider_solve_cnt;
    const bool on_web = running_platform() == platform::RunningPlatform::web;
    // The remote sheet may send 0 (never) or a negative count (read by its magnitude: the
    // remainder by a negative divisor is 0 exactly for the multiples of its magnitude).
    const int every = on_web ? web_ad_slider_cnt : android_ad_slider_cnt;
    if (every == 0 || slider_solve_cnt % every != 0) return;
    if (on_web)
        gd_mid_ad_calling();
    else
        ShowInterestialAds();
}

void Global::describe_ads(platform::TypeBuilder<Global>& t) { t.method("slider_solved_fun", &Global::slider_solved_fun); }

}  // namespace core
