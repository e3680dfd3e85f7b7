#pragma once
// One run of the game: settings, platform services, the world and its scene, wired together.
// The desktop, headless and test front-ends differ only in the devices they hand in.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/options.hpp"
#include "runtime/app_services.hpp"
#include "runtime/asset_cache.hpp"
#include "runtime/audio.hpp"
#include "runtime/data_folder.hpp"
#include "runtime/host_bridge.hpp"
#include "runtime/http.hpp"
#include "formats/image.hpp"
#include "runtime/offscreen_renderer.hpp"
#include "runtime/push_notifications.hpp"
#include "runtime/runtime_permissions.hpp"
#include "runtime/screenshot_capture.hpp"
#include "runtime/settings.hpp"
#include "sim/simulated_ad_networks.hpp"
#include "runtime/world.hpp"

namespace app {

// Every script type of every layer, registered once.
void register_all_types();
// Every script's class-wide state back to what a new process starts with (the resets the
// registry took from the types).
void reset_all_class_state();

class Session {
public:
    // `events` receives the JSON lines of host calls, ad requests and outward effects (sounds,
    // addresses opened, vibrations); headless prints them on stdout.
    Session(const Options& options, std::unique_ptr<platform::AudioDevice> audio,
            std::unique_ptr<platform::UrlOpener> opener, std::ostream* events);
    ~Session();

    // Loads settings and the scene and starts the world; false with the reasons in `error`.
    bool open(std::string& error);
    // A real page host (the web build) instead of the recording one; before open().
    void use_host(platform::HostBridge& page_host) { page_host_ = &page_host; }

    // One frame; a restart the game asked for in it reloads the scene afterwards.
    void step(float dt);
    platform::World& world() { return world_; }
    platform::AppServices& app() { return *app_; }
    platform::AudioDevice& audio() { return *audio_; }
    platform::AssetCache& assets() { return assets_; }
    platform::RecordingHost& host() { return host_; }
    // The simulated AdMob and Vantor networks (served on android and ios only).
    platform::SimulatedAdNetworks& ad_networks() { return ad_networks_; }
    platform::HttpClient& http() { return http_; }
    // The simulated device services: the push SDK, the permission dialogs (the network is granted)
    // and the screenshot package over render_frame().
    platform::SimulatedPushNotifications& push() { return push_; }
    platform::SimulatedPermissions& permissions() { return permissions_; }
    const Options& options() const { return options_; }
    // One JSON line of the game's state ("{}" while the scene has no game manager).
    std::string state_line();
    // The current frame drawn in software at the game's screen size (also the game's own
    // screen capture when no window draws it).
    platform::Image render_frame();
    // render_frame draws with this renderer (null: a fresh software one each time): the desktop
    // window's own when SDL draws it in software, whose textures already hold the pictures.
    void capture_with(platform::OffscreenRenderer* renderer) { capture_with_ = renderer; }
    bool write_screenshot(const std::filesystem::path& path);

private:
    // The scene file loaded and checked; null with the reasons in `error`.
    std::shared_ptr<platform::GameObject> load_scene(std::string& error);

    Options options_;
    platform::Settings settings_;
    std::unique_ptr<platform::AudioDevice> audio_;
    std::unique_ptr<platform::AppServices> app_;
    platform::AssetCache assets_;
    platform::HttpClient http_;
    platform::RecordingHost host_;
    platform::SimulatedAdNetworks ad_networks_;
    platform::HostBridge* page_host_ = nullptr;
    platform::OffscreenRenderer* capture_with_ = nullptr;
    platform::SimulatedPushNotifications push_;
    platform::SimulatedPermissions permissions_{{"android.permission.INTERNET"}};
    platform::ScreenshotCapture screenshots_{[this] { return render_frame(); }};
    std::unique_ptr<platform::DataFolder> data_;
    // Last: the scene goes before the services its scripts hold on to.
    platform::World world_;
};

}  // namespace app
