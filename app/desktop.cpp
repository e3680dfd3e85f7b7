// The desktop front-end: an SDL window letterboxed to the game's 1600 x 720 screen, mouse and
// keys, SDL audio, frames paced by the display (or by a timer when there is no vsync).
#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "app/front_ends.hpp"
#include "app/session.hpp"
#include "platform/draw_list.hpp"
#include "platform/gui.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/sdl_renderer.hpp"

namespace app {

namespace {

bool key_of(SDL_Keycode code, platform::Key& out) {
    switch (code) {
        case SDLK_ESCAPE: out = platform::Key::escape; return true;
        case SDLK_LEFT: out = platform::Key::left; return true;
        case SDLK_RIGHT: out = platform::Key::right; return true;
        case SDLK_UP: out = platform::Key::up; return true;
        case SDLK_DOWN: out = platform::Key::down; return true;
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

bool has_vsync(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

}  // namespace

int run_desktop(const Options& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "escape: cannot open a window (" << SDL_GetError() << "); try --headless\n";
        return 1;
    }
    int status = 0;
    {
        SdlWindow w;
        w.window = SDL_CreateWindow("Escape", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.screen_width,
                                    options.screen_height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                        (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (w.window)
            w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (w.window && !w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
        if (!w.renderer) {
            std::cerr << "escape: cannot open a window (" << SDL_GetError() << "); try --headless\n";
            SDL_Quit();
            return 1;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

        Session session(options, std::make_unique<platform::SdlAudioDevice>(),
                        std::make_unique<platform::SystemUrlOpener>(), nullptr);
        std::string error;
        if (!session.open(error)) {
            std::cerr << "escape: " << error << "\n";
            status = 1;
        } else {
            platform::SdlBackend backend(w.renderer);
            platform::DrawList list;
            auto& input = session.world().input();
            const float frame = 1.0f / 60.0f;
            Uint64 last = SDL_GetPerformanceCounter();
            double pending = frame;  // run the first frame at once
            bool fullscreen = options.fullscreen;
            bool running = true;
            const bool vsync = has_vsync(w.renderer);
            long stepped = 0;
            while (running && !session.app().quit_requested()) {
                for (SDL_Event e; SDL_PollEvent(&e);) {
                    const platform::Letterbox box = backend.letterbox();
                    switch (e.type) {
                        case SDL_QUIT: running = false; break;
                        case SDL_MOUSEMOTION:
                            input.pointer_moved(box.to_game(output_point(w, e.motion.x, e.motion.y)));
                            break;
                        case SDL_MOUSEBUTTONDOWN:
                            if (e.button.button == SDL_BUTTON_LEFT)
                                input.pointer_pressed(box.to_game(output_point(w, e.button.x, e.button.y)));
                            break;
                        case SDL_MOUSEBUTTONUP:
                            if (e.button.button == SDL_BUTTON_LEFT)
                                input.pointer_released(box.to_game(output_point(w, e.button.x, e.button.y)));
                            break;
                        case SDL_KEYDOWN: {
                            platform::Key k;
                            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                                fullscreen = !fullscreen;
                                SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                            } else if (key_of(e.key.keysym.sym, k) && !e.key.repeat) {
                                input.key_pressed(k);
                            }
                            break;
                        }
                        case SDL_KEYUP: {
                            platform::Key k;
                            if (key_of(e.key.keysym.sym, k)) input.key_released(k);
                            break;
                        }
                        default: break;
                    }
                }
                // Fixed game steps on the wall clock; a long stall is not caught up.
                const Uint64 now = SDL_GetPerformanceCounter();
                pending += double(now - last) / double(SDL_GetPerformanceFrequency());
                last = now;
                if (pending > 0.25) pending = frame;
                while (pending >= frame) {
                    session.step(frame);
                    pending -= frame;
                    if (options.frames > 0 && ++stepped >= options.frames) running = false;
                }
                platform::build_draw_list(session.world(), list, backend.letterbox().scale);
                platform::gui::append_overlay(session.world(), list);
                backend.draw(list);
                SDL_RenderPresent(w.renderer);
                if (!vsync) SDL_Delay(Uint32(std::max(0.0, (frame - pending) * 1000.0)));
            }
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace app
