/*
 * Simulates AdMob with settable answers: load and show settle the outcome at once, print it as a
 * JSON line and queue the events that report it, so no ad handler runs inside the call that caused
 * it. An ad goes from idle through loading to loaded or failed, and from loaded to shown. Queue
 * and screen refer to ads by weak pointer and address key only, so whoever holds the pointer from
 * create_ad decides how long an ad lives. Ads keep a reference to the network, which must outlive
 * them.
 */
#include "sim/simulated_admob.hpp"

#include <nlohmann/json.hpp>
#include <utility>

namespace platform {

namespace {

bool is_rewarded(AdKind kind) { return kind == AdKind::rewarded || kind == AdKind::rewarded_interstitial; }

// Error codes as the network reports them.
constexpr int no_fill = 3, not_ready = 4, show_failed = 1;
// What one impression earns, for the paid event.
constexpr long long impression_micros = 1500;

}  // namespace

// One ad as the game holds it: it keeps the state, while loading and showing are done by the
// network. It has to be owned by a shared_ptr, as create_ad arranges, because otherwise
// weak_from_this gives an empty pointer and its events would be dropped.
class SimulatedAdMob::Ad : public AdMobAd, public std::enable_shared_from_this<Ad> {
public:
    // Only a loaded ad can be shown, and shown remains after the ad has closed, so showing it
    // again takes another load. Nothing leads out of destroyed.
    enum class State { idle, loading, loaded, failed, shown, destroyed };

    Ad(SimulatedAdMob& network, AdKind kind, std::string unit_id, BannerLayout layout)
        : network_(network), kind_(kind), unit_id_(std::move(unit_id)), layout_(layout) {}

    AdKind kind() const override { return kind_; }
    void load(const AdRequest& request) override { network_.load(*this, request); }
    bool is_loaded() const override { return state == State::loaded; }
    void show() override { network_.show(*this); }
    void destroy() override {
        // A repeated call stops here, so a banner's destroy line is printed once.
        if (state == State::destroyed) return;
        state = State::destroyed;
        network_.destroyed(*this);
    }

    // Runs one handler later, on the frame thread, unless the ad is gone by then.
    template <class Handler, class... Args>
    void raise_later(double seconds, Handler AdEvents::*handler, Args... args) {
        // Destroying the ad drops this callback through its owner key; the weak pointer covers an
        // ad that was released without destroy.
        std::weak_ptr<Ad> weak = weak_from_this();
        network_.after(seconds, this, [weak, handler, args...] {
            std::shared_ptr<Ad> ad = weak.lock();
            if (!ad || ad->state == State::destroyed) return;
            // A copy: the handler may replace itself.
            if (Handler h = ad->events.*handler) h(args...);
        });
    }

    nlohmann::ordered_json line(std::string_view what) const {
        return {{"ad", what}, {"network", "admob"}, {"kind", ad_kind_name(kind_)}, {"unit", unit_id_}};
    }

    State state = State::idle;
    SimulatedAdMob& network_;
    AdKind kind_;
    std::string unit_id_;
    BannerLayout layout_;
};

SimulatedAdMob::SimulatedAdMob(AdClock clock, AdScreen& screen) : AdSimulation("admob", std::move(clock), screen) {}

SimulatedAdMob::~SimulatedAdMob() = default;

void SimulatedAdMob::set_request_configuration(const AdRequestConfiguration& configuration) {
    configuration_ = configuration;
}

void SimulatedAdMob::initialize(std::function<void()> on_complete) {
    // Lists the test devices configured so far, so set_request_configuration has to come before
    // this call for them to appear.
    nlohmann::ordered_json line = {{"ad", "init"}, {"network", "admob"}, {"test_devices", configuration_.test_device_ids}};
    print(std::move(line));
    // Completion is reported whatever the fill setting, and an empty on_complete is allowed.
    after(init_seconds, this, [done = std::move(on_complete)] {
        if (done) done();
    });
}

std::shared_ptr<AdMobAd> SimulatedAdMob::create_ad(AdKind kind, const std::string& unit_id, BannerLayout layout) {
    return std::make_shared<Ad>(*this, kind, unit_id, layout);
}

void SimulatedAdMob::open_ad_inspector() { print({{"ad", "inspector"}, {"network", "admob"}}); }

void SimulatedAdMob::set_fill(AdFill fill) {
    // The answers set for single kinds are lost here, so set the general answer first and the
    // exceptions after it.
    fill_.clear();
    default_fill_ = fill;
}

void SimulatedAdMob::set_fill(AdKind kind, AdFill fill) { fill_[kind] = fill; }

AdFill SimulatedAdMob::fill(AdKind kind) const {
    auto it = fill_.find(kind);
    return it == fill_.end() ? default_fill_ : it->second;
}

void SimulatedAdMob::set_app_state(AppState state) {
    after(0, this, [this, state] {
        // The handler is looked up when the callback runs, so one assigned after the post is still
        // used. It is copied so that it may replace itself.
        if (std::function<void(AppState)> h = app_state_changed) h(state);
    });
}

void SimulatedAdMob::load(Ad& ad, const AdRequest& request) {
    if (ad.state == Ad::State::destroyed) return;
    // AdFill::fail counts as filled, since that failure is kept for show. The answer is fixed now;
    // changing the fill while the load is under way does not alter it.
    const bool filled = fill(ad.kind()) != AdFill::empty;
    nlohmann::ordered_json line = ad.line("load");
    if (!request.keywords.empty()) line["keywords"] = request.keywords;
    if (request.orientation != AdOrientation::any) line["orientation"] = ad_orientation_name(request.orientation);
    if (ad.kind() == AdKind::banner) {
        line["size"] = {ad.layout_.width, ad.layout_.height};
        line["position"] = banner_corner_name(ad.layout_.corner);
    }
    line["result"] = filled ? "loaded" : "no_fill";
    print(std::move(line));

    ad.state = Ad::State::loading;
    std::weak_ptr<Ad> weak = ad.weak_from_this();
    // Posted ahead of the event below with the same delay, and ties run in posting order. The
    // state is therefore already loaded when the loaded handler runs, and the handler can call
    // show directly.
    after(load_seconds, &ad, [weak, filled] {
        if (std::shared_ptr<Ad> a = weak.lock(); a && a->state == Ad::State::loading)
            a->state = filled ? Ad::State::loaded : Ad::State::failed;
    });
    if (filled)
        ad.raise_later(load_seconds, &AdEvents::loaded);
    else
        ad.raise_later(load_seconds, &AdEvents::failed_to_load, AdError{no_fill, "No fill."});
}

void SimulatedAdMob::show(Ad& ad) {
    // These two cases end without a printed line or an event; the refusals below give both.
    if (ad.state == Ad::State::destroyed || ad.kind() == AdKind::banner) return;
    nlohmann::ordered_json line = ad.line("show");
    auto refuse = [&](const char* result, int code, const char* message) {
        line["result"] = result;
        print(std::move(line));
        ad.raise_later(0, &AdEvents::failed_to_show, AdError{code, message});
    };
    if (!ad.is_loaded()) return refuse("not_ready", not_ready, "The ad is not ready to be shown.");
    // The ad stays loaded in this case and can be shown once the screen is free.
    if (screen_.showing()) return refuse("failed", show_failed, "Another ad is showing.");
    // Set before the fill test, so a show that is made to fail uses up the load as well.
    ad.state = Ad::State::shown;
    if (fill(ad.kind()) == AdFill::fail) return refuse("failed", show_failed, "The ad failed to show.");

    const bool rewarded = is_rewarded(ad.kind());
    // Settled when the show starts, not when it ends. With skipped, the line says "skipped" and
    // the game later gets closed without reward_earned; with completed, closing the card early
    // still pays.
    const bool pays = rewarded && rewarded_outcome == RewardedOutcome::completed;
    line["result"] = rewarded ? rewarded_outcome_name(rewarded_outcome) : "shown";
    print(std::move(line));
    // These three run in this order at the network's next run_due, while the card is already up.
    ad.raise_later(0, &AdEvents::opening);
    ad.raise_later(0, &AdEvents::impression);
    ad.raise_later(0, &AdEvents::paid, AdValue{impression_micros, "USD"});
    std::weak_ptr<Ad> weak = ad.weak_from_this();
    // Runs when the card leaves the screen, by time or by the player. The reward is copied now, so
    // later changes to it do not reach this show, and it is posted before closed so that the game
    // hears of it first.
    put_on_screen(std::string(ad_kind_name(ad.kind())), &ad, [weak, pays, reward = reward] {
        std::shared_ptr<Ad> a = weak.lock();
        if (!a) return;
        if (pays) a->raise_later(0, &AdEvents::reward_earned, reward);
        a->raise_later(0, &AdEvents::closed);
    });
}

void SimulatedAdMob::destroyed(const Ad& ad) {
    // Both drops go by the ad's address. Even if its card is still up, the game gets no closed or
    // reward event after this.
    queue_.drop(&ad);
    screen_.drop(&ad);
    if (ad.kind() == AdKind::banner) print(ad.line("destroy"));
}

}  // namespace platform
