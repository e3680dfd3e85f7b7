/*
 * Fills in the completion page on creation, then hands over to a delayed call that opens the
 * more-games list. That call sets a flag from which point the per-frame update keeps the menu
 * button opposite to the list. The later steps do nothing if creation found no game manager.
 */
#include "core/AndroidComplete.hpp"

#include <algorithm>
#include <string>

#include "core/Global.hpp"
#include "core/scene_paths.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/world.hpp"

namespace core {

namespace {
constexpr std::string_view record_label = "Record", menu_button = "menu";

std::string counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }
}  // namespace

std::string AndroidComplete::record_text(const PlayRecord& record, int puzzles_done) {
    // Capping the skips keeps the solved count from going negative: 3 done with 5 recorded skips
    // reads as 0 solved, 3 skipped.
    const int skipped = std::min(record.skipped, puzzles_done);
    return "Time played " + PlayRecord::clock_text(record.seconds) + "  \u00b7  " +
           counted(puzzles_done - skipped, "puzzle solved", "puzzles solved") + ", " + std::to_string(skipped) +
           " skipped  \u00b7  " + counted(record.hints, "hint bought", "hints bought");
}

void AndroidComplete::on_created() {
    global = find_global(*this);
    if (!global) return;
    if (platform::GameObject* score = game_object().find_child(paths::completion_score))
        set_ui_text(score, std::to_string(Global::Score));
    else
        platform::log::error(game_object().path() + ": missing Score");
    // The record is optional on the page: a scene without it shows the score alone.
    if (platform::GameObject* label = game_object().find_child(record_label))
        set_ui_text(label, record_text(global->play_record(), int(Global::code_arr.set_indices().size())));
    set_active(game_object().find_child(menu_button), false);
    set_active(global->canvas_child(paths::inventory), false);
    set_active(global->canvas_child("Left_Menu"), false);
    // Cleared before SaveGame so that the save is made with the flag already off.
    Global::resume = false;
    global->SaveGame();
    platform::log::trace("game complete with progress " + std::to_string(Global::progress_count));
    // The call is made by name, so this string must match the one registered in describe.
    invoke("show_more_games", well_done_seconds);
}

void AndroidComplete::show_more_games() {
    if (!global) return;
    global->ui_popup_open(global->canvas_child(paths::more_games));
    global->Complete_Page_ad_calling();
    more_games_shown_ = true;
}

void AndroidComplete::on_update() {
    // Without the flag the button would show at once, because the list is also closed before its
    // first opening.
    if (!more_games_shown_ || !global) return;
    platform::GameObject* menu = game_object().find_child(menu_button);
    const platform::GameObject* list = global->canvas_child(paths::more_games);
    // Acts only when both are shown or both hidden, so set_active is called on a change, not every
    // frame.
    if (menu && list && menu->active_self() == list->active_self()) menu->set_active(!list->active_self());
}

void AndroidComplete::menu_fun() {
    world()->services().app->restart();
}

void AndroidComplete::describe(platform::TypeBuilder<AndroidComplete>& t) {
    t.method("show_more_games", &AndroidComplete::show_more_games).method("menu_fun", &AndroidComplete::menu_fun);
}

}  // namespace core
