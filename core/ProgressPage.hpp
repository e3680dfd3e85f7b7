#pragma once
// The title's progress page: Export shows the saved game as a progress text and copies it to the
// clipboard; Import reads such a text from the clipboard (the browser page may ask the player
// for it and hand it to import_text), checks it, and after the player confirms replaces the saved
// game with it. A damaged text is refused with the reason and nothing changes.
//
// The page's children: info, code (the text shown), message, export, import, close, and confirm
// (the question, with yes and no).
#include <optional>
#include <string>

#include "formats/save_codec.hpp"
#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {

class ProgressPage : public platform::ComponentOf<ProgressPage> {
public:
    // The width of one line of the shown text; the text copied is one line.
    static constexpr size_t shown_line_chars = 56;

    void open_fun();
    void close_fun();
    void export_fun();
    void import_fun();
    // The progress text to import, as the clipboard or the page gives it.
    void import_text(const std::string& text);
    void confirm_fun();
    void cancel_fun();

    static void describe(platform::TypeBuilder<ProgressPage>& t);

private:
    platform::GameObject* part(const char* name);
    void say(const std::string& message);

    std::optional<platform::SaveRecord> pending_;  // imported, waiting for the player's yes
};

}  // namespace core
