/*
 * Serves interstitials, rewarded videos, banners and an app-open ad from AdMob and Vantor through
 * one component. on_created finds the game manager, takes the settings and then starts both
 * networks; from there callbacks drive the work, and the outcome of a load or show picks the next
 * step. AdMob's initialisation and app-state callbacks are queued and carried out from on_update,
 * while events of single ads and of Vantor placements act at once. Vantor's outcomes arrive
 * through the listener methods, AdMob's through handlers set on the ad objects. Rewards from
 * either network end in Reward_climed.
 */
#include "ads/VantorAds.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/Global.hpp"
#include "runtime/animation.hpp"
#include "runtime/app_services.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/settings.hpp"
#include "runtime/world.hpp"

namespace ads {

using core::Global;
using platform::AdError;
using platform::AdKind;
using platform::AdMobAd;

namespace {

constexpr size_t device_id_digits = 32;

// The lambda takes unsigned char because isxdigit is undefined for negative values, which a plain
// char can hold for non-ASCII text.
bool is_device_id(const std::string& id) {
    return id.size() == device_id_digits &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The Vantor show runs while the game stands still.
constexpr float stopped = 0, running = 1;

}  // namespace

// These members are static and outlive every instance, so without this a new run would start with
// the last run's game manager and ad units.
void VantorAds::reset_class_state() {
    global.reset();
    for (std::string* id : {&app_open_id, &banner_id, &interestial_id, &interestial_RV_id, &Rewarded_video_id})
        id->clear();
}

// Members left out of this list fall back to their defaults: no ads, empty queues, no
// subscription. on_created fills them for the copy. A new scene field has to be added here as
// well, or copies lose its value.
VantorAds::VantorAds(const VantorAds& other)
    : ComponentOf(other),
      core::AdRequests(other),
      platform::VantorInitializationListener(other),
      platform::VantorLoadListener(other),
      platform::VantorShowListener(other),
      _androidGameId(other._androidGameId),
      _iOSGameId(other._iOSGameId),
      _testMode(other._testMode),
      android_app_open_ad(other.android_app_open_ad),
      android_bta_ad(other.android_bta_ad),
      android_ita_ad(other.android_ita_ad),
      android_RV_ad(other.android_RV_ad),
      android_ita_RV_ad(other.android_ita_RV_ad),
      APPOPEN_TIMEOUT(other.APPOPEN_TIMEOUT),
      wall_clock(other.wall_clock) {}

// ---- start-up --------------------------------------------------------------------------------

void VantorAds::on_created() {
    // Kept in a static Ref. While it is empty, Reward_climed pays nothing and the no-video alert
    // stays silent.
    global = core::find_global(*this);
    // Has to come before both starts: InitializeAds picks its game id from these fields, and
    // start_admob reads the test device id.
    take_settings();
    load_vantor_ads();
    start_admob();
}

void VantorAds::take_settings() {
    const platform::Settings* settings = world()->services().settings;
    const std::pair<const char*, std::string*> ids[] = {
        {"vantor_game_id", &_androidGameId},
        {"vantor_ios_game_id", &_iOSGameId},
        {"admob_app_open_id", &android_app_open_ad},
        {"admob_banner_id", &android_bta_ad},
        {"admob_interstitial_id", &android_ita_ad},
        {"admob_rewarded_id", &android_RV_ad},
        {"admob_rewarded_interstitial_id", &android_ita_RV_ad},
    };
    // An empty setting leaves the field alone, so the scene's value or the sample ad unit stays in
    // force.
    for (const auto& [key, field] : ids)
        if (std::string value = settings->get_string(key); !value.empty()) *field = std::move(value);
    test_device_id_ = settings->get_string("admob_test_device_id");
    // A malformed id is only warned about. It is kept, and start_admob still passes it on.
    if (!test_device_id_.empty() && !is_device_id(test_device_id_))
        platform::log::warning("VantorAds: admob_test_device_id is not 32 hexadecimal digits: " + test_device_id_);
}

void VantorAds::start_admob() {
    platform::AdMobNetwork& network = admob();
    if (world()->services().app->platform() == platform::RunningPlatform::ios) network.set_ios_app_pause_on_background(true);
    platform::AdRequestConfiguration configuration;
    configuration.test_device_ids.push_back(emulator_device_id);
    if (!test_device_id_.empty()) configuration.test_device_ids.push_back(test_device_id_);
    // The configuration is set before initialize, so the test devices are known by the time the
    // first ad is requested.
    network.set_request_configuration(configuration);
    // The network may outlive this script; its callbacks check that the script is still there.
    platform::Ref<VantorAds> self(this);
    network.initialize([self] {
        if (VantorAds* me = self.get()) me->HandleInitCompleteAction();
    });
    // This is a single slot, not a list: assigning it replaces the handler that was there, and
    // on_destroyed empties it again.
    network.app_state_changed = [self](platform::AppState state) {
        if (VantorAds* me = self.get()) me->OnAppStateChanged(state);
    };
    // Tells on_destroyed that the slot was filled by this component; one that never got this far
    // leaves it untouched.
    admob_subscribed_ = true;
}

// Two queues put a full update between queuing and running. Work queued before update 5 moves from
// this_frame_ to next_frame_ in update 5 and runs in update 6. Work queued by a job running in
// update 5 moves in update 6 and runs in update 7.
void VantorAds::on_update() {
    std::vector<std::function<void()>> due = std::move(next_frame_);
    next_frame_ = std::move(this_frame_);
    // A moved-from vector has an unspecified content, so it is emptied explicitly. The jobs below
    // run from the local list, which lets them call next_frame without disturbing the loop.
    this_frame_.clear();
    for (auto& work : due) work();
}

void VantorAds::next_frame(std::function<void()> work) { this_frame_.push_back(std::move(work)); }

void VantorAds::on_destroyed() {
    // initialize, load and show were given a bare pointer to this component, so the network has to
    // drop it before the component goes.
    vantor().forget(this);
    if (admob_subscribed_) admob().app_state_changed = nullptr;
}

// Dereferenced without a check, as is vantor(): the world's services must hold both networks
// before on_created runs.
platform::AdMobNetwork& VantorAds::admob() { return *world()->services().admob; }

platform::VantorNetwork& VantorAds::vantor() { return *world()->services().vantor; }

bool VantorAds::vantor_ready() { return vantor().is_initialized(); }

// ---- Vantor initialisation -------------------------------------------------------------------

void VantorAds::load_vantor_ads() {
    // Initialisation belongs to the network, not to this component. If it is already done, the
    // completion step is called directly, so that the first loads are still asked for.
    if (vantor().is_initialized())
        OnInitializationComplete();
    else
        InitializeAds();
}

// OnInitializationFailed asks for this method by the string "InitializeAds", so a rename has to
// change that string and the entry in describe too.
void VantorAds::InitializeAds() {
    const bool ios = world()->services().app->platform() == platform::RunningPlatform::ios;
    _gameId = ios ? _iOSGameId : _androidGameId;
    vantor().initialize(_gameId, _testMode, this);
}

void VantorAds::OnInitializationComplete() {
    platform::log::trace("Vantor initialization complete.");
    // Scenes can call this method as well as the listener, so the network itself is asked before
    // anything is loaded.
    if (!vantor_ready()) return;
    LoadInerstitialAd();
    LoadRewardedAd();
}

// Retried until it succeeds.
void VantorAds::OnInitializationFailed(const std::string& message) {
    platform::log::trace("Vantor initialization failed: " + message);
    invoke("InitializeAds", init_retry_seconds);
}

void VantorAds::LoadInerstitialAd() {
    vantor().load(interstitial_placement, this);
}

void VantorAds::LoadRewardedAd() {
    vantor().load(rewarded_placement, this);
}

// ---- AdMob initialisation --------------------------------------------------------------------

void VantorAds::HandleInitCompleteAction() {
    // Puts the first four requests into on_update instead of making them inside the network's
    // callback. The queue is a member, so work still waiting goes away with the component.
    next_frame([this] {
        RequestInterstitial();
        RequestAndLoadAppOpenAd();
        Request_RV_Ad();
        Request_RV_Ita_Ad();
    });
}

// ---- interstitials ---------------------------------------------------------------------------

void VantorAds::ShowInterestialAds() {
    // The flag only states a preference: AdMob is also taken when Vantor is not initialised.
    if (Global::main_ita_admob || !vantor_ready())
        Show_admob_InterestialAds();
    else
        vantor().show(interstitial_placement, this);
}

void VantorAds::Show_admob_InterestialAds() { show_admob_interstitial(true); }

// Shows the held ad if it has loaded. Otherwise it requests one for a later call and, if allowed,
// lets Vantor serve this one. With both networks empty the chain ends: this method asks Vantor,
// on_show_failed calls back with false, a new AdMob request goes out, and nothing more is shown.
void VantorAds::show_admob_interstitial(bool vantor_may_serve) {
    if (interstitial && interstitial->is_loaded()) {
        interstitial->show();
        return;
    }
    RequestInterstitial();
    if (vantor_may_serve && vantor_ready()) vantor().show(interstitial_placement, this);
}

// Builds a new ad object for each request, and the closed handler calls this again so that the
// next ad is loading before it is wanted. The handlers are attached before load, so an event
// raised during load finds them in place.
void VantorAds::RequestInterstitial() {
    platform::AdMobNetwork& network = admob();
    interestial_id = android_ita_ad;
    interstitial = network.create_ad(AdKind::interstitial, interestial_id);
    platform::AdEvents& on = interstitial->events;
    on.loaded = [] { platform::log::info("HandleAdLoaded event received"); };
    on.failed_to_load = [this](const AdError&) { RequestInterstitial(); };
    on.opening = [] { platform::log::info("HandleAdOpening event received"); };
    on.closed = [this] { RequestInterstitial(); };
    interstitial->load({});
}

// Drops the current ad and requests its replacement. If none was ever requested, it does nothing
// and starts no request either.
void VantorAds::Destroy_Interstitial_Ad() {
    if (!interstitial) return;
    interstitial->destroy();
    RequestInterstitial();
}

// ---- rewarded videos -------------------------------------------------------------------------

void VantorAds::ShowRewardedAds() {
    // The rewarded interstitial needs no is_loaded test, because adLoadCallback stores it only
    // after its loaded event.
    const bool admob_has_one = (rewardedAd && rewardedAd->is_loaded()) || rewardedInterstitialAd;
    // The flag decides the order alone. In both branches the other network is tried second, and
    // the alert plays only when neither can serve.
    if (Global::main_RV_admob) {
        if (admob_has_one)
            Show_Admob_Walkthrough_RewardedAds();
        else if (vantor_ready())
            vantor().show(rewarded_placement, this);
        else
            play_no_video_alert();
    } else {
        if (vantor_ready())
            vantor().show(rewarded_placement, this);
        else if (admob_has_one)
            Show_Admob_Walkthrough_RewardedAds();
        else
            play_no_video_alert();
    }
}

// Prefers the rewarded ad, whose closed handler requests the next one, hence the early return.
// Without it the rewarded interstitial takes the turn and a new rewarded ad is requested here.
// on_show_failed calls this without checking for an ad, so both may be absent.
void VantorAds::Show_Admob_Walkthrough_RewardedAds() {
    if (rewardedAd && rewardedAd->is_loaded()) {
        rewardedAd->show();
        return;
    }
    ShowRewardedInterstitialAd();
    Request_RV_Ad();
}

void VantorAds::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->events.reward_earned = [this](const platform::AdReward&) { userEarnedRewardCallback(); };
        rewardedInterstitialAd->show();
        return;
    }
    // This load is too late for the current request: the player gets the alert now, and
    // adLoadCallback keeps the ad for a later one.
    Request_RV_Ita_Ad();
    play_no_video_alert();
}

void VantorAds::Request_RV_Ad() {
    platform::AdMobNetwork& network = admob();
    Rewarded_video_id = android_RV_ad;
    rewardedAd = network.create_ad(AdKind::rewarded, Rewarded_video_id);
    platform::AdEvents& on = rewardedAd->events;
    on.loaded = [] { platform::log::info("HandleRewardedAdLoaded event received"); };
    // A failed load waits for the next show request.
    on.opening = [] { platform::log::info("HandleRewardedAdOpening event received"); };
    on.failed_to_show = [](const AdError& e) {
        platform::log::info("HandleRewardedAdFailedToShow event received with message: " + e.message);
    };
    // Payment hangs on this event alone; closing the ad only requests the next one.
    on.reward_earned = [this](const platform::AdReward&) { Reward_climed(); };
    on.closed = [this] {
        platform::log::info("HandleRewardedAdClosed event received");
        Request_RV_Ad();
    };
    rewardedAd->load({});
}

void VantorAds::Request_RV_Ita_Ad() {
    platform::AdMobNetwork& network = admob();
    interestial_RV_id = android_ita_RV_ad;
    // Held while it loads; adLoadCallback takes it over.
    loading_rewarded_interstitial_ = network.create_ad(AdKind::rewarded_interstitial, interestial_RV_id);
    platform::AdEvents& on = loading_rewarded_interstitial_->events;
    // exchange empties the loading slot as it hands the ad over, so a finished ad is never also
    // held as a loading one.
    on.loaded = [this] { adLoadCallback(std::exchange(loading_rewarded_interstitial_, nullptr), nullptr); };
    on.failed_to_load = [this](const AdError& e) {
        loading_rewarded_interstitial_.reset();
        adLoadCallback(nullptr, &e);
    };
    loading_rewarded_interstitial_->load({});
}

// Its presentation events need nothing; the reward is hooked up when it is shown. Once shown it
// stays held and is not replaced.
void VantorAds::adLoadCallback(const std::shared_ptr<AdMobAd>& ad, const AdError* error) {
    // A failed load leaves an ad that is already held in place.
    if (error || !ad) return;
    rewardedInterstitialAd = ad;
}

void VantorAds::userEarnedRewardCallback() { Reward_climed(); }

// Payouts from both networks meet here. Coins are added before coin_update is called, so that it
// sees the new total. Without a game manager neither happens.
void VantorAds::Reward_climed() {
    if (!global) return;
    Global::add_coins(Global::rewarded_video_coins);
    global->coin_update();
}

platform::Animation* VantorAds::no_video_alert(platform::GameObject& alert) { return alert.get<platform::Animation>(); }

// A missing game manager or alert object is passed over silently; an alert without its Animation
// is logged with the same text the scene check reports.
void VantorAds::play_no_video_alert() {
    if (!global) return;
    platform::GameObject* alert = global->canvas_child("Rv_Ad_Alert");
    if (!alert) return;
    if (platform::Animation* anim = no_video_alert(*alert))
        anim->play();
    else
        platform::log::error(alert->path() + ": " + no_video_alert_fault);
}

void VantorAds::RV_Closed() {}

// ---- app-open ad -----------------------------------------------------------------------------

platform::AdRequest VantorAds::CreateAdRequest() const { return {{app_open_keyword}}; }

// Loads in a separate slot, so appOpenAd is set only once there is an ad to show; OnAppOpenAdLoad
// then shows it straight away.
void VantorAds::RequestAndLoadAppOpenAd() {
    platform::AdMobNetwork& network = admob();
    app_open_id = android_app_open_ad;
    loading_app_open_ = network.create_ad(AdKind::app_open, app_open_id);
    platform::AdEvents& on = loading_app_open_->events;
    on.loaded = [this] { OnAppOpenAdLoad(std::exchange(loading_app_open_, nullptr), nullptr); };
    on.failed_to_load = [this](const AdError& e) {
        loading_app_open_.reset();
        OnAppOpenAdLoad(nullptr, &e);
    };
    platform::AdRequest request = CreateAdRequest();
    request.orientation = platform::AdOrientation::landscape;
    loading_app_open_->load(request);
}

void VantorAds::OnAppOpenAdLoad(const std::shared_ptr<AdMobAd>& ad, const AdError* error) {
    if (error || !ad) return;
    appOpenAd = ad;
    // The expiry counts from the moment of loading: with the default four hours, an ad loaded at
    // 10:00 can be shown until just before 14:00.
    appOpenExpireTime = wall_clock() + APPOPEN_TIMEOUT;
    ShowAppOpenAd();
}

// The showing flag keeps a return to the foreground from starting the same ad again while it is
// up. The time test is strict, so an ad is no longer available at the exact expiry time.
bool VantorAds::IsAppOpenAdAvailable() const {
    return !isShowingAppOpenAd && appOpenAd && wall_clock() < appOpenExpireTime;
}

// A dismissed app-open ad is not reloaded: at most one shows per run.
void VantorAds::ShowAppOpenAd() {
    if (!IsAppOpenAdAvailable()) return;
    // Closing and failing to show end the same way. Once appOpenAd is empty, later foreground
    // events find nothing available. The null test covers a second event for an ad already
    // dropped.
    auto gone = [this] {
        isShowingAppOpenAd = false;
        if (appOpenAd) appOpenAd->destroy();
        appOpenAd.reset();
    };
    appOpenAd->events.closed = gone;
    appOpenAd->events.failed_to_show = [gone](const AdError&) { gone(); };
    // Set before show: if the failure handler runs inside show, its false must be the last value
    // written, or the flag would stay true.
    isShowingAppOpenAd = true;
    appOpenAd->show();
}

void VantorAds::OnAppStateChanged(platform::AppState state) {
    platform::log::info("App State is " + std::string(platform::app_state_name(state)));
    // Background changes are logged but show nothing. Showing waits for on_update, outside the
    // network's callback.
    next_frame([this, state] {
        if (state == platform::AppState::foreground) ShowAppOpenAd();
    });
}

// ---- banners and tools -----------------------------------------------------------------------

void VantorAds::RequestBanner() {
    platform::AdMobNetwork& network = admob();
    banner_id = android_bta_ad;
    bannerView = network.create_ad(AdKind::banner, banner_id, {320, 50, platform::BannerLayout::Corner::top_left});
    bannerView->load({});
}

void VantorAds::Show_Vantor_BannerAd() {
    if (vantor_ready()) vantor().show_banner(banner_placement, platform::BannerLayout::Corner::top_left);
}

void VantorAds::Hide_VantorBannerAd() {
    if (vantor_ready()) vantor().hide_banner();
}

// The two banners end differently: AdMob's is destroyed and needs a new RequestBanner, while
// Vantor's is only hidden.
void VantorAds::Hide_Banner_Ad() {
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    Hide_VantorBannerAd();
}

void VantorAds::ShowBannerAds() {}

void VantorAds::OpenAdInspector() {
    admob().open_ad_inspector();
}

// ---- Vantor events ---------------------------------------------------------------------------

void VantorAds::on_placement_loaded(const std::string& placement) {
    platform::log::trace("Vantor placement loaded: " + placement);
}

void VantorAds::on_placement_failed_to_load(const std::string& placement, const std::string& message) {
    platform::log::trace("Vantor placement " + placement + " failed to load: " + message);
    // The rewarded placement alone is asked for again here, after 5 seconds.
    if (placement == rewarded_placement) invoke("LoadRewardedAd", rewarded_reload_seconds);
}

// A failed Vantor show falls back to AdMob for the same kind. The interstitial fallback does not
// turn back to Vantor: with neither network filled that would ask both of them every frame.
void VantorAds::on_show_failed(const std::string& placement, const std::string& message) {
    platform::log::trace("Vantor show of " + placement + " failed: " + message);
    if (placement == rewarded_placement) {
        // Vantor is asked to refill before AdMob takes over the current request, so a later one
        // may find Vantor ready again.
        LoadRewardedAd();
        Show_Admob_Walkthrough_RewardedAds();
    } else if (placement == interstitial_placement) {
        show_admob_interstitial(false);
    }
}

// Game time stays at zero until on_show_complete sets it back to one, which it does for each
// placement and completion state.
void VantorAds::on_show_started(const std::string&) { world()->time_scale = stopped; }

void VantorAds::on_show_clicked(const std::string&) {}

// A skipped rewarded video pays too.
void VantorAds::on_show_complete(const std::string& placement, platform::VantorCompletion state) {
    world()->time_scale = running;
    if (placement == rewarded_placement) {
        if (state == platform::VantorCompletion::completed) {
            LoadInerstitialAd();
            Reward_climed();
        } else {
            Reward_climed();
            LoadRewardedAd();
        }
    } else if (placement == interstitial_placement) {
        LoadInerstitialAd();
    }
}

// ---- registration ----------------------------------------------------------------------------

void VantorAds::describe(platform::TypeBuilder<VantorAds>& t) {
    // The strings are the names scenes use, so their odd spellings have to stay as they are.
    // APPOPEN_TIMEOUT and wall_clock are not listed and remain settable from code only.
    t.field("_androidGameId", &VantorAds::_androidGameId)
        .field("_iOSGameId", &VantorAds::_iOSGameId)
        .field("_testMode", &VantorAds::_testMode)
        .field("android_app_open_ad", &VantorAds::android_app_open_ad)
        .field("android_bta_ad", &VantorAds::android_bta_ad)
        .field("android_ita_ad", &VantorAds::android_ita_ad)
        .field("android_RV_ad", &VantorAds::android_RV_ad)
        .field("android_ita_RV_ad", &VantorAds::android_ita_RV_ad)
        .method("ShowInterestialAds", &VantorAds::ShowInterestialAds)
        .method("ShowRewardedAds", &VantorAds::ShowRewardedAds)
        .method("RequestBanner", &VantorAds::RequestBanner)
        .method("Show_Vantor_BannerAd", &VantorAds::Show_Vantor_BannerAd)
        .method("Hide_VantorBannerAd", &VantorAds::Hide_VantorBannerAd)
        .method("Hide_Banner_Ad", &VantorAds::Hide_Banner_Ad)
        .method("ShowBannerAds", &VantorAds::ShowBannerAds)
        .method("Destroy_Interstitial_Ad", &VantorAds::Destroy_Interstitial_Ad)
        .method("OpenAdInspector", &VantorAds::OpenAdInspector)
        .method("RV_Closed", &VantorAds::RV_Closed)
        .method("load_vantor_ads", &VantorAds::load_vantor_ads)
        .method("InitializeAds", &VantorAds::InitializeAds)
        .method("OnInitializationComplete", &VantorAds::OnInitializationComplete)
        .method("LoadInerstitialAd", &VantorAds::LoadInerstitialAd)
        .method("LoadRewardedAd", &VantorAds::LoadRewardedAd)
        .method("HandleInitCompleteAction", &VantorAds::HandleInitCompleteAction)
        .method("RequestInterstitial", &VantorAds::RequestInterstitial)
        .method("Show_admob_InterestialAds", &VantorAds::Show_admob_InterestialAds)
        .method("Request_RV_Ad", &VantorAds::Request_RV_Ad)
        .method("Show_Admob_Walkthrough_RewardedAds", &VantorAds::Show_Admob_Walkthrough_RewardedAds)
        .method("Request_RV_Ita_Ad", &VantorAds::Request_RV_Ita_Ad)
        .method("ShowRewardedInterstitialAd", &VantorAds::ShowRewardedInterstitialAd)
        .method("userEarnedRewardCallback", &VantorAds::userEarnedRewardCallback)
        .method("Reward_climed", &VantorAds::Reward_climed)
        .method("RequestAndLoadAppOpenAd", &VantorAds::RequestAndLoadAppOpenAd)
        .method("ShowAppOpenAd", &VantorAds::ShowAppOpenAd);
}

}  // namespace ads
