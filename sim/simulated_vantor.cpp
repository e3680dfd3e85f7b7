/*
 * Answers an ad network's calls with results decided up front from settable outcomes. A request
 * picks its result at once, prints it as a JSON line and queues the listener's callback under the
 * listener's address, so the caller never hears back from inside its own call. The calls build on
 * each other: the queued initialisation answer sets initialized_, a load needs that flag and puts
 * the placement in loaded_, and a show needs both and uses the placement up. Banners have no
 * listener and skip these checks.
 */
#include "sim/simulated_vantor.hpp"

#include <nlohmann/json.hpp>
#include <utility>

namespace platform {

namespace {

// The whole listener object: its three interfaces sit at different addresses.
template <class Listener>
const void* owner_of(Listener* listener) {
    // Casting to void yields the address of the most derived object, so work queued through the
    // load interface and through the show interface carries one owner. A null listener gives a
    // null owner.
    return dynamic_cast<const void*>(listener);
}

nlohmann::ordered_json placement_line(std::string_view what, const std::string& placement) {
    return {{"ad", what}, {"network", "vantor"}, {"placement", placement}};
}

}  // namespace

SimulatedVantor::SimulatedVantor(AdClock clock, AdScreen& screen) : AdSimulation("vantor", std::move(clock), screen) {}

void SimulatedVantor::initialize(const std::string& game_id, bool test_mode, VantorInitializationListener* listener) {
    game_id_ = game_id;
    test_mode_ = test_mode;
    // Decided when the call is made, not when the answer arrives. With init_failures at 2, two
    // calls fail and the third completes; a negative count is never decremented, so it fails for
    // good.
    const bool fails = init_failures != 0;
    if (init_failures > 0) --init_failures;
    print({{"ad", "init"}, {"network", "vantor"}, {"game_id", game_id}, {"test_mode", test_mode},
           {"result", fails ? "failed" : "complete"}});
    after(init_seconds, owner_of(listener), [this, listener, fails] {
        if (!fails) initialized_ = true;
        if (!listener) return;
        if (fails)
            listener->on_initialization_failed("The network could not be reached.");
        else
            listener->on_initialization_complete();
    });
}

void SimulatedVantor::load(const std::string& placement, VantorLoadListener* listener) {
    // Only an empty fill is refused here. A placement set to fail loads normally and is turned
    // down in show. The messages are string literals, so the queued callback can keep the bare
    // pointer.
    const char* refusal = !initialized_                     ? "The SDK is not initialised."
                          : fill(placement) == AdFill::empty ? "No fill."
                                                             : nullptr;
    nlohmann::ordered_json line = placement_line("load", placement);
    line["result"] = !initialized_ ? "not_initialised" : refusal ? "no_fill" : "loaded";
    print(std::move(line));
    after(load_seconds, owner_of(listener), [this, placement, listener, refusal] {
        // Runs even without a listener, so the placement still becomes ready to show.
        if (!refusal) loaded_.insert(placement);
        if (!listener) return;
        if (refusal)
            listener->on_placement_failed_to_load(placement, refusal);
        else
            listener->on_placement_loaded(placement);
    });
}

void SimulatedVantor::show(const std::string& placement, VantorShowListener* listener) {
    const void* owner = owner_of(listener);
    nlohmann::ordered_json line = placement_line("show", placement);
    auto refuse = [&](const char* result, const char* message) {
        line["result"] = result;
        print(std::move(line));
        after(0, owner, [placement, listener, message] {
            if (listener) listener->on_show_failed(placement, message);
        });
    };
    if (!initialized_) return refuse("failed", "The SDK is not initialised.");
    if (!loaded(placement)) return refuse("not_ready", "The placement is not ready.");
    if (screen_.showing()) return refuse("failed", "Another ad is showing.");
    // The load is spent before the fail check, so a show that fails this way needs a new load,
    // while one refused because another ad is showing keeps its placement ready.
    loaded_.erase(placement);
    if (fill(placement) == AdFill::fail) return refuse("failed", "The ad failed to show.");
    const VantorCompletion state = outcome == RewardedOutcome::completed ? VantorCompletion::completed
                                   : outcome == RewardedOutcome::skipped ? VantorCompletion::skipped
                                                                          : VantorCompletion::unknown;
    line["result"] = rewarded_outcome_name(outcome);
    print(std::move(line));
    after(0, owner, [placement, listener] {
        if (listener) listener->on_show_started(placement);
    });
    // The completion state was fixed above, so changing outcome while the ad is on screen does not
    // alter how this show ends.
    put_on_screen(placement, owner, [this, owner, placement, listener, state] {
        after(0, owner, [placement, listener, state] {
            if (listener) listener->on_show_complete(placement, state);
        });
    });
}

void SimulatedVantor::show_banner(const std::string& placement, BannerLayout::Corner corner) {
    banner_ = placement;
    nlohmann::ordered_json line = placement_line("banner", placement);
    line["action"] = "show";
    line["position"] = banner_corner_name(corner);
    print(std::move(line));
}

void SimulatedVantor::hide_banner() {
    nlohmann::ordered_json line = placement_line("banner", banner_);
    line["action"] = "hide";
    print(std::move(line));
    // Cleared after printing, so a second hide prints an empty placement.
    banner_.clear();
}

void SimulatedVantor::forget(const void* listener) {
    queue_.drop(listener);
    screen_.drop(listener);
}

void SimulatedVantor::set_fill(AdFill fill) {
    fill_.clear();
    default_fill_ = fill;
    // Also overwrites a count set earlier: init_failures = 2 followed by set_fill(AdFill::fill)
    // leaves 0. Set the count after this call.
    init_failures = fill == AdFill::fail ? -1 : 0;
}

void SimulatedVantor::set_fill(const std::string& placement, AdFill fill) { fill_[placement] = fill; }

AdFill SimulatedVantor::fill(const std::string& placement) const {
    auto it = fill_.find(placement);
    return it == fill_.end() ? default_fill_ : it->second;
}

}  // namespace platform
