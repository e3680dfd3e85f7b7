#pragma once
// The skeleton scene the game manager needs and one run of the game over it, with recording
// devices and a save folder of its own, driven through the real frame loop.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/VantorAds.hpp"
#include "runtime/app_services.hpp"
#include "runtime/audio.hpp"
#include "runtime/data_folder.hpp"
#include "runtime/host_bridge.hpp"
#include "formats/save_codec.hpp"
#include "runtime/settings.hpp"
#include "sim/simulated_ad_networks.hpp"
#include "runtime/world.hpp"

namespace core {
class Global;
}

namespace testing_support {

// Every sound the game plays, as the skeleton's sound table holds them ("Bg_snd" loops).
const std::vector<std::string>& game_sound_names();

// Root (with the Global, wired) and every object the game manager finds by path:
//   Title (Test_Btn, version, inst, Play_Page/Resume, Play_Page/Alert), black, Bg1, Box,
//   inventory (Web_logo, Android_link, Boxes), Left_Menu (Book, Video_Btn and Area_Show each with
//   coin and i_con, Purchase/i_con, More_Games, Home, Android, Sound with its three mode children,
//   Loader with the percentage label Percent, Coins/coin_txt), zoom_container (zoom_close, bg,
//   bg_zoom, ibg, skip), testing_mc with its seven parts, the popups Exit, More_Games, RV_Popup,
//   the completion page AndroidComplete/Score, black_mc, the templates, Area_Shower and the
//   AudioManager. Its Global is no testing build. The scene is not started.
std::shared_ptr<platform::GameObject> build_game_scene();

// Gives a game scene its ad adapter: "VantorAds" (the adapter, named by the Global's VantorAds
// field) and the alert "Rv_Ad_Alert" that plays when no rewarded video is there, both under the
// root. The adapter starts both ad networks when the run starts.
ads::VantorAds& add_ad_adapter(platform::GameObject& root);

// The record in a save file, or nothing when the file is missing or does not decode.
std::optional<platform::SaveRecord> read_save(const std::filesystem::path& file);
// Writes `record` as a save file (plainly: the game's own writer is not what is under test).
void write_save(const std::filesystem::path& file, const platform::SaveRecord& record);
void write_bytes(const std::filesystem::path& file, std::string_view bytes);
std::string read_bytes(const std::filesystem::path& file);

// A fresh folder for one test under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct GameSetup {
    platform::RunningPlatform platform = platform::RunningPlatform::android;
    // Set on the scene's Global before start-up; left out, the scene's own value holds.
    std::optional<bool> testing{};
    std::optional<bool> package_build{};
    platform::ScreenSize screen{1600, 720};
};

class GameRun {
public:
    static constexpr float frame = 1.0f / 60.0f;

    // Resets the class-wide state first, so each run starts as a new process would.
    explicit GameRun(const std::filesystem::path& save_dir, GameSetup setup = {});
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Applies the setup's flags to the scene's Global and starts the world: start-up runs here.
    // The run must own the scene alone (pass it with std::move).
    void start(std::shared_ptr<platform::GameObject> scene = build_game_scene());

    core::Global& global();
    // The object at `path` from the root; throws (failing the test) when there is none.
    platform::GameObject& at(std::string_view path);
    bool active(std::string_view path) { return at(path).active_self(); }
    // The UiText of the object at `path`.
    std::string text(std::string_view path);

    void step(int frames = 1);
    // Steps the frames that make `seconds` of game time.
    void wait(double seconds);
    // A key pressed and released within one frame.
    void press(platform::Key key);
    // Steps until the ad networks have started and loaded every ad, and the app-open ad shown
    // at start has gone again.
    void settle_ads();

    // Plays, stops, pauses in the order asked, as "play Bg_snd", "stop Bg_snd", "pause".
    std::vector<std::string> audio_log() const;

    GameSetup setup;
    std::filesystem::path save_dir;
    platform::RecordingAudioDevice audio;  // before the world: players go before their device
    platform::Settings settings;
    platform::RecordingUrlOpener* urls = nullptr;  // the addresses the game opened; owned by app
    platform::AppServices app;
    platform::RecordingHost host;
    platform::DataFolder data;
    // Both ad networks, on the run's unscaled clock, served on android and ios as in the app.
    platform::SimulatedAdNetworks ads;
    platform::World world;
};

}  // namespace testing_support
