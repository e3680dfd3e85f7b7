#pragma once
// The skeleton game scene with what the title screen and the side menu use, and helpers to
// press side-menu buttons the way the scene binds them.
#include <memory>
#include <string_view>

#include "runtime/game_object.hpp"
#include "runtime/settings.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

// Stands in for the script that owns `Method` (the clue book of a zoom view, the area viewer of a
// room): counts the calls.
class CallCounter : public platform::ComponentOf<CallCounter> {
public:
    int calls = 0;
    void hit() { ++calls; }
};

// Unlock prices of the fixture's side menu.
constexpr int book_price = 20, video_price = 15, area_price = 30;

// build_coins_scene() plus: the Title script on "Title" (with a full-screen collider), unlock
// prices on "Book", "Video_Btn" and "Area_Show" (Property.val), the shared cursors
// (Global.Custom_Script, first cursor "cursors/normal.png" with hot spot (3, 5)), a counter of
// zoom_book_open calls on "zoom_container" and of Area_viewer_fun calls on "Bg1".
std::shared_ptr<platform::GameObject> build_menu_scene();

// The addresses the side menu reads from the settings, as these tests expect them.
void set_menu_settings(platform::Settings& settings);

// The calls counted on the object at `path`.
int counted_calls(GameRun& run, std::string_view path);

// left_menu_fun with the button at `path`, as the scene's binding makes it.
void press_menu(GameRun& run, std::string_view path);
// A method of the Title script by name, as a title-screen button calls it.
void call_title(GameRun& run, std::string_view method);

}  // namespace testing_support
