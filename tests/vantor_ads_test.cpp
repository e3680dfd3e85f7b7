// The ad adapter over both simulated ad networks, through the real frame loop: which network
// serves an interstitial or a rewarded video in each order and fallback, what a video pays, the
// Vantor show that stops the game clock, the app-open ad of the start, and the retries.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/VantorAds.hpp"
#include "ads/scene_checks.hpp"
#include "core/Global.hpp"
#include "runtime/animation.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/tween.hpp"
#include "support/case_name.hpp"
#include "support/game_fixture.hpp"

using core::Global;
using nlohmann::json;
using platform::AdFill;
using platform::AdKind;
using platform::RewardedOutcome;
using platform::SimulatedAdNetworks;
using testing_support::case_name;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::TempDir;

namespace {

using Networks = std::function<void(SimulatedAdNetworks&)>;

// Tests use these names both to set what Vantor answers for a placement and to ask whether it has
// loaded, so they must equal the placement names the adapter requests.
constexpr const char* interstitial_placement = "Interstitial_Android";
constexpr const char* rewarded_placement = "Rewarded_Android";

// A started game with the ad adapter, its networks answering as `networks` sets them, settled:
// every ad that can load has loaded and the app-open ad of the start has gone.
struct AdsGame {
    // The output and the network answers are set before the scene starts, because loading begins
    // with the start. Once the constructor returns, the printed lines already hold the first loads
    // and the app-open show, which is why tests take a mark before acting.
    explicit AdsGame(const Networks& networks = {}, GameSetup setup = {}) : run(dir.path(), setup) {
        run.ads.set_output(&printed);
        if (networks) networks(run.ads);
        auto scene = testing_support::build_game_scene();
        adapter = &testing_support::add_ad_adapter(*scene);
        run.start(std::move(scene));
        run.settle_ads();
    }

    // Every line printed by the networks since line `from`.
    std::vector<json> lines(size_t from = 0) const {
        // The whole output is parsed afresh on each call, one JSON value per line, so a line that
        // is not JSON throws and fails the test.
        std::vector<json> out;
        std::istringstream in(printed.str());
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        // Clamping keeps the erase within bounds: a mark at or past the end gives an empty list.
        out.erase(out.begin(), out.begin() + std::min(from, out.size()));
        return out;
    }
    // The number of lines so far is also the index of the next one: after 7 lines mark() is 7, and
    // lines(7) starts with the eighth.
    size_t mark() const { return lines().size(); }
    // "admob rewarded completed", "vantor Rewarded_Android not_ready": one per show since `from`.
    std::vector<std::string> shows(size_t from = 0) const { return named("show", from, true); }
    // "admob interstitial", "vantor Rewarded_Android": one per load request since `from`. Lines
    // without a kind or placement (initialisations) are named by their network and a space.
    std::vector<std::string> loads(size_t from = 0) const { return named("load", from, false); }
    // Names are compared whole, so "admob rewarded" does not also count "admob
    // rewarded_interstitial", and an initialisation has to be asked for as "vantor " with its
    // trailing space.
    size_t count(const std::string& what, const std::string& name, size_t from = 0) const {
        const std::vector<std::string> all = named(what, from, false);
        return size_t(std::count(all.begin(), all.end(), name));
    }
    bool alert_played() { return run.at("Rv_Ad_Alert").get<platform::Animation>()->is_playing(); }
    // Long enough for any show and the fallback behind it.
    void finish_shows() { run.wait(2 * run.ads.admob.show_seconds + 0.2); }

    // Members are built in this order, and run takes its path from dir, so dir has to stay in
    // front of it.
    TempDir dir;
    GameRun run;
    std::ostringstream printed;
    ads::VantorAds* adapter = nullptr;

private:
    // Shared by shows, loads and count: keeps the lines whose "ad" equals `what` and turns each
    // into a short name. Every line needs an "ad" key, since looking up an absent key in a const
    // json object is undefined.
    std::vector<std::string> named(const std::string& what, size_t from, bool with_result) const {
        std::vector<std::string> out;
        for (const json& j : lines(from)) {
            if (j["ad"] != what) continue;
            // AdMob lines are named by kind and Vantor lines by placement. As the last choice is a
            // temporary, the conditional can yield a copy, which the reference keeps alive for the
            // rest of the iteration.
            const json& detail = j.contains("kind") ? j["kind"] : j.contains("placement") ? j["placement"] : json("");
            std::string name = j["network"].get<std::string>() + " " + detail.get<std::string>();
            // Requested for shows alone, whose lines carry a textual result; the other callers
            // leave the outcome out of the name.
            if (with_result) name += " " + j["result"].get<std::string>();
            out.push_back(name);
        }
        return out;
    }
};

// The network states the cases are made of.
void vantor_down(SimulatedAdNetworks& n) { n.vantor.init_failures = -1; }
// Both kinds have to be empty: with only the plain rewarded video missing, a held rewarded
// interstitial would be shown in its place.
void admob_no_rewarded(SimulatedAdNetworks& n) {
    n.admob.set_fill(AdKind::rewarded, AdFill::empty);
    n.admob.set_fill(AdKind::rewarded_interstitial, AdFill::empty);
}

// ---- rewarded videos --------------------------------------------------------------------------

struct RewardedCase {
    const char* what;
    bool admob_first;  // main_RV_admob
    // An empty function leaves the networks at their default answers, with ads available on both
    // sides.
    Networks networks;
    // Attempts in order, failed ones included, so a fallback shows up as two entries: the network
    // that was tried and the one that served.
    std::vector<std::string> shows;
    int paid;
    bool alert;
    std::vector<std::string> requested;  // loads the request itself started, before any show ended
};

void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.what; }

class RewardedOrder : public ::testing::TestWithParam<RewardedCase> {};

TEST_P(RewardedOrder, ComesFromTheNetworkInOrderOrTheAlertPlays) {
    const RewardedCase& c = GetParam();
    AdsGame game(c.networks);
    Global::main_RV_admob = c.admob_first;
    // Taken after start-up, so the app-open show and the first loads do not count towards the
    // case.
    const size_t from = game.mark();
    platform::log::Capture log;

    game.run.global().ShowRewardedAds();
    // Two frames are enough for the request, a failed Vantor show and the turn to AdMob, since a
    // case with that chain already expects the alert here. The loads are copied now because the
    // end of a show starts further ones.
    game.run.step(2);
    const std::vector<std::string> requested = game.loads(from);
    EXPECT_EQ(game.alert_played(), c.alert);
    game.finish_shows();

    EXPECT_EQ(game.shows(from), c.shows);
    EXPECT_EQ(Global::Coins, c.paid);
    // The coins must also have reached the save file, not just the running game; a case that pays
    // nothing expects 0 there.
    EXPECT_EQ(testing_support::read_save(game.dir.path() / "Escape.txt")->Coins, c.paid);
    // Checks that the listed loads are among those started; additional loads do not fail the case.
    for (const std::string& load : c.requested)
        EXPECT_NE(std::find(requested.begin(), requested.end(), load), requested.end()) << load;
    EXPECT_EQ(log.count(platform::log::Level::error), 0u);
}

const RewardedCase rewarded_cases[] = {
    {"admob first and filled", true, {}, {"admob rewarded completed"}, 10, false, {}},
    {"admob first, none there, vantor serves", true, admob_no_rewarded,
     {"vantor Rewarded_Android completed"}, 10, false, {}},
    {"admob first, nothing anywhere", true,
     [](SimulatedAdNetworks& n) {
         // With neither network able to serve, no show is attempted, no coins are paid, and the
         // alert is all the player gets.
         admob_no_rewarded(n);
         vantor_down(n);
     },
     {}, 0, true, {}},
    {"admob first, a held rewarded interstitial stands in", true,
     [](SimulatedAdNetworks& n) { n.admob.set_fill(AdKind::rewarded, AdFill::empty); },
     {"admob rewarded_interstitial completed"}, 10, false, {"admob rewarded"}},
    {"an admob video closed early pays nothing", true,
     [](SimulatedAdNetworks& n) { n.admob.rewarded_outcome = RewardedOutcome::skipped; },
     {"admob rewarded skipped"}, 0, false, {}},
    {"vantor first and initialised", false, {}, {"vantor Rewarded_Android completed"}, 10, false, {}},
    {"vantor first, not initialised, admob serves", false, vantor_down, {"admob rewarded completed"}, 10, false, {}},
    {"vantor first, nothing anywhere", false,
     [](SimulatedAdNetworks& n) {
         // The same network state as in the AdMob-first case, with the same result: the order
         // makes no difference when both sides are empty.
         admob_no_rewarded(n);
         vantor_down(n);
     },
     {}, 0, true, {}},
    {"vantor has none loaded: reloads and admob serves", false,
     [](SimulatedAdNetworks& n) { n.vantor.set_fill(rewarded_placement, AdFill::empty); },
     {"vantor Rewarded_Android not_ready", "admob rewarded completed"}, 10, false, {"vantor Rewarded_Android"}},
    {"vantor show fails: admob's rewarded interstitial", false,
     [](SimulatedAdNetworks& n) {
         // A fail answer makes the show end as "failed", whereas an empty one ends as "not_ready".
         // Either way Vantor's placement is requested again and the same player request moves on
         // to AdMob.
         n.vantor.set_fill(rewarded_placement, AdFill::fail);
         n.admob.set_fill(AdKind::rewarded, AdFill::empty);
     },
     {"vantor Rewarded_Android failed", "admob rewarded_interstitial completed"}, 10, false,
     {"vantor Rewarded_Android", "admob rewarded"}},
    {"vantor show fails and admob has nothing", false,
     [](SimulatedAdNetworks& n) {
         // The last link of the chain: Vantor's show fails, AdMob holds neither rewarded kind, so
         // both kinds are requested again for a later try and the alert plays.
         n.vantor.set_fill(rewarded_placement, AdFill::fail);
         admob_no_rewarded(n);
     },
     {"vantor Rewarded_Android failed"}, 0, true, {"admob rewarded_interstitial", "admob rewarded"}},
};

INSTANTIATE_TEST_SUITE_P(VantorAds, RewardedOrder, ::testing::ValuesIn(rewarded_cases), case_name<RewardedCase>);

// Every end of a Vantor video pays; what is loaded next depends on how it ended.
struct VantorEndCase {
    const char* what;
    RewardedOutcome outcome;
    // The one load expected after the show; the test compares the full list, so a second load
    // would fail it.
    const char* reloaded;
};

void PrintTo(const VantorEndCase& c, std::ostream* os) { *os << c.what; }

class VantorEnd : public ::testing::TestWithParam<VantorEndCase> {};

TEST_P(VantorEnd, PaysTenAndLoadsTheNextPlacement) {
    const VantorEndCase& c = GetParam();
    // The outcome is set before the game starts. Capturing by reference is fine because the
    // constructor calls the function at once.
    AdsGame game([&](SimulatedAdNetworks& n) { n.vantor.outcome = c.outcome; });
    Global::main_RV_admob = false;
    const size_t from = game.mark();
    game.run.global().ShowRewardedAds();
    game.finish_shows();
    EXPECT_EQ(Global::Coins, 10);  // one rewarded video
    // The label on screen must follow the coin count, so the payment is checked in the scene as
    // well as in the static field.
    EXPECT_EQ(game.run.text("Left_Menu/Coins/coin_txt"), "10");
    EXPECT_EQ(game.loads(from), std::vector<std::string>{std::string("vantor ") + c.reloaded});
}

// A skipped Vantor video pays 10 like a completed one, while a skipped AdMob video in the cases
// above pays 0. Only the completed outcome switches the next load to the interstitial.
const VantorEndCase vantor_end_cases[] = {
    {"completed", RewardedOutcome::completed, interstitial_placement},
    {"skipped", RewardedOutcome::skipped, rewarded_placement},
    {"other state", RewardedOutcome::unknown, rewarded_placement},
};

INSTANTIATE_TEST_SUITE_P(VantorAds, VantorEnd, ::testing::ValuesIn(vantor_end_cases), case_name<VantorEndCase>);

// A completed Vantor video loads the interstitial, not the next video: the second request finds
// the placement empty, loads it and falls back to AdMob.
TEST(VantorAdsSequence, TheVideoAfterACompletedVantorVideoComesFromAdMob) {
    AdsGame game;
    Global::main_RV_admob = false;
    const size_t from = game.mark();
    game.run.global().ShowRewardedAds();
    game.finish_shows();
    game.run.global().ShowRewardedAds();
    game.finish_shows();
    EXPECT_EQ(game.shows(from), (std::vector<std::string>{"vantor Rewarded_Android completed",
                                                          "vantor Rewarded_Android not_ready",
                                                          "admob rewarded completed"}));
    // Ten from Vantor's video and ten from AdMob's; the not_ready attempt between them adds
    // nothing.
    EXPECT_EQ(Global::Coins, 20);
}

// A held rewarded interstitial is kept after it was shown; shown again it fails and pays nothing.
TEST(VantorAdsSequence, AShownRewardedInterstitialIsNotReplaced) {
    // No order flag is set: the starting value asks AdMob first. Emptying just the plain rewarded
    // kind leaves the rewarded interstitial as the ad that is held.
    AdsGame game([](SimulatedAdNetworks& n) { n.admob.set_fill(AdKind::rewarded, AdFill::empty); });
    const size_t from = game.mark();
    game.run.global().ShowRewardedAds();
    game.finish_shows();
    game.run.global().ShowRewardedAds();
    game.finish_shows();
    EXPECT_EQ(game.shows(from), (std::vector<std::string>{"admob rewarded_interstitial completed",
                                                          "admob rewarded_interstitial not_ready"}));
    // No new load since the mark shows that the second request met the same, already used ad,
    // which explains its not_ready result.
    EXPECT_EQ(game.count("load", "admob rewarded_interstitial", from), 0u);
    EXPECT_EQ(Global::Coins, 10);  // one rewarded video
}

// ---- interstitials ----------------------------------------------------------------------------

struct InterstitialCase {
    const char* what;
    bool admob_first;  // main_ita_admob
    Networks networks;
    // Holds the attempts in order, as for rewarded videos; empty means that no network was asked
    // to show anything.
    std::vector<std::string> shows;
};

void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.what; }

class InterstitialOrder : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(InterstitialOrder, ComesFromTheNetworkInOrder) {
    const InterstitialCase& c = GetParam();
    AdsGame game(c.networks);
    Global::main_ita_admob = c.admob_first;
    const size_t from = game.mark();
    game.run.global().ShowInterestialAds();
    game.finish_shows();
    EXPECT_EQ(game.shows(from), c.shows);
    // Interstitials do not pay, whichever network serves them and whether or not the show
    // succeeds.
    EXPECT_EQ(Global::Coins, 0);
}

// Only this one kind is emptied, so AdMob's other ads still load as usual.
void admob_no_interstitial(SimulatedAdNetworks& n) { n.admob.set_fill(AdKind::interstitial, AdFill::empty); }

const InterstitialCase interstitial_cases[] = {
    {"admob first and filled", true, {}, {"admob interstitial shown"}},
    {"admob has none, vantor serves", true, admob_no_interstitial, {"vantor Interstitial_Android completed"}},
    {"admob has none, vantor not initialised", true,
     [](SimulatedAdNetworks& n) {
         // AdMob has nothing to show and Vantor is not initialised, so the request ends without a
         // show line from either.
         admob_no_interstitial(n);
         vantor_down(n);
     },
     {}},
    {"vantor first", false, {}, {"vantor Interstitial_Android completed"}},
    {"vantor first, not initialised", false, vantor_down, {"admob interstitial shown"}},
    {"vantor show fails, admob serves", false,
     [](SimulatedAdNetworks& n) { n.vantor.set_fill(interstitial_placement, AdFill::fail); },
     {"vantor Interstitial_Android failed", "admob interstitial shown"}},
    // The fallback does not turn back to Vantor, so the two do not ask each other every frame.
    {"vantor show fails and admob has none", false,
     [](SimulatedAdNetworks& n) {
         // Here the chain is Vantor, then AdMob, then stop, giving a single failed line. When
         // AdMob is asked first and is empty, the request does go on to Vantor, so the direction
         // of the fallback matters.
         n.vantor.set_fill(interstitial_placement, AdFill::fail);
         admob_no_interstitial(n);
     },
     {"vantor Interstitial_Android failed"}},
};

INSTANTIATE_TEST_SUITE_P(VantorAds, InterstitialOrder, ::testing::ValuesIn(interstitial_cases), case_name<InterstitialCase>);

// Closing an AdMob interstitial requests the next one; a Vantor one is loaded again.
TEST(VantorAdsSequence, AnInterstitialIsReplacedOnceItHasShown) {
    for (const bool admob_first : {true, false}) {
        SCOPED_TRACE(admob_first ? "admob" : "vantor");
        // A new game for each order gives both rounds fresh networks and an empty output.
        AdsGame game;
        Global::main_ita_admob = admob_first;
        const size_t from = game.mark();
        game.run.global().ShowInterestialAds();
        game.finish_shows();
        // A shown ad cannot be shown again, so this second request succeeds only if the
        // replacement loaded during the wait before it.
        game.run.global().ShowInterestialAds();
        game.finish_shows();
        const std::string shown = admob_first ? "admob interstitial shown" : "vantor Interstitial_Android completed";
        EXPECT_EQ(game.shows(from), (std::vector<std::string>{shown, shown}));
    }
}

// ---- the game clock during a Vantor show ------------------------------------------------------

// From the show's start to its end the game stands still: its clock, delayed calls and tweens.
TEST(VantorShow, StopsTheGameClockUntilItEnds) {
    AdsGame game;
    Global::main_RV_admob = false;
    platform::World& world = game.run.world;
    game.run.global().ShowRewardedAds();
    game.run.step();
    // The rest of the test means nothing unless the clock has stopped, so a failure here ends it.
    ASSERT_EQ(world.time_scale, 0.0f);

    // Starts as false so that the delayed call, which has to turn it to true, leaves a visible
    // trace. The call is due after 0.1 s of game time and the tween below after 0.2 s.
    Global::mouse_enabled = false;
    game.run.global().invoke("mouse_enab_fun", 0.1f);
    platform::GameObject& box = game.run.at("Box");
    const platform::Vec3 rest = box.local_position;
    world.tweens().move_local(box, rest + platform::Vec3{1, 0, 0}, 0.2f);
    const double stopped_at = world.time();

    // Runs up to 0.1 s before the show's end. The wait passes although game time stands still, so
    // the show itself must not be timed by the game clock.
    game.run.wait(game.run.ads.vantor.show_seconds - 0.1);
    EXPECT_EQ(world.time(), stopped_at);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_EQ(box.local_position.x, rest.x);
    // The reward belongs to the end of the show, so nothing may have been paid yet.
    EXPECT_EQ(Global::Coins, 0);

    // Goes about 0.1 s past the end of the show: the clock runs again and the coins are there.
    game.run.wait(0.2);
    EXPECT_EQ(world.time_scale, 1.0f);
    EXPECT_EQ(Global::Coins, 10);  // one rewarded video
    // About 0.1 + 0.25 = 0.35 s of game time have now passed since the show ended, more than the
    // 0.2 s that the longer of the two pending effects needs.
    game.run.wait(0.25);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_FLOAT_EQ(box.local_position.x, rest.x + 1);
}

// An AdMob show leaves the game clock alone.
TEST(VantorShow, AnAdMobShowLeavesTheClockRunning) {
    AdsGame game;
    game.run.global().ShowInterestialAds();
    // Three frames place the check in the middle of the show, where a stopped clock would be seen.
    game.run.step(3);
    EXPECT_EQ(game.run.world.time_scale, 1.0f);
}

// ---- app-open ad ------------------------------------------------------------------------------

// Shown once at start, at once on load; after it has gone, a return from the background shows
// nothing, since it is not reloaded.
TEST(AppOpenAd, ShowsOnceAtStartAndNotOnReturn) {
    AdsGame game;
    // Reads from the very first line, because the show took place inside the AdsGame constructor.
    EXPECT_EQ(game.shows(), std::vector<std::string>{"admob app_open shown"});
    // Picks the first app-open load line through a lambda called on the spot, which lets the
    // result be const.
    const json load = [&] {
        for (const json& j : game.lines())
            if (j["ad"] == "load" && j["kind"] == "app_open") return j;
        return json();
    }();
    EXPECT_EQ(load["keywords"], json::array({"vantor-admob-sample"}));
    EXPECT_EQ(load["orientation"], "landscape");
    // Once the ad has closed, the adapter must have cleared both its showing flag and the ad it
    // held; the second leaves nothing for a later return to show.
    EXPECT_FALSE(game.adapter->isShowingAppOpenAd);
    EXPECT_EQ(game.adapter->appOpenAd, nullptr);

    platform::log::Capture log;
    // Going to the background comes first so that the foreground change is a real return, the
    // moment at which a held ad would be shown.
    game.run.ads.admob.set_app_state(platform::AppState::background);
    game.run.ads.admob.set_app_state(platform::AppState::foreground);
    game.finish_shows();
    EXPECT_TRUE(log.contains(platform::log::Level::info, "App State is Background"));
    EXPECT_TRUE(log.contains(platform::log::Level::info, "App State is Foreground"));
    EXPECT_EQ(game.shows(), std::vector<std::string>{"admob app_open shown"});
}

// An app-open ad loaded while another one is on show is held; a return to the foreground shows it
// while it is younger than four hours.
struct AppOpenAgeCase {
    const char* what;
    // Time that passes on the adapter's clock between the load and the return to the foreground.
    std::chrono::seconds age;
    bool shown;
};

void PrintTo(const AppOpenAgeCase& c, std::ostream* os) { *os << c.what; }

class AppOpenAge : public ::testing::TestWithParam<AppOpenAgeCase> {};

TEST_P(AppOpenAge, AHeldAdShowsOnReturnOnlyBeforeItExpires) {
    const AppOpenAgeCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    std::ostringstream printed;
    run.ads.set_output(&printed);
    auto scene = testing_support::build_game_scene();
    ads::VantorAds& adapter = testing_support::add_ad_adapter(*scene);
    // A fixed starting moment makes the ages exact and independent of the machine's clock.
    auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    // The lambda refers to `now` instead of copying it, so moving `now` forward later ages the ad
    // without waiting. AdsGame is not used here because this clock must be in place before the
    // start.
    adapter.wall_clock = [&] { return now; };
    run.start(std::move(scene));
    // Has to come after the start and before the ads settle: the load then finishes while the flag
    // is up, and the ad is kept instead of being shown at once.
    adapter.isShowingAppOpenAd = true;  // as if one were on show when this one loads
    run.settle_ads();
    ASSERT_NE(adapter.appOpenAd, nullptr);

    // Lowered again so that the age alone decides whether the return shows the ad.
    adapter.isShowingAppOpenAd = false;
    now += c.age;
    run.ads.admob.set_app_state(platform::AppState::foreground);
    run.step(3);
    // The searched text stops before the result, so a show counts whatever its outcome was.
    EXPECT_EQ(printed.str().find(R"({"ad":"show","network":"admob","kind":"app_open")") != std::string::npos, c.shown);
}

// The limit is exclusive: at 14399 s the ad still shows, at exactly 14400 s it does not.
const AppOpenAgeCase app_open_age_cases[] = {
    {"just loaded", std::chrono::seconds(0), true},
    {"a second under four hours", std::chrono::hours(4) - std::chrono::seconds(1), true},
    {"four hours old", std::chrono::hours(4), false},
    {"a day old", std::chrono::hours(24), false},
};

INSTANTIATE_TEST_SUITE_P(VantorAds, AppOpenAge, ::testing::ValuesIn(app_open_age_cases), case_name<AppOpenAgeCase>);

// ---- start-up and retries ---------------------------------------------------------------------

// A failed Vantor initialisation is tried again 10 s after the failure came in, until it
// succeeds; then both placements load.
TEST(VantorStart, AFailedInitialisationIsRetriedEveryTenSeconds) {
    for (const int failures : {1, 2}) {
        SCOPED_TRACE(failures);
        AdsGame game([&](SimulatedAdNetworks& n) { n.vantor.init_failures = failures; });
        platform::SimulatedVantor& vantor = game.run.ads.vantor;
        std::vector<double> attempts{0};  // the first one at start-up
        // Allows 12 s for each expected attempt, 24 s for one failure and 36 s for two, a little
        // more than the 10 s pause plus the time an initialisation takes.
        while (game.run.world.time() < 12.0 * (failures + 1)) {
            game.run.step();
            // Initialisation lines are counted after each frame; when there is one more than the
            // recorded attempts, the current game time is noted for it. The list starts with the
            // attempt at start-up, so the first line adds nothing.
            if (game.count("init", "vantor ") > attempts.size()) attempts.push_back(game.run.world.time());
        }
        ASSERT_EQ(attempts.size(), size_t(failures + 1));
        // The pause starts when the failure arrives, so the distance between attempts is the
        // initialisation time plus 10 s. Both ends are seen at frame boundaries, hence the
        // tolerance of two frames.
        for (size_t i = 1; i < attempts.size(); ++i)
            EXPECT_NEAR(attempts[i] - attempts[i - 1], vantor.init_seconds + ads::VantorAds::init_retry_seconds,
                        2 * GameRun::frame);
        EXPECT_TRUE(vantor.is_initialized());
        EXPECT_TRUE(vantor.loaded(interstitial_placement));
        EXPECT_TRUE(vantor.loaded(rewarded_placement));
    }
}

// Failed loads: AdMob's interstitial again at once, Vantor's video after 5 s, AdMob's videos only
// at the next show request.
TEST(VantorStart, FailedLoadsAreRetriedAsEachKindSays) {
    // Without a kind or placement, set_fill applies to the whole network, so no load can succeed
    // in this game.
    AdsGame game([](SimulatedAdNetworks& n) {
        n.admob.set_fill(AdFill::empty);
        n.vantor.set_fill(AdFill::empty);
    });
    const size_t from = game.mark();
    game.run.wait(ads::VantorAds::rewarded_reload_seconds);
    // Each failed load starts the next, so the count is about the waiting time divided by the load
    // time: loads of 0.5 s would give 5 / 0.5 = 10. One is taken off for a load cut by the edge of
    // the window.
    EXPECT_GE(game.count("load", "admob interstitial", from),
              size_t(ads::VantorAds::rewarded_reload_seconds / game.run.ads.admob.load_seconds) - 1);
    // Nothing asks for a show during the wait, so the kinds that reload on request must stay at
    // zero.
    EXPECT_EQ(game.count("load", "admob rewarded", from), 0u);
    EXPECT_EQ(game.count("load", "admob rewarded_interstitial", from), 0u);
    EXPECT_EQ(game.count("load", "admob app_open", from), 0u);
    EXPECT_EQ(game.count("load", "vantor Interstitial_Android", from), 0u);
    // The wait is exactly one reload pause long, so one retry falls into it and a second would
    // mean the pause is too short.
    EXPECT_EQ(game.count("load", "vantor Rewarded_Android", from), 1u);
}

// Ids come from the scene unless a setting gives one; the test devices are the emulator and the
// device of the setting.
TEST(VantorStart, SettingsGiveTheIdsAndTestDevices) {
    struct Case {
        platform::RunningPlatform platform;
        const char* game_id_setting;  // vantor_game_id, or null
        const char* game_id;
    };
    const Case cases[] = {
        {platform::RunningPlatform::android, nullptr, "5501234"},
        {platform::RunningPlatform::ios, nullptr, "5501235"},
        {platform::RunningPlatform::android, "9900000", "9900000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game_id);
        TempDir dir;
        GameRun run(dir.path(), {.platform = c.platform});
        std::ostringstream printed;
        run.ads.set_output(&printed);
        // Settings go in before the start, since the adapter reads its ids and test devices while
        // starting.
        run.settings.set("admob_test_device_id", "0123456789ABCDEF0123456789ABCDEF");
        run.settings.set("admob_interstitial_id", "ca-app-pub-0000000000000000/1111111111");
        // Without the setting the id must come from the scene, which holds a different one for
        // each platform, as the first two cases show.
        if (c.game_id_setting) run.settings.set("vantor_game_id", c.game_id_setting);
        auto scene = testing_support::build_game_scene();
        testing_support::add_ad_adapter(*scene);
        run.start(std::move(scene));
        run.settle_ads();
        EXPECT_EQ(run.ads.vantor.game_id(), c.game_id);
        EXPECT_FALSE(run.ads.vantor.test_mode());
        EXPECT_EQ(run.ads.admob.request_configuration().test_device_ids,
                  (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
        // The child-directed choice must stay unset, which differs from an explicit no.
        EXPECT_FALSE(run.ads.admob.request_configuration().child_directed.has_value());
        EXPECT_EQ(run.ads.admob.pauses_on_background(), c.platform == platform::RunningPlatform::ios);
        // Checks that the id from the setting reached the actual load request; the static field
        // below shows that the adapter holds the same id.
        EXPECT_NE(printed.str().find(R"("kind":"interstitial","unit":"ca-app-pub-0000000000000000/1111111111")"),
                  std::string::npos);
        EXPECT_EQ(ads::VantorAds::interestial_id, "ca-app-pub-0000000000000000/1111111111");
    }
}

// A scene without an adapter shows nothing and says so once.
TEST(VantorStart, WithoutAnAdapterNothingIsShownAndTheFaultIsLoggedOnce) {
    TempDir dir;
    GameRun run(dir.path());
    // Starts with the default scene, to which no adapter is added.
    run.start();
    platform::log::Capture log;
    run.global().ShowInterestialAds();
    // A request of the other kind meets the same fault, and the single error expected below shows
    // that the report is not repeated per kind.
    run.global().ShowRewardedAds();
    run.step();
    EXPECT_EQ(log.count(platform::log::Level::error), 1u);
    EXPECT_TRUE(log.contains(platform::log::Level::error, "no ad adapter"));
    EXPECT_EQ(Global::Coins, 0);
}

// ---- banners and tools ------------------------------------------------------------------------

struct ToolCase {
    const char* what;
    std::vector<const char*> calls;  // adapter methods by name, in order
    // The exact lines in order; an empty list means that the calls print nothing.
    std::vector<json> printed;
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.what; }

class AdTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(AdTools, AskTheNetworksForWhatTheyShow) {
    const ToolCase& c = GetParam();
    AdsGame game;
    const size_t from = game.mark();
    // A name that matches no method makes call_method return false, so a misspelt or renamed
    // method stops the case with its name.
    for (const char* method : c.calls) ASSERT_TRUE(platform::call_method(*game.adapter, method, {})) << method;
    // No frame runs between the calls and this comparison, so the lines must be printed within the
    // calls themselves. JSON objects compare by content, so the order of keys does not matter.
    EXPECT_EQ(game.lines(from), c.printed);
}

// In these braces a list of pairs that start with a string becomes a JSON object, while {320, 50}
// becomes an array. Listing the lines in full also proves absence: destroying the interstitial
// prints a load but no destroy line.
const ToolCase tool_cases[] = {
    {"admob banner",
     {"RequestBanner"},
     {{{"ad", "load"}, {"network", "admob"}, {"kind", "banner"}, {"unit", "ca-app-pub-3940256099942544/6300978111"},
       {"size", {320, 50}}, {"position", "top_left"}, {"result", "loaded"}}}},
    {"hiding destroys the admob banner and hides vantor's",
     {"RequestBanner", "Hide_Banner_Ad"},
     {{{"ad", "load"}, {"network", "admob"}, {"kind", "banner"}, {"unit", "ca-app-pub-3940256099942544/6300978111"},
       {"size", {320, 50}}, {"position", "top_left"}, {"result", "loaded"}},
      {{"ad", "destroy"}, {"network", "admob"}, {"kind", "banner"}, {"unit", "ca-app-pub-3940256099942544/6300978111"}},
      {{"ad", "banner"}, {"network", "vantor"}, {"placement", ""}, {"action", "hide"}}}},
    {"vantor banner",
     {"Show_Vantor_BannerAd"},
     {{{"ad", "banner"}, {"network", "vantor"}, {"placement", "Banner_Android"}, {"action", "show"},
       {"position", "top_left"}}}},
    {"ad inspector", {"OpenAdInspector"}, {{{"ad", "inspector"}, {"network", "admob"}}}},
    {"a destroyed interstitial is requested again",
     {"Destroy_Interstitial_Ad"},
     {{{"ad", "load"}, {"network", "admob"}, {"kind", "interstitial"}, {"unit", "ca-app-pub-3940256099942544/1033173712"},
       {"result", "loaded"}}}},
    {"hooks that do nothing", {"ShowBannerAds", "RV_Closed"}, {}},
};

INSTANTIATE_TEST_SUITE_P(VantorAds, AdTools, ::testing::ValuesIn(tool_cases), case_name<ToolCase>);

}  // namespace

// ---- the scene check ----------------------------------------------------------------------------

namespace {

struct SceneCheckCase {
    const char* what;
    // Damages a scene that is otherwise complete; an empty function leaves it as built.
    std::function<void(platform::GameObject& root)> fault;
    const char* message;  // null: the scene passes
};

void PrintTo(const SceneCheckCase& c, std::ostream* os) { *os << c.what; }

class AdSceneCheck : public ::testing::TestWithParam<SceneCheckCase> {};

TEST_P(AdSceneCheck, NamesWhatTheAdapterMisses) {
    const SceneCheckCase& c = GetParam();
    // The check works on the object tree alone: no game is started and no network exists here.
    auto root = testing_support::build_game_scene();
    testing_support::add_ad_adapter(*root);
    if (c.fault) c.fault(*root);
    platform::ValidationReport report;
    ads::check_ad_scene(*root, report);
    if (!c.message) {
        // Comparing with an empty list, instead of asking whether it is empty, makes a failure
        // print the unexpected errors.
        EXPECT_EQ(report.errors, std::vector<std::string>{});
        return;
    }
    // One fault must give one message, without follow-up errors; the ASSERT also protects the
    // access to the first element below.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find(c.message), std::string::npos) << report.errors[0];
}

// A scene that names no adapter passes, in line with the game running without one. Naming an
// object that lacks the component is an error, because the reference is set but cannot be used.
const SceneCheckCase scene_check_cases[] = {
    {"a complete scene", {}, nullptr},
    {"no adapter named", [](platform::GameObject& root) { root.get<Global>()->VantorAds.reset(); }, nullptr},
    {"the named object has no adapter",
     [](platform::GameObject& root) { root.get<Global>()->VantorAds = root.find("Box"); },
     "/Box: missing component VantorAds (needed by Global.VantorAds)"},
    {"no alert",
     [](platform::GameObject& root) { root.find("Rv_Ad_Alert")->set_name("Alert"); },
     "Rv_Ad_Alert"},
    {"an alert without animation",
     [](platform::GameObject& root) {
         // The old alert is renamed first, so that the bare child added under its name is the one
         // the check finds. It exists but has no Animation, which separates this case from a
         // missing alert.
         platform::GameObject& alert = *root.find("Rv_Ad_Alert");
         alert.set_name("old_alert");
         root.add_child("Rv_Ad_Alert");
     },
     "/Rv_Ad_Alert: missing Animation (the alert that no rewarded video is there)"},
};

INSTANTIATE_TEST_SUITE_P(VantorAds, AdSceneCheck, ::testing::ValuesIn(scene_check_cases), case_name<SceneCheckCase>);

}  // namespace
