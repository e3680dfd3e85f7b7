/*
 * Stands in for an ad network by reporting each request as a line of JSON and, for a rewarded
 * video, adding the coins immediately and refreshing their display through the manager.
 */
#include "core/SimulatedAds.hpp"

#include <nlohmann/json.hpp>
#include <ostream>

#include "core/Global.hpp"
#include "platform/host_bridge.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace core {

void SimulatedAds::ShowInterestialAds() { report("interstitial", 0); }

void SimulatedAds::ShowRewardedAds() {
    report("rewarded", Global::rewarded_video_coins);
    Global::Coins += Global::rewarded_video_coins;
    global_.coin_update();
}

void SimulatedAds::report(const char* kind, int reward) const {
    platform::log::trace(std::string("simulated ad: ") + kind);
    // Simulated networks run only beside the recording host (desktop and headless).
    auto* host = dynamic_cast<platform::RecordingHost*>(global_.world()->services().host);
    std::ostream* out = host ? host->output() : nullptr;
    if (!out) return;
    nlohmann::ordered_json line = {{"ad", kind}, {"network", "simulated"}, {"filled", true}};
    if (reward) line["reward"] = reward;
    *out << line.dump() << "\n" << std::flush;
}

}  // namespace core
