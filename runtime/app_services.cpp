/*
 * Carries out requests to the device, either directly or through hooks that the front-end
 * installs. An address goes through refusal first and reaches the opener only if accepted; the
 * system opener starts a child process and remembers its pid for later reaping. Quit and restart
 * just raise flags for the front-end to read. The cursor and copied text are stored before their
 * hooks run, so both work without a front-end.
 */
#include "runtime/app_services.hpp"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

#include "runtime/json_line.hpp"
#include "runtime/log.hpp"
#include "runtime/settings.hpp"

extern char** environ;

namespace platform {
namespace {

// Indexed by the numeric value of RunningPlatform, so the order must match the enum: 0 is android,
// 3 is other.
constexpr std::string_view platform_names[] = {"android", "web", "ios", "other"};

// Why an address may not be opened, or empty when it may.
std::string_view refusal(std::string_view url) {
    if (url.empty()) return "empty address";
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as below
    // 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return "control character in address";
    size_t colon = url.find(':');
    std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (scheme != "http" && scheme != "https" && scheme != "market") return "not an http, https or market address";
    return {};
}

}  // namespace

bool parse_running_platform(std::string_view name, RunningPlatform& out) {
    for (size_t i = 0; i < std::size(platform_names); ++i) {
        if (platform_names[i] == name) {
            out = RunningPlatform(i);
            return true;
        }
    }
    return false;
}

std::string_view running_platform_name(RunningPlatform platform) {
    size_t i = size_t(platform);
    return i < std::size(platform_names) ? platform_names[i] : "?";
}

SystemUrlOpener::~SystemUrlOpener() { reap_finished(); }

void SystemUrlOpener::reap_finished() {
    // WNOHANG makes waitpid return 0 while a child still runs, which keeps its pid; a reaped child
    // or an error gives nonzero and is dropped.
    std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool SystemUrlOpener::open(const std::string& url) {
    reap_finished();
    char program[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, hence strerror(rc). Success means the process
    // started, not that the address was shown.
    int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::error("open_url: cannot start xdg-open: " + std::string(std::strerror(rc)));
        return false;
    }
    children_.push_back(pid);
    log::info("open_url: " + url);
    return true;
}

bool RecordingUrlOpener::open(const std::string& url) {
    opened_.push_back(url);
    return true;
}

AppServices::AppServices(const Settings& settings, std::unique_ptr<UrlOpener> opener)
    : package_identifier_(settings.get_string("package_identifier")), opener_(std::move(opener)) {}

bool AppServices::open_url(const std::string& url) {
    if (std::string_view why = refusal(url); !why.empty()) {
        log::error("open_url: refused '" + url + "': " + std::string(why));
        write_json_line(effects_, {{"open_refused", url}, {"reason", why}});
        return false;
    }
    write_json_line(effects_, {{"open", url}});
    return opener_->open(url);
}

void AppServices::restart() {
    log::info("restart requested");
    restart_requested_ = true;
}

void AppServices::quit() {
    log::info("quit requested");
    quit_requested_ = true;
}

void AppServices::vibrate() {
    ++vibrations_;
    log::trace("vibrate");
    write_json_line(effects_, {{"vibrate", "once"}});
}

int AppServices::random_int(int min, int max_exclusive) {
    if (max_exclusive <= min) return min;
    // Rejection sampling on the raw 32-bit engine output keeps the result unbiased.
    const std::uint64_t span = std::uint64_t(std::int64_t(max_exclusive) - min);
    // The largest multiple of span within 2^32: for min -2 and max 4 the span is 6 and the limit
    // 4294967292, so the top four engine values are drawn again. An r of 10 then gives -2 + 4 = 2.
    const std::uint64_t limit = (std::uint64_t(1) << 32) / span * span;
    std::uint64_t r;
    do {
        r = random_();
    } while (r >= limit);
    return int(std::int64_t(min) + std::int64_t(r % span));
}

void AppServices::set_cursor(const std::string& image_path, Vec2 hot_spot, CursorMode mode) {
    cursor_ = {image_path, hot_spot, mode};
    if (cursor_hook) cursor_hook(image_path, hot_spot);
}

void AppServices::copy_text(const std::string& text) {
    clipboard_ = text;
    if (copy_hook) copy_hook(text);
}

// Without a hook, done runs before this returns and gets an empty optional if nothing was copied
// yet.
void AppServices::paste_text(PasteDone done) {
    if (paste_hook)
        paste_hook(std::move(done));
    else
        done(clipboard_);
}

bool AppServices::capture_screen(const std::string& path) {
    if (!capture_hook) {
        log::error("capture_screen: no screen to capture");
        return false;
    }
    return capture_hook(path);
}

SpriteHandle AppServices::load_sprite(const std::string& path) {
    if (!load_sprite_hook) {
        log::error("load_sprite: no sprite loader for " + path);
        return 0;
    }
    return load_sprite_hook(path);
}

bool AppServices::unload_sprite(SpriteHandle sprite) {
    if (!unload_sprite_hook) {
        log::error("unload_sprite: no sprite loader");
        return false;
    }
    return unload_sprite_hook(sprite);
}

}  // namespace platform
