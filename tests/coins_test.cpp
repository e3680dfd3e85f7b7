// Coins: the balance with its label, host report and save; skips and the low-coin refusal; the
// rewarded-video offer with its cooldown on each platform; the ad adapter the game manager asks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/AdRequests.hpp"
#include "core/Global.hpp"
#include "core/scene_checks.hpp"
#include "runtime/animation.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/ui_image.hpp"
#include "core/Property.hpp"
#include "support/case_name.hpp"
#include "support/coins_fixture.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using core::Global;
using platform::HostCall;
using platform::RunningPlatform;
using testing_support::case_name;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::TempDir;

namespace {

using testing_support::CoinsParts;

constexpr const char* coin_label = "Left_Menu/Coins/coin_txt";

// An ad adapter in the scene: it only notes what it was asked.
class NotingAds : public platform::ComponentOf<NotingAds>, public core::AdRequests {
public:
    void ShowInterestialAds() override { asked.push_back("interstitial"); }
    void ShowRewardedAds() override { asked.push_back("rewarded"); }
    std::vector<std::string> asked;
};

const bool registered = [] {
    platform::registry().add<NotingAds>("NotingAds");
    return true;
}();

// The shows the simulated ad networks printed, without the loads around them.
std::vector<std::string> ad_shows(const std::ostringstream& out) {
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(R"({"ad":"show")")) lines.push_back(line);
    return lines;
}

const std::string rewarded_shown =
    R"({"ad":"show","network":"admob","kind":"rewarded","unit":"ca-app-pub-3940256099942544/5224354917","result":"completed"})";

// A started run over the coins scene, with the host calls of start-up forgotten.
struct CoinsGame {
    explicit CoinsGame(const TempDir& dir, GameSetup setup = {}, CoinsParts parts = {})
        : run(dir.path(), setup), save(dir.path() / "Escape.txt") {
        run.start(testing_support::build_coins_scene(parts));
        run.host.clear();
    }
    Global& global() { return run.global(); }
    int saved_coins() { return testing_support::read_save(save)->Coins; }
    core::Property& offer() { return *run.at("Left_Menu/Purchase").get<core::Property>(); }
    float offer_icon_alpha() { return run.at("Left_Menu/Purchase/i_con").get<platform::UiImage>()->color.a; }
    // The values of the host messages called `name`, in order.
    std::vector<std::string> messages(const std::string& name) const {
        std::vector<std::string> values;
        for (const HostCall& c : run.host.calls())
            if (c.name == "send_message_fun" && c.args.at(1) == name) values.push_back(c.args.at(2));
        return values;
    }
    std::vector<std::string> host_call_names() const {
        std::vector<std::string> names;
        for (const HostCall& c : run.host.calls()) names.push_back(c.name);
        return names;
    }
    // The game shown in room 1, then the rewarded-video offer opened over it.
    void open_offer() {
        run.at("Title").set_active(false);
        for (const char* shown : {"Bg1", "Left_Menu", "inventory"}) run.at(shown).set_active(true);
        global().ui_popup_open(&run.at("RV_Popup"));
    }

    GameRun run;
    std::filesystem::path save;
};

// ---- the balance -----------------------------------------------------------------------------

struct BalanceCase {
    const char* what;
    bool package_build;
    int start;
    std::function<void(Global&)> change;
    int expected;
    std::vector<std::string> reported;  // pass_coins values sent to the host
};

void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.what; }

class Balance : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(Balance, IsShownSavedAndReportedOnlyWhenTheGameChangedIt) {
    const BalanceCase& c = GetParam();
    TempDir dir;
    CoinsGame game(dir, {.package_build = c.package_build});
    Global::Coins = c.start;
    c.change(game.global());
    EXPECT_EQ(Global::Coins, c.expected);
    EXPECT_EQ(game.run.text(coin_label), std::to_string(c.expected));
    EXPECT_EQ(game.saved_coins(), c.expected);
    EXPECT_EQ(game.messages("pass_coins"), c.reported);
}

const BalanceCase balance_cases[] = {
    {"coin_update shows the balance", false, 37, [](Global& g) { g.coin_update(); }, 37, {}},
    {"coin_update reports to the portal", true, 37, [](Global& g) { g.coin_update(); }, 37, {"37"}},
    {"the host's balance replaces ours", false, 37, [](Global& g) { g.android_coin_update(250); }, 250, {}},
    {"the host's balance is not echoed", true, 37, [](Global& g) { g.android_coin_update(250); }, 250, {}},
    {"the host balance stays within the purse", true, 37, [](Global& g) { g.android_coin_update(-5); }, 0, {}},
    {"a skip at exactly its price leaves 0", true, 10, [](Global& g) { g.skip_adfun(); }, 0, {"0"}},
    {"a skip costs Skip_need_coins",
     false,
     30,
     [](Global& g) {
         Global::Skip_need_coins = 15;
         g.skip_adfun();
     },
     15,
     {}},
};

INSTANTIATE_TEST_SUITE_P(Coins, Balance, ::testing::ValuesIn(balance_cases), case_name<BalanceCase>);

// Start-up asks the portal for its balance; the answer, called by name as the page calls it, is
// taken without a message back.
TEST(PortalBalance, TheAnswerToGetCoinsIsTakenWithoutEcho) {
    TempDir dir;
    GameRun run(dir.path(), {.package_build = true});
    run.host.on_call = [&](const HostCall& call) {
        if (call.name == "send_message_fun" && call.args.at(1) == "get_coins")
            platform::call_method(run.global(), "android_coin_update", 480);
    };
    run.start(testing_support::build_coins_scene());
    EXPECT_EQ(Global::Coins, 480);
    EXPECT_EQ(run.text(coin_label), "480");
    EXPECT_EQ(testing_support::read_save(dir.path() / "Escape.txt")->Coins, 480);
    std::vector<std::vector<std::string>> sent;
    for (const HostCall& c : run.host.calls())
        if (c.name == "send_message_fun") sent.push_back(c.args);
    EXPECT_EQ(sent, (std::vector<std::vector<std::string>>{{"Room_Quest_1", "get_coins", "coin"}}));
}

// ---- too few coins -----------------------------------------------------------------------------

// A puzzle with 9 coins for a skip of 10 refuses: the counter pulses, input waits 1.1 s, and
// neither the balance nor the save changes.
TEST(LowCoins, TheRefusalClosesInputForAWhileAndChangesNothing) {
    TempDir dir;
    CoinsGame game(dir, {.package_build = true});
    Global::Coins = 9;
    const std::string saved_before = testing_support::read_bytes(game.save);
    platform::Animation& pulse = *game.run.at("Left_Menu/Coins").get<platform::Animation>();

    game.global().low_coin_alert();
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_TRUE(pulse.is_playing());
    game.run.wait(1.0);
    EXPECT_FALSE(Global::mouse_enabled);
    game.run.wait(0.1);
    EXPECT_TRUE(Global::mouse_enabled);

    EXPECT_EQ(Global::Coins, 9);
    EXPECT_EQ(testing_support::read_bytes(game.save), saved_before);
    EXPECT_TRUE(game.host_call_names().empty());
}

TEST(LowCoins, ACounterWithoutAnimationIsAReportedSceneFault) {
    TempDir dir;
    CoinsGame game(dir, {}, {.counter_pulse = false});
    platform::log::Capture log;
    game.global().low_coin_alert();
    EXPECT_TRUE(log.contains(platform::log::Level::error, "/Left_Menu/Coins: missing Animation"));
    game.run.wait(1.1);
    EXPECT_TRUE(Global::mouse_enabled);
}

// ---- the rewarded-video offer -------------------------------------------------------------------

// Confirmed once: the popup closes on the next frame, the video pays when the network reports
// the reward, and the offer cools down for 20 s; a second confirmation inside that time starts
// nothing.
TEST(RewardedOffer, CoolsDownForTwentySeconds) {
    TempDir dir;
    std::ostringstream printed;
    CoinsGame game(dir, {}, {.ad_adapter = true});
    game.run.settle_ads();
    game.run.ads.set_output(&printed);
    Global::Coins = 5;
    game.open_offer();

    game.global().RV_ad_calling();
    EXPECT_EQ(Global::Coins, 5);
    EXPECT_EQ(game.offer().pro, 0);
    EXPECT_TRUE(game.run.active("RV_Popup"));  // closes from a delayed call
    game.run.step();
    EXPECT_FLOAT_EQ(game.offer_icon_alpha(), 0.2f);
    EXPECT_FALSE(game.run.active("RV_Popup"));
    for (const char* shown : {"Bg1", "Left_Menu", "inventory"}) EXPECT_TRUE(game.run.active(shown)) << shown;
    EXPECT_TRUE(Global::mouse_enabled);
    game.run.wait(game.run.ads.admob.show_seconds + 0.1);
    EXPECT_EQ(Global::Coins, 15);

    game.run.wait(19.9 - game.run.ads.admob.show_seconds - 0.1 - GameRun::frame);
    platform::log::Capture log;
    game.global().RV_ad_calling();
    EXPECT_TRUE(log.contains(platform::log::Level::info, "Wait.."));
    EXPECT_EQ(Global::Coins, 15);
    EXPECT_EQ(game.offer().pro, 0);

    game.run.wait(0.1);
    EXPECT_EQ(game.offer().pro, 1);
    game.run.wait(0.25);
    EXPECT_GT(game.offer_icon_alpha(), 0.2f);
    EXPECT_LT(game.offer_icon_alpha(), 1.0f);
    game.run.wait(0.25);
    EXPECT_FLOAT_EQ(game.offer_icon_alpha(), 1.0f);

    log.clear();
    game.global().RV_ad_calling();
    EXPECT_FALSE(log.contains("Wait.."));
    game.run.wait(game.run.ads.admob.show_seconds + 0.1);
    EXPECT_EQ(Global::Coins, 25);
    EXPECT_EQ(game.saved_coins(), 25);
    // One show on the ad networks per paid video.
    EXPECT_EQ(ad_shows(printed), (std::vector<std::string>{rewarded_shown, rewarded_shown}));
}

// A confirmation while the icon is still fading back in leaves it dimmed, not half lit.
TEST(RewardedOffer, ConfirmingDuringTheFadeInKeepsTheIconDimmed) {
    TempDir dir;
    CoinsGame game(dir);
    game.global().purchase_btn_enable();
    game.run.wait(0.1);
    game.global().RV_ad_calling();
    game.run.wait(0.5);
    EXPECT_FLOAT_EQ(game.offer_icon_alpha(), 0.2f);
}

TEST(RewardedOffer, APurchaseButtonWithoutRecordStartsNoVideo) {
    TempDir dir;
    CoinsGame game(dir, {.platform = RunningPlatform::web}, {.offer_record = false});
    platform::log::Capture log;
    game.global().RV_ad_calling();
    EXPECT_TRUE(log.contains(platform::log::Level::error, "/Left_Menu/Purchase: missing Property"));
    EXPECT_EQ(game.run.host.count("gd_RV_ad_fun"), 0u);
    EXPECT_EQ(Global::Coins, 0);
}

// The video per platform: the Android adapter pays when the network reports the reward at the
// end of the video, the web build pays before the page plays it, others show nothing.
struct VideoCase {
    const char* what;
    RunningPlatform platform;
    bool package_build;
    int paid;
    std::vector<std::string> host_calls;  // after the confirmation, in order
    std::vector<std::string> reported;    // pass_coins values
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.what; }

class Video : public ::testing::TestWithParam<VideoCase> {};

TEST_P(Video, PaysOnEachPlatformAsItsAdsDo) {
    const VideoCase& c = GetParam();
    TempDir dir;
    CoinsGame game(dir, {.platform = c.platform, .package_build = c.package_build}, {.ad_adapter = true});
    game.run.settle_ads();
    game.run.host.clear();
    Global::Coins = 3;
    std::vector<int> coins_when_page_asked;
    game.run.host.on_call = [&](const HostCall& call) {
        if (call.name == "gd_RV_ad_fun") coins_when_page_asked.push_back(Global::Coins);
    };
    game.open_offer();
    game.global().RV_ad_calling();
    game.run.wait(game.run.ads.admob.show_seconds + 0.1);

    EXPECT_EQ(Global::Coins, 3 + c.paid);
    EXPECT_EQ(game.run.text(coin_label), std::to_string(3 + c.paid));
    EXPECT_EQ(game.saved_coins(), 3 + c.paid);
    EXPECT_EQ(game.host_call_names(), c.host_calls);
    EXPECT_EQ(game.messages("pass_coins"), c.reported);
    if (game.run.host.count("gd_RV_ad_fun")) {
        EXPECT_EQ(coins_when_page_asked, std::vector<int>{13});
    }
    EXPECT_EQ(game.offer().pro, 0);  // the cooldown runs whatever the platform
}

const VideoCase video_cases[] = {
    {"android pays through the adapter", RunningPlatform::android, false, 10, {}, {}},
    {"android in a package build", RunningPlatform::android, true, 10,
     {"send_message_fun", "send_message_fun"}, {"3", "13"}},
    {"web pays before the page's video", RunningPlatform::web, false, 10, {"gd_RV_ad_fun", "SyncFiles"}, {}},
    {"web in the portal", RunningPlatform::web, true, 10, {"gd_RV_ad_fun", "send_message_fun", "SyncFiles"}, {"13"}},
    {"ios shows nothing", RunningPlatform::ios, false, 0, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Coins, Video, ::testing::ValuesIn(video_cases), case_name<VideoCase>);

// RV_Popup_Close brings back the view the popup covered.
TEST(RewardedOffer, ClosingBringsBackTheCoveredView) {
    for (const bool zoomed : {false, true}) {
        TempDir dir;
        CoinsGame game(dir);
        Global::zoom = zoomed;
        game.open_offer();
        game.run.at("Bg1").set_active(false);
        game.run.at("zoom_container").set_active(false);
        Global::mouse_enabled = false;
        game.global().RV_Popup_Close();
        EXPECT_EQ(game.run.active("zoom_container"), zoomed);
        EXPECT_EQ(game.run.active("Bg1"), !zoomed);
        EXPECT_TRUE(Global::mouse_enabled);
        EXPECT_TRUE(game.run.active("Left_Menu") && game.run.active("inventory"));
        EXPECT_FALSE(game.run.active("RV_Popup"));
    }
}

// ---- the ad adapter ----------------------------------------------------------------------------

TEST(AdAdapter, TheScenesAdapterIsAskedAndPaysItself) {
    TempDir dir;
    auto scene = testing_support::build_coins_scene();
    platform::GameObject& ads = scene->add_child("VantorAds");
    auto& noting = ads.add<NotingAds>();
    scene->get<Global>()->VantorAds = &ads;
    GameRun run(dir.path());
    run.start(std::move(scene));
    run.global().ShowRewardedAds();
    run.global().ShowInterestialAds();
    EXPECT_EQ(noting.asked, (std::vector<std::string>{"rewarded", "interstitial"}));
    EXPECT_EQ(Global::Coins, 0);  // the reward comes from the network, through the adapter
}

// Interstitials: the adapter's on request; the page's in the web build only, with their log lines.
struct InterstitialCase {
    const char* what;
    RunningPlatform platform;
    void (Global::*request)();
    const char* logged;   // null for none
    int page_ads;         // gd_ad_fun calls
    const char* ad_line;  // the show printed by the ad networks; null for none
};

void PrintTo(const InterstitialCase& c, std::ostream* os) { *os << c.what; }

class Interstitial : public ::testing::TestWithParam<InterstitialCase> {};

TEST_P(Interstitial, GoesWhereThePlatformShowsAds) {
    const InterstitialCase& c = GetParam();
    TempDir dir;
    CoinsGame game(dir, {.platform = c.platform}, {.ad_adapter = true});
    game.run.settle_ads();
    std::ostringstream printed;
    game.run.ads.set_output(&printed);
    platform::RecordingHost host;
    game.run.world.services().host = &host;
    platform::log::Capture log;
    (game.global().*c.request)();
    EXPECT_EQ(host.count("gd_ad_fun"), size_t(c.page_ads));
    EXPECT_EQ(log.contains(platform::log::Level::info, "playing"), c.logged != nullptr);
    if (c.logged) {
        EXPECT_TRUE(log.contains(platform::log::Level::info, c.logged));
    }
    EXPECT_EQ(ad_shows(printed), c.ad_line ? std::vector<std::string>{c.ad_line} : std::vector<std::string>{});
}

const InterstitialCase interstitial_cases[] = {
    {"mid-game ad in the web page", RunningPlatform::web, &Global::gd_mid_ad_calling, "gd..mid....playing", 1, nullptr},
    {"start-up ad in the web page", RunningPlatform::web, &Global::gd_first_ad_calling, "gd...playing", 1, nullptr},
    {"no page ad on android", RunningPlatform::android, &Global::gd_mid_ad_calling, nullptr, 0, nullptr},
    {"the adapter's interstitial", RunningPlatform::android, &Global::ShowInterestialAds, nullptr, 0,
     R"({"ad":"show","network":"admob","kind":"interstitial","unit":"ca-app-pub-3940256099942544/1033173712","result":"shown"})"},
};

INSTANTIATE_TEST_SUITE_P(Coins, Interstitial, ::testing::ValuesIn(interstitial_cases), case_name<InterstitialCase>);

// A headless run prints each request to the ad networks beside the host calls: the app-open ad
// of the start, then one rewarded video per paid confirmation; the page calls the offer by name,
// and the second confirmation inside the cooldown asks for nothing.
TEST(HeadlessAds, EveryRewardedShowIsPrintedAsAnAdLine) {
    TempDir dir;
    const std::filesystem::path script = dir.path() / "script.txt";
    std::ofstream(script) << "wait 2\ncall / RV_ad_calling\ncall / RV_ad_calling\nwait 20\ncall / RV_ad_calling\n"
                             "wait 1\nstate\n";
    const std::filesystem::path scene = std::filesystem::path(ESCAPE_TEST_DATA) / "game_scene.json";
    const testing_support::ProcessResult r = testing_support::run_headless(scene, dir.path() / "save", script);
    ASSERT_EQ(r.code, 0);
    std::ostringstream out;
    out << r.out;
    const std::string app_open =
        R"({"ad":"show","network":"admob","kind":"app_open","unit":"ca-app-pub-3940256099942544/9257395921","result":"shown"})";
    EXPECT_EQ(ad_shows(out), (std::vector<std::string>{app_open, rewarded_shown, rewarded_shown}));
    const std::string last = r.out.substr(r.out.rfind('{'));
    EXPECT_EQ(nlohmann::json::parse(last)["Coins"], 1000 + 2 * 10);  // a testing build
}

// Coins and progress in the shipped game never leave 0 to a billion: a save holding more, or
// less, is clamped when read (with a warning), and a rewarded video on a full purse saturates
// rather than wrapping to a negative balance.
TEST(CoinBounds, SavedCountsAreClampedAndRewardsSaturate) {
    struct Case {
        const char* name;
        int32_t saved_coins, saved_progress;
        int coins_after_video;  // the purse after one rewarded video pays 10
        int progress;
        bool clamped;           // a warning names the field
    } cases[] = {
        {"nearly the int limit", 2147483640, 3, 1000000000, 3, true},
        {"just under the cap", 999999995, 3, 1000000000, 3, false},
        {"negative coins", -50, 3, 10, 3, true},
        {"negative progress", 20, -7, 30, 0, true},
        {"progress past the int limit", 20, 2147483647, 30, 1000000000, true},
    };
    const std::filesystem::path scene = std::filesystem::path(ESCAPE_CONTENT_DIR) / "scene.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        platform::SaveRecord saved = platform::SaveRecord::fresh();
        saved.resume = true;
        saved.Coins = c.saved_coins;
        saved.progress_count = c.saved_progress;
        testing_support::write_save(dir.path() / "Clockmaker.txt", saved);
        const std::filesystem::path script = dir.path() / "script.txt";
        std::ofstream(script) << "click /Title/Play_Page/Resume\nwait 1.0\nclick /Left_Menu/Purchase\nwait 0.5\n"
                                 "expect /RV_Popup active\nclick /RV_Popup/watch\nwait 2\nstate\n";
        const std::filesystem::path errors = dir.path() / "stderr.txt";
        const auto r = testing_support::run_headless(scene, dir.path(), script, "", errors.string());
        ASSERT_EQ(r.code, 0);
        const auto states = testing_support::state_lines(r.out);
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(states.back()["Coins"], c.coins_after_video);
        EXPECT_EQ(states.back()["progress_count"], c.progress);
        EXPECT_EQ(testing_support::read_save(dir.path() / "Clockmaker.txt")->Coins, c.coins_after_video);
        EXPECT_EQ(testing_support::read_bytes(errors).find("is out of range; set to") != std::string::npos, c.clamped);
    }
}

// ---- the scene check ---------------------------------------------------------------------------

// A part of the side menu that a coin operation needs, left out: the scene check names it, and the
// operation logs the very same line and does without, since both read one rule.
struct CheckCase {
    CoinsParts parts;
    const char* object;  // under the side menu
    const char* message;
    std::function<void(Global&)> operation;  // the operation that needs the part
};

class CoinsSceneCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CoinsSceneCheck, NamesTheMissingPart) {
    const CheckCase& c = GetParam();
    platform::ValidationReport report;
    core::check_coins_scene(*testing_support::build_coins_scene(c.parts), report);
    ASSERT_EQ(report.errors.size(), 1u);
    const std::string line = std::string("/Left_Menu/") + c.object + ": " + c.message;
    EXPECT_EQ(report.errors[0], ": " + line);

    TempDir dir;
    CoinsGame game(dir, {}, c.parts);
    platform::log::Capture log;
    c.operation(game.global());
    EXPECT_TRUE(log.contains(platform::log::Level::error, line)) << line;
}

const CheckCase check_cases[] = {
    {{.counter_pulse = false}, "Coins", "missing Animation (the low-coin signal)", [](Global& g) { g.low_coin_alert(); }},
    {{.offer_record = false}, "Purchase", "missing Property (the rewarded-video readiness)",
     [](Global& g) { g.RV_ad_calling(); }},
    {{.offer_icon = false}, "Purchase/i_con", "missing UiImage (the rewarded-video offer's icon)",
     [](Global& g) { g.purchase_btn_enable(); }},
};

INSTANTIATE_TEST_SUITE_P(Coins, CoinsSceneCheck, ::testing::ValuesIn(check_cases));

TEST(CoinsScene, HasEverythingCoinsNeed) {
    platform::ValidationReport report;
    core::check_coins_scene(*testing_support::build_coins_scene(), report);
    EXPECT_EQ(report.errors, std::vector<std::string>{});
}

}  // namespace
