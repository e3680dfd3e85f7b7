/*
 * Sets up the completion page through the scene's Global, and does nothing when the scene root has
 * none.
 */
#include "core/AndroidComplete.hpp"

#include <string>

#include "platform/log.hpp"

namespace core {

void AndroidComplete::on_created() {
    global = find_global(*this);
    if (!global) return;
    if (platform::GameObject* score = game_object().find_child("Score"))
        set_ui_text(score, std::to_string(Global::Score));
    else
        platform::log::error(game_object().path() + ": missing Score");
    set_active(global->canvas_child("inventory"), false);
    set_active(global->canvas_child("Left_Menu"), false);
    // Cleared before SaveGame, which writes the class-wide fields as they stand at that moment.
    Global::resume = false;
    global->SaveGame();
    platform::log::trace("game complete with progress " + std::to_string(Global::progress_count));
    global->ui_popup_open(global->canvas_child("More_Games"));
    global->Complete_Page_ad_calling();
}

}  // namespace core
