/*
 * Owns a set of inert devices and hands out pointers to them through a Services. The constructor
 * builds them together in one Devices block, and fill() then writes their addresses into the
 * caller's struct, so the DefaultServices object must outlive every use of those pointers. The
 * devices answer calls with fixed results or a log line, which lets game code run without testing
 * for an absent device. One ad object stands behind both ad slots.
 */
#include "runtime/default_services.hpp"

#include <string>
#include <string_view>

#include "runtime/ad_networks.hpp"
#include "runtime/app_services.hpp"
#include "runtime/asset_cache.hpp"
#include "runtime/audio.hpp"
#include "runtime/data_folder.hpp"
#include "runtime/host_bridge.hpp"
#include "runtime/http.hpp"
#include "runtime/log.hpp"
#include "runtime/push_notifications.hpp"
#include "runtime/runtime_permissions.hpp"
#include "runtime/screenshot_capture.hpp"
#include "runtime/settings.hpp"
#include "runtime/world.hpp"

namespace platform {

namespace {

// No sound output: nothing ever plays; the pause is kept so the game reads back what it set.
class SilentAudioDevice final : public AudioDevice {
public:
    void set_paused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }
    MixFormat format() const override { return {}; }

protected:
    void start(size_t, const SoundPlayer&) override {}
    void stop(size_t, const SoundPlayer&) override {}
    // Answers false even straight after start(), so a caller that polls for the end of a sound
    // sees it as over at once.
    bool playing(size_t) const override { return false; }
    void release(size_t) override {}

private:
    bool paused_ = false;
};

// No page around the game: a call meant for one is a fault of the wiring, logged by its name.
class NoPageHost final : public HostBridge {
public:
    void gd_ad_fun() override { missing("gd_ad_fun"); }
    void gd_RV_ad_fun() override { missing("gd_RV_ad_fun"); }
    void send_message_fun(const std::string&, const std::string& name, const std::string&) override {
        missing("the message " + name);
    }
    void SyncFiles() override { missing("SyncFiles"); }
    void eval_script(const std::string&) override { missing("a script"); }

private:
    static void missing(const std::string& what) { log::error("no web page host for " + what); }
};

class NoAd final : public AdMobAd {
public:
    explicit NoAd(AdKind kind) : kind_(kind) {}
    AdKind kind() const override { return kind_; }
    void load(const AdRequest&) override {}
    bool is_loaded() const override { return false; }
    void show() override {}
    void destroy() override {}

private:
    AdKind kind_;
};

// A platform without ad networks: neither network ever finishes initialising, so nothing is
// loaded, shown or called back. The first start-up says so, once.
class NoAdNetworks final : public AdMobNetwork, public VantorNetwork {
public:
    void set_request_configuration(const AdRequestConfiguration&) override {}
    void set_ios_app_pause_on_background(bool) override {}
    void initialize(std::function<void()>) override { report(); }
    // Hands back a real object rather than null, so the caller can go on to load() and show() it.
    // Its is_loaded() stays false, and kind() still gives the kind asked for.
    std::shared_ptr<AdMobAd> create_ad(AdKind kind, const std::string&, BannerLayout) override {
        return std::make_shared<NoAd>(kind);
    }
    void open_ad_inspector() override {}

    bool is_initialized() const override { return false; }
    void initialize(const std::string&, bool, VantorInitializationListener*) override { report(); }
    void load(const std::string&, VantorLoadListener*) override {}
    void show(const std::string&, VantorShowListener*) override {}
    void show_banner(const std::string&, BannerLayout::Corner) override {}
    void hide_banner() override {}
    void forget(const void*) override {}

    void poll() override {}

private:
    // Both initialize() overloads come here and share reported_, so starting the two networks logs
    // one warning, not two.
    void report() {
        if (reported_) return;
        reported_ = true;
        log::warning("ads: this platform has no ad networks");
    }
    bool reported_ = false;
};

}  // namespace

struct DefaultServices::Devices {
    SilentAudioDevice audio;
    Settings settings;
    // Members are built in declaration order and app's constructor takes settings, so settings has
    // to stay declared above app.
    AppServices app{settings, std::make_unique<RecordingUrlOpener>()};
    HttpClient http{HttpClient::offline};
    NoPageHost host;
    AssetCache assets{AssetCache::no_content};
    DataFolder data = DataFolder::none();
    NoAdNetworks ads;
    SimulatedPushNotifications push;
    SimulatedPermissions permissions;
    ScreenshotCapture screenshots{[] { return Image{}; }};
};

DefaultServices::DefaultServices() : devices_(std::make_unique<Devices>()) {
    // Not a phone: no platform of the game's own.
    devices_->app.set_platform(RunningPlatform::other);
}

// Defined here, where Devices is complete: unique_ptr cannot delete the type from the header,
// which merely declares it.
DefaultServices::~DefaultServices() = default;

// Replaces the whole struct, so a front-end must set its own slots after this call; a second call
// would overwrite them. The slots borrow the devices and own nothing. admob and vantor receive the
// same object through its two base classes.
void DefaultServices::fill(Services& services) {
    Devices& d = *devices_;
    services = {.audio = &d.audio,
                .app = &d.app,
                .settings = &d.settings,
                .http = &d.http,
                .host = &d.host,
                .assets = &d.assets,
                .data = &d.data,
                .admob = &d.ads,
                .vantor = &d.ads,
                .push = &d.push,
                .permissions = &d.permissions,
                .screenshots = &d.screenshots};
}

}  // namespace platform
