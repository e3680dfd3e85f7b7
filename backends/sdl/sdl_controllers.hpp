#pragma once
// SDL's game controllers as keys (gamepad.hpp): controllers are opened as SDL reports them
// plugged in and closed as they go; their buttons and left sticks become the keys they stand for.
#include <SDL.h>

#include <map>

#include "runtime/gamepad.hpp"
#include "runtime/input.hpp"

namespace platform {

class SdlControllers {
public:
    SdlControllers() = default;
    SdlControllers(const SdlControllers&) = delete;
    SdlControllers& operator=(const SdlControllers&) = delete;
    ~SdlControllers();

    // Takes a controller event (true) or leaves any other to the caller (false).
    bool handle(const SDL_Event& e, Input& input);
    size_t open_count() const { return pads_.size(); }

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        Vec2 tilt{};
        StickArrows stick;
    };
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace platform
