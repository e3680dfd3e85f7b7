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

#include "core/GameState.hpp"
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

// The four tables a condition string reads: the game's own, or a state the hint search tries.
struct ConditionTables {
    const ObjectFlags& obj;
    const ObjectFlags& seen;
    const ObjectFlags& code;
    const ObjectFlags& door;
};

class Global : public platform::ComponentOf<Global>, public GameState {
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

    // ---- class-wide state (core/GameState.hpp) -----------------------------------------------
    // Coins and progress steps saturate at 0 and max_count.
    static void add_coins(long long amount);
    static void add_progress_step();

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
