/*
 * Answers from a saved game which action comes next, by opening the scene in a throwaway headless
 * session and asking the hint rules about the save. The session supplies the objects and the
 * rules, while the progress comes from the record read from the player's file; the two meet only
 * in the call for the next action. Failures after the session is set up go into a status instead
 * of returning, so the temporary folder is removed on those paths too.
 */
#include "app/hint_command.hpp"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/options.hpp"
#include "app/save_command.hpp"
#include "app/session.hpp"
#include "app/subcommand.hpp"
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

int run_hint_command(const Subcommand& self, int argc, char** argv) {
    Options options;
    options.headless = true;
    options.content = default_content_folder();
    std::optional<std::string> save_file;
    const Flag flags[] = {value_flag("--save", "a value", save_file), scene_flag(options), content_flag(options)};
    // A set exit code means the command ends here with that code; otherwise the rows have filled
    // `options` and `save_file`.
    if (const ReadArgs read = read_args(self, argc, argv, flags); read.exit) return *read.exit;
    if (!save_file) return bad_usage(self, "no --save file given");
    // Loaded before the session is built, so a save that cannot be read costs no scene start and
    // leaves no folder behind.
    const std::optional<platform::SaveRecord> record = load_save_record(*save_file);
    if (!record) return 1;

    // The game runs on a save folder of its own; the player's file is only read.
    const fs::path folder = fs::temp_directory_path() / ("escape-hint-" + std::to_string(::getpid()));
    std::error_code ec;
    // A folder left by an earlier process with the same number would otherwise hand its save to
    // this session. The error code overload keeps a failed removal from throwing.
    fs::remove_all(folder, ec);
    options.save_dir = folder;
    int status = 0;
    {
        // The inner block ends the session's life before its save folder is removed below.
        Session session(options, std::make_unique<platform::RecordingAudioDevice>(),
                        std::make_unique<platform::RecordingUrlOpener>(), nullptr);
        std::string error;
        platform::GameObject* guide_object = nullptr;
        if (!session.open(error)) {
            std::cerr << "escape hint: " << error << "\n";
            status = 1;
        } else if (!session.world().root().get<Global>()) {
            std::cerr << "escape hint: the scene has no game manager (Global) on its root\n";
            // The checks run in order, each relying on the one before: the root is searched only
            // once the scene is open, and `guide_object` is known to carry a Hint_Guide by the
            // time the last branch uses it.
            status = 1;
        } else if (guide_object = session.world().root().find_child("Hint");
                   !guide_object || !guide_object->get<scene::Hint_Guide>()) {
            std::cerr << "escape hint: the scene has no hint (Hint_Guide on /Hint)\n";
            status = 1;
        } else {
            const scene::HintRules rules(session.world().root());
            const scene::HintState state = scene::HintState::of_save(*record);
            const std::optional<scene::HintAction> next = rules.next(state, scene::HintPlace{1, 0});
            // No next action has two meanings, told apart by `finished`: a completed game is a
            // success with status 0, a save with nothing leading on is a failure with status 1.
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

}  // namespace

// Constant initialization makes the row ready before any dynamic initializer runs, so other static
// objects may refer to it.
constinit const Subcommand hint_command{"hint", "--save FILE [--scene SCENE] [--content DIR]",
                                        "what the hint button would say for a saved game", usage_text,
                                        run_hint_command};

}  // namespace app
