#pragma once
// The title screen: Play (a new game), Resume (the saved one), the new-game alert and the
// instructions page. Set up when the title is first shown, right after the game manager's
// start-up has loaded the save.
#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {

class Global;

class Title : public platform::ComponentOf<Title> {
public:
    // True when a new-game request may go straight to the instructions page: no game is under
    // way, or the player has already been warned once.
    static inline bool alert_display = false;
    static inline platform::Ref<Global> global;

    // The completion page's score is drawn from [score_min, score_max).
    static constexpr int score_min = 5000, score_max = 15000;
    // Where the title's screenshot goes, in the data folder.
    static constexpr const char* screenshot_name = "SomeLevel";

    void on_created() override;
    void on_pointer_down() override { MouseDown(); }

    void play_fun();
    void resume_fun();
    void inst_fun();
    void alert_cancel_fun();
    void MouseDown();
    // Resume is offered while a game is saved (also after one is imported).
    void show_resume();

    // Back to the values a new run starts with.
    static void reset_class_state();

    static void describe(platform::TypeBuilder<Title>& t);

private:
    // Hides the title and shows room 1, the inventory and the side menu, with the music.
    void show_game();
    void release_title_art();
    void set_cursor();
};

}  // namespace core
