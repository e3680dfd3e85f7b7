#pragma once
// What the simulated ad networks share: the settable answers, a queue of timed callbacks on the
// unscaled game clock (ads keep playing while the game's time scale is 0), the JSON line printed
// for every request and show, and the screen that holds the one full-screen ad on show.
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// How a network answers: fill (loads succeed, shows run), empty (loads fail with no fill),
// fail (loads succeed, shows fail; Vantor's initialisation fails too).
enum class AdFill { fill, empty, fail };
// "fill", "empty", "fail"; false for anything else.
bool parse_ad_fill(std::string_view name, AdFill& out);
std::string_view ad_fill_name(AdFill fill);

// How a shown rewarded ad ends. AdMob pays only a completed one; Vantor reports the state.
enum class RewardedOutcome { completed, skipped, unknown };
std::string_view rewarded_outcome_name(RewardedOutcome outcome);

// Seconds on the unscaled game clock.
using AdClock = std::function<double()>;

// Callbacks due at a time, run in time order (ties in the order posted). Each has an owner key so
// that a listener going away can take its callbacks with it.
class AdEventQueue {
public:
    void post(double due, const void* owner, std::function<void()> callback);
    // Runs what is due at `now`; callbacks posted meanwhile wait for the next call.
    void run_due(double now);
    void drop(const void* owner);

private:
    struct Event {
        double due;
        uint64_t seq;
        const void* owner;
        std::function<void()> callback;
    };
    std::vector<Event> events_;
    uint64_t seq_ = 0;
};

// The full-screen ad on show, one at a time for both networks. The desktop draws it as a card
// with a close control; it ends when its time is up or when the player closes it.
class AdScreen {
public:
    struct Card {
        std::string network;
        std::string label;  // the kind of ad or the placement
    };
    const std::optional<Card>& showing() const { return card_; }
    // `finish` runs once, when the card leaves the screen.
    void begin(Card card, double ends, const void* owner, std::function<void()> finish);
    void update(double now);
    // The player's close control: the ad ends now.
    void close();
    // The card stays until its time is up, but tells its owner nothing.
    void drop(const void* owner);

private:
    std::optional<Card> card_;
    double ends_ = 0;
    const void* owner_ = nullptr;
    std::function<void()> finish_;
};

// The common part of one simulated network: its name, clock, timings, output and queue.
class AdSimulation {
public:
    AdSimulation(std::string network, AdClock clock, AdScreen& screen);

    // Where the JSON lines go (null: nowhere).
    void set_output(std::ostream* out) { out_ = out; }

    // How long the network takes, in seconds of the unscaled game clock (0: the next frame).
    double init_seconds = 0.1;
    double load_seconds = 0.2;
    double show_seconds = 0.5;

protected:
    double now() const { return clock_(); }
    void after(double seconds, const void* owner, std::function<void()> callback);
    void run_due();
    void print(nlohmann::ordered_json line) const;
    // The card of a show that runs, finishing after show_seconds.
    void put_on_screen(std::string label, const void* owner, std::function<void()> finish);

    std::string network_;
    AdClock clock_;
    AdScreen& screen_;
    AdEventQueue queue_;
    std::ostream* out_ = nullptr;
};

}  // namespace platform
