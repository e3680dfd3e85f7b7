// The headless front-end: no window, no sound device, a virtual clock stepped in fixed frames,
// input from a script, screenshots rendered in software.
#include <iostream>

#include "app/front_ends.hpp"
#include "app/script_playback.hpp"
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
    auto step = [&] {
        session.step(ScriptRunner::frame);
        audio->advance(ScriptRunner::frame);
    };
    if (options.script) return play_script(session, step, nullptr);
    step();
    return 0;
}

}  // namespace app
