#pragma once
// The ad adapter: the one script through which the Android game talks to both ad networks. It
// initialises AdMob and Vantor when it is created, keeps one ad of each kind loaded, shows
// interstitials and rewarded videos from the network the remote sheet put first (falling back
// to the other one), pays rewarded videos, and shows an AdMob app-open ad once per run.
//
// Ad unit ids and game ids are scene fields; a non-empty build setting replaces them
// (admob_*_id, vantor_game_id, vantor_ios_game_id; the test device id is admob_test_device_id).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/AdRequests.hpp"
#include "runtime/ad_networks.hpp"
#include "runtime/animation.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {
class Global;
}

namespace ads {

class VantorAds : public platform::ComponentOf<VantorAds>,
                  public core::AdRequests,
                  public platform::VantorInitializationListener,
                  public platform::VantorLoadListener,
                  public platform::VantorShowListener {
public:
    using WallClock = std::chrono::system_clock;

    static constexpr const char* interstitial_placement = "Interstitial_Android";
    static constexpr const char* rewarded_placement = "Rewarded_Android";
    static constexpr const char* banner_placement = "Banner_Android";
    static constexpr const char* app_open_keyword = "vantor-admob-sample";
    // The emulator's test device id; the device's own comes from the settings.
    static constexpr const char* emulator_device_id = "SIMULATOR";
    // The alert that no rewarded video is there ("Rv_Ad_Alert" under the canvas) plays its
    // Animation. One rule for the alert at run time and for the scene checks: the alert's
    // component, or null.
    static platform::Animation* no_video_alert(platform::GameObject& alert);
    static constexpr const char* no_video_alert_fault = "missing Animation (the alert that no rewarded video is there)";
    static constexpr float init_retry_seconds = 10;
    static constexpr float rewarded_reload_seconds = 5;

    // ---- scene fields ------------------------------------------------------------------------
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = false;
    // AdMob's published sample ad units until the scene or the settings give real ones.
    std::string android_app_open_ad = "ca-app-pub-3940256099942544/9257395921";
    std::string android_bta_ad = "ca-app-pub-3940256099942544/6300978111";
    std::string android_ita_ad = "ca-app-pub-3940256099942544/1033173712";
    std::string android_RV_ad = "ca-app-pub-3940256099942544/5224354917";
    std::string android_ita_RV_ad = "ca-app-pub-3940256099942544/5354046379";

    // ---- state -------------------------------------------------------------------------------
    std::string _gameId;
    WallClock::duration APPOPEN_TIMEOUT = std::chrono::hours(4);
    std::shared_ptr<platform::AdMobAd> appOpenAd;
    WallClock::time_point appOpenExpireTime{};
    bool isShowingAppOpenAd = false;
    std::shared_ptr<platform::AdMobAd> bannerView, interstitial, rewardedAd, rewardedInterstitialAd;
    // The one reading of the wall clock in the game: the app-open ad's expiry. Tests set it.
    std::function<WallClock::time_point()> wall_clock = [] { return WallClock::now(); };

    // Class-wide: the game manager, and the ad unit of the latest request of each kind.
    static inline platform::Ref<core::Global> global;
    static inline std::string app_open_id, banner_id, interestial_id, interestial_RV_id, Rewarded_video_id;
    // Back to the values a new run starts with.
    static void reset_class_state();

    VantorAds() = default;
    // A copy holds no ads and no subscriptions of its own yet.
    VantorAds(const VantorAds& other);

    void on_created() override;
    void on_update() override;
    void on_destroyed() override;

    // ---- asked by the game -------------------------------------------------------------------
    void ShowInterestialAds() override;
    void ShowRewardedAds() override;

    // ---- for the scene; no game code calls these ---------------------------------------------
    void RequestBanner();
    void Show_Vantor_BannerAd();
    void Hide_VantorBannerAd();
    void Hide_Banner_Ad();
    void ShowBannerAds();
    void Destroy_Interstitial_Ad();
    void OpenAdInspector();
    void RV_Closed();

    // ---- Vantor ------------------------------------------------------------------------------
    void load_vantor_ads();
    void InitializeAds();
    void OnInitializationComplete();
    void OnInitializationFailed(const std::string& message);
    void LoadInerstitialAd();
    void LoadRewardedAd();

    // ---- AdMob -------------------------------------------------------------------------------
    void HandleInitCompleteAction();
    void RequestInterstitial();
    void Show_admob_InterestialAds();
    void Request_RV_Ad();
    void Show_Admob_Walkthrough_RewardedAds();
    void Request_RV_Ita_Ad();
    void adLoadCallback(const std::shared_ptr<platform::AdMobAd>& ad, const platform::AdError* error);
    void ShowRewardedInterstitialAd();
    void userEarnedRewardCallback();
    void Reward_climed();
    platform::AdRequest CreateAdRequest() const;
    void RequestAndLoadAppOpenAd();
    void OnAppOpenAdLoad(const std::shared_ptr<platform::AdMobAd>& ad, const platform::AdError* error);
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void OnAppStateChanged(platform::AppState state);

    // ---- the Vantor listeners ----------------------------------------------------------------
    void on_initialization_complete() override { OnInitializationComplete(); }
    void on_initialization_failed(const std::string& message) override { OnInitializationFailed(message); }
    void on_placement_loaded(const std::string& placement) override;
    void on_placement_failed_to_load(const std::string& placement, const std::string& message) override;
    void on_show_failed(const std::string& placement, const std::string& message) override;
    void on_show_started(const std::string& placement) override;
    void on_show_clicked(const std::string& placement) override;
    void on_show_complete(const std::string& placement, platform::VantorCompletion state) override;

    static void describe(platform::TypeBuilder<VantorAds>& t);

private:
    platform::AdMobNetwork& admob();
    platform::VantorNetwork& vantor();
    bool vantor_ready();
    void take_settings();
    void start_admob();
    void show_admob_interstitial(bool vantor_may_serve);
    void play_no_video_alert();
    // Work the networks hand over runs in the next frame's update.
    void next_frame(std::function<void()> work);

    std::string test_device_id_;
    // Ads that load through a callback are held here until it takes them.
    std::shared_ptr<platform::AdMobAd> loading_rewarded_interstitial_, loading_app_open_;
    std::vector<std::function<void()>> this_frame_, next_frame_;
    bool admob_subscribed_ = false;
};

}  // namespace ads
