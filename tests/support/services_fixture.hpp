#pragma once
// A game run with the device services wired as the app wires them: the runtime's web client
// against a local HTTP server, the simulated push SDK and permission service, and the screenshot
// package over a real software drawing of the current frame.
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/http.hpp"
#include "runtime/offscreen_renderer.hpp"
#include "runtime/push_notifications.hpp"
#include "runtime/runtime_permissions.hpp"
#include "runtime/screenshot_capture.hpp"
#include "support/game_fixture.hpp"
#include "support/local_http_server.hpp"
#include "support/progress_fixture.hpp"

namespace testing_support {

// build_game_scene() plus:
//   More_Games/tile1..6, each a Button for moregames_link with its number and a child Icon
//   (UiImage, 2x2 size), in Global.android_promotion_arr
//   ScreenShot (MyScreenShot, Global.MyScreenShot) with ScreenShot/picture (RawImage, m_Texture)
//   and ScreenShot/frame (m_ImageContainer, 800 x 360: a red rectangle in the middle of the screen)
//   VantorAds (NotingAdapter, Global.VantorAds)
// `with_push`: a MyOne on "Push".
std::shared_ptr<platform::GameObject> build_services_scene(bool with_push = false);

// The bytes of a w x h PNG (written through `folder`), as a server sends a picture.
std::string png_bytes(const std::filesystem::path& folder, int w, int h);

class ServicesRun {
public:
    static constexpr const char* sheet_id = "1AbCdEfGhIjKlMnOpQrStUvWxYz0123456789_-abcd";
    static constexpr const char* api_key = "AIzaSyTestKey0123456789abcdefghijklmnop";
    static constexpr const char* app_identifier = "com.example.escape";
    // Built-in store links of the run (the shipped settings' form).
    static std::string store_link(int n);

    // Settings of the app: the sheet's address on the local server, the store links, the
    // package identifier and the push app id. Change them before start().
    explicit ServicesRun(GameSetup setup = {});
    ~ServicesRun();

    // Starts the run's game over `scene`.
    void start(std::shared_ptr<platform::GameObject> scene = build_services_scene());
    // Steps frames until no request is in flight, as the headless `settle` does.
    void settle();
    // The sheet request's path on the server.
    static std::string sheet_path();

    // Destroyed after the run: the scene holds on to them.
    LocalHttpServer server;
    platform::SimulatedPushNotifications push;
    platform::SimulatedPermissions permissions;
    std::unique_ptr<platform::OffscreenRenderer> renderer;
    platform::ScreenshotCapture screenshots;
    TempDir dir;
    GameRun run;
    // Goes first: requests still in flight are abandoned, their completions never run.
    platform::HttpClient http;
};

}  // namespace testing_support
