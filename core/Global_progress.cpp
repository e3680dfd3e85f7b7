// The game manager's progress and game end.
#include <charconv>
#include <string>
#include <string_view>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/renderer.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"

namespace core {

using platform::GameObject;

namespace {

// The black flash of back_to_game: held, then faded out.
constexpr float black_hold_seconds = 0.2f, black_fade_seconds = 0.2f;

GameObject* overlay_part(const Global& global, std::string_view name) {
    if (!global.testing_mc) {
        platform::log::error("Global.testing_mc is not set");
        return nullptr;
    }
    GameObject* part = global.testing_mc->find(name);
    if (!part) platform::log::error("Global: missing " + path_under(*global.testing_mc, name));
    return part;
}

// The shortest text that reads back as the same float ("0.25", "1", "0.3333333").
std::string decimal_text(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace

void Global::add_progress_step() {
    if (progress_count < max_count) ++progress_count;
}

void Global::progress_testing_show() {
    if (testing) {
        set_ui_text(overlay_part(*this, overlay::total_progress), "%-" + std::to_string(total_progress_count));
        set_ui_text(overlay_part(*this, overlay::solve_progress), "%-" + std::to_string(progress_count));
    }
    game_progress_update();
}

void Global::game_progress_update() {
    if (total_progress_count > 0) {
        // Single precision, step by step, as the bar and the host have always been given it.
        const float per_step = 100.0f / float(total_progress_count);
        const float percent = per_step * float(progress_count);
        game_progress = percent / 100.0f;
    } else {
        platform::log::error("Global.total_progress_count is " + std::to_string(total_progress_count) +
                             ": progress needs a positive total; it shows 0 %");
        game_progress = 0;
    }
    if (platform::UiImage* bar = frame_.loader.get()) {
        platform::TweenEngine& tweens = world()->tweens();
        tweens.kill(*bar);  // the newest value takes over from a fill still running
        tweens.fill(*bar, game_progress, progress_fill_seconds);
    }
    send_host_message("game_progress", decimal_text(game_progress));
}

void Global::game_end() {
    send_host_message("game_completed", "game_completed");
    platform::log::info("Final...Percentage..value...." + std::to_string(progress_count));
}

void Global::webview_game_complete() { send_host_message("Completed", "Completed"); }

platform::Renderer* black_fade_renderer(GameObject& black) { return black.get<platform::Renderer>(); }

void Global::back_to_game() {
    GameObject* black = Black_mc.get();
    if (!black) {
        platform::log::error("back_to_game: no black_mc to fade");
        return;
    }
    platform::Renderer* fade = black_fade_renderer(*black);
    if (!fade) {
        // Shown without a fade it would cover the screen for good.
        platform::log::error(black->path() + ": " + black_fade_fault);
        return;
    }
    black->set_active(true);
    // A second call restarts the flash rather than letting the first one's end cut it short.
    platform::TweenEngine& tweens = world()->tweens();
    tweens.kill(*fade);
    cancel_invoke("black_end");
    tweens.sequence()
        .append(tweens.fade(*fade, 1, 0))
        .append(tweens.fade(*fade, 1, black_hold_seconds))
        .append(tweens.fade(*fade, 0, black_fade_seconds));
    invoke("black_end", black_hold_seconds + black_fade_seconds);
}

void Global::black_end() {
    GameObject* black = Black_mc.get();
    if (!black) return;  // back_to_game reported it
    black->set_active(false);
    if (platform::Renderer* fade = black_fade_renderer(*black)) world()->tweens().fade(*fade, 0, 0);
}

void Global::Complete_Page_ad_calling() {
    if (running_platform() == platform::RunningPlatform::web)
        gd_mid_ad_calling();
    else
        ShowInterestialAds();
}

void Global::describe_progress(platform::TypeBuilder<Global>& t) {
    t.method("progress_testing_show", &Global::progress_testing_show)
        .method("game_progress_update", &Global::game_progress_update)
        .method("game_end", &Global::game_end)
        .method("webview_game_complete", &Global::webview_game_complete)
        .method("back_to_game", &Global::back_to_game)
        .method("black_end", &Global::black_end)
        .method("Complete_Page_ad_calling", &Global::Complete_Page_ad_calling);
}

}  // namespace core
