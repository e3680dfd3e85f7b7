/*
 * Runs the scene's manager object: it loads the saved game at start-up, shows the title, refreshes
 * the progress label and view buttons on every update, and offers scene scripts the shared
 * operations for saving, sound, pause and exit. Progress, coins and inventory live in class-wide
 * fields, which save_data() copies into a record for SaveGame and apply_save_data() fills again on
 * LoadGame. References the update needs are looked up once into frame_ at the end of on_created,
 * so on_update makes few lookups by path. Sound requests pass through the pause and effects gates
 * before they reach the AudioManager. Scene lookups log a missing object and return null, and most
 * callers then carry on without it.
 */
#include "core/Global.hpp"

#include <algorithm>
#include <functional>

#include "core/AudioManager.hpp"
#include "core/scene_paths.hpp"
#include "runtime/audio.hpp"
#include "runtime/focus.hpp"
#include "runtime/host_bridge.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

namespace core {

using platform::GameObject;
using platform::RunningPlatform;

namespace {

// Every host message of this game carries this type.
constexpr const char* host_message_type = "Room_Quest_1";
// The screen the scene is laid out for.
constexpr double reference_width = 1600, reference_height = 720;
// Play_Sound exempts this one name from the effects switch, so the music can only be silenced by
// stopping it, which apply_sound_mode does.
constexpr const char* music_sound = "Bg_snd";

// One setter per class-wide field that puts back the value the field had when the program
// started. Made during static initialisation, after the fields (defined earlier in this file
// through the header) and before any code can change them.
std::vector<std::function<void()>> snapshot_class_state() {
    std::vector<std::function<void()>> restore;
    // The field is captured by reference and its value by copy, so a setter keeps its own initial
    // value and can run any number of times. A field that for_each_class_field doesn't visit gets
    // no setter and would survive reset_class_state.
    Global::for_each_class_field(
        [&](const char*, auto& field) { restore.push_back([&field, initial = field] { field = initial; }); });
    return restore;
}
const std::vector<std::function<void()>> initial_class_state = snapshot_class_state();

// `path` under `base`; a missing base or child is a scene fault, logged.
GameObject* child_of(GameObject* base, std::string_view base_name, std::string_view path) {
    if (!base) {
        platform::log::error("Global." + std::string(base_name) + " is not set (looking for " + std::string(path) +
                             ")");
        return nullptr;
    }
    GameObject* found = base->find(path);
    if (!found) platform::log::error("Global: missing " + path_under(*base, path));
    return found;
}

// A null object returns null without a log line, because child_of has normally reported the failed
// lookup already. Only an object that exists but lacks the component is a new fault worth logging.
template <class T>
T* component_on(GameObject* object) {
    if (!object) return nullptr;
    T* c = object->get<T>();
    if (!c) platform::log::error(object->path() + ": missing " + platform::registry().of<T>().name);
    return c;
}

// The sound modes, by the child of the side menu's "Sound" button that shows them.
struct SoundMode {
    bool effects;
    bool music;
};
// The order matters twice: the menu button steps through the entries in this order, and
// game_music_control uses its value minus one as the index. Value 2 gives index 1, effects only.
// The button's children must stand in the same order.
constexpr SoundMode sound_modes[] = {
    {true, true},    // all sound
    {true, false},   // effects only
    {false, false},  // silent
};
constexpr size_t sound_mode_count = std::size(sound_modes);

// The side menu's "Sound" button when it has a child per mode, else null (logged).
GameObject* sound_button(const Global& global) {
    GameObject* button = global.menu_child(menu::sound);
    // Callers index child(0) to child(sound_mode_count - 1) without checking, so a button with too
    // few children is turned away here. Extra children are accepted and left alone.
    if (button && button->child_count() < sound_mode_count) {
        platform::log::error(button->path() + ": needs a child per sound mode (" + std::to_string(sound_mode_count) +
                             ")");
        return nullptr;
    }
    return button;
}

}  // namespace

// ---- class-wide state ----------------------------------------------------------------------

void Global::reset_class_state() {
    // Only class-wide fields return to their initial values. Members of the instance, such as
    // play_, save_ and frame_, are not touched.
    for (const auto& restore : initial_class_state) restore();
}

namespace {

// A saved count outside 0 to Global::max_count (a damaged or edited save) is clamped.
int in_range(const char* field, int value) {
    // A value inside the range comes back unchanged and unlogged; -5 becomes 0 with a warning, so
    // the load goes on instead of failing.
    const int kept = std::clamp(value, 0, Global::max_count);
    if (kept != value)
        platform::log::warning(std::string("save record: ") + field + " " + std::to_string(value) +
                               " is out of range; set to " + std::to_string(kept));
    return kept;
}

}  // namespace

// Has to stay in step with apply_save_data: a field copied in only one of the two would be lost on
// the next load. Flag tables are stored as bytes, and the inventory is copied slot by slot.
Global::SaveData Global::save_data() {
    SaveData d;
    d.hit_arr = hit_arr.to_bytes();
    d.obj_eff_arr1 = obj_eff_arr1.to_bytes();
    d.obj_arr = obj_arr.to_bytes();
    d.seen_arr = seen_arr.to_bytes();
    d.code_arr = code_arr.to_bytes();
    d.door_arr = door_arr.to_bytes();
    d.book_arr = book_arr.to_bytes();
    d.inv_arr.assign(inv_arr.begin(), inv_arr.end());
    d.resume = resume;
    d.Coins = Coins;
    d.progress_count = progress_count;
    d.video_activated = video_activated;
    d.area_activated = area_activated;
    d.book_activated = book_activated;
    return d;
}

void Global::apply_save_data(const SaveData& d) {
    // A table that refuses the bytes is logged by name with both sizes, and the remaining fields
    // are still taken. One bad table therefore doesn't cost the player the whole save.
    auto take = [](auto& table, const std::vector<uint8_t>& bytes) {
        if (!table.assign(bytes))
            platform::log::error(std::string("save record: ") + table.name() + " has " + std::to_string(bytes.size()) +
                                 " entries, not " + std::to_string(table.size()));
    };
    take(hit_arr, d.hit_arr);
    take(obj_eff_arr1, d.obj_eff_arr1);
    take(obj_arr, d.obj_arr);
    take(seen_arr, d.seen_arr);
    take(code_arr, d.code_arr);
    take(door_arr, d.door_arr);
    take(book_arr, d.book_arr);
    // Unlike the flag tables, the inventory has no size check: it takes whatever number of slots
    // the record holds.
    inv_arr.assign(d.inv_arr.begin(), d.inv_arr.end());
    resume = d.resume;
    // Only the two counters are range-checked, because they are plain numbers that a damaged
    // record could carry outside what the game counts to.
    Coins = in_range("Coins", d.Coins);
    progress_count = in_range("progress_count", d.progress_count);
    video_activated = d.video_activated;
    area_activated = d.area_activated;
    book_activated = d.book_activated;
}

// ---- start-up and per-frame work -----------------------------------------------------------

void Global::on_created() {
    // The steps depend on their order. The save is loaded before the test coins and the platform
    // variant, since both overwrite loaded values, and the ad defaults are taken before the remote
    // sheet is requested.
    fit_screen();

    GameObject& root = game_object().root();
    if (GameObject* box = child_of(&root, "root", paths::slot_template)) {
        // The slot template only marks a place: its position is kept in ibox_pos before the object
        // is hidden.
        ibox_pos = box->local_position;
        box->set_active(false);
    }
    set_active(child_of(&root, "root", paths::inventory), false);

    load_or_create_save();

    // Comes after the load so that the 1000 coins replace the loaded count. They are ordinary
    // Coins from then on, and the next SaveGame writes them.
    if (testing) {
        Coins = 1000;
        coin_update();
        set_active(canvas_child(paths::test_button), true);
    }
    if (package_build) {
        Black_mc = root.find_child(paths::black_fade);
        if (!Black_mc) platform::log::error("black_mc...missing");
    }
    set_ui_text(canvas_child(paths::version_label), current_version);
    show_title();
    apply_platform_variant();
    take_ad_defaults();
    Get_Ad_Provider();
    find_frame_objects();
}

void Global::fit_screen() {
    const platform::ScreenSize screen = world()->services().app->screen_size();
    if (screen.width <= 0 || screen.height <= 0) {
        platform::log::error("Global: no screen size; the layout keeps its scale");
        return;
    }
    // The width ratio divided by the height ratio compares the screen's shape with the reference,
    // not its size. A 1920 by 1080 screen gives 1.2 / 1.5 = 0.8 and a root scale of 0.008; any
    // 20:9 screen, like the 1600 by 720 reference, gives 1 and 0.01.
    screen_fit = float((screen.width / reference_width) / (screen.height / reference_height));
    game_object().local_scale = {screen_fit * 0.01f, screen_fit * 0.01f, 0};
}

// Counts in memory only; the figure reaches the disk with the next successful SaveGame.
void Global::hint_bought() { ++play_.hints; }

void Global::load_or_create_save() {
    save_file().remove_leftovers();
    // Loaded before the branch because both paths can end in SaveGame, which writes play_ back.
    // Loading it later would let an empty record overwrite the stored figures.
    play_ = PlayRecord::load(*world()->services().data, PlayRecord::file_name(game_name));
    if (save_file().exists()) {
        LoadGame();
        platform::log::info("load game");
        // Runs after LoadGame so that it sees the loaded values; a newly created save skips it.
        purchase_checker();
    } else {
        platform::log::info("save file not exist");
        SaveGame();
    }
}

void Global::show_title() {
    set_active(canvas_child(paths::black), false);
    set_active(canvas_child(paths::title), true);
    set_active(Left_menu_mc.get(), false);
}

void Global::apply_platform_variant() {
    const RunningPlatform on = running_platform();
    if (on == RunningPlatform::web) {
        gd_first_ad_calling();
    } else if (on == RunningPlatform::android) {
        set_active(canvas_child(paths::web_logo), false);
        set_active(canvas_child(paths::android_link), false);
    }

    // Side-menu variant: inside the portal, the Android app, or the web page on its own.
    const bool in_portal = package_build;
    // package_build is tested first, so the menu has three variants. In the portal the home button
    // shows and the Android link is hidden, in the Android app both are hidden, and elsewhere only
    // the Android link shows. Outside the portal and Android, video_activated is forced on after
    // the load, whatever the save said.
    const bool on_android = on == RunningPlatform::android;
    if (!in_portal && !on_android) video_activated = true;  // the walkthrough video is free there
    set_active(menu_child(menu::home), in_portal);
    set_active(menu_child(menu::android), !in_portal && !on_android);
    if (in_portal)
        send_host_message("get_coins", "coin");  // the host answers with android_coin_update
    else
        show_coins();
}

void Global::show_coins() {
    // The label is optional: a scene that doesn't wire coin_txt simply shows no count, and nothing
    // is logged.
    if (coin_txt) coin_txt->text = std::to_string(Coins);
}

void Global::find_frame_objects() {
    frame_.loader = component_on<platform::UiImage>(menu_child(menu::loader));
    // component_on stays silent for a null object, and this reference is wired by the scene rather
    // than looked up by path, so its absence is logged separately on the next line.
    frame_.progress_text = component_on<platform::UiText>(game_progress_mc.get());
    if (!game_progress_mc) platform::log::error("Global.game_progress_mc is not set");
    frame_.zoom_close = child_of(zoom_container.get(), "zoom_container", views::close_button);
    frame_.bg = child_of(zoom_container.get(), "zoom_container", views::backdrop);
    frame_.bg_zoom = child_of(zoom_container.get(), "zoom_container", views::zoom_backdrop);
    frame_.area_show = menu_child(menu::area_show);
    frame_.book = menu_child(menu::book);
    frame_.exit = canvas_child(paths::exit_popup);
    frame_.title = canvas_child(paths::title);
}

// The label and view controls are refreshed before input is read, so a popup or scroll step
// started by a key affects them from the next update on. Seconds are added to play_ in memory and
// written by SaveGame.
void Global::on_update() {
    // Game time counts while a game is under way, not on the title or once it is done.
    if (resume && frame_.title && !frame_.title->active_self()) play_.seconds += world()->delta_time();
    update_progress_label();
    update_view_controls();
    const platform::Input& in = world()->input();
    if (frame_.exit && in.key_down(platform::Key::escape)) ui_popup_open(frame_.exit.get());
    // The paging keys (a controller's shoulder buttons) press the strip's arrows.
    if (in.key_down(platform::Key::page_up) || in.key_down(platform::Key::page_down)) {
        // If both paging keys go down in the same frame, page up wins and only one arrow is
        // pressed.
        const bool up = in.key_down(platform::Key::page_up);
        if (GameObject* arrow = canvas_child(up ? paths::scroll_up : paths::scroll_down))
            world()->focus().press_object(*arrow);
    }
}

// Reads the bar's current fill on every update, so number and position follow the bar while it is
// animated to a new value.
void Global::update_progress_label() {
    platform::UiImage* loader = frame_.loader.get();
    GameObject* label = game_progress_mc.get();
    if (!loader || !label) return;
    const float fill = loader->fill_amount;
    const int percent = platform::round_to_int(fill * 100.0f);
    if (platform::UiText* text = frame_.progress_text.get()) text->text = std::to_string(percent) + "%";
    // The rounded percentage decides, so the label is already hidden just short of the ends: a
    // fill of 0.004 rounds to 0 and 0.996 rounds to 100.
    label->set_active(percent != 0 && percent != 100);
    // The label rides the fill edge along the bar's own axis: across a horizontal bar, else up it.
    const platform::Vec2 size = loader->game_object().rect_size;
    // Positions are measured from the bar's centre, hence the half size taken off. On a bar 200
    // wide, a fill of 0.25 puts the label at 50 - 100 = -50, and a full bar puts it at 100. The
    // other coordinate keeps its scene value.
    if (loader->fill_method == platform::FillMethod::horizontal)
        label->local_position.x = size.x * fill - size.x / 2;
    else
        label->local_position.y = size.y * fill - size.y / 2;
}

// These states are set again on every update, so a change made elsewhere to the close, area or
// book button lasts only until the next one. To alter what shows, change zoom, inner_open or
// book_open, or the rules here.
void Global::update_view_controls() {
    GameObject* close = frame_.zoom_close.get();
    const bool view_open = zoom || inner_open;
    if (!view_open) {
        set_active(close, false);
        set_active(frame_.area_show.get(), true);
        set_active(frame_.book.get(), false);
        return;
    }
    // With the book open only the close button is hidden. The area and book buttons keep the state
    // they had.
    if (book_open) {
        set_active(close, false);
    } else {
        // The scale is put back each time, so an animation on the close button can't leave it at
        // another size.
        if (close) close->local_scale = {100, 100, 1};
        set_active(close, true);
        set_active(frame_.area_show.get(), false);
        set_active(frame_.book.get(), true);
    }
    // The zoom backdrop copies the active state of the plain one. With no view open the method has
    // returned earlier, and the zoom backdrop stays as it was.
    if (frame_.bg && frame_.bg_zoom) frame_.bg_zoom->set_active(frame_.bg->active_self());
}

// ---- input gates, pause, exit, testing -----------------------------------------------------

void Global::mouse_enab_fun() { mouse_enabled = true; }

void Global::i_box_move_enab_fun() { i_box_move = true; }

void Global::game_pause_status(int pause_val) {
    // Zero pauses the audio and any other value resumes it. While it is paused Play_Sound drops
    // requests instead of queueing them, so those sounds don't play later.
    world()->services().audio->set_paused(pause_val == 0);
}

void Global::exit_function() {
    platform::AppServices* app = world()->services().app;
    if (app->can_quit()) {
        app->quit();
        return;
    }
    // A page cannot close itself: leaving goes to the title instead, the game saved for Resume.
    SaveGame();
    app->restart();
}

void Global::testing_disable() {
    set_active(canvas_child(paths::test_button), false);
    // Later test_fun calls see the cleared flag and keep the overlay hidden. Coins granted at
    // start-up are not taken back.
    testing = false;
    set_active(testing_mc.get(), false);
}

// The class-wide zoom flag picks the layout, and zoomnum changes meaning with it. In a zoom view
// it is the view's number, as in "Zoom-4"; in a room it is the text after "Hint Showing-", the
// other labels are blanked, and clue, remove and hint are ignored.
void Global::test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint) {
    GameObject* overlay = testing_mc.get();
    if (!overlay) {
        platform::log::error("Global.testing_mc is not set");
        return;
    }
    if (!testing) {
        overlay->set_active(false);
        return;
    }
    auto part = [&](std::string_view name) { return child_of(overlay, "testing_mc", name); };
    if (zoom) {
        set_active(part(overlay::view), true);
        set_ui_text(part(overlay::zoom), "Zoom-" + zoomnum);
        set_ui_text(part(overlay::clue), std::string("Clue-") + (clue ? "True" : "False"));
        set_ui_text(part(overlay::removal), "Remove-" + remove);
        set_ui_text(part(overlay::hint), "Hint-" + std::to_string(hint));
    } else {
        set_ui_text(part(overlay::zoom), "");
        set_ui_text(part(overlay::clue), "Hint Showing-" + zoomnum);
        set_ui_text(part(overlay::removal), "");
        set_ui_text(part(overlay::hint), "");
        set_active(part(overlay::view), false);
    }
    overlay->set_active(true);
}

// ---- save file -----------------------------------------------------------------------------

SaveFile& Global::save_file() {
    // Created on first use, because the data service is reached through the world and the file
    // name depends on the scene field game_name. The name is fixed from then on: a later change to
    // game_name doesn't move the save.
    if (!save_) save_.emplace(*world()->services().data, save_name());
    return *save_;
}

void Global::SaveGame() {
    // The play record is written only after the save itself succeeded, so its figures don't run
    // ahead of a save that failed.
    if (!save_file().write(save_data())) return;
    play_.save(*world()->services().data, PlayRecord::file_name(game_name));
    // Comes last so that both files are written before the web host is asked to sync them.
    if (running_platform() == RunningPlatform::web) world()->services().host->SyncFiles();
}

void Global::LoadGame() {
    // When nothing can be loaded, the current state stays untouched.
    std::optional<SaveFile::Loaded> loaded = save_file().load();
    if (!loaded) {
        platform::log::info("There is no save data!");
        return;
    }
    apply_save_data(loaded->record);
    // A record that came from somewhere other than the save proper is written back at once, so the
    // next start finds it in the normal place.
    if (loaded->source != SaveFile::Source::save) SaveGame();
}

void Global::ResetData() {
    play_ = {};  // a new game's figures, written with its first save
    // If the removal reports false, the tables, inventory and progress stay as they are.
    if (!save_file().remove()) return;
    // Only these six tables are cleared. book_arr, Coins and the three activated flags are left
    // alone, so they carry over into the new game and into its first save.
    for (ObjectFlags* table : {&obj_eff_arr1, &hit_arr, &obj_arr, &seen_arr, &code_arr, &door_arr}) table->clear();
    inv_arr.assign(start_slots, 0);
    resume = false;
    progress_count = 0;
    platform::log::info("Data reset complete!");
}

// ---- sound ---------------------------------------------------------------------------------

AudioManager* Global::audio_manager() {
    // The found manager is kept, so the tree is searched once. While none is found, each call
    // searches and logs again.
    if (!audio_manager_) {
        audio_manager_ = game_object().root().get_in_children<AudioManager>();
        if (!audio_manager_) platform::log::error("Global: the scene has no AudioManager");
    }
    return audio_manager_.get();
}

void Global::Play_Sound(const std::string& snd_name) {
    // The pause gate applies to music and effects alike; the effects switch on the next line
    // spares the music.
    if (world()->services().audio->paused()) return;
    if (snd_name != music_sound && !vfx_sound) return;
    if (AudioManager* manager = audio_manager()) manager->Play_Sound(snd_name);
}

void Global::Stop_Sound(const std::string& snd_name) {
    // No pause or effects gate here: a sound that started earlier must still be stoppable after
    // the player mutes or pauses.
    if (AudioManager* manager = audio_manager()) manager->Stop_Sound(snd_name);
}

// The index must be below sound_mode_count; both callers make sure of it. The music is stopped in
// each mode and started again only where the mode has music, so going from silent to all sound
// begins it anew.
void Global::apply_sound_mode(size_t mode) {
    vfx_sound = sound_modes[mode].effects;
    Stop_Sound(music_sound);
    if (sound_modes[mode].music) Play_Sound(music_sound);
}

void Global::sound_button_step() {
    GameObject* button = sound_button(*this);
    if (!button) return;
    for (size_t mode = 0; mode < sound_mode_count; ++mode) {
        // The current mode isn't stored: the active child is the mode. The first active one
        // counts, and if none is active the press does nothing.
        if (!button->child(mode)->active_self()) continue;
        // The remainder wraps the last mode to the first: from 2 (silent), (2 + 1) % 3 = 0, all
        // sound.
        const size_t next = (mode + 1) % sound_mode_count;
        button->child(mode)->set_active(false);
        button->child(next)->set_active(true);
        apply_sound_mode(next);
        return;
    }
}

void Global::game_music_control(int music_val) {
    // The value is stored and passed to the host before the range check, so a number outside 1 to
    // 3 still gets that far but leaves the sound and the button unchanged.
    main_music_val = music_val;
    send_host_message("music", std::to_string(music_val));
    if (music_val < 1 || music_val > int(sound_mode_count)) return;
    const size_t mode = size_t(music_val - 1);
    if (GameObject* button = sound_button(*this))
        for (size_t i = 0; i < sound_mode_count; ++i) button->child(i)->set_active(i == mode);
    // Applied even when the button is missing, so the host can control the sound in a scene
    // without it.
    apply_sound_mode(mode);
}

void Global::game_vfx_control(int vfx_val) {
    // Values other than 0 and 1 are ignored. The music and the button's picture are left as they
    // are.
    if (vfx_val == 0 || vfx_val == 1) vfx_sound = vfx_val == 1;
}

// ---- helpers -------------------------------------------------------------------------------

RunningPlatform Global::running_platform() const {
    return world()->services().app->platform();
}

void Global::send_host_message(const std::string& name, const std::string& value) {
    if (!package_build) return;
    world()->services().host->send_message_fun(host_message_type, name, value);
}

GameObject* Global::current_view() {
    if (zoom) {
        if (!zoom_container) platform::log::error("Global.zoom_container is not set");
        return zoom_container.get();
    }
    return canvas_child(room_name(current_bg));
}

GameObject* Global::canvas_child(std::string_view path) const { return child_of(Canvas.get(), "Canvas", path); }

GameObject* Global::menu_child(std::string_view path) const {
    return child_of(Left_menu_mc.get(), "Left_menu_mc", path);
}

// The strings are the names the type registry knows these members by. They are separate from the
// C++ identifiers, so renaming a member must not change its string while scene data still refers
// to it.
void Global::describe(platform::TypeBuilder<Global>& t) {
    t.field("game_name", &Global::game_name)
        .field("package_build", &Global::package_build)
        .field("testing", &Global::testing)
        .field("total_progress_count", &Global::total_progress_count)
        .field("walkthrough", &Global::walkthrough)
        .field("youtube", &Global::youtube)
        .field("android", &Global::android)
        .field("more_games", &Global::more_games)
        .field("Canvas", &Global::Canvas)
        .field("Left_menu_mc", &Global::Left_menu_mc)
        .field("zoom_container", &Global::zoom_container)
        .field("game_progress_mc", &Global::game_progress_mc)
        .field("coin_txt", &Global::coin_txt)
        .field("testing_mc", &Global::testing_mc)
        .field("Custom_Script", &Global::Custom_Script)
        .field("Zoom_Touch", &Global::Zoom_Touch)
        .field("box_add", &Global::box_add)
        .field("Boxes", &Global::Boxes)
        .field("iBox", &Global::iBox)
        .field("tween_mc", &Global::tween_mc)
        .field("obj_coll_eff", &Global::obj_coll_eff)
        .field("BlueStar_eff", &Global::BlueStar_eff)
        .field("Move_effect_template", &Global::Move_effect_template)
        .field("Area_Shower", &Global::Area_Shower)
        .field("VantorAds", &Global::VantorAds)
        .field("MyScreenShot", &Global::MyScreenShot)
        .field("android_promotion_arr", &Global::android_promotion_arr)
        .method("mouse_enab_fun", &Global::mouse_enab_fun)
        .method("i_box_move_enab_fun", &Global::i_box_move_enab_fun)
        .method("game_pause_status", &Global::game_pause_status)
        .method("exit_function", &Global::exit_function)
        .method("testing_disable", &Global::testing_disable)
        .method("SaveGame", &Global::SaveGame)
        .method("LoadGame", &Global::LoadGame)
        .method("ResetData", &Global::ResetData)
        .method("Play_Sound", &Global::Play_Sound)
        .method("Stop_Sound", &Global::Stop_Sound)
        .method("game_music_control", &Global::game_music_control)
        .method("game_vfx_control", &Global::game_vfx_control);
    // The remaining groups register their own members, so a new method belongs in the describe
    // function of its group.
    describe_conditions(t);
    describe_progress(t);
    describe_menu(t);
    describe_coins(t);
    describe_rooms(t);
    describe_panel(t);
    describe_ads(t);
    describe_more_games(t);
    describe_messages(t);
}

// ---- free helpers --------------------------------------------------------------------------

Global* find_global(const platform::Component& script) {
    GameObject& root = script.game_object().root();
    // Only the root object itself is checked, not its children, so the manager has to sit on the
    // root.
    if (Global* g = root.get<Global>()) return g;
    platform::log::error(script.game_object().path() + ": no Global on the scene root");
    return nullptr;
}

void set_ui_text(GameObject* object, const std::string& text) {
    if (platform::UiText* t = component_on<platform::UiText>(object)) t->text = text;
}

std::string path_under(const GameObject& base, std::string_view path) {
    // The root's path already ends in a slash, so none is added: "/" with "Title" gives "/Title",
    // while "/Menu" with "Sound" gives "/Menu/Sound".
    const std::string at = base.path();
    return (at == "/" ? at : at + "/") + std::string(path);
}

void set_active(GameObject* object, bool on) {
    // Taking null lets callers pass a lookup result straight in, without a check at each call.
    if (object) object->set_active(on);
}

}  // namespace core
