/*
 * Turns SDL controller events into key presses and releases on an Input. Added and removed events
 * keep a map of open controllers by joystick instance id, and stick motion looks its controller up
 * there. Buttons skip the map and go straight through the button table to a key.
 */
#include "backends/sdl/sdl_controllers.hpp"

#include <algorithm>
#include <string>

#include "runtime/log.hpp"

namespace platform {

namespace {
// Writes `out` only when it returns true, so the caller must test the result before using it.
bool pad_button_of(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::a; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::b; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::down; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::right; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::left_shoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::right_shoulder; return true;
        default: return false;
    }
}
}  // namespace

SdlControllers::~SdlControllers() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

bool SdlControllers::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index; the later events carry the instance id, so the map
            // is keyed by that.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (pads_.count(id))
                    SDL_GameControllerClose(c);  // reported again: keep the one already open
                else
                    pads_[id].controller = c;
            } else {
                log::warning(std::string("game controller: ") + SDL_GetError());
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                // Has to come before the erase, which destroys the stick's state along with the
                // entry.
                it->second.stick.moved({}, input);  // an arrow it held lets go
                SDL_GameControllerClose(it->second.controller);
                pads_.erase(it);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (pad_button_of(e.cbutton.button, b)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    input.key_pressed(pad_key(b));
                else
                    input.key_released(pad_key(b));
            }
            // A button outside the table, such as Start, still counts as handled but presses
            // nothing.
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end()) return true;
            Pad& pad = it->second;
            // The axis runs from -32768 to 32767, so full left gives -1.00003 and is held to -1.
            const float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                pad.tilt.x = v;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                pad.tilt.y = v;
            else
                return true;
            // An event carries one axis, so the other keeps its last value in `tilt`.
            pad.stick.moved(pad.tilt, input);
            return true;
        }
        default: return false;
    }
}

}  // namespace platform
