#include "app/options.hpp"

#include <charconv>
#include <cstring>
#include <unistd.h>

#include "app/script_commands.hpp"

namespace app {

namespace {
bool parse_uint(const char* text, std::uint32_t& out) {
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), out);
    return ec == std::errc{} && *end == '\0' && *text != '\0';
}

bool parse_screen(const char* text, int& w, int& h) {
    std::uint32_t a = 0, b = 0;
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    std::string first(text, x);
    if (!parse_uint(first.c_str(), a) || !parse_uint(x + 1, b) || a < 16 || b < 16 || a > 16384 || b > 16384)
        return false;
    w = int(a);
    h = int(b);
    return true;
}
}  // namespace

std::string usage() {
    return "usage: escape [flags]            play in a window\n"
           "       escape --headless [flags] run without a window (scripted input, virtual clock)\n"
           "       escape --script FILE [flags]  play a script in the window, one game step a frame\n"
           "       escape COMMAND ...        a tool command; escape COMMAND --help tells its own flags\n"
           "\n"
           "flags:\n"
           "  --headless            no window and no sound device; virtual clock\n"
           "  --scene FILE          scene file inside the content folder (default scene.json)\n"
           "  --content DIR         content folder (default: the build's content folder)\n"
           "  --save-dir DIR        persistent data folder (default $XDG_DATA_HOME/escape)\n"
           "  --script FILE         headless or window: run the commands of FILE, one a line\n"
           "  --screenshots DIR     folder for the script's screenshot command (default .)\n"
           "  --keys-script FILE    headless: play the script's presses by focus moves and Enter and\n"
           "                        write the keyboard-only script that played to FILE\n"
           "  --pad-script FILE     the same with a game controller's buttons and stick\n"
           "  --platform NAME       running platform: android (default), web, ios, other\n"
           "  --ads MODE            simulated ad networks: fill (default), empty (no fill), fail\n"
           "  --set KEY=VALUE       override a setting (repeatable)\n"
           "  --log-level LEVEL     trace, info (default), warning, error\n"
           "  --seed N              seed of the game's random numbers (default 1)\n"
           "  --screen WxH          screen size in pixels (default 1600x720)\n"
           "  --fullscreen          desktop: start in fullscreen (F11 toggles)\n"
           "  --frames N            desktop: quit after N frames (smoke tests, measurements)\n"
           "  --new-game            start over: delete this game's save (and its backup) first\n"
           "  --strict              refuse a scene with any fault, also those the game plays on with\n"
           "  --help                this text\n"
           "\n"
           "headless script commands (--script FILE, one a line; # starts a comment):\n" +
           script_commands_help();
}

bool parse_options(int argc, char** argv, int first, Options& o, std::string& error) {
    for (int i = first; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--fullscreen") {
            o.fullscreen = true;
        } else if (flag == "--new-game") {
            o.new_game = true;
        } else if (flag == "--strict") {
            o.strict = true;
        } else if (flag == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (flag == "--content") {
            if (!value(v)) return false;
            o.content = v;
        } else if (flag == "--save-dir") {
            if (!value(v)) return false;
            o.save_dir = v;
        } else if (flag == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (flag == "--keys-script" || flag == "--pad-script") {
            if (!value(v)) return false;
            o.translated_script = v;
            o.translate_to_pad = flag == "--pad-script";
        } else if (flag == "--screenshots") {
            if (!value(v)) return false;
            o.screenshots = v;
        } else if (flag == "--platform") {
            if (!value(v)) return false;
            if (!platform::parse_running_platform(v, o.platform)) {
                error = std::string("unknown platform ") + v + " (android, web, ios, other)";
                return false;
            }
        } else if (flag == "--ads") {
            if (!value(v)) return false;
            platform::AdFill fill;
            if (!platform::parse_ad_fill(v, fill)) {
                error = std::string("unknown ad mode ") + v + " (fill, empty, fail)";
                return false;
            }
            o.ads = fill;
        } else if (flag == "--set") {
            if (!value(v)) return false;
            if (!std::strchr(v, '=') || *v == '=') {
                error = std::string("--set takes KEY=VALUE, not ") + v;
                return false;
            }
            o.settings.emplace_back(v);
        } else if (flag == "--log-level") {
            if (!value(v)) return false;
            if (!platform::log::parse_level(v, o.log_level)) {
                error = std::string("unknown log level ") + v;
                return false;
            }
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            if (!parse_uint(v, o.seed)) {
                error = std::string("--seed takes a whole number, not ") + v;
                return false;
            }
        } else if (flag == "--frames") {
            std::uint32_t n = 0;
            if (!value(v)) return false;
            if (!parse_uint(v, n) || n == 0) {
                error = std::string("--frames takes a positive whole number, not ") + v;
                return false;
            }
            o.frames = long(n);
        } else if (flag == "--screen") {
            if (!value(v)) return false;
            if (!parse_screen(v, o.screen_width, o.screen_height)) {
                error = std::string("--screen takes WIDTHxHEIGHT, not ") + v;
                return false;
            }
        } else {
            error = "unknown flag " + flag;
            return false;
        }
    }
    if (o.content.empty()) o.content = default_content_folder();
    return true;
}

std::filesystem::path default_content_folder() {
    // The build lays the content out at <build>/content, beside <build>/app/escape.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "content";
    return exe.parent_path().parent_path() / "content";
}

}  // namespace app
