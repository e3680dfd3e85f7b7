/*
 * Builds a bare scene tree for the game manager and runs the game over it with recording devices,
 * a simulated ad service and a save folder chosen by the test. GameRun wires its own members into
 * the world's services; start then takes over the scene, and step moves world and audio on
 * together. Registration comes before any component is created, and the class-wide state is reset
 * when a GameRun is constructed. The file helpers let a test plant or inspect a save without going
 * through the game's own writer.
 */
#include "game_fixture.hpp"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "ads/register_types.hpp"
#include "core/AudioManager.hpp"
#include "core/Global.hpp"
#include "core/Title.hpp"
#include "core/register_types.hpp"
#include "runtime/animation.hpp"
#include "formats/atomic_file.hpp"
#include "runtime/registry.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/ui_text.hpp"

namespace testing_support {

namespace fs = std::filesystem;
using platform::GameObject;

namespace {

void register_once() {
    // Other tests may have registered the layer already; registering twice would swap the
    // type tables under live components.
    if (!platform::registry().find("Global")) core::register_types(platform::registry());
    if (!platform::registry().find("VantorAds")) ads::register_types(platform::registry());
}

// Returns a reference to an object the parent owns, so it is valid only as long as the tree keeps
// that child.
GameObject& child(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& g = parent.add_child(name);
    g.set_active(active);
    return g;
}

platform::UiText& text_child(GameObject& parent, const std::string& name, bool active = true) {
    return child(parent, name, active).add<platform::UiText>();
}

}  // namespace

const std::vector<std::string>& game_sound_names() {
    // Clk_snd and clk_snd differ only in case and are separate entries.
    static const std::vector<std::string> names{"Bg_snd",       "Bgmove_snd", "Clk_snd",         "clk_snd",
                                                "move_btn_snd", "wrong_clk_snd", "Dooropen_snd", "objtake_snd",
                                                "Objhit_snd",   "iobj_remove_snd", "Gameover_snd"};
    return names;
}

// Names, nesting and starting active flags all matter here, since objects are looked up by path.
// Renaming or moving one also affects the fixtures and tests that reach it through GameRun::at.
// The Global's fields are pointed at objects of the same tree while it is built.
std::shared_ptr<GameObject> build_game_scene() {
    register_once();
    auto root = std::make_shared<GameObject>("Canvas");
    auto& global = root->add<core::Global>();
    global.Canvas = root.get();
    global.testing = false;
    global.total_progress_count = 10;

    GameObject& title = child(*root, "Title", false);
    child(title, "Test_Btn", false);
    text_child(title, "version");
    child(title, "inst", false);
    GameObject& play_page = child(title, "Play_Page");
    child(play_page, "Resume");
    child(play_page, "Alert", false);

    child(*root, "black");
    child(*root, "Bg1", false);
    child(*root, "Box").local_position = {6.5f, -2.5f, 0};

    GameObject& inventory = child(*root, "inventory");
    child(inventory, "Web_logo");
    child(inventory, "Android_link");
    global.Boxes = &child(inventory, "Boxes");

    GameObject& menu = child(*root, "Left_Menu");
    global.Left_menu_mc = &menu;
    // The three buttons start alike: coin on, i_con off.
    for (const char* button : {"Book", "Video_Btn", "Area_Show"}) {
        GameObject& b = child(menu, button);
        child(b, "coin");
        child(b, "i_con", false);
    }
    child(child(menu, "Purchase"), "i_con");
    child(menu, "More_Games");
    child(menu, "Home");
    child(menu, "Android");
    GameObject& sound = child(menu, "Sound");
    child(sound, "All");
    child(sound, "Effects", false);
    child(sound, "Silent", false);
    GameObject& loader = child(menu, "Loader");
    loader.rect_size = {30, 200};
    loader.add<platform::UiImage>().fill_amount = 0;
    GameObject& percent = child(loader, "Percent");
    percent.local_position = {40, 0, 0};
    percent.add<platform::UiText>();
    global.game_progress_mc = &percent;
    global.coin_txt = &text_child(child(menu, "Coins"), "coin_txt");

    GameObject& zoom = child(*root, "zoom_container");
    global.zoom_container = &zoom;
    child(zoom, "zoom_close");
    child(zoom, "bg", false);
    child(zoom, "bg_zoom", false);
    child(zoom, "ibg", false);
    child(zoom, "skip", false);

    GameObject& testing = child(*root, "testing_mc", false);
    global.testing_mc = &testing;
    child(testing, "view");
    for (const char* part : {"zoom", "clue", "i_remove", "hint", "total_Progress", "solve_Progress"}) text_child(testing, part);

    child(*root, "Exit", false);
    child(*root, "More_Games", false);
    child(*root, "RV_Popup", false);
    text_child(child(*root, "AndroidComplete", false), "Score");
    child(*root, "black_mc", false).add<platform::UiImage>().color.a = 0;  // the fade of package builds

    // Only the parent is switched off. Each template keeps its own active flag set, so it does not
    // have to be switched on itself when used outside this parent.
    GameObject& templates = child(*root, "templates", false);
    global.iBox = &child(templates, "iBox");
    global.tween_mc = &child(templates, "tween_mc");
    global.obj_coll_eff = &child(templates, "obj_coll_eff");
    global.BlueStar_eff = &child(templates, "BlueStar_eff");
    global.Move_effect_template = &child(templates, "Move_effect_template");
    global.Area_Shower = &child(*root, "Area_Shower");

    auto& audio = child(*root, "AudioManager").add<core::AudioManager>();
    for (const std::string& name : game_sound_names()) {
        core::Sound s;
        s.name = name;
        s.loop = name == "Bg_snd";
        audio.sounds.push_back(s);
    }
    return root;
}

// The root must already carry a Global, which is used without a check to record the adapter's
// holder. Call this before the run starts, so that the adapter is part of the scene at start-up.
ads::VantorAds& add_ad_adapter(GameObject& root) {
    register_once();
    GameObject& alert = child(root, "Rv_Ad_Alert");
    auto& anim = alert.add<platform::Animation>();
    anim.clip.path = ESCAPE_TEST_DATA "/ads/rv_ad_alert.clip.json";
    // The alert stays still until something plays it, so a test can tell that it was asked for.
    anim.play_automatically = false;
    GameObject& holder = child(root, "VantorAds");
    auto& adapter = holder.add<ads::VantorAds>();
    adapter._androidGameId = "5501234";
    adapter._iOSGameId = "5501235";
    root.get<core::Global>()->VantorAds = &holder;
    return adapter;
}

std::optional<platform::SaveRecord> read_save(const fs::path& file) {
    // Reads with a limit of 1 MiB (1 << 20 bytes). A read that does not end in ok gives nothing,
    // just as a record that fails to decode does; a caller cannot tell the two apart.
    const platform::ReadResult r = platform::read_file(file, 1 << 20);
    if (r.status != platform::ReadResult::Status::ok) return std::nullopt;
    return platform::decode_save(r.bytes).record;
}

void write_save(const fs::path& file, const platform::SaveRecord& record) {
    const std::vector<uint8_t> bytes = platform::encode_save(record);
    write_bytes(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Creates the missing folders above the file and replaces what the file held. The bytes go out in
// binary mode, so damaged or cut-off saves can be written exactly.
void write_bytes(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TempDir::TempDir() {
    static std::atomic<int> serial{0};
    // The process id separates test programs running side by side, and the serial separates
    // folders within one program: process 4242 gets escape_core_4242_0, then escape_core_4242_1.
    path_ = fs::temp_directory_path() / ("escape_core_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
    // Process ids come round again, so a folder left by a killed run may have this name; its old
    // saves must not leak into the test.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which in a destructor would end
    // the whole test program.
    fs::remove_all(path_, ec);
}

// Members are built in the order the class declares them, and two initialisers lean on that. The
// opener lambda sets urls while app is being built, so urls must be declared before app or its
// nullptr default would wipe the pointer. The ad clock reads world, which is built after ads, so
// it may be called only once construction is over.
GameRun::GameRun(const fs::path& save_folder, GameSetup game_setup)
    : setup(game_setup),
      save_dir(save_folder),
      app(settings,
          [this] {
              auto opener = std::make_unique<platform::RecordingUrlOpener>();
              urls = opener.get();
              return opener;
          }()),
      data(save_folder),
      ads([this] { return world.unscaled_time(); }) {
    app.seed(1);  // the same random numbers as a headless run with its default seed
    register_once();
    // Every registered type's class-wide state as a new process has it (a type registered later
    // has had no instance yet).
    platform::registry().reset_class_state();
    app.set_platform(setup.platform);
    app.set_screen_size(setup.screen);
    // The services hold plain pointers to members of this run, which is one reason it cannot be
    // copied.
    auto& s = world.services();
    s.audio = &audio;
    s.app = &app;
    s.settings = &settings;
    s.host = &host;
    s.data = &data;
    // On other platforms no ad service is attached to the world.
    if (setup.platform == platform::RunningPlatform::android || setup.platform == platform::RunningPlatform::ios)
        ads.attach(s);
    // The camera keeps its own copy of the screen size; it has to agree with the one given to app,
    // or screen and world points would not match.
    world.camera().screen_size = {float(setup.screen.width), float(setup.screen.height)};
}

GameRun::~GameRun() = default;

void GameRun::start(std::shared_ptr<GameObject> scene) {
    // A scene that outlived the run would free its sound players after the audio device.
    if (scene.use_count() != 1) throw std::logic_error("GameRun::start takes the only reference to the scene (std::move it)");
    // The flags have to be set before set_root, which runs the start-up code that may read them. A
    // scene without a Global is accepted here; global() throws for it later.
    if (core::Global* g = scene->get<core::Global>()) {
        if (setup.testing) g->testing = *setup.testing;
        if (setup.package_build) g->package_build = *setup.package_build;
    }
    world.set_root(std::move(scene));
}

core::Global& GameRun::global() {
    core::Global* g = world.root().get<core::Global>();
    if (!g) throw std::runtime_error("the scene root has no Global");
    return *g;
}

GameObject& GameRun::at(std::string_view path) {
    GameObject* g = world.find(path);
    if (!g) throw std::runtime_error("no object at " + std::string(path));
    return *g;
}

std::string GameRun::text(std::string_view path) {
    platform::UiText* t = at(path).get<platform::UiText>();
    if (!t) throw std::runtime_error("no UiText at " + std::string(path));
    return t->text;
}

void GameRun::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The world goes first, so a sound started in this frame is already advanced by the same
        // frame.
        world.step(frame);
        audio.advance(frame);
    }
}

// Rounds to the nearest whole frame. As a float, 1/60 is slightly too large, so 0.8 seconds comes
// to just under 48 frames; cutting off the fraction would give 47. Less than half a frame steps
// nothing.
void GameRun::wait(double seconds) { step(int(std::lround(seconds / frame))); }

void GameRun::settle_ads() {
    // The durations are read from the simulated network itself, so the wait follows when they are
    // changed.
    const platform::SimulatedAdMob& admob = ads.admob;
    // Initialisation, the frame it hands over, the loads, the app-open show, and a margin.
    wait(admob.init_seconds + admob.load_seconds + admob.show_seconds + 0.2);
}

void GameRun::press(platform::Key key) {
    // Both events are queued before the step, so the single frame sees the key go down and up.
    world.input().key_pressed(key);
    world.input().key_released(key);
    step();
}

std::vector<std::string> GameRun::audio_log() const {
    std::vector<std::string> out;
    // An event without a player name is logged as its bare action, with no trailing space.
    for (const platform::AudioEvent& e : audio.events()) out.push_back(e.player.empty() ? e.action : e.action + " " + e.player);
    return out;
}

}  // namespace testing_support
