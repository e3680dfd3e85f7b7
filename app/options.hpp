#pragma once
// Command-line flags shared by the desktop and headless front-ends.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/flag.hpp"
#include "sim/ad_simulation.hpp"
#include "runtime/app_services.hpp"
#include "runtime/log.hpp"

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    std::filesystem::path content;        // content folder; default beside the executable
    std::string scene = "scene.json";     // inside the content folder
    std::optional<std::filesystem::path> save_dir;
    std::optional<std::filesystem::path> script;
    std::filesystem::path screenshots = ".";
    // Headless: the script is played without a pointer and written, as played, to this file.
    std::optional<std::filesystem::path> translated_script;
    bool translate_to_pad = false;  // a controller's buttons and stick, not the keyboard
    platform::RunningPlatform platform = platform::RunningPlatform::android;
    // How the simulated ad networks answer; unset: everything fills headless, while the desktop
    // window fills only rewarded videos (see Session).
    std::optional<platform::AdFill> ads;
    std::vector<std::string> settings;    // "key=value"
    platform::log::Level log_level = platform::log::Level::info;
    std::uint32_t seed = 1;
    int screen_width = 1600, screen_height = 720;
    bool fullscreen = false;
    long frames = 0;  // desktop: quit after this many game steps (0: run until closed)
    bool new_game = false;  // the game's save is deleted before the scene starts
    // A scene fault that the game could play on with (a wrong name, a missing gap, an answer the
    // lock cannot meet) refuses the start too, as every other fault does.
    bool strict = false;
};

// Parses argv[first..]; false with the reason for an unknown flag or a bad value.
bool parse_options(int argc, char** argv, int first, Options& out, std::string& error);
// Every flag with a line of help, and the headless script commands.
std::string usage();
// The README's table of the flags (Markdown).
std::string flags_markdown();
// --scene and --content into `options`: the tool commands that open the game take them too.
Flag scene_flag(Options& options);
Flag content_flag(Options& options);
// The content folder of the build this executable belongs to.
std::filesystem::path default_content_folder();

}  // namespace app
