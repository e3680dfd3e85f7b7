/*
 * Drives simulated ads by polling the clock. Each run_due first lets the screen end an ad whose
 * time is up and then runs the queued callbacks that are due, so what the ad's end posts without
 * delay still runs in the same pass. The screen is shared between networks while each has its own
 * queue, and the owner key picks out one ad's callbacks in either.
 */
#include "sim/ad_simulation.hpp"

#include <algorithm>
#include <utility>

#include "runtime/json_line.hpp"

namespace platform {

namespace {
// A callback due within this much of the clock runs: the clock is a sum of frame steps.
constexpr double due_slack = 1e-7;
}  // namespace

bool parse_ad_fill(std::string_view name, AdFill& out) {
    // Compares with the names from ad_fill_name, so the two functions stay in step. An unknown
    // name leaves out as it was.
    for (AdFill f : {AdFill::fill, AdFill::empty, AdFill::fail})
        if (name == ad_fill_name(f)) {
            out = f;
            return true;
        }
    return false;
}

std::string_view ad_fill_name(AdFill fill) {
    switch (fill) {
        case AdFill::fill: return "fill";
        case AdFill::empty: return "empty";
        case AdFill::fail: return "fail";
    }
    return "fill";
}

std::string_view rewarded_outcome_name(RewardedOutcome outcome) {
    switch (outcome) {
        case RewardedOutcome::completed: return "completed";
        case RewardedOutcome::skipped: return "skipped";
        case RewardedOutcome::unknown: return "unknown";
    }
    return "completed";
}

// ---- queue ----------------------------------------------------------------------------------

void AdEventQueue::post(double due, const void* owner, std::function<void()> callback) {
    events_.push_back({due, seq_++, owner, std::move(callback)});
}

void AdEventQueue::run_due(double now) {
    // Anything posted from here on gets this number or a higher one and is passed over, so a
    // callback that posts itself again without delay cannot keep the loop going.
    const uint64_t posted_before = seq_;
    for (;;) {
        // Searched afresh each round, because the callback just run may have changed events_ and
        // made old iterators invalid. Of two events due at 0.2 with seq 4 and 7, number 4 runs
        // first.
        auto next = events_.end();
        for (auto it = events_.begin(); it != events_.end(); ++it) {
            if (it->seq >= posted_before || it->due > now + due_slack) continue;
            if (next == events_.end() || it->due < next->due || (it->due == next->due && it->seq < next->seq))
                next = it;
        }
        if (next == events_.end()) return;
        // Out of the queue before it runs: the callback may post or drop.
        std::function<void()> callback = std::move(next->callback);
        events_.erase(next);
        callback();
    }
}

void AdEventQueue::drop(const void* owner) {
    std::erase_if(events_, [owner](const Event& e) { return e.owner == owner; });
}

// ---- screen ---------------------------------------------------------------------------------

void AdScreen::begin(Card card, double ends, const void* owner, std::function<void()> finish) {
    // A card still up would be replaced without its finish being run, so the caller has to find
    // showing() empty first.
    card_ = std::move(card);
    ends_ = ends;
    owner_ = owner;
    finish_ = std::move(finish);
}

void AdScreen::update(double now) {
    if (card_ && now + due_slack >= ends_) close();
}

void AdScreen::close() {
    if (!card_) return;
    // The screen is emptied before finish runs, so finish already sees it free and may begin
    // another ad.
    card_.reset();
    owner_ = nullptr;
    std::function<void()> finish = std::move(finish_);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    finish_ = nullptr;
    if (finish) finish();
}

void AdScreen::drop(const void* owner) {
    // The owner is compared because the card may belong to another ad or network.
    if (card_ && owner_ == owner) finish_ = nullptr;
}

// ---- one network ----------------------------------------------------------------------------

AdSimulation::AdSimulation(std::string network, AdClock clock, AdScreen& screen)
    : network_(std::move(network)), clock_(std::move(clock)), screen_(screen) {}

void AdSimulation::after(double seconds, const void* owner, std::function<void()> callback) {
    queue_.post(now() + seconds, owner, std::move(callback));
}

void AdSimulation::run_due() {
    screen_.update(now());
    queue_.run_due(now());
}

void AdSimulation::print(nlohmann::ordered_json line) const { write_json_line(out_, line); }

void AdSimulation::put_on_screen(std::string label, const void* owner, std::function<void()> finish) {
    screen_.begin({network_, std::move(label)}, now() + show_seconds, owner, std::move(finish));
}

}  // namespace platform
