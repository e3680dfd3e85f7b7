/*
 * Plays a session's script and turns the outcome into an exit code. The session's screenshot,
 * state and HTTP functions become the runner's hooks, next to the caller's own step and stop
 * functions. The script is read before the first frame, so an unreadable one never reaches the
 * game; translation, if asked for, is switched on before the first line runs.
 */
#include "app/script_playback.hpp"

#include <chrono>
#include <fstream>
#include <iostream>

#include "app/script_runner.hpp"

namespace app {

int play_script(Session& session, std::function<void()> step, std::function<bool()> stopped) {
    const Options& options = session.options();
    ScriptHooks hooks;
    hooks.step = std::move(step);
    hooks.stopped = std::move(stopped);
    hooks.screenshot = [&](const std::string& name) {
        return session.write_screenshot(options.screenshots / (name + ".png"));
    };
    hooks.state = [&] { return session.state_line(); };
    hooks.requests_in_flight = [&] { return session.http().busy(); };
    hooks.wait_for_requests = [&] { session.http().wait_idle(std::chrono::milliseconds(20)); };

    // A script that cannot be taken is a bad argument, refused before the game starts.
    std::vector<std::string> lines;
    std::string error;
    if (!read_script(options.script->string(), lines, error)) {
        std::cerr << "escape: " << error << "\n";
        return 2;
    }
    // The first frame runs start-up work (the scene's first updates) before any command.
    hooks.step();
    ScriptRunner runner(session.world(), hooks, std::cout);
    // The runner keeps only a pointer to this stream, so it has to stay alive until run() returns.
    std::ofstream translated;
    if (options.translated_script) {
        translated.open(*options.translated_script);
        if (!translated) {
            std::cerr << "escape: cannot write " << options.translated_script->string() << "\n";
            return 2;
        }
        // The heading begins with '#', so the runner skips it when the written file is itself
        // played as a script.
        translated << "# " << options.script->filename().string() << " played with "
                   << (options.translate_to_pad ? "a game controller" : "the keyboard")
                   << " only, as escape --headless --script " << options.script->filename().string()
                   << (options.translate_to_pad ? " --pad-script" : " --keys-script") << " FILE wrote it\n";
        runner.translate(options.translate_to_pad ? FocusInput::pad : FocusInput::keys, translated);
    }
    if (!runner.run(lines, options.script->string())) {
        std::cerr << "escape: " << runner.error() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
