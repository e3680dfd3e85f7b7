/*
 * Turns the command line into an Options value and prints the same flags as help text or a README
 * table. One list of rows serves both uses: each row carries its name, its help and a function
 * that writes into the Options it was built for. Parsing runs the list through read_flags, and the
 * help functions build it over a scratch Options just to read the texts. A new flag therefore
 * needs one row here to be both accepted and listed.
 */
#include "app/options.hpp"

#include <charconv>
#include <cstring>
#include <functional>
#include <unistd.h>

#include "app/flag.hpp"
#include "app/help_text.hpp"
#include "app/script_commands.hpp"

namespace app {

namespace {
// Accepts decimal digits alone: from_chars takes no sign or leading space for an unsigned type and
// reports overflow, and the check on `end` refuses trailing text. On "12a" it returns false
// although `out` already holds 12, so callers must not use `out` after a failure.
bool parse_uint(const char* text, std::uint32_t& out) {
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), out);
    return ec == std::errc{} && *end == '\0' && *text != '\0';
}

// Splits at the first 'x': "800x600" gives "800" and "600", while "800x600x2" fails because
// "600x2" is no whole number. Both sides must lie in 16 to 16384, which also makes the casts to
// int lossless. The outputs are written only once both sides pass, so a refused size leaves the
// old one in place.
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

// A flag's row with its help; `value` empty: a switch.
Flag row(std::string_view name, std::string_view value, std::string_view help, Take take,
         std::string_view details = {}) {
    // A non-empty `needs` is what makes read_flags fetch a value, so a row with a value name gets
    // a non-null pointer in its take, and the functions below use it without a check. A switch
    // gets null.
    Flag f{name, value.empty() ? "" : "a value", std::move(take)};
    f.value = value;
    f.help = help;
    f.details = details;
    return f;
}

// The game's flags in the order --help and the README list them.
std::vector<Flag> game_flags(Options& o) {
    using Reason = std::optional<std::string>;
    // The functions in these rows hold references into `o`, so the list must not be used after
    // that Options is gone. Names are matched whole, so the order of rows affects the printed
    // lists and not the parsing.
    return {
        row("--headless", "", "no window and no sound device; virtual clock", set_true(o.headless)),
        scene_flag(o),
        content_flag(o),
        row("--save-dir", "DIR", "folder of the save file (default `$XDG_DATA_HOME/escape`)", keep(o.save_dir)),
        row("--new-game", "", "start over: delete this game's save (and its backup) first", set_true(o.new_game)),
        row("--strict", "", "refuse a scene with any fault, also those the game plays on with", set_true(o.strict),
            "Without it the game plays on with the faults its scripts can stand (a zoom hotspot, door, collectable "
            "or board whose name lacks its number, a multi-hit board missing a gap or its panel, a code lock whose "
            "answer its buttons cannot meet): each is logged as a warning at the start, the script at fault logs its "
            "own error line and that one object stays inert. `validate` and `audit` count them as errors; the tests "
            "play the shipped scene with `--strict`"),
        row("--platform", "NAME",
            "the platform the game believes it runs on: `android` (default), `web`, `ios`, `other`; the side menu, the "
            "ads and the links follow it",
            [&o](const char* v) -> Reason {
                if (platform::parse_running_platform(v, o.platform)) return std::nullopt;
                return std::string("unknown platform ") + v + " (android, web, ios, other)";
            }),
        row("--ads", "fill|empty|fail",
            "what the two simulated ad networks do: serve every ad, have none to show, or fail every request",
            [&o](const char* v) -> Reason {
                // Parsed into a local first because `o.ads` is optional: it stays unset until a
                // valid mode is given, and unset has a meaning of its own.
                platform::AdFill fill;
                if (!platform::parse_ad_fill(v, fill)) return std::string("unknown ad mode ") + v + " (fill, empty, fail)";
                o.ads = fill;
                return std::nullopt;
            },
            "Without it, headless runs serve every ad; the desktop window serves only rewarded videos (they pay the "
            "coins), while interstitials and the app-open ad have no fill (their request lines say `no_fill`)"),
        row("--set", "KEY=VALUE", "override a setting (repeatable)",
            [&o](const char* v) -> Reason {
                // Only the key must be non-empty: "a=" and "a=b=c" pass, "=1" and "a" are refused.
                // The text is kept unsplit, and repeated flags add up in the order given.
                if (!std::strchr(v, '=') || *v == '=') return std::string("--set takes KEY=VALUE, not ") + v;
                o.settings.emplace_back(v);
                return std::nullopt;
            },
            "`ESCAPE_SET_<KEY>=VALUE` in the environment does the same"),
        row("--script", "FILE", "headless or window: run the commands of FILE, one a line",
            keep(o.script)),
        row("--screenshots", "DIR", "folder for the script's `screenshot` command (default `.`)", keep(o.screenshots)),
        row("--keys-script", "FILE",
            "headless: play the script's presses by focus moves and Enter and write the keyboard-only script so "
            "played to FILE (see Walkthroughs)",
            [&o](const char* v) -> Reason {
                // Shares its two fields with --pad-script, so when both flags are given the later
                // one decides the file as well as the device.
                o.translated_script = v;
                o.translate_to_pad = false;
                return std::nullopt;
            }),
        row("--pad-script", "FILE", "the same with a game controller's buttons and stick",
            [&o](const char* v) -> Reason {
                o.translated_script = v;
                o.translate_to_pad = true;
                return std::nullopt;
            }),
        row("--log-level", "LEVEL", "`trace`, `info` (default), `warning`, `error`",
            [&o](const char* v) -> Reason {
                if (platform::log::parse_level(v, o.log_level)) return std::nullopt;
                return std::string("unknown log level ") + v;
            }),
        row("--seed", "N", "seed of the game's random numbers (default 1)",
            [&o](const char* v) -> Reason {
                if (parse_uint(v, o.seed)) return std::nullopt;
                return std::string("--seed takes a whole number, not ") + v;
            }),
        row("--screen", "WxH", "screen size in pixels (default 1600x720, the reference screen)",
            [&o](const char* v) -> Reason {
                if (parse_screen(v, o.screen_width, o.screen_height)) return std::nullopt;
                return std::string("--screen takes WIDTHxHEIGHT, not ") + v;
            }),
        row("--fullscreen", "", "desktop: start in fullscreen (F11 toggles)", set_true(o.fullscreen)),
        row("--frames", "N", "desktop: quit after N frames (smoke tests, measurements)",
            [&o](const char* v) -> Reason {
                std::uint32_t n = 0;
                // Zero is refused because `frames` at 0 already means running until the window is
                // closed.
                if (!parse_uint(v, n) || n == 0) return std::string("--frames takes a positive whole number, not ") + v;
                o.frames = long(n);
                return std::nullopt;
            }),
        row("--help", "", "this list, with the tool commands and the headless script commands", set_true(o.help)),
        row("-h", "", "", set_true(o.help)),
    };
}

// Joins name and value name with a space, as in "--seed N"; a switch such as "--strict" gets no
// trailing space.
std::string synopsis(const Flag& f) { return std::string(f.name) + (f.value.empty() ? "" : " ") + std::string(f.value); }

// The README adds each flag's details.
std::vector<HelpRow> flag_rows(bool with_details) {
    // Gives the rows something to refer to; their take functions are never called here. The texts
    // are copied into the result, so nothing returned depends on this local.
    Options unused;
    std::vector<HelpRow> rows;
    for (const Flag& f : game_flags(unused)) {
        if (f.help.empty()) continue;  // -h, beside --help
        std::string help(f.help);
        // The help texts carry no final full stop, so one is added here to separate them from the
        // details.
        if (with_details && !f.details.empty()) help += ". " + std::string(f.details);
        rows.push_back({synopsis(f), help});
    }
    return rows;
}

}  // namespace

std::string usage() {
    // The rows go in without details, which keeps the terminal list short; help_columns ends its
    // last row with a newline, so the next "\n" yields a blank line.
    return "usage: escape [flags]                play in a window\n"
           "       escape --headless [flags]     run without a window (scripted input, virtual clock)\n"
           "       escape --script FILE [flags]  play a script in the window, one game step a frame\n"
           "       escape COMMAND ...            a tool command; escape COMMAND --help tells its own flags\n"
           "\n"
           "flags:\n" +
           help_columns(flag_rows(false)) +
           "\n"
           "headless script commands (--script FILE, one a line; # starts a comment):\n" +
           script_commands_help();
}

bool parse_options(int argc, char** argv, int first, Options& o, std::string& error) {
    std::vector<std::string_view> given;
    // Passing no plain word makes any word outside the list an error, so "foo" is reported as
    // "unknown flag foo". The temporary list lives through the call, and the reason comes back as
    // an owned string. read_flags requires `given`, but its content is not needed here.
    if (std::optional<std::string> why = read_flags(argc, argv, first, game_flags(o), nullptr, "unknown flag ", given)) {
        error = std::move(*why);
        return false;
    }
    // Filled in after reading, so the executable's path is looked up only when no content folder
    // was given.
    if (o.content.empty()) o.content = default_content_folder();
    return true;
}

// Also used outside the game's own list, so a tool command accepts the same spelling and shows the
// same help. A repeated flag overwrites the earlier value.
Flag scene_flag(Options& o) {
    return row("--scene", "FILE", "scene file inside the content folder (default `scene.json`)", keep(o.scene));
}

Flag content_flag(Options& o) {
    return row("--content", "DIR", "content folder (default: the build's `content/`)", keep(o.content));
}

// The table escapes '|' inside cells, which the synopsis "--ads fill|empty|fail" relies on to stay
// in one column.
std::string flags_markdown() { return markdown_table("flag", flag_rows(true)); }

std::filesystem::path default_content_folder() {
    // The build lays the content out at <build>/content, beside <build>/app/escape.
    std::error_code ec;
    // The link names the running executable wherever it was started from: /b/app/escape loses two
    // components to become /b, giving /b/content. If the link cannot be read, the result is
    // "content" relative to the working directory.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "content";
    return exe.parent_path().parent_path() / "content";
}

}  // namespace app
