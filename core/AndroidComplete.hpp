#pragma once
// The completion page: set up the first time it is shown, at the end of a game outside package
// builds. It shows the score and the play record (time played, puzzles solved and skipped, hints
// bought), hides the game's strip and side menu and ends the saved game (the title will offer
// only Play). "Well done" stays readable for well_done_seconds; then the more-games list opens
// and the page's interstitial is asked for. Once that list is closed the page's "menu" button
// shows; it starts the game again from the title, as a new launch would.
#include "core/play_record.hpp"
#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {

class Global;

class AndroidComplete : public platform::ComponentOf<AndroidComplete> {
public:
    static constexpr float well_done_seconds = 3;

    static inline platform::Ref<Global> global;
    // Back to the values a new run starts with.
    static void reset_class_state() { global.reset(); }

    void on_created() override;
    void on_update() override;
    // The more-games list and the page's interstitial (named delayed call).
    void show_more_games();
    // The "menu" button: back to the title.
    void menu_fun();

    // "Time played 12:05 · 8 puzzles solved, 3 skipped · 2 hints bought".
    static std::string record_text(const PlayRecord& record, int puzzles_done);

    static void describe(platform::TypeBuilder<AndroidComplete>& t);

private:
    bool more_games_shown_ = false;
};

}  // namespace core
