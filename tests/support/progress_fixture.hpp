#pragma once
// The skeleton game scene with what progress and the end of the game use: the completion page's
// script, the black fade sprite and an ad adapter that notes what it is asked for.
#include <memory>
#include <string>
#include <vector>

#include "core/AdRequests.hpp"
#include "runtime/game_object.hpp"

namespace testing_support {

// An ad adapter in the scene ("VantorAds", wired): it only notes the requests.
class NotingAdapter : public platform::ComponentOf<NotingAdapter>, public core::AdRequests {
public:
    void ShowInterestialAds() override { asked.push_back("interstitial"); }
    void ShowRewardedAds() override { asked.push_back("rewarded"); }
    std::vector<std::string> asked;
};

// build_game_scene() with AndroidComplete on "AndroidComplete", a transparent Sprite on
// "black_mc", the Title script on "Title" with a Custom_Script for its cursor, and the
// NotingAdapter.
std::shared_ptr<platform::GameObject> build_progress_scene();

}  // namespace testing_support
