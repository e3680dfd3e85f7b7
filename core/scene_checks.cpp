/*
 * Checks a scene whose root holds a Global and adds what it finds to the report, carrying on after
 * most faults so that one run can list many. check_game_scene goes from the root's own objects to
 * the side menu, the zoom container, the testing overlay and last the sounds, using small lambdas
 * that report a gap and hand back the object for the next step. A wired field that is null skips
 * the checks beneath it. register_scene_checks passes this check and its two companions to the
 * loader.
 */
#include "core/scene_checks.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/AudioManager.hpp"
#include "core/Global.hpp"
#include "core/scene_paths.hpp"

namespace core {

namespace {

constexpr std::string_view needed_by = "Global";

// Every sound the game asks for by name.
constexpr std::string_view played_sounds[] = {
    "Bg_snd",       "Bgmove_snd",  "Clk_snd",    "clk_snd",         "move_btn_snd", "wrong_clk_snd",
    "Dooropen_snd", "objtake_snd", "Objhit_snd", "iobj_remove_snd", "Gameover_snd",
};

}  // namespace

void check_game_scene(platform::GameObject& root, platform::ValidationReport& report) {
    Global* global = root.get<Global>();
    if (!global) {
        if (Global* elsewhere = root.get_in_children<Global>())
            report.error(elsewhere->game_object().path(), "Global", "the game manager must sit on the scene root");
        return;
    }
    // The result is the object found, or null after a report, so callers look at components and
    // children only when there is something to look at.
    auto require = [&](std::string_view path) { return report.require(root, path, needed_by); };
    auto text_at = [&](std::string_view path) {
        if (platform::GameObject* g = require(path)) report.require_component<platform::UiText>(*g, needed_by);
    };
    // Hands target back unchanged, so one if can both report an unset field and enter the block
    // that needs it. The fault is placed at "/" because the field belongs to the root's Global.
    auto wired = [&](const char* field, platform::GameObject* target) {
        if (!target) report.error("/", std::string("Global.") + field, "not set");
        return target;
    };

    // The lookups below start at root, while the paths in scene_paths.hpp count from Canvas; the
    // results hold for the game only when both are the same object.
    if (global->Canvas.get() != &root) report.error("/", "Global.Canvas", "must be the scene root");

    // Kept in a named variable because the list below holds only a view of the text, which must
    // outlive the loop. Of the rooms, only number 1 ("Bg1") is required here.
    const std::string first_room = room_name(1);
    for (std::string_view path : {paths::slot_template, paths::inventory, paths::web_logo, paths::android_link,
                                  paths::title, paths::test_button, paths::black, std::string_view(first_room),
                                  paths::exit_popup, paths::video_popup, paths::completion_page})
        require(path_under(root, path));
    text_at(path_under(root, paths::version_label));
    text_at(path_under(root, std::string(paths::completion_page) + "/" + std::string(paths::completion_score)));
    // Progress is a fraction of this count; without it the bar can never fill.
    if (global->total_progress_count <= 0)
        report.error("/", "Global.total_progress_count", "must be at least 1 (the progress steps of a whole game)");
    // The fade object is demanded in the package build only, but when it is present its renderer
    // is checked in every build.
    if (global->package_build) report.require(root, path_under(root, paths::black_fade), "Global (package build)");
    if (platform::GameObject* black = root.find_child(paths::black_fade); black && !black_fade_renderer(*black))
        report.error(black->path(), {}, std::string(black_fade_fault) + " (needed by Global.back_to_game)");

    if (platform::GameObject* menu = wired("Left_menu_mc", global->Left_menu_mc.get())) {
        for (std::string_view path : {menu::home, menu::android, menu::area_show, menu::book})
            require(path_under(*menu, path));
        // Three buttons times two parts gives six paths, such as "Book/coin" and "Book/i_con".
        for (std::string_view button : {menu::book, menu::video, menu::area_show})
            for (std::string_view part : {menu::price_tag, menu::bought_icon})
                require(path_under(*menu, std::string(button) + "/" + std::string(part)));
        if (platform::GameObject* loader = require(path_under(*menu, menu::loader)))
            report.require_component<platform::UiImage>(*loader, needed_by);
        platform::GameObject* sound = require(path_under(*menu, menu::sound));
        if (sound && sound->child_count() < 3)
            report.error(sound->path(), {}, "needs three children, one per sound mode (needed by Global)");
    }
    if (platform::GameObject* zoom = wired("zoom_container", global->zoom_container.get()))
        for (std::string_view path : {views::close_button, views::backdrop, views::zoom_backdrop, views::skip_button})
            require(path_under(*zoom, path));
    if (platform::GameObject* label = wired("game_progress_mc", global->game_progress_mc.get()))
        report.require_component<platform::UiText>(*label, needed_by);
    // coin_txt is a component, so its owning object is passed on; a null component stays null and
    // is reported as not set.
    wired("coin_txt", global->coin_txt ? &global->coin_txt->game_object() : nullptr);
    if (platform::GameObject* overlay = wired("testing_mc", global->testing_mc.get())) {
        require(path_under(*overlay, overlay::view));
        for (std::string_view path : {overlay::zoom, overlay::clue, overlay::removal, overlay::hint,
                                      overlay::total_progress, overlay::solve_progress})
            text_at(path_under(*overlay, path));
    }

    // Keep this step last: a missing AudioManager ends the function, which would cut off any check
    // placed after it.
    const AudioManager* audio = root.get_in_children<AudioManager>();
    if (!audio) {
        report.error("/", {}, "no AudioManager in the scene (needed by Global)");
        return;
    }
    // Names are compared exactly, including case, so "Clk_snd" and "clk_snd" each need their own
    // entry in the sound list.
    for (std::string_view name : played_sounds) {
        auto named = [&](const Sound& s) { return s.name == name; };
        if (std::none_of(audio->sounds.begin(), audio->sounds.end(), named))
            report.error(audio->game_object().path(), "AudioManager.sounds", "no sound named " + std::string(name));
    }
}

// The lambda runs when the static is initialised, which C++ does once even if several threads call
// this, so later calls add nothing. The three checks belong together: the other two stay silent
// about some gaps because check_game_scene reports them.
void register_scene_checks() {
    static const bool registered = [] {
        platform::register_scene_check(check_game_scene);
        platform::register_scene_check(check_coins_scene);
        platform::register_scene_check(check_menu_scene);
        return true;
    }();
    (void)registered;
}

}  // namespace core
