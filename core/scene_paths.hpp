#pragma once
// Names and paths of the shipped scene that the game manager's scripts look up and the scene
// checks require: one spelling for both, so a renamed object breaks the check along with the game.
// Paths are under Canvas, the scene root.
#include <string>
#include <string_view>

namespace core {

// Room n is the root's child "Bg" + n.
inline constexpr std::string_view room_prefix = "Bg";
inline std::string room_name(int number) { return std::string(room_prefix) + std::to_string(number); }

namespace paths {

inline constexpr std::string_view slot_template = "Box";
inline constexpr std::string_view inventory = "inventory";
inline constexpr std::string_view strip_slots = "inventory/Boxes";
inline constexpr std::string_view scroll_up = "inventory/i_btn/ipanel_up";
inline constexpr std::string_view scroll_down = "inventory/i_btn/ipanel_down";
// The markers of the strip's visible window.
inline constexpr std::string_view window_bottom = "inventory/i_btn/bot_limit";
inline constexpr std::string_view window_top = "inventory/i_btn/up_limit";
inline constexpr std::string_view web_logo = "inventory/Web_logo";
inline constexpr std::string_view android_link = "inventory/Android_link";

inline constexpr std::string_view title = "Title";
inline constexpr std::string_view test_button = "Title/Test_Btn";
inline constexpr std::string_view version_label = "Title/version";
inline constexpr std::string_view instructions = "Title/inst";
inline constexpr std::string_view play_page = "Title/Play_Page";
inline constexpr std::string_view resume_button = "Title/Play_Page/Resume";
inline constexpr std::string_view resume_alert = "Title/Play_Page/Alert";

inline constexpr std::string_view black = "black";
inline constexpr std::string_view black_fade = "black_mc";  // the package build's fade
inline constexpr std::string_view exit_popup = "Exit";
inline constexpr std::string_view video_popup = "RV_Popup";
inline constexpr std::string_view more_games = "More_Games";
inline constexpr std::string_view completion_page = "AndroidComplete";
inline constexpr std::string_view completion_score = "Score";  // under the completion page

}  // namespace paths

// Under the side menu, Global::Left_menu_mc.
namespace menu {

inline constexpr std::string_view home = "Home";
inline constexpr std::string_view android = "Android";
inline constexpr std::string_view book = "Book";
inline constexpr std::string_view video = "Video_Btn";
inline constexpr std::string_view area_show = "Area_Show";
inline constexpr std::string_view purchase = "Purchase";
inline constexpr std::string_view more_games = "More_Games";
inline constexpr std::string_view loader = "Loader";
inline constexpr std::string_view sound = "Sound";
// A coin-bought feature's button shows its price until it is bought, then its icon.
inline constexpr std::string_view price_tag = "coin";
inline constexpr std::string_view bought_icon = "i_con";

}  // namespace menu

// Under the zoom container, Global::zoom_container.
namespace views {

inline constexpr std::string_view backdrop = "bg";
inline constexpr std::string_view zoom_backdrop = "bg_zoom";
inline constexpr std::string_view inner_backdrop = "ibg";
inline constexpr std::string_view close_button = "zoom_close";
inline constexpr std::string_view skip_button = "skip";

}  // namespace views

// Under the testing build's overlay, Global::testing_mc.
namespace overlay {

inline constexpr std::string_view view = "view";
inline constexpr std::string_view zoom = "zoom";
inline constexpr std::string_view clue = "clue";
inline constexpr std::string_view removal = "i_remove";
inline constexpr std::string_view hint = "hint";
inline constexpr std::string_view total_progress = "total_Progress";
inline constexpr std::string_view solve_progress = "solve_Progress";

}  // namespace overlay

}  // namespace core
