/*
 * Carries the saved game out as text and back in. An import takes two steps: import_text decodes
 * the text and parks the record in pending_, and confirm_fun alone writes that record into the
 * game. Opening, closing and cancelling empty pending_, and so does the arrival of a new text, so
 * a yes can apply only the record accepted last.
 */
#include "core/ProgressPage.hpp"

#include "core/Global.hpp"
#include "core/Title.hpp"
#include "core/progress_text.hpp"
#include "core/scene_paths.hpp"
#include "runtime/app_services.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/world.hpp"

namespace core {

namespace {

// Puts a line break before each piece but the first, so 120 characters at width 56 become lines of
// 56, 56 and 8. The width must not be 0, or the loop would never advance.
std::string wrapped(const std::string& text, size_t width) {
    std::string out;
    for (size_t at = 0; at < text.size(); at += width) {
        if (!out.empty()) out += '\n';
        out += text.substr(at, width);
    }
    return out;
}

}  // namespace

platform::GameObject* ProgressPage::part(const char* name) {
    platform::GameObject* found = game_object().find_child(name);
    if (!found) platform::log::error(game_object().path() + ": no child " + name);
    return found;
}

void ProgressPage::say(const std::string& message) { set_ui_text(part("message"), message); }

void ProgressPage::open_fun() {
    pending_.reset();
    set_ui_text(part("code"), "");
    say("");
    // close_fun leaves the question as it stands, so a page closed while asking would otherwise
    // reopen with it still showing and nothing pending.
    set_active(part("confirm"), false);
    game_object().set_active(true);
}

void ProgressPage::close_fun() {
    pending_.reset();
    game_object().set_active(false);
}

void ProgressPage::export_fun() {
    const std::string text = export_progress(Global::save_data());
    set_ui_text(part("code"), wrapped(text, shown_line_chars));
    world()->services().app->copy_text(text);
    say("Copied to the clipboard. Paste it into Import in another copy of the game.");
    platform::log::info("progress exported (" + std::to_string(text.size()) + " characters)");
}

void ProgressPage::import_fun() {
    say("Reading the clipboard...");
    // The callback holds a Ref instead of the bare pointer and tests it first, so an answer that
    // arrives after the page is gone is dropped.
    platform::Ref<ProgressPage> self(this);
    world()->services().app->paste_text([self](std::optional<std::string> text) {
        if (!self) return;
        if (!text) {
            self->say("The clipboard holds no text. Copy a progress text first.");
            return;
        }
        self->import_text(*text);
    });
}

void ProgressPage::import_text(const std::string& text) {
    // Dropped before the new text is judged, so a refused text cannot leave an earlier record
    // waiting for a yes.
    pending_.reset();
    ImportedProgress imported = import_progress(text);
    if (!imported.record) {
        platform::log::warning("progress text refused: " + imported.error);
        say("That progress text cannot be used: " + imported.error + ". Nothing was changed.");
        return;
    }
    pending_ = std::move(imported.record);
    say("");
    set_active(part("confirm"), true);
}

void ProgressPage::confirm_fun() {
    set_active(part("confirm"), false);
    Global* global = find_global(*this);
    // The question may still be up with nothing pending, for example when a second text was
    // refused after a good one. Yes then only hides it.
    if (!pending_ || !global) return;
    // The record goes into the manager's state first because SaveGame is handed no record. The
    // calls after it bring purchases and the coin display into line with the new state.
    Global::apply_save_data(*pending_);
    pending_.reset();
    global->SaveGame();
    global->purchase_checker();
    global->show_coins();
    // The title may be absent from the canvas. When present, it must look at Global::resume again,
    // which decides the Resume button and the new-game warning.
    if (Title* title = global->canvas_child(paths::title) ? global->canvas_child(paths::title)->get<Title>() : nullptr)
        title->show_resume();
    say("Progress imported. Your saved game is now the imported one.");
    platform::log::info("progress imported");
}

void ProgressPage::cancel_fun() {
    pending_.reset();
    set_active(part("confirm"), false);
    say("Nothing was changed.");
}

void ProgressPage::describe(platform::TypeBuilder<ProgressPage>& t) {
    t.method("open_fun", &ProgressPage::open_fun)
        .method("close_fun", &ProgressPage::close_fun)
        .method("export_fun", &ProgressPage::export_fun)
        .method("import_fun", &ProgressPage::import_fun)
        .method("import_text", &ProgressPage::import_text)
        .method("confirm_fun", &ProgressPage::confirm_fun)
        .method("cancel_fun", &ProgressPage::cancel_fun);
}

}  // namespace core
