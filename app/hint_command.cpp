#include "app/hint_command.hpp"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/options.hpp"
#include "app/save_command.hpp"
#include "app/session.hpp"
#include "core/Global.hpp"
#include "scene/Hint_Guide.hpp"
#include "scene/hint_search.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;
using core::Global;

constexpr const char* usage_text =
    "usage: escape hint --save FILE [--scene SCENE] [--content DIR]\n"
    "  --save FILE     the saved game\n"
    "  --scene SCENE   scene file inside the content folder (default scene.json)\n"
    "  --content DIR   content folder (default: the build's content folder)\n"
    "Prints the hint's three steps for the saved game: the room, the object, the action.\n";

int bad_usage(const std::string& why) {
    std::cerr << "escape hint: " << why << "\n" << usage_text;
    return 2;
}

}  // namespace

int run_hint_command(int argc, char** argv) {
    Options options;
    options.headless = true;
    options.content = default_content_folder();
    std::optional<std::string> save_file;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage_text;
            return 0;
        }
        if (arg != "--save" && arg != "--scene" && arg != "--content") return bad_usage("unknown argument " + arg);
        if (i + 1 >= argc) return bad_usage(arg + " needs a value");
        const std::string v = argv[++i];
        if (arg == "--save")
            save_file = v;
        else if (arg == "--scene")
            options.scene = v;
        else
            options.content = v;
    }
    if (!save_file) return bad_usage("no --save file given");
    const std::optional<platform::SaveRecord> record = load_save_record(*save_file);
    if (!record) return 1;

    // The game runs on a save folder of its own; the player's file is only read.
    const fs::path folder = fs::temp_directory_path() / ("escape-hint-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(folder, ec);
    options.save_dir = folder;
    int status = 0;
    {
        Session session(options, std::make_unique<platform::RecordingAudioDevice>(),
                        std::make_unique<platform::RecordingUrlOpener>(), nullptr);
        std::string error;
        platform::GameObject* guide_object = nullptr;
        if (!session.open(error)) {
            std::cerr << "escape hint: " << error << "\n";
            status = 1;
        } else if (!session.world().root().get<Global>()) {
            std::cerr << "escape hint: the scene has no game manager (Global) on its root\n";
            status = 1;
        } else if (guide_object = session.world().root().find_child("Hint");
                   !guide_object || !guide_object->get<scene::Hint_Guide>()) {
            std::cerr << "escape hint: the scene has no hint (Hint_Guide on /Hint)\n";
            status = 1;
        } else {
            const scene::HintRules rules(session.world().root());
            const scene::HintState state = scene::HintState::of_save(*record);
            const std::optional<scene::HintAction> next = rules.next(state, scene::HintPlace{1, 0});
            if (next) {
                const auto steps = guide_object->get<scene::Hint_Guide>()->steps(*next);
                std::cout << "room: " << steps[0] << "\nobject: " << steps[1] << "\naction: " << steps[2] << "\n";
            } else if (rules.finished(state)) {
                std::cout << "done: the way out is open\n";
            } else {
                std::cerr << "escape hint: no action leads on from this save\n";
                status = 1;
            }
        }
    }
    fs::remove_all(folder, ec);
    return status;
}

}  // namespace app
