#pragma once
// Both simulated ad networks of a desktop or headless run, sharing one ad screen and one clock.
#include <ostream>

#include "sim/ad_simulation.hpp"
#include "sim/simulated_admob.hpp"
#include "sim/simulated_vantor.hpp"
#include "runtime/world.hpp"

namespace platform {

class SimulatedAdNetworks {
public:
    explicit SimulatedAdNetworks(const AdClock& clock) : admob(clock, screen), vantor(clock, screen) {}

    void set_fill(AdFill fill) {
        admob.set_fill(fill);
        vantor.set_fill(fill);
    }
    void set_output(std::ostream* out) {
        admob.set_output(out);
        vantor.set_output(out);
    }
    void set_show_seconds(double seconds) {
        admob.show_seconds = seconds;
        vantor.show_seconds = seconds;
    }
    void attach(Services& services) {
        services.admob = &admob;
        services.vantor = &vantor;
    }

    AdScreen screen;  // before the networks, which show on it
    SimulatedAdMob admob;
    SimulatedVantor vantor;
};

}  // namespace platform
