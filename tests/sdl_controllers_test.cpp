// A game controller through SDL's game controller interface, as the desktop window takes it: a
// virtual controller plugged in is opened, its buttons and left stick arrive as the keys they
// stand for, and one unplugged lets go of the arrow its stick held.
#include <gtest/gtest.h>

#include <SDL.h>

#include "runtime/input.hpp"
#include "backends/sdl/sdl_controllers.hpp"

using namespace platform;

namespace {

class VirtualController : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        pump();
        ASSERT_EQ(pads.open_count(), 1u) << "opened once plugged in";
        joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
        ASSERT_NE(joystick_, nullptr);
    }
    void TearDown() override {
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        pump();
        SDL_Quit();
    }
    // Hands every waiting event to the controllers, then latches the keys.
    void pump() {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        for (SDL_Event e; SDL_PollEvent(&e);) pads.handle(e, input);
        input.latch();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(joystick_, a, v);
        pump();
    }

    SdlControllers pads;
    Input input;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(VirtualController, ButtonsArriveAsTheirKeys) {
    const struct {
        SDL_GameControllerButton button;
        Key key;
    } table[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::enter},
        {SDL_CONTROLLER_BUTTON_B, Key::escape},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::left},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::down},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::page_up},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::page_down},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(int(row.button));
        button(row.button, true);
        EXPECT_TRUE(input.key_down(row.key));
        button(row.button, false);
        EXPECT_FALSE(input.key_held(row.key));
    }
    button(SDL_CONTROLLER_BUTTON_X, true);  // stands for no key
    for (int k = 0; k < key_count; ++k) EXPECT_FALSE(input.key_held(Key(k))) << k;
}

TEST_F(VirtualController, TheLeftStickIsAnArrowUntilItComesBackOrThePadGoes) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_TRUE(input.key_down(Key::right));
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_FALSE(input.key_held(Key::right));
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);  // the right stick moves nothing
    EXPECT_FALSE(input.key_held(Key::right));
    axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_TRUE(input.key_held(Key::up));
    SDL_JoystickDetachVirtual(device_);
    device_ = -1;
    pump();
    EXPECT_EQ(pads.open_count(), 0u);
    EXPECT_FALSE(input.key_held(Key::up)) << "an unplugged stick holds no arrow";
}

}  // namespace
