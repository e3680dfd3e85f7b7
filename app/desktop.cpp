// The desktop front-end: an SDL window letterboxed to the game's 1600 x 720 screen, mouse, keys
// and game controllers (as keys: sdl_controllers.hpp), SDL audio, frames paced by the display (or by a
// timer when there is no vsync). The window
// is titled by the setting "game_title", wears the content's icon.png and shows the game's cursor
// pictures as colour cursors; F11 toggles fullscreen. With --script the window plays the script
// instead of the player, one game step a frame, as fast as the renderer goes. The pictures of the
// screens one press away are decoded ahead on a worker thread (PicturePrefetch). Where OpenGL
// only rasterises in software (a virtual X server, a machine without a GPU driver), SDL's own
// software renderer draws instead, unless SDL_RENDER_DRIVER names a renderer.
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/ad_card.hpp"
#include "app/frame_pacer.hpp"
#include "app/front_ends.hpp"
#include "app/picture_prefetch.hpp"
#include "app/script_playback.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/gui.hpp"
#include "runtime/input.hpp"
#include "runtime/log.hpp"
#include "backends/sdl/sdl_controllers.hpp"
#include "backends/sdl/sdl_cursors.hpp"
#include "backends/sdl/sdl_renderer.hpp"
#include "runtime/settings.hpp"

namespace app {

namespace {

bool key_of(const SDL_Keysym& key, platform::Key& out) {
    switch (key.sym) {
        case SDLK_ESCAPE: out = platform::Key::escape; return true;
        case SDLK_LEFT: out = platform::Key::left; return true;
        case SDLK_RIGHT: out = platform::Key::right; return true;
        case SDLK_UP: out = platform::Key::up; return true;
        case SDLK_DOWN: out = platform::Key::down; return true;
        case SDLK_TAB: out = (key.mod & KMOD_SHIFT) ? platform::Key::back_tab : platform::Key::tab; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = platform::Key::enter; return true;
        case SDLK_SPACE: out = platform::Key::space; return true;
        case SDLK_PAGEUP: out = platform::Key::page_up; return true;
        case SDLK_PAGEDOWN: out = platform::Key::page_down; return true;
        default: return false;
    }
}

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~SdlWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// Mouse positions come in window points; the renderer's output may have more pixels (HiDPI).
platform::Vec2 output_point(const SdlWindow& w, int x, int y) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(w.window, &ww, &wh);
    SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
    return {float(x) * float(ow) / float(ww), float(y) * float(oh) / float(wh)};
}

constexpr const char* default_title = "Escape Room";
// How long a simulated ad stays on show unless the player closes its card.
constexpr double ad_show_seconds = 4;

// Whether `renderer` draws through an OpenGL that rasterises in software (Mesa's llvmpipe,
// softpipe or swrast).
bool gl_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).substr(0, 6) != "opengl") return false;
    constexpr unsigned gl_renderer = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(gl_renderer) : nullptr;
    if (!name) return false;
    const std::string_view n(reinterpret_cast<const char*>(name));
    for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (n.find(soft) != std::string_view::npos) return true;
    return false;
}

// Whether SDL's accelerated renderer would be OpenGL in software. SDL's software renderer then
// draws the same frames for less: no GL driver in memory (it stays once loaded, about 65 MB),
// no second copy of every picture in it, no texture uploads. Asked in a child process started
// before SDL starts here, so the driver never loads into the game's, and answering while the
// game loads; a renderer named in SDL_RENDER_DRIVER is taken as named.
class GlProbe {
public:
    GlProbe() {
        if (const char* named = SDL_getenv("SDL_RENDER_DRIVER"); named && *named) return;
        child_ = fork();
        if (child_ != 0) return;
        // Mesa's llvmpipe then starts no drawing threads of its own just to answer.
        setenv("LP_NUM_THREADS", "0", 1);
        SDL_Window* window = SDL_Init(SDL_INIT_VIDEO) == 0 ? SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN) : nullptr;
        SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        _exit(renderer && gl_in_software(renderer) ? 0 : 1);
    }
    ~GlProbe() { answer(); }
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;

    // Whether the accelerated renderer is OpenGL in software; waits for the child once.
    bool answer() {
        if (child_ > 0) {
            int status = 0;
            software_ = waitpid(child_, &status, 0) == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            child_ = -1;
        }
        return software_;
    }

private:
    pid_t child_ = -1;
    bool software_ = false;
};

bool has_vsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

// One frame's traffic with the window, the same whether the player or a script drives the game:
// the window's events in, the game's picture with the ad card over it out.
class WindowFrame {
public:
    WindowFrame(const SdlWindow& w, Session& session, bool fullscreen)
        : w_(w),
          session_(session),
          backend_(w.renderer),
          ad_card_(session.assets().font(""),
                   {float(session.options().screen_width), float(session.options().screen_height)}),
          fullscreen_(fullscreen),
          prefetch_(session.assets()) {
        backend_.hand_pixels_to(session.assets());
        // SDL's software renderer draws a capture as the headless one does, from the textures
        // it has: no picture decoded again for it.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(w.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
            session.capture_with(&backend_);
    }
    ~WindowFrame() { session_.capture_with(nullptr); }
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    // Takes every waiting event; false once the window has been closed. Pointer, keys and the
    // window going to the background reach the game only while the player drives it.
    bool pump(bool player) {
        bool open = true;
        auto& input = session_.world().input();
        platform::SimulatedAdNetworks& ads = session_.ad_networks();
        for (SDL_Event e; SDL_PollEvent(&e);) {
            const platform::Letterbox box = backend_.letterbox();
            if (e.type == SDL_QUIT) open = false;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                fullscreen_ = !fullscreen_;
                SDL_SetWindowFullscreen(w_.window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            }
            if (!player) continue;
            if (controllers_.handle(e, input)) continue;
            switch (e.type) {
                case SDL_MOUSEMOTION:
                    input.pointer_moved(box.to_game(output_point(w_, e.motion.x, e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        const platform::Vec2 at = box.to_game(output_point(w_, e.button.x, e.button.y));
                        if (!ad_card_.press(ads.screen, at)) input.pointer_pressed(at);
                    }
                    break;
                case SDL_WINDOWEVENT:
                    // Minimising and restoring the window stand for the app leaving and
                    // coming back to the foreground.
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        ads.admob.set_app_state(platform::AppState::background);
                    else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                        ads.admob.set_app_state(platform::AppState::foreground);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        input.pointer_released(box.to_game(output_point(w_, e.button.x, e.button.y)));
                    break;
                case SDL_KEYDOWN: {
                    platform::Key k;
                    if (key_of(e.key.keysym, k) && !e.key.repeat) input.key_pressed(k);
                    break;
                }
                case SDL_KEYUP: {
                    platform::Key k;
                    if (!key_of(e.key.keysym, k)) break;
                    // Shift may have gone up before Tab did.
                    if (k == platform::Key::tab || k == platform::Key::back_tab) {
                        input.key_released(platform::Key::tab);
                        input.key_released(platform::Key::back_tab);
                    } else {
                        input.key_released(k);
                    }
                    break;
                }
                default: break;
            }
        }
        return open;
    }

    void present() {
        prefetch_.after_step(session_.world());
        platform::build_draw_list(session_.world(), list_, backend_.letterbox().scale);
        platform::gui::append_overlay(session_.world(), list_);
        ad_card_.draw(session_.ad_networks().screen, list_);
        backend_.draw(list_);
        SDL_RenderPresent(w_.renderer);
    }

private:
    const SdlWindow& w_;
    Session& session_;
    platform::SdlBackend backend_;
    platform::DrawList list_;
    AdCard ad_card_;
    bool fullscreen_;
    PicturePrefetch prefetch_;
    platform::SdlControllers controllers_;
};

// The player's loop: fixed steps on the wall clock until the window closes or the game quits.
void play(Session& session, WindowFrame& frame, bool vsync) {
    session.ad_networks().set_show_seconds(ad_show_seconds);
    const long frames = session.options().frames;
    FramePacer pacer;
    Uint64 last = SDL_GetPerformanceCounter();
    long stepped = 0;
    while (!session.app().quit_requested() && frame.pump(true)) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = double(now - last) / double(SDL_GetPerformanceFrequency());
        for (int due = pacer.advance(elapsed); due > 0; --due) {
            session.step(float(FramePacer::step));
            if (frames > 0 && ++stepped >= frames) return;
        }
        last = now;
        frame.present();
        if (!vsync) SDL_Delay(Uint32(std::max(0.0, (FramePacer::step - pacer.pending()) * 1000.0)));
    }
}

// Script playback: each of the script's frames is one game step, drawn at once; closing the
// window ends the run. The exit code is the headless one. The run ends with a log line of its
// frame count, its longest frame, how many frames took longer than a 60 Hz display's and the
// process's peak memory (the measurement script reads it).
int play_in_window(Session& session, WindowFrame& frame) {
    bool closed = false;
    long frames = 0, slow = 0;
    double longest = 0;
    const double tick = double(SDL_GetPerformanceFrequency());
    auto step = [&] {
        const Uint64 start = SDL_GetPerformanceCounter();
        session.step(ScriptRunner::frame);
        closed = !frame.pump(false) || closed;
        frame.present();
        const double took = double(SDL_GetPerformanceCounter() - start) / tick;
        longest = std::max(longest, took);
        slow += took > 1.0 / 60.0 ? 1 : 0;
        ++frames;
    };
    const int status = play_script(session, step, [&] { return closed; });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    char line[200];
    std::snprintf(line, sizeof line, "window: %ld frames, longest frame %.1f ms, %ld over 16.7 ms, peak memory %.1f MB",
                  frames, longest * 1000.0, slow, double(usage.ru_maxrss) / 1024.0);
    platform::log::info(line);
    return status;
}

}  // namespace

int run_desktop(const Options& options) {
    GlProbe probe;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::cerr << "escape: cannot open a window (" << SDL_GetError() << "); try --headless\n";
        return 1;
    }
    const bool scripted = options.script.has_value();
    int status = 0;
    {
        SdlWindow w;
        w.window = SDL_CreateWindow(default_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.screen_width,
                                    options.screen_height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                        (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!w.window) {
            std::cerr << "escape: cannot open a window (" << SDL_GetError() << "); try --headless\n";
            SDL_Quit();
            return 1;
        }

        // A script's links are recorded rather than opened, and its output matches a headless run.
        std::unique_ptr<platform::UrlOpener> opener;
        if (scripted)
            opener = std::make_unique<platform::RecordingUrlOpener>();
        else
            opener = std::make_unique<platform::SystemUrlOpener>();
        Session session(options, std::make_unique<platform::SdlAudioDevice>(), std::move(opener),
                        scripted ? &std::cout : nullptr);
        // The title screen sets the first cursor while the scene starts. The hook owns the cursors,
        // so they last as long as anything in the session may still ask for one.
        auto cursors = std::make_shared<platform::SdlCursors>(session.assets());
        session.app().cursor_hook = [cursors](const std::string& image_path, platform::Vec2 hot_spot) {
            cursors->show(image_path, hot_spot);
        };
        session.app().copy_hook = [](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) != 0)
                platform::log::error(std::string("clipboard: ") + SDL_GetError());
        };
        session.app().paste_hook = [](platform::AppServices::PasteDone done) {
            char* text = SDL_HasClipboardText() ? SDL_GetClipboardText() : nullptr;
            if (!text || !*text) {
                SDL_free(text);
                done(std::nullopt);
                return;
            }
            std::string copy(text);
            SDL_free(text);
            done(std::move(copy));
        };
        std::string error;
        if (!session.open(error)) {
            std::cerr << "escape: " << error << "\n";
            status = 1;
        } else {
            const std::string title = session.world().services().settings->get_string("game_title", default_title);
            SDL_SetWindowTitle(w.window, title.empty() ? default_title : title.c_str());
            platform::set_window_icon(w.window, options.content / "icon.png");
            const bool software = probe.answer();
            // The window's surface then goes to the display as it is, not through a GL texture.
            if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            // A script is not held to the display's rate.
            if (!software)
                w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | (scripted ? 0 : SDL_RENDERER_PRESENTVSYNC));
            if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
            if (!w.renderer) {
                std::cerr << "escape: cannot open a window (" << SDL_GetError() << "); try --headless\n";
                status = 1;
            } else {
                SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
                WindowFrame frame(w, session, options.fullscreen);
                if (scripted)
                    status = play_in_window(session, frame);
                else
                    play(session, frame, has_vsync(w.renderer));
            }
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace app
