#pragma once
// The game manager: the one instance on the scene root. It owns every piece of state that
// several scene scripts share as class-wide fields, which scripts read and write directly; the
// instance holds the scene references the scene wires in and the operations scripts call.
//
// Start-up runs when the manager is created, which is before any other script of the scene is
// created (the root's components come first), so scripts that set themselves up on creation see
// the loaded save.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/flag_table.hpp"
#include "core/play_record.hpp"
#include "core/save_file.hpp"
#include "runtime/app_services.hpp"
#include "runtime/registry_fwd.hpp"
#include "formats/save_codec.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/ui_text.hpp"

namespace core {

class AdRequests;
class AudioManager;

using ObjectFlags = FlagTable<platform::save_table_size>;
using BookFlags = FlagTable<platform::save_book_size>;

// The four tables a condition string reads: the game's own, or a state the hint search tries.
struct ConditionTables {
    const ObjectFlags& obj;
    const ObjectFlags& seen;
    const ObjectFlags& code;
    const ObjectFlags& door;
};

class Global : public platform::ComponentOf<Global> {
public:
    using GameObject = platform::GameObject;
    // The save record: the fourteen fields of the save file.
    using SaveData = platform::SaveRecord;

    // ---- scene fields ------------------------------------------------------------------------
    std::string game_name = "Escape";
    bool package_build = false;
    bool testing = true;
    int total_progress_count = 0;
    std::string walkthrough;
    std::string youtube;
    std::string android;
    std::string more_games;
    platform::Ref<GameObject> Canvas;  // the scene root itself
    platform::Ref<GameObject> Left_menu_mc;
    platform::Ref<GameObject> zoom_container;
    platform::Ref<GameObject> game_progress_mc;
    platform::Ref<platform::UiText> coin_txt;
    platform::Ref<GameObject> testing_mc;
    platform::Ref<GameObject> Custom_Script;
    platform::Ref<GameObject> Zoom_Touch;
    platform::Ref<GameObject> box_add;
    platform::Ref<GameObject> Boxes;
    platform::Ref<GameObject> iBox;
    platform::Ref<GameObject> tween_mc;
    platform::Ref<GameObject> obj_coll_eff;
    platform::Ref<GameObject> BlueStar_eff;
    platform::Ref<GameObject> Move_effect_template;
    platform::Ref<GameObject> Area_Shower;
    platform::Ref<GameObject> VantorAds;
    platform::Ref<GameObject> MyScreenShot;
    std::vector<platform::Ref<GameObject>> android_promotion_arr;

    // ---- class-wide state --------------------------------------------------------------------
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
    static void add_coins(long long amount);
    static void add_progress_step();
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
    static inline platform::Ref<GameObject> current_inner_box;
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
    static inline platform::Ref<GameObject> Black_mc;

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

    // Every class-wide field back to its initial value (a new run of the game in the same process).
    static void reset_class_state();

    // The save record of the current state, and the state taken from a record.
    static SaveData save_data();
    static void apply_save_data(const SaveData& data);

    // ---- lifecycle ---------------------------------------------------------------------------
    void on_created() override;
    void on_update() override;

    // ---- input gates, pause, exit, testing ---------------------------------------------------
    void mouse_enab_fun();
    void i_box_move_enab_fun();
    void game_pause_status(int pause_val);
    void exit_function();
    void testing_disable();
    void test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint);

    // ---- save file ---------------------------------------------------------------------------
    void SaveGame();
    void LoadGame();
    void ResetData();
    SaveFile& save_file();
    // The save's file name in the data folder: game_name + ".txt".
    std::string save_name() const { return game_name + ".txt"; }

    // ---- sound -------------------------------------------------------------------------------
    void Play_Sound(const std::string& snd_name);
    void Stop_Sound(const std::string& snd_name);
    void game_music_control(int music_val);
    void game_vfx_control(int vfx_val);
    // The side menu's "Sound" button: all sound -> effects only -> silent -> all sound.
    void sound_button_step();
    // The first audio manager of the scene, or null (logged).
    AudioManager* audio_manager();

    // ---- condition strings and inventory-object removal (Global_conditions.cpp) ---------------
    // The first object of a removal string leaves the inventory this long after the second.
    static constexpr float iobj_remove_delay = 0.5f;
    // Whether every term of a condition string holds; "" and "0" always hold. A term whose
    // number is missing or outside its table does not hold (the scene fault is logged).
    static bool conditions_checker(const std::string& cond_str);
    // The same over other tables.
    static bool conditions_hold(const std::string& cond_str, const ConditionTables& tables);
    // Whether hit_arr[val1] to hit_arr[val1 + val2 - 1] are all set (true for val2 <= 0).
    static bool condition_check(int val1, int val2);
    // When cond_str holds: the second number of iobj_str leaves the inventory now, the first
    // iobj_remove_delay later through remove_iobj (one shared slot, read when the call runs).
    void iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str);
    void iobj_remove_fun(int remove_val);
    void iobj_remove_global();
    void open_eff_fun(GameObject* node);
    void obj_col_eff_fun(GameObject* node);
    void shake_effect();
    static void describe_conditions(platform::TypeBuilder<Global>& t);

    // ---- progress and game end (Global_progress.cpp) -------------------------------------------
    static constexpr float progress_fill_seconds = 1;  // the bar's animation to a new value
    void progress_testing_show();
    void game_progress_update();
    void game_end();
    void webview_game_complete();
    void back_to_game();
    void black_end();
    void Complete_Page_ad_calling();
    static void describe_progress(platform::TypeBuilder<Global>& t);

    // ---- title, side menu and popups (Global_menu.cpp) -------------------------------------------
    // The side-menu dispatcher; every button of the side menu is bound to it with itself.
    void left_menu_fun(GameObject* click_mc);
    void ui_popup_open(GameObject* popup_mc);
    void ui_popup_close(GameObject* popup_mc);
    // Every address the game opens, on every platform: the one opener that checks the scheme
    // (http, https, market) and in the web page opens a new tab with no handle on the game.
    void link_open(const std::string& link);
    void walkthrough_fun();
    // A text setting of the build (store pages, the video watch page, the portal); empty, with
    // the fault logged, when the build has no settings or not this one.
    std::string address_setting(std::string_view key) const;
    static void describe_menu(platform::TypeBuilder<Global>& t);

    // ---- coins, unlocks, skips and the ad requests they make (Global_coins.cpp) -----------------
    static constexpr int rewarded_video_coins = 10;  // what one rewarded video pays
    static constexpr float rewarded_video_cooldown = 20;  // seconds before the next offer
    void coin_update();
    void android_coin_update(int Coin_val);
    void skip_adfun();
    // Refused for want of coins: input shut for a moment, the coin counter shakes and
    // "Not enough coins" shows near `near` (the button that asked), with the refusal sound.
    void low_coin_alert(GameObject* near = nullptr);
    void skip_ad_alert_show();
    void purchase_checker();
    void RV_ad_calling();
    void ShowRewardedAds();
    void RV_Popup_Close();
    void purchase_btn_enable();
    // Interstitials: the ad adapter's (ShowInterestialAds) and the web page's (gd_*_ad_calling).
    void ShowInterestialAds();
    void gd_first_ad_calling();
    void gd_mid_ad_calling();
    static void describe_coins(platform::TypeBuilder<Global>& t);

    // ---- room changes (Global_rooms.cpp) ---------------------------------------------------------
    // The interstitial of a room that asks for one when it is first shown: the web page's in
    // the web build, the ad adapter's on Android while New_BG_Ita_Enable allows it.
    void open_new_bg_ad_fun();
    static void describe_rooms(platform::TypeBuilder<Global>& t);

    // ---- inventory panel arrows (Global_panel.cpp) -----------------------------------------------
    // One scroll step of the inventory column in its parent's space: one slot pitch.
    static constexpr float panel_scroll_step = 121;
    static constexpr float panel_scroll_seconds = 0.5f;
    // i_box_move comes back this long after a step starts.
    static constexpr float panel_scroll_lock = 0.6f;
    // The column moves up to show older slots. Refused while a step runs, while the strip holds
    // no more than the fillers and five objects, and when the oldest object is already inside
    // the window (above "inventory/i_btn/bot_limit").
    void down_arw_fun();
    // The column moves down towards the newest slot. Refused while a step runs and when the
    // newest slot is already inside the window (below "inventory/i_btn/up_limit").
    void up_arw_fun();
    static void describe_panel(platform::TypeBuilder<Global>& t);

    // ---- solve cadence and the remote ad sheet (Global_ads.cpp) ------------------------------------
    // Counts a solved zoom view; every N-th solve of the run (N by platform) asks for an interstitial.
    void slider_solved_fun();
    // Sends the remote ad sheet's request (settings sheet_base_url, sheet_id, sheet_api_key); the
    // answer is applied on the frame thread when it arrives. Without an id or key nothing is sent.
    void Get_Ad_Provider();
    // The web page host tells the game its domain.
    void vantor_call(const std::string& domain);
    void ita_mid_call();
    static void describe_ads(platform::TypeBuilder<Global>& t);

    // ---- more-games tiles (Global_more_games.cpp) ------------------------------------------------
    // Downloads the icon of every tile whose game_icon_arr entry is an address (not "Icon_Link")
    // into the tile's child "Icon"; a failed download keeps the tile's picture.
    void more_game_refresh();
    // Opens game_link_arr[num - 1], or the first built-in store link when that entry is empty.
    void moregames_link(int num);
    static void describe_more_games(platform::TypeBuilder<Global>& t);

    // ---- the play record beside the save (time played, skips, hints bought) -------------------
    const PlayRecord& play_record() const { return play_; }
    // A hint paid for with coins (the hint button's paid steps count through this too).
    void hint_bought();

    // ---- on-screen messages (Global_messages.cpp) ----------------------------------------------
    static constexpr float message_seconds = 2;  // how long a message stays on screen
    static constexpr const char* refusal_sound = "refuse_snd";
    // Shows `text` on the scene's "Message" panel for `seconds` (and logs it); with `near`, the
    // panel sits just above that object, kept on screen. Without the panel in the scene only the
    // log line remains.
    void show_message(const std::string& text, GameObject* near = nullptr, float seconds = message_seconds);
    // A refusal the player must hear and read: the soft "refuse_snd" and the message.
    void refuse(const std::string& text, GameObject* near = nullptr);
    void message_hide();
    static void describe_messages(platform::TypeBuilder<Global>& t);

    // ---- helpers for scene scripts -------------------------------------------------------------
    platform::RunningPlatform running_platform() const;
    // Sends a host message of this game's type; only package builds talk to the host.
    void send_host_message(const std::string& name, const std::string& value);
    // The view shown under popups: the zoom container while a zoom view is open, else the room.
    GameObject* current_view();
    // The object at `path` under Canvas / the side menu, or null with the scene fault logged.
    GameObject* canvas_child(std::string_view path) const;
    GameObject* menu_child(std::string_view path) const;

    // The coin count in the side menu.
    void show_coins();

    static void describe(platform::TypeBuilder<Global>& t);

private:
    void fit_screen();
    void load_or_create_save();
    void show_title();
    void apply_platform_variant();
    void find_frame_objects();
    void update_progress_label();
    void update_view_controls();
    void apply_sound_mode(size_t mode);
    // The ad settings whose defaults come from the build's settings (store links, portal domain).
    void take_ad_defaults();
    void apply_ad_sheet(const std::string& body);

    // The adapter on the object `VantorAds` names; a scene without one shows no ads (logged once).
    void ask_ad_adapter(void (AdRequests::*request)());

    std::optional<SaveFile> save_;
    PlayRecord play_;
    platform::Ref<AudioManager> audio_manager_;
    bool ad_adapter_missing_reported_ = false;
    // Where the message panel stands when it is not placed near an object (the scene's place).
    platform::Vec3 message_rest_{};
    float message_width_ = 0;
    bool message_placed_ = false;
    // What the per-frame work touches, looked up once at start-up (faults logged once).
    struct FrameObjects {
        platform::Ref<platform::UiImage> loader;
        platform::Ref<platform::UiText> progress_text;
        platform::Ref<GameObject> zoom_close, bg, bg_zoom, area_show, book, exit, title;
    } frame_;
};

// The Global on the scene root of `script`'s tree, or null with the fault logged.
Global* find_global(const platform::Component& script);

// Text on the UiText of `object`; a missing object or text component is logged.
void set_ui_text(platform::GameObject* object, const std::string& text);
// The scene path of `path` under `base`.
std::string path_under(const platform::GameObject& base, std::string_view path);
// Activates or deactivates `object`; null is ignored (its lookup already logged the fault).
// The black fade of back_to_game (Global::Black_mc) animates the opacity of the object's first
// renderer: a Sprite, UiImage or UiText. back_to_game, `escape validate` and `escape audit` share
// this rule; null when the object has none.
platform::Renderer* black_fade_renderer(platform::GameObject& black);
inline constexpr const char* black_fade_fault = "missing a renderer (Sprite, UiImage or UiText) for the black fade";
void set_active(platform::GameObject* object, bool on);

}  // namespace core
