/*
 * Drives the title screen: creation links it to the game manager, and the button handlers then
 * switch canvas children and start play. The manager reference and alert_display are static,
 * shared by every Title. show_resume sets the flag from the save state and inst_fun uses it up, so
 * show_resume has to run after the save is loaded.
 */
#include "core/Title.hpp"

#include <filesystem>
#include <string>

#include "core/Global.hpp"
#include "core/SharedVisuals.hpp"
#include "core/scene_paths.hpp"
#include "runtime/data_folder.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/world.hpp"

namespace core {

using platform::GameObject;

namespace {

// The title's backdrop; loading and unloading it at once hands its memory back.
constexpr const char* title_art = "screen_bg";

}  // namespace

// Static members outlive the title object, so without this a second run in the same process would
// start with the old flag and manager.
void Title::reset_class_state() {
    alert_display = false;
    global.reset();
}

void Title::on_created() {
    release_title_art();
    global = find_global(*this);
    if (!global) return;
    show_resume();
    Global::Score = world()->services().app->random_int(score_min, score_max);
    set_cursor();
}

void Title::show_resume() {
    if (!global) return;
    set_active(global->canvas_child(paths::resume_button), Global::resume);
    // Without a saved game, Play needs no warning.
    alert_display = !Global::resume;
}

void Title::release_title_art() {
    platform::AppServices* app = world()->services().app;
    // A front-end without a sprite loader holds no such image in memory.
    if (!app->load_sprite_hook) return;
    if (const platform::SpriteHandle art = app->load_sprite(title_art)) app->unload_sprite(art);
}

// Uses global unchecked; on_created calls it only after its own test.
void Title::set_cursor() { show_cursor(*global, 0); }

void Title::play_fun() {
    if (!global) return;
    global->gd_first_ad_calling();
    // The one difference from resume_fun: the old state must be cleared before room 1 is shown.
    global->ResetData();
    show_game();
}

void Title::resume_fun() {
    if (!global) return;
    global->gd_first_ad_calling();
    show_game();
}

// Both callers have already tested global.
void Title::show_game() {
    set_active(global->canvas_child(paths::title), false);
    set_active(global->canvas_child(room_name(1)), true);
    for (std::string_view shown : {paths::black, paths::inventory}) set_active(global->canvas_child(shown), true);
    set_active(global->Left_menu_mc.get(), true);
    set_active(global->canvas_child(paths::strip_slots), true);
    global->Play_Sound("Bg_snd");
}

// With a saved game the first request shows the alert and sets the flag, and the next one opens
// the instructions. Cancelling does not clear the flag, so the warning comes once until
// show_resume runs again.
void Title::inst_fun() {
    if (!global) return;
    if (alert_display) {
        set_active(global->canvas_child(paths::instructions), true);
        set_active(global->canvas_child(paths::play_page), false);
    } else {
        alert_display = true;
        set_active(global->canvas_child(paths::resume_alert), true);
    }
}

void Title::alert_cancel_fun() {
    if (global) set_active(global->canvas_child(paths::resume_alert), false);
}

void Title::MouseDown() {
    std::filesystem::path file;
    std::string why;
    if (!world()->services().data->path_of(screenshot_name, file, why)) {
        platform::log::error(std::string("Title: screenshot ") + screenshot_name + ": " + why);
        return;
    }
    world()->services().app->capture_screen(file.string());
}

void Title::describe(platform::TypeBuilder<Title>& t) {
    t.method("play_fun", &Title::play_fun)
        .method("resume_fun", &Title::resume_fun)
        .method("inst_fun", &Title::inst_fun)
        .method("alert_cancel_fun", &Title::alert_cancel_fun)
        .method("MouseDown", &Title::MouseDown);
}

}  // namespace core
