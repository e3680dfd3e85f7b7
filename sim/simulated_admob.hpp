#pragma once
// AdMob simulated: deterministic answers settable per kind of ad, timings on the unscaled game
// clock, one JSON line per request and show ({"ad": "load", "network": "admob", ...}).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ad_networks.hpp"
#include "sim/ad_simulation.hpp"

namespace platform {

class SimulatedAdMob : public AdMobNetwork, public AdSimulation {
public:
    SimulatedAdMob(AdClock clock, AdScreen& screen);
    ~SimulatedAdMob() override;

    void set_request_configuration(const AdRequestConfiguration& configuration) override;
    void set_ios_app_pause_on_background(bool pause) override { pause_on_background_ = pause; }
    void initialize(std::function<void()> on_complete) override;
    std::shared_ptr<AdMobAd> create_ad(AdKind kind, const std::string& unit_id, BannerLayout layout = {}) override;
    void open_ad_inspector() override;
    void poll() override { run_due(); }

    // Every kind at once, or one kind.
    void set_fill(AdFill fill);
    void set_fill(AdKind kind, AdFill fill);
    AdFill fill(AdKind kind) const;
    RewardedOutcome rewarded_outcome = RewardedOutcome::completed;
    // The reward a completed rewarded ad reports.
    AdReward reward{"coins", 10};

    // The app goes to the background or comes back (reported at the next poll).
    void set_app_state(AppState state);

    const AdRequestConfiguration& request_configuration() const { return configuration_; }
    bool pauses_on_background() const { return pause_on_background_; }

private:
    class Ad;
    void load(Ad& ad, const AdRequest& request);
    void show(Ad& ad);
    void destroyed(const Ad& ad);

    std::map<AdKind, AdFill> fill_;
    AdFill default_fill_ = AdFill::fill;
    AdRequestConfiguration configuration_;
    bool pause_on_background_ = false;
};

}  // namespace platform
