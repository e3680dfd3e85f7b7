#pragma once
// Application services the game asks the device for: which platform it runs on, the package
// identifier, the screen size, opening an address in the browser or store, quitting, vibration,
// random integers, screen capture and sprite resources. The front-end fills in what only it knows
// (platform, screen size, the capture and sprite hooks) and reads the quit flag each frame.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "runtime/math.hpp"

namespace platform {

class Settings;

enum class RunningPlatform { android, web, ios, other };

// "android", "web", "ios", "other"; false for anything else.
bool parse_running_platform(std::string_view name, RunningPlatform& out);
std::string_view running_platform_name(RunningPlatform platform);

// Hands an address to the system. Only called with addresses AppServices::open_url accepted.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const std::string& url) = 0;
};

// Starts `xdg-open URL` directly (no shell) and does not wait for it; finished children are reaped
// on later calls and on destruction.
class SystemUrlOpener : public UrlOpener {
public:
    ~SystemUrlOpener() override;
    bool open(const std::string& url) override;

private:
    void reap_finished();
    std::vector<int> children_;
};

// Keeps the addresses instead of opening them: headless runs and tests.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// How the pointer's picture is shown: as the system's cursor where it can be, or always drawn
// by the game.
enum class CursorMode { automatic, force_software };

struct Cursor {
    std::string image_path;  // content path; empty for the system's own arrow
    Vec2 hot_spot{};         // pixel of the picture that points, from its top-left
    CursorMode mode = CursorMode::automatic;
};

// Handle of a sprite resource loaded through the front-end; 0 is "none".
using SpriteHandle = std::uint32_t;

class AppServices {
public:
    // The package identifier comes from the setting "package_identifier".
    AppServices(const Settings& settings, std::unique_ptr<UrlOpener> opener);

    RunningPlatform platform() const { return platform_; }
    void set_platform(RunningPlatform platform) { platform_ = platform; }

    const std::string& package_identifier() const { return package_identifier_; }
    void set_package_identifier(std::string id) { package_identifier_ = std::move(id); }

    ScreenSize screen_size() const { return screen_; }
    void set_screen_size(ScreenSize size) { screen_ = size; }

    // Where the outward effects are printed as JSON lines, in order with the host calls: every
    // address handed to the opener ({"open": URL}) or refused ({"open_refused": URL, "reason": WHY})
    // and every vibration ({"vibrate": "once"}). Null (the default): nowhere.
    void set_effect_output(std::ostream* out) { effects_ = out; }

    // Refuses (logs an error, returns false) an address that is empty, holds a control character
    // or has a scheme other than http, https or market: addresses may come from the remote sheet,
    // and a bare path or file: address would make the desktop open a local file.
    bool open_url(const std::string& url);

    // A web page cannot close itself; every other platform quits.
    bool can_quit() const { return platform_ != RunningPlatform::web; }
    void quit();
    bool quit_requested() const { return quit_requested_; }
    // The game starts again from its scene, as a new launch would (the front-end reloads it after
    // the current frame). take_restart_request() answers once per request.
    void restart();
    bool take_restart_request() { return std::exchange(restart_requested_, false); }

    void vibrate();
    int vibration_count() const { return vibrations_; }

    void seed(std::uint32_t value) { random_.seed(value); }
    // Uniform in [min, max_exclusive); min when max_exclusive <= min. The same sequence for a seed
    // on every standard library (the distribution is our own, only the engine is std's).
    int random_int(int min, int max_exclusive);

    // Makes the picture the pointer's cursor. It is remembered (headless runs have no pointer to
    // show it on) and handed to the front-end's hook when there is one.
    void set_cursor(const std::string& image_path, Vec2 hot_spot, CursorMode mode = CursorMode::automatic);
    const Cursor& cursor() const { return cursor_; }

    // The system clipboard, through the front-end's hooks. Without them (headless runs) the text
    // stays here, so what was copied can be pasted again in the same run.
    using PasteDone = std::function<void(std::optional<std::string> text)>;
    void copy_text(const std::string& text);
    // Calls `done` with the clipboard's text (nothing when there is none or it cannot be read):
    // at once, or later when the front-end has to ask (the browser page asks the player).
    void paste_text(PasteDone done);
    const std::optional<std::string>& clipboard() const { return clipboard_; }

    std::function<void(const std::string& image_path, Vec2 hot_spot)> cursor_hook;
    std::function<void(const std::string& text)> copy_hook;
    std::function<void(PasteDone done)> paste_hook;
    std::function<bool(const std::string& path)> capture_hook;
    std::function<SpriteHandle(const std::string& path)> load_sprite_hook;
    std::function<bool(SpriteHandle)> unload_sprite_hook;

    // These delegate to the hooks; without a hook they log an error and fail.
    bool capture_screen(const std::string& path);
    SpriteHandle load_sprite(const std::string& path);
    bool unload_sprite(SpriteHandle sprite);

private:
    RunningPlatform platform_ = RunningPlatform::android;
    std::string package_identifier_;
    ScreenSize screen_;
    std::unique_ptr<UrlOpener> opener_;
    std::ostream* effects_ = nullptr;
    bool quit_requested_ = false;
    bool restart_requested_ = false;
    Cursor cursor_;
    std::optional<std::string> clipboard_;
    int vibrations_ = 0;
    std::mt19937 random_;
};

}  // namespace platform
