#pragma once
// The game manager's class-wide state: the flag tables, the inventory, progress and coins, the
// view state and the ad settings that several scene scripts share and read and write directly.
// Global derives from it (Global::hit_arr is GameState::hit_arr); a file that only reads or
// writes the state includes this header, so Global's operations can change without rebuilding it.
#include <array>
#include <string>
#include <vector>

#include "core/flag_table.hpp"
#include "formats/save_codec.hpp"
#include "runtime/game_object.hpp"

namespace core {

using ObjectFlags = FlagTable<platform::save_table_size>;
using BookFlags = FlagTable<platform::save_book_size>;

struct GameState {
    // Flag tables and inventory (saved).
    static inline ObjectFlags hit_arr{"hit_arr"};
    static inline ObjectFlags obj_arr{"obj_arr"};
    static inline ObjectFlags obj_eff_arr1{"obj_eff_arr1"};
    static inline ObjectFlags seen_arr{"seen_arr"};
    static inline ObjectFlags code_arr{"code_arr"};
    static inline ObjectFlags door_arr{"door_arr"};
    static inline BookFlags book_arr{"book_arr"};
    // One entry per slot of the inventory strip, in slot order; 0 is an empty slot.
    static constexpr int start_slots = 5;  // a new game's strip
    static inline std::vector<int> inv_arr = std::vector<int>(start_slots, 0);

    // Progress, coins and unlocks. Coins and progress steps stay within 0 to max_count: every
    // change saturates there, and a save holding a value outside is clamped when read (logged).
    static constexpr int max_count = 1'000'000'000;
    static inline int progress_count = 0;  // saved
    static inline float game_progress = 0;
    static inline bool resume = false;  // saved
    static inline int Coins = 0;        // saved
    static inline int Skip_need_coins = 10;
    static inline bool video_activated = false;  // saved
    static inline bool area_activated = false;   // saved
    static inline bool book_activated = false;   // saved
    static inline int Score = 500;

    // Scene and view state.
    static inline int current_bg = 1;
    static inline int left_bg_num = 0;
    static inline int right_bg_num = 0;
    static inline bool zoom = false;
    static inline int current_zoom = 1;
    static inline bool inner_open = false;
    static inline int current_inner_num = 1;
    static inline platform::Ref<platform::GameObject> current_inner_box;
    // Entry k (1 to 10) is the object list of inner view k; entry 0 is an unused placeholder.
    static inline std::array<std::vector<std::string>, 11> inner_arr{};
    static inline std::vector<std::string>& inner1 = inner_arr[1];
    static inline std::vector<std::string>& inner2 = inner_arr[2];
    static inline std::vector<std::string>& inner3 = inner_arr[3];
    static inline std::vector<std::string>& inner4 = inner_arr[4];
    static inline std::vector<std::string>& inner5 = inner_arr[5];
    static inline std::vector<std::string>& inner6 = inner_arr[6];
    static inline std::vector<std::string>& inner7 = inner_arr[7];
    static inline std::vector<std::string>& inner8 = inner_arr[8];
    static inline std::vector<std::string>& inner9 = inner_arr[9];
    static inline std::vector<std::string>& inner10 = inner_arr[10];
    static inline bool book_open = false;
    static inline int tween_val = 0;
    static inline int remove_iobj = 0;
    static inline platform::Vec3 ibox_pos{};
    static inline float screen_fit = 0.01f;
    static inline float ss_scale = 1;
    static inline platform::Ref<platform::GameObject> Black_mc;

    // Input gates.
    static inline bool mouse_enabled = true;
    static inline bool i_box_move = true;

    // Sound and ads.
    static inline bool vfx_sound = true;
    static inline int main_music_val = 0;
    static inline int slider_solve_cnt = 0;
    static inline int android_ad_slider_cnt = 3;
    static inline int web_ad_slider_cnt = 5;
    static inline bool main_ita_admob = true;
    static inline bool main_RV_admob = true;
    static inline bool main_bta_admob = true;
    static inline bool starting_ita_enable = false;
    static inline bool New_BG_Ita_Enable = true;
    static inline std::string network_check_enable = "Yes";  // copied from the remote sheet, read by nothing
    static inline std::array<std::string, 6> game_icon_arr{"Icon_Link", "Icon_Link", "Icon_Link",
                                                           "Icon_Link", "Icon_Link", "Icon_Link"};
    // Store links of the promoted games: the settings store_link_1..4 at start-up (entries 5 and
    // 6 repeat 1 and 3); the remote sheet may replace them.
    static inline std::array<std::string, 6> game_link_arr{};
    static inline std::string website_name;  // the page's domain (vantor_call); the setting portal_domain at start-up
    static inline std::string myad_json_url;  // the remote sheet's address, key included (never printed)
    static inline std::string current_version = "Current version 0.1.1";

    // Calls visit(name, field) for every class-wide field, in declaration order. One list serves
    // the state printer and reset_class_state(), so neither can miss a field.
    template <class Visit>
    static void for_each_class_field(Visit&& visit) {
        visit("hit_arr", hit_arr);
        visit("obj_arr", obj_arr);
        visit("obj_eff_arr1", obj_eff_arr1);
        visit("seen_arr", seen_arr);
        visit("code_arr", code_arr);
        visit("door_arr", door_arr);
        visit("book_arr", book_arr);
        visit("inv_arr", inv_arr);
        visit("progress_count", progress_count);
        visit("game_progress", game_progress);
        visit("resume", resume);
        visit("Coins", Coins);
        visit("Skip_need_coins", Skip_need_coins);
        visit("video_activated", video_activated);
        visit("area_activated", area_activated);
        visit("book_activated", book_activated);
        visit("Score", Score);
        visit("current_bg", current_bg);
        visit("left_bg_num", left_bg_num);
        visit("right_bg_num", right_bg_num);
        visit("zoom", zoom);
        visit("current_zoom", current_zoom);
        visit("inner_open", inner_open);
        visit("current_inner_num", current_inner_num);
        visit("current_inner_box", current_inner_box);
        visit("inner1", inner1);
        visit("inner2", inner2);
        visit("inner3", inner3);
        visit("inner4", inner4);
        visit("inner5", inner5);
        visit("inner6", inner6);
        visit("inner7", inner7);
        visit("inner8", inner8);
        visit("inner9", inner9);
        visit("inner10", inner10);
        visit("inner_arr", inner_arr);
        visit("book_open", book_open);
        visit("tween_val", tween_val);
        visit("remove_iobj", remove_iobj);
        visit("ibox_pos", ibox_pos);
        visit("screen_fit", screen_fit);
        visit("ss_scale", ss_scale);
        visit("Black_mc", Black_mc);
        visit("mouse_enabled", mouse_enabled);
        visit("i_box_move", i_box_move);
        visit("vfx_sound", vfx_sound);
        visit("main_music_val", main_music_val);
        visit("slider_solve_cnt", slider_solve_cnt);
        visit("android_ad_slider_cnt", android_ad_slider_cnt);
        visit("web_ad_slider_cnt", web_ad_slider_cnt);
        visit("main_ita_admob", main_ita_admob);
        visit("main_RV_admob", main_RV_admob);
        visit("main_bta_admob", main_bta_admob);
        visit("starting_ita_enable", starting_ita_enable);
        visit("New_BG_Ita_Enable", New_BG_Ita_Enable);
        visit("network_check_enable", network_check_enable);
        visit("game_icon_arr", game_icon_arr);
        visit("game_link_arr", game_link_arr);
        visit("website_name", website_name);
        visit("myad_json_url", myad_json_url);
        visit("current_version", current_version);
    }
};

}  // namespace core
