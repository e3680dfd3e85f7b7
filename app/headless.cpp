// The headless front-end: no window, no sound device, a virtual clock stepped in fixed frames,
// input from a script, screenshots rendered in software.
#include <iostream>

#include "app/front_ends.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"

namespace app {

int run_headless(const Options& options) {
    Session session(options, std::make_unique<platform::RecordingAudioDevice>(),
                    std::make_unique<platform::RecordingUrlOpener>(), &std::cout);
    std::string error;
    if (!session.open(error)) {
        std::cerr << "escape: " << error << "\n";
        return 1;
    }
    auto* audio = static_cast<platform::RecordingAudioDevice*>(&session.audio());
    ScriptHooks hooks;
    hooks.step = [&] {
        session.step(ScriptRunner::frame);
        audio->advance(ScriptRunner::frame);
    };
    hooks.screenshot = [&](const std::string& name) {
        return session.write_screenshot(options.screenshots / (name + ".png"));
    };
    hooks.state = [&] { return session.state_line(); };
    hooks.requests_in_flight = [&] { return session.http().busy(); };
    hooks.wait_for_requests = [&] { session.http().wait_idle(std::chrono::milliseconds(20)); };

    // The first frame runs start-up work (the scene's first updates) before any command.
    hooks.step();
    if (!options.script) return 0;

    std::vector<std::string> lines;
    if (!read_script(options.script->string(), lines, error)) {
        std::cerr << "escape: " << error << "\n";
        return 1;
    }
    ScriptRunner runner(session.world(), hooks, std::cout);
    if (!runner.run(lines, options.script->string())) {
        std::cerr << "escape: " << runner.error() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
