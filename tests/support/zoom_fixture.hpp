#pragma once
// The skeleton game scene with zoom hotspots, zoom views, an inner view and the clue book, and
// the steps of the scripts around them that are not under test here.
#include <memory>
#include <string>
#include <string_view>

#include "runtime/game_object.hpp"
#include "scene/Zoom_Touch.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

// Paths of the fixture's controls.
inline constexpr const char* close_button = "zoom_container/zoom_close";
inline constexpr const char* note_object = "inventory/Boxes/slot1/12";   // opens inner view 3
inline constexpr const char* plain_object = "inventory/Boxes/slot2/13";  // has no inner view
inline constexpr const char* book_button = "Left_Menu/Book";
inline constexpr const char* book_overlay = "Book_overlay";
inline constexpr int final_zoom = 5;
inline constexpr float animated_panel_seconds = 0.8f;  // the clip on zoom 2's panel

// build_game_scene() plus:
//   room Bg1 (its right arrow leads to room 2) with the lamps lamp_off (active) and lamp_on (inactive) and the
//     hotspots, each with a 100 x 100 collider and the children panel and object:
//       zoom1: hides lamp_off and shows lamp_on when solved; it is also the finisher
//              (Global.Zoom_Touch);
//       zoom2: its panel plays a 0.8 s clip (panel_open) when solved;
//       zoom3: quick_object_show, hide_show_time 1.5;
//       zoom4: seen_true "4,6", zoom_end_conditions "seen4,seen6";
//       zoom5: the final zoom: char_scale 1.5, with an inactive child "char" at scale 0;
//       zoom6: no fields set;
//   inventory/left_arw and inventory/right_arw (plain), and the inventory objects 12 (opens
//     inner view 3) and 13 (none) in slot1 and slot2 under Boxes, each with a collider and a
//     stand-in of the inventory script's press;
//   under zoom_container: zoom1 ... zoom6 and inner3 (inactive), the Container_Zoom (inner3
//     "12,40,41"; Zoom_Book "0", "0", "0", "obj9", "0", "0", "0"), and on zoom_close a collider and a
//     stand-in of the close button's release;
//   the book overlay Book_overlay (inactive) with the pages book1, book3, book4 (one child each),
//     book2 (empty: no page) and the control Book_close; the side menu's Book with a collider, a
//     UiImage on i_con and the child no_hint;
//   the root's child complete (inactive, off the origin); the shared cursors and open effect
//     (Global.Custom_Script); a screenshot stand-in counting Capture calls (Global.MyScreenShot).
// The Global counts 10 progress steps.
std::shared_ptr<platform::GameObject> build_zoom_scene();

// A hotspot `name` with a 100 x 100 collider and the children panel and object, at (x, 200) in
// `room`.
scene::Zoom_Touch& add_hotspot(platform::GameObject& room, const std::string& name, float x);

// Back to a new run's class-wide state of the scene scripts, start-up, then what Play shows:
// room 1, the inventory and the side menu; one frame follows.
void start_zoom_game(GameRun& run, std::shared_ptr<platform::GameObject> scene = build_zoom_scene());

// The hotspot Bg1/zoom<n>.
scene::Zoom_Touch& hotspot(GameRun& run, int number);
std::string hotspot_path(int number);

// What a puzzle does when it is solved in the open zoom view: marks it, saves, and after its
// open delay calls the finisher and gives the room back (zoom false, input on). One frame.
void solve_open_zoom(GameRun& run);

// Moves the pointer onto the centre of the object at `path` without pressing; one frame.
void point_at(GameRun& run, std::string_view path);

// Capture calls the screenshot stand-in received.
int screenshots(GameRun& run);

}  // namespace testing_support
