#pragma once
// The ad requests the game makes of its ad adapter on Android. The adapter decides which network
// serves them and pays a rewarded video itself when the network reports the reward (ten coins and
// Global::coin_update). The game manager finds the adapter as a component on the object its field
// `VantorAds` names; without one no ads are shown.
namespace core {

class AdRequests {
public:
    virtual ~AdRequests() = default;
    virtual void ShowInterestialAds() = 0;
    virtual void ShowRewardedAds() = 0;
};

}  // namespace core
