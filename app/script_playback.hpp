#pragma once
// Playing the --script file on an open session, shared by the headless and windowed front-ends:
// they differ only in what one frame does.
#include <functional>

#include "app/session.hpp"

namespace app {

// Runs the start-up frame, then every line of the session's script, each frame by `step`;
// `stopped` (may be empty) ends the run early as a failure. Returns the exit code: 0 when every
// line passed, 1 with the reason on standard error otherwise.
int play_script(Session& session, std::function<void()> step, std::function<bool()> stopped);

}  // namespace app
