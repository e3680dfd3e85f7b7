#pragma once
// The skeleton game scene with a working inventory strip, its scroll arrows and limit markers,
// the scene's click buttons, a code lock stand-in and doors of every kind.
#include <memory>
#include <string>
#include <vector>

#include "runtime/game_object.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

// The panel arrows and the window the strip scrolls in (root units, the screen's pixels).
inline constexpr const char* down_arrow = "/inventory/i_btn/ipanel_down";
inline constexpr const char* up_arrow = "/inventory/i_btn/ipanel_up";
inline constexpr float window_top = 100;      // up_limit: the newest slot rests just below it
inline constexpr float window_bottom = -250;  // bot_limit: about two and a half slots show

// Zoom view 2 holds a code lock (a stand-in under the lock's scene name) with keys b1 and b2;
// the hotspot Bg1/zoom2 opens it. Zoom view 1 holds the door zoom_door; Bg1/zoom1 opens it.
inline constexpr const char* lock_view = "/zoom_container/zoom2";
inline constexpr const char* lock_key = "/zoom_container/zoom2/b1";
inline constexpr const char* skip_btn = "/zoom_container/skip";
inline constexpr const char* close_btn = "/zoom_container/zoom_close";

// The panel clip on the animated door.
inline constexpr float door_clip_seconds = 0.5f;

// What the code lock stand-in was asked, in order: "click_fun b1", "skip_fun".
std::vector<std::string>& lock_calls(GameRun& run);

// build_inventory_scene() with no collectables, plus:
//   inventory/i_btn: ipanel_up (550, 300) and ipanel_down (550, -300), each with a Click_fun, a
//     60 x 60 collider and a glow child, and the markers up_limit and bot_limit at window_top
//     and window_bottom;
//   Click_fun buttons, each 60 x 60 on the row y = -330 of the inventory: Web_logo, Android_link
//     (already in the scene), share, Walkthrough, sound (its child off inactive), home_btn
//     (scale 0.7), hint_btn (a name with no action; a glow child); and on zoom_close (shown at
//     scale 100 by the view controls) and skip (shown);
//   zoom_container/zoom1 (inactive) holding the door door8 (zooming), and zoom2 (inactive)
//     with the code lock stand-in and its keys b1 and b2 (Click_fun, colliders);
//   in Bg1: the zoom hotspots zoom1 and zoom2; lamp_off (active) and lamp_on (inactive); and the
//     doors, each with a collider, a panel and an object child (inactive) unless said:
//       door1   plain: hides lamp_off, shows lamp_on when its open look is applied;
//       door2   plain, its panel plays a door_clip_seconds clip;
//       door3   a drawer: moveY -2 with its child drawer (inactive) as move_clip;
//       slid4   moveX 3 and no move_clip: the door itself slides;
//       card5   skew_effect, object at scale (2, 3, 1);
//       card6   loop_skew_effect, panel at scale (1.5, 1.5, 1);
//       door7   iobj_remove 4, saw_another_hint 9;
//       door9   no collider of its own, no children;
//       door10  zooming, in the room;
//       doorX   a name without a number;
//   the Android address Global.android and the portal setting.
// The Global counts 40 progress steps.
std::shared_ptr<platform::GameObject> build_door_scene();

// Back to a new run's class-wide state of the scene scripts, start-up, then what Resume shows:
// room 1, the inventory with its strip, the side menu; one frame follows.
void start_door_game(GameRun& run, std::shared_ptr<platform::GameObject> scene = build_door_scene());

// The column's local y (its place in the inventory).
float column_y(GameRun& run);

}  // namespace testing_support
