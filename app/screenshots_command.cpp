/*
 * Walks a headless session through its screens and saves a picture of each. The flags are read
 * first, then a temporary save folder is prepared, then a Session, a ScreenTour and a Shooter work
 * together: the tour brings a screen up, the shooter lets it settle and writes it. The order is
 * title, rooms, zoom views, completion page, because play must start before the others can be
 * shown. A failed picture does not end the run but shows in the exit status, and the temporary
 * folder is removed at the end.
 */
#include "app/screenshots_command.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/screen_tour.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "app/subcommand.hpp"
#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/log.hpp"
#include "scene/Zoom_Touch.hpp"
#include "runtime/decimal_number.hpp"
#include "scene/game_completion.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;
using core::Global;
using platform::GameObject;

constexpr const char* usage_text =
    "usage: escape screenshots --scene SCENE --out DIR [--content DIR] [--settle SECONDS] [--save FILE]\n"
    "                          [--keep-pictures]\n"
    "  --scene SCENE      scene file inside the content folder\n"
    "  --out DIR          folder for the pictures (created when missing)\n"
    "  --content DIR      content folder (default: the build's content folder)\n"
    "  --settle SECONDS   game time each screen runs before its picture (default 1)\n"
    "  --save FILE        a game's save file (named as the game saves it) to resume instead of a\n"
    "                     new game, so the rooms show what that game has opened; a copy is used\n"
    "  --keep-pictures    decode every picture of the content folder before the first frame and\n"
    "                     keep them all (no picture is decoded on demand or released): the\n"
    "                     pictures of both ways must be the same\n"
    "Writes title.png, room<n>.png, zoom<n>.png and complete.png from a new game (or the save); the player's\n"
    "save is not touched.\n";

// Remembers any failed write instead of stopping, so one bad picture does not cost the rest. It
// borrows the tour and the session, which must outlive it.
class Shooter {
public:
    Shooter(ScreenTour& tour, Session& session, fs::path out, float settle)
        : tour_(tour), session_(session), out_(std::move(out)), settle_(settle) {}

    void shoot(const std::string& name) {
        // The screen runs for the settle time first, so opening animations can play out; with 0
        // the picture shows the screen as it stands.
        tour_.run_frames(settle_);
        const fs::path file = out_ / (name + ".png");
        if (session_.write_screenshot(file)) {
            std::cout << file.string() << "\n";
        } else {
            failed_ = true;
        }
    }

    bool failed() const { return failed_; }

private:
    ScreenTour& tour_;
    Session& session_;
    fs::path out_;
    float settle_;
    bool failed_ = false;
};

// Every PNG of the content folder, decoded now: what the game held from its start before pictures
// were decoded on demand.
std::vector<std::string> every_picture(Session& session) {
    std::vector<std::string> paths;
    const fs::path& root = session.assets().content_root();
    std::error_code ec;
    // Uses the error code forms, so a folder that cannot be read ends the walk with the pictures
    // found so far instead of throwing.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
        // Stored relative to the content folder with forward slashes, the form in which the cache
        // is asked for it here and later through keep_ready.
        paths.push_back(it->path().lexically_relative(root).generic_string());
        session.assets().image(paths.back());
    }
    return paths;
}

int run_screenshots(const Subcommand& self, int argc, char** argv) {
    Options options;
    options.headless = true;
    options.content = default_content_folder();
    std::optional<fs::path> out;
    float settle = 1;
    std::optional<fs::path> resumed;
    bool keep_pictures = false;
    // The flags write straight into the locals above, so those must be declared before this table
    // and hold their defaults already.
    const Flag flags[] = {
        switch_flag("--keep-pictures", keep_pictures),
        scene_flag(options),
        value_flag("--out", "a value", out),
        content_flag(options),
        {"--settle", "a value",
         [&](const char* v) -> std::optional<std::string> {
             char* end = nullptr;
             settle = std::strtof(v, &end);
             // The text must be a number to its last character: "1.5" passes, while "1.5s" leaves
             // `end` at the s and is refused. The range is tested in negated form because NaN
             // fails every comparison and would slip through a test for too small or too large.
             if (*v == '\0' || *end != '\0' || !(settle >= 0 && settle <= 60))
                 return std::string("--settle takes seconds from 0 to 60, not ") + v;
             return std::nullopt;
         }},
        value_flag("--save", "a value", resumed),
    };
    const ReadArgs read = read_args(self, argc, argv, flags);
    // Set when reading the arguments already decided the outcome, so nothing further is done.
    if (read.exit) return *read.exit;
    if (!read.has("--scene")) return bad_usage(self, "no --scene given");
    if (!out) return bad_usage(self, "no --out folder given");
    std::error_code ec;
    // An existing folder is no error here; only a real failure sets the code.
    fs::create_directories(*out, ec);
    if (ec) {
        std::cerr << "escape screenshots: cannot create " << out->string() << ": " << ec.message() << "\n";
        return 1;
    }
    // A new game in a folder of its own: what the tour changes is thrown away with it.
    const fs::path save = fs::temp_directory_path() / ("escape-screenshots-" + std::to_string(::getpid()));
    // Process numbers are reused, so a folder left by an earlier run that was cut short could bear
    // this name and bring its old save into the new game.
    fs::remove_all(save, ec);
    options.save_dir = save;
    // The save keeps its file name, which is the game's ("Clockmaker.txt"); the copy is what the
    // tour changes.
    if (resumed) {
        fs::create_directories(save, ec);
        // Copies only if the folder could be made; either failure leaves its reason in `ec` for
        // the message below.
        if (!ec) fs::copy_file(*resumed, save / resumed->filename(), ec);
        if (ec) {
            std::cerr << "escape screenshots: cannot use the save " << resumed->string() << ": " << ec.message() << "\n";
            // Reuses `ec`, so the message has to be printed before this call overwrites the
            // reason.
            fs::remove_all(save, ec);
            return 1;
        }
    }

    int status = 0;
    {
        // The session lives in this inner block so that it is destroyed before the save folder is
        // removed below. The recording devices stand in for real sound and a real browser.
        Session session(options, std::make_unique<platform::RecordingAudioDevice>(),
                        std::make_unique<platform::RecordingUrlOpener>(), nullptr);
        std::string error;
        if (!session.open(error)) {
            std::cerr << "escape screenshots: " << error << "\n";
            status = 1;
        } else if (Global* global = session.world().root().get<Global>(); !global) {
            std::cerr << "escape screenshots: the scene has no game manager (Global) on its root\n";
            status = 1;
        } else {
            ScreenTour tour(session, *global);
            std::vector<std::string> kept;
            if (keep_pictures) {
                kept = every_picture(session);
                // Renewed after each step, so the cache is asked for the full set throughout the
                // run, not just at its start.
                tour.after_step = [&] { session.assets().keep_ready(kept); };
            }
            Shooter shooter(tour, session, *out, settle);
            // Taken before play starts, while the title is still on screen.
            shooter.shoot("title");
            if (!tour.start_play(resumed.has_value())) {
                status = 1;
            } else {
                // Counts up from 1 and stops at the first number without a room: with Bg1, Bg2 and
                // Bg4 in the scene, two rooms are pictured.
                for (int n = 1; tour.room(n); ++n) {
                    tour.show_room(n);
                    shooter.shoot("room" + std::to_string(n));
                }
                // The map is ordered by zoom number, so the pictures come out in that order
                // whatever the hotspots' place in the tree.
                for (const auto& [n, spot] : tour.hotspots()) {
                    if (!tour.open_zoom(*spot)) {
                        // Only a warning: a hotspot that opens nothing leaves the exit status
                        // alone, unlike a picture that could not be written.
                        platform::log::warning("screenshots: the hotspot " + spot->game_object().path() +
                                               " did not open zoom view " + std::to_string(n));
                        continue;
                    }
                    shooter.shoot("zoom" + std::to_string(n));
                    // Returns to the room, so that the next hotspot is not opened on top of this
                    // view.
                    tour.close_view();
                }
                if (global->game_object().root().find_child(core::paths::completion_page)) {
                    scene::show_completion_page(*global);
                    shooter.shoot("complete");
                } else {
                    platform::log::warning("screenshots: the scene has no completion page AndroidComplete");
                }
            }
            // Read once after the last picture, so a failure anywhere in the tour counts.
            if (shooter.failed()) status = 1;
        }
    }
    // Reached after success and failure alike; the error code form keeps a failed removal from
    // throwing or changing the status.
    fs::remove_all(save, ec);
    return status;
}

}  // namespace

constinit const Subcommand screenshots_command{
    "screenshots", "--scene SCENE --out DIR [...]",
    "a picture of every screen: the title, each room and zoom view, the completion page", usage_text, run_screenshots};

}  // namespace app
