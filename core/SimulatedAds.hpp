#pragma once
// The ad adapter used when the scene has none: every request is filled at once, and a rewarded
// video pays at once. Each request is printed as one JSON line ({"ad": "rewarded", ...}) on the
// recording host's event stream, beside the host calls, so a headless run shows what the ad
// networks were asked to do.
#include "core/AdRequests.hpp"

namespace core {

class Global;

class SimulatedAds : public AdRequests {
public:
    explicit SimulatedAds(Global& global) : global_(global) {}
    void ShowInterestialAds() override;
    void ShowRewardedAds() override;

private:
    void report(const char* kind, int reward) const;
    Global& global_;
};

}  // namespace core
