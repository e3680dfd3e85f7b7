#pragma once
// One run of the game: settings, platform services, the world and its scene, wired together.
// The desktop, headless and test front-ends differ only in the devices they hand in.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/options.hpp"
#include "platform/app_services.hpp"
#include "platform/asset_cache.hpp"
#include "platform/audio.hpp"
#include "platform/data_folder.hpp"
#include "platform/host_bridge.hpp"
#include "platform/http.hpp"
#include "platform/image.hpp"
#include "platform/sdl_renderer.hpp"
#include "platform/settings.hpp"
#include "platform/world.hpp"

namespace app {

// Every script type of every layer, registered once.
void register_all_types();

class Session {
public:
    // `events` receives the JSON lines of host calls (headless prints them on stdout).
    Session(const Options& options, std::unique_ptr<platform::AudioDevice> audio,
            std::unique_ptr<platform::UrlOpener> opener, std::ostream* events);
    ~Session();

    // Loads settings and the scene and starts the world; false with the reasons in `error`.
    bool open(std::string& error);

    void step(float dt) { world_.step(dt); }
    platform::World& world() { return world_; }
    platform::AppServices& app() { return *app_; }
    platform::AudioDevice& audio() { return *audio_; }
    platform::AssetCache& assets() { return assets_; }
    platform::RecordingHost& host() { return host_; }
    platform::HttpClient& http() { return http_; }
    const Options& options() const { return options_; }
    // One JSON line of the game's state ("{}" while the scene has no game manager).
    std::string state_line();
    // The current frame drawn in software at the game's screen size (also the game's own
    // screen capture when no window draws it).
    platform::Image render_frame();
    bool write_screenshot(const std::filesystem::path& path);

private:
    Options options_;
    platform::Settings settings_;
    std::unique_ptr<platform::AudioDevice> audio_;
    std::unique_ptr<platform::AppServices> app_;
    platform::AssetCache assets_;
    platform::HttpClient http_;
    platform::RecordingHost host_;
    std::unique_ptr<platform::DataFolder> data_;
    std::unique_ptr<platform::SdlBackend> capture_;  // made on the first picture
    // Last: the scene goes before the services its scripts hold on to.
    platform::World world_;
};

}  // namespace app
