// The web front-end: the page's canvas letterboxed to the game's screen, pointer and keys from
// the page, WebAudio, saves on IndexedDB. The page loads the content and the saves first
// (escape_js_prepare), then starts the game (escape_start); frames follow the browser's
// animation frames, with game steps on the fixed clock.
#include <emscripten/emscripten.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_pacer.hpp"
#include "app/options.hpp"
#include "app/screen_objects.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/focus.hpp"
#include "runtime/gui.hpp"
#include "formats/image.hpp"
#include "runtime/log.hpp"
#include "backends/web/canvas_backend.hpp"
#include "backends/web/js_calls.hpp"
#include "backends/web/web_audio_device.hpp"
#include "backends/web/web_host.hpp"

namespace app {

namespace {

constexpr const char* content_dir = "/content";
constexpr const char* save_dir = "/save";

struct WebGame {
    explicit WebGame(const Options& options)
        : session(options, std::make_unique<platform::WebAudioDevice>(), std::make_unique<platform::WebUrlOpener>(),
                  nullptr) {}

    platform::WebHost host;  // before the session, which holds on to it
    Session session;
    platform::CanvasBackend canvas;
    platform::DrawList list;
    FramePacer pacer;
    double last_ms = 0;
    bool ready = false;
    // A clipboard read the page has yet to answer.
    platform::AppServices::PasteDone paste;
    bool page_paused = false;  // the page hidden or held upright: no game time passes
    // The screen's objects as the page lists them last, and the focused object read out last.
    std::string listed;
    platform::Ref<platform::GameObject> announced;
};

// Steps between two looks at what the screen lists: a tenth of a second.
constexpr uint64_t list_every_steps = 6;

Options page_options;
WebGame* game = nullptr;  // lives until the page goes

void draw() {
    game->canvas.fit_canvas();
    platform::build_draw_list(game->session.world(), game->list, game->canvas.letterbox().scale);
    platform::gui::append_overlay(game->session.world(), game->list);
    game->canvas.draw(game->list);
}

void frame() {
    const double now = emscripten_get_now();
    bool listing_due = false;
    if (!game->page_paused) {
        platform::World& world = game->session.world();
        for (int due = game->pacer.advance((now - game->last_ms) / 1000.0); due > 0; --due) {
            game->session.step(float(FramePacer::step));
            listing_due = listing_due || world.frame_count() % list_every_steps == 0;
        }
    }
    if (listing_due) {
        std::string listed = screen_objects_json(screen_objects(game->session.world()));
        if (listed != game->listed) {
            game->listed = std::move(listed);
            escape_js_screen_objects(game->listed.c_str());
        }
    }
    // Where keyboard focus goes, the page's screen reader says what it is.
    platform::Focus& focus = game->session.world().focus();
    platform::GameObject* focused = focus.shown() ? focus.focused() : nullptr;
    if (focused != game->announced.get()) {
        game->announced = focused;
        if (focused && !focused->label().empty()) escape_js_announce(focused->label().c_str());
    }
    game->last_ms = now;
    draw();
    if (!game->ready) {
        game->ready = true;
        escape_js_ready();
    }
}

}  // namespace

}  // namespace app

int main(int argc, char** argv) {
    app::register_all_types();
    std::string error;
    if (!app::parse_options(argc, argv, 1, app::page_options, error)) {
        std::cerr << "escape: " << error << "\n";
        escape_js_fail(error.c_str());
        return 2;
    }
    app::page_options.content = app::content_dir;
    app::page_options.save_dir = app::save_dir;
    app::page_options.platform = platform::RunningPlatform::web;
    escape_js_prepare(app::content_dir, app::save_dir);
    return 0;
}

// Pointer events come in canvas pixels, as action 0 move, 1 press, 2 release (escape_page.js);
// key numbers follow platform::Key.
extern "C" {

EMSCRIPTEN_KEEPALIVE void escape_start() {
    using app::game;
    game = new app::WebGame(app::page_options);
    game->session.use_host(game->host);
    // The page streams the content in packs: the game starts with the first one.
    game->session.assets().set_pending(
        [](std::string_view path) { return escape_js_content_pending(std::string(path).c_str()) != 0; });
    game->session.app().copy_hook = [](const std::string& text) { escape_js_clipboard_write(text.c_str()); };
    game->session.app().paste_hook = [](platform::AppServices::PasteDone done) {
        app::game->paste = std::move(done);
        escape_js_clipboard_read();
    };
    std::string error;
    if (!game->session.open(error)) {
        platform::log::error("escape: " + error);
        escape_js_fail(error.c_str());
        return;
    }
    game->last_ms = emscripten_get_now();
    emscripten_set_main_loop(app::frame, 0, false);
}

EMSCRIPTEN_KEEPALIVE void escape_pointer(int action, float x, float y) {
    if (!app::game) return;
    const platform::Vec2 at = app::game->canvas.letterbox().to_game({x, y});
    auto& input = app::game->session.world().input();
    input.pointer_moved(at);
    if (action == 1) input.pointer_pressed(at);
    if (action == 2) input.pointer_released(at);
}

EMSCRIPTEN_KEEPALIVE void escape_key(int key, int down) {
    if (!app::game || key < 0 || key >= platform::key_count) return;
    auto& input = app::game->session.world().input();
    if (down)
        input.key_pressed(platform::Key(key));
    else
        input.key_released(platform::Key(key));
}

// The page's call by name; false (with the reason logged) when it names nothing that exists.
EMSCRIPTEN_KEEPALIVE int escape_call(const char* path, const char* method, const char* arg) {
    if (!app::game || !app::game->ready) return 0;
    std::string arg_text = arg ? arg : "", error;
    if (app::call_by_name(app::game->session.world(), path, method, arg ? &arg_text : nullptr, error)) return 1;
    platform::log::warning("call " + std::string(path) + " " + method + ": " + error);
    return 0;
}

// A press from the page's list of the screen's objects (escape_js_screen_objects); 0 when the
// object is no longer on the list.
EMSCRIPTEN_KEEPALIVE int escape_press_object(const char* path) {
    if (!app::game || !app::game->ready || !path) return 0;
    return app::press_screen_object(app::game->session.world(), path) ? 1 : 0;
}

// The page's answer to escape_js_clipboard_read: the text, or null when there is none.
EMSCRIPTEN_KEEPALIVE void escape_clipboard_text(const char* text) {
    if (!app::game || !app::game->paste) return;
    platform::AppServices::PasteDone done = std::move(app::game->paste);
    app::game->paste = nullptr;
    if (text)
        done(std::string(text));
    else
        done(std::nullopt);
}

// While the page is hidden (or a phone is held upright) the game stands still and is silent,
// over whatever pause the game or its host has set.
EMSCRIPTEN_KEEPALIVE void escape_page_pause(int paused) {
    if (!app::game) return;
    app::game->page_paused = paused != 0;
    escape_js_audio_page_pause(paused);
}

// The game's clock in seconds (unscaled), for the page's scripts.
EMSCRIPTEN_KEEPALIVE double escape_time() { return app::game ? app::game->session.world().unscaled_time() : 0; }

// Plays a headless script's lines on the running game, every frame stepped and drawn, all at
// once (the page waits meanwhile): a whole game played in the browser for its measurements.
// Returns the exit code as the headless run gives it on the first line, then what the script
// printed (or the reason it stopped); the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* escape_play_script(const char* text) {
    static std::string result;
    std::vector<std::string> lines;
    std::string error;
    if (!app::game || !app::game->ready) {
        result = "2\nthe game has not started";
    } else if (!app::split_script(text ? text : "", "script", lines, error)) {
        result = "2\n" + error;
    } else {
        app::Session& session = app::game->session;
        app::ScriptHooks hooks;
        hooks.step = [&] {
            session.step(app::ScriptRunner::frame);
            app::draw();
        };
        hooks.screenshot = [](const std::string&) { return false; };
        hooks.state = [&] { return session.state_line(); };
        hooks.requests_in_flight = [&] { return session.http().busy(); };
        hooks.wait_for_requests = [] {};
        std::ostringstream out;
        app::ScriptRunner runner(session.world(), hooks, out);
        const bool passed = runner.run(lines, "script");
        result = (passed ? "0\n" : "1\n" + runner.error() + "\n") + out.str();
        app::game->last_ms = emscripten_get_now();
    }
    return result.c_str();
}

// Decodes every picture of the content folder once with the game's own decoder, on this
// thread, and forgets it: what decoding here costs against the browser's decoder (the page's
// measurement). One JSON line: {"pictures": N, "pixels": N, "ms": MS}.
EMSCRIPTEN_KEEPALIVE const char* escape_decode_pictures() {
    static std::string result;
    namespace fs = std::filesystem;
    size_t pictures = 0, pixels = 0;
    const double t0 = emscripten_get_now();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(app::content_dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".png") continue;
        if (auto image = platform::load_png(it->path())) {
            ++pictures;
            pixels += size_t(image->width) * size_t(image->height);
        }
    }
    result = "{\"pictures\": " + std::to_string(pictures) + ", \"pixels\": " + std::to_string(pixels) +
             ", \"ms\": " + std::to_string(emscripten_get_now() - t0) + "}";
    return result.c_str();
}

// The size of the module's memory in bytes (it grows and never shrinks: the peak so far).
EMSCRIPTEN_KEEPALIVE double escape_memory_bytes() { return double(__builtin_wasm_memory_size(0)) * 65536.0; }

// The state line; the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* escape_state() {
    static std::string line;
    line = app::game && app::game->ready ? app::game->session.state_line() : "{}";
    return line.c_str();
}

}  // extern "C"
