#pragma once
// Vantor simulated: deterministic answers settable per placement, timings on the unscaled game
// clock, one JSON line per request and show ({"ad": "show", "network": "vantor", ...}).
#include <map>
#include <set>
#include <string>

#include "runtime/ad_networks.hpp"
#include "sim/ad_simulation.hpp"

namespace platform {

class SimulatedVantor : public VantorNetwork, public AdSimulation {
public:
    SimulatedVantor(AdClock clock, AdScreen& screen);

    bool is_initialized() const override { return initialized_; }
    void initialize(const std::string& game_id, bool test_mode, VantorInitializationListener* listener) override;
    void load(const std::string& placement, VantorLoadListener* listener) override;
    void show(const std::string& placement, VantorShowListener* listener) override;
    void show_banner(const std::string& placement, BannerLayout::Corner corner) override;
    void hide_banner() override;
    void forget(const void* listener) override;
    void poll() override { run_due(); }

    // Every placement at once (fail also makes initialisation fail), or one placement.
    void set_fill(AdFill fill);
    void set_fill(const std::string& placement, AdFill fill);
    AdFill fill(const std::string& placement) const;
    // How many of the coming initialisations fail (negative: all of them).
    int init_failures = 0;
    // How every show that runs ends.
    RewardedOutcome outcome = RewardedOutcome::completed;

    const std::string& game_id() const { return game_id_; }
    bool test_mode() const { return test_mode_; }
    bool loaded(const std::string& placement) const { return loaded_.contains(placement); }

private:
    std::map<std::string, AdFill, std::less<>> fill_;
    AdFill default_fill_ = AdFill::fill;
    std::set<std::string, std::less<>> loaded_;
    std::string game_id_, banner_;
    bool test_mode_ = false;
    bool initialized_ = false;
};

}  // namespace platform
