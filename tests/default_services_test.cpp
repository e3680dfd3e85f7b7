// The services a world has before any front-end wires it: what each default answers, and the
// shipped game played on a world that nobody wired.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/session.hpp"
#include "runtime/ad_networks.hpp"
#include "runtime/app_services.hpp"
#include "runtime/asset_cache.hpp"
#include "runtime/audio.hpp"
#include "runtime/data_folder.hpp"
#include "runtime/host_bridge.hpp"
#include "runtime/http.hpp"
#include "runtime/log.hpp"
#include "runtime/press_targets.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/screenshot_capture.hpp"
#include "runtime/settings.hpp"
#include "runtime/world.hpp"
#include "support/case_name.hpp"

namespace {

using platform::log::Capture;
using platform::log::Level;

// One row of the table: an action on a fresh world, the text it must return and the log lines it
// must cause.
struct DefaultCase {
    const char* what;
    // Uses one default on a world nobody wired and says what came of it.
    std::function<std::string(platform::World&)> use;
    const char* outcome;
    // Compared as a whole and in order, so an empty list demands that nothing is logged.
    std::vector<std::string> logged;  // "level: text"
};

std::string yes_no(bool b) { return b ? "yes" : "no"; }

// Each row packs several answers into one string, so one comparison covers them all and a failure
// shows them side by side.
const DefaultCase default_cases[] = {
    {"an http request fails at the next poll, unlogged",
     [](platform::World& w) {
         std::string got = "not called";
         w.services().http->get("https://example.com/sheet?key=k", {},
                                [&](const platform::HttpResponse& r) { got = yes_no(r.ok) + " " + r.error; });
         // A copy from before the step. It must still say "not called", because the callback may
         // not run inside get, only at the next poll.
         const std::string before = got;
         w.step(0.02f);
         return before + ", then " + got;
     },
     "not called, then no offline",
     {}},
    {"a sound never plays; the pause is kept",
     [](platform::World& w) {
         auto player = w.services().audio->create_player("Bg_snd");
         // The player gets a clip with real samples, so its silence comes from the device and not
         // from a missing clip.
         player->clip = std::make_shared<platform::SoundClip>(platform::SoundClip{"x", 44100, 1, {1, 2, 3}});
         player->play();
         w.services().audio->set_paused(true);
         return "playing " + yes_no(player->is_playing()) + ", paused " + yes_no(w.services().audio->paused());
     },
     "playing no, paused yes",
     {}},
    {"the app runs on no platform of its own and has no screen",
     [](platform::World& w) {
         const platform::AppServices& app = *w.services().app;
         return std::string(platform::running_platform_name(app.platform())) + " " +
                std::to_string(app.screen_size().width) + "x" + std::to_string(app.screen_size().height) + " '" +
                app.package_identifier() + "'";
     },
     "other 0x0 ''",
     {}},
    {"an address is accepted and opened nowhere; a capture has no screen",
     [](platform::World& w) {
         platform::AppServices& app = *w.services().app;
         // The two calls answer differently: opening an address reports success without a log
         // line, while the capture returns false and logs one error.
         return "open " + yes_no(app.open_url("https://example.com/")) + ", capture " +
                yes_no(app.capture_screen("shot.png"));
     },
     "open yes, capture no",
     {"error: capture_screen: no screen to capture"}},
    {"the settings hold nothing",
     [](platform::World& w) {
         // A key that is not there gives an empty string and no error, so has is the way to tell
         // unset from empty.
         const platform::Settings& s = *w.services().settings;
         return "has " + yes_no(s.has("store_link_1")) + ", '" + s.get_string("portal_domain") + "'";
     },
     "has no, ''",
     {}},
    {"a call for the page host is an error naming it",
     [](platform::World& w) {
         // Neither call gives a result to check; the row rests on the two logged errors, one per
         // call.
         w.services().host->SyncFiles();
         w.services().host->send_message_fun("type", "Home", "Home");
         return std::string("called");
     },
     "called",
     {"error: no web page host for SyncFiles", "error: no web page host for the message Home"}},
    {"content pictures and fonts are not there, unreported; run-time pictures are",
     [](platform::World& w) {
         platform::AssetCache& assets = *w.services().assets;
         auto picture = std::make_shared<platform::Image>();
         picture->width = picture->height = 1;
         picture->rgba = {1, 2, 3, 4};
         // Pictures added at run time are kept even without content, and the lookup must return
         // the very same object, not a copy.
         assets.put_image("download", picture);
         return "content " + yes_no(assets.image("pictures/Title.png") != nullptr) + ", font " +
                yes_no(assets.font("") != nullptr) + ", run-time " + yes_no(assets.image("download") == picture);
     },
     "content no, font no, run-time yes",
     {}},
    {"the data folder holds nothing and refuses writes",
     [](platform::World& w) {
         platform::DataFolder& data = *w.services().data;
         std::filesystem::path path;
         // Two separate strings, so that the delete cannot overwrite the reason given by path_of
         // before it is put into the result.
         std::string why, removed;
         const bool writable = data.path_of("Escape.txt", path, why);
         const bool deleted = data.remove("Escape.txt", removed);
         // The status is written as its enum value, so reordering ReadResult::Status would change
         // this text. The delete says yes because removing a file that is not there counts as
         // success.
         return "exists " + yes_no(data.exists("Escape.txt")) + ", read " +
                std::to_string(int(data.read("Escape.txt", 100).status)) + ", path " + yes_no(writable) + " (" + why +
                "), delete " + yes_no(deleted);
     },
     "exists no, read 1, path no (there is no data folder), delete yes",
     {}},
    {"the ad networks never finish starting; the first start says so once",
     [](platform::World& w) {
         bool started = false;
         // Both networks are started, yet only one warning is expected, so the second start must
         // stay silent.
         w.services().admob->initialize([&] { started = true; });
         w.services().vantor->initialize("id", false, nullptr);
         std::shared_ptr<platform::AdMobAd> ad = w.services().admob->create_ad(platform::AdKind::rewarded, "unit");
         ad->load({});
         // One and a half seconds in three steps give a late callback or load the chance to show
         // up.
         for (int i = 0; i < 3; ++i) w.step(0.5f);
         return "started " + yes_no(started || w.services().vantor->is_initialized()) + ", loaded " +
                yes_no(ad->is_loaded());
     },
     "started no, loaded no",
     {"warning: ads: this platform has no ad networks"}},
    {"a screen capture ends with no picture",
     [](platform::World& w) {
         platform::ScreenshotCapture& shots = *w.services().screenshots;
         int ended = 0;
         shots.add_capture_ended([&] { ++ended; });
         shots.capture();
         // The end is reported once after this step even though nothing was drawn, so code waiting
         // for a capture is not left hanging. The picture stays null because there was no earlier
         // one to keep.
         w.step(0.02f);
         return "ended " + std::to_string(ended) + ", picture " + yes_no(shots.texture() != nullptr);
     },
     "ended 1, picture no",
     {"warning: screen capture: nothing was drawn; the last picture stays"}},
};

class DefaultService : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultService, AnswersAsADeviceWithoutIt) {
    const DefaultCase& c = GetParam();
    platform::World world;
    // Created after the world, so the list holds what the action logs and nothing from building
    // the world.
    Capture capture;
    EXPECT_EQ(c.use(world), c.outcome);
    std::vector<std::string> logged;
    for (const auto& line : capture.lines())
        logged.push_back(std::string(platform::log::level_name(line.level)) + ": " + line.text);
    EXPECT_EQ(logged, c.logged);
}

INSTANTIATE_TEST_SUITE_P(Unwired, DefaultService, ::testing::ValuesIn(default_cases),
                         testing_support::case_name<DefaultCase>);

// The service is a plain pointer that can be exchanged at any time before use. Creating the player
// leaves no event in the recording device, so the single event is the play call.
TEST(DefaultServices, AFrontEndsDeviceReplacesTheDefault) {
    platform::World world;
    platform::RecordingAudioDevice audio;
    world.services().audio = &audio;
    auto player = world.services().audio->create_player("Clk_snd");
    player->play();
    ASSERT_EQ(audio.events().size(), 1u);
    EXPECT_EQ(audio.events()[0].action, "play");
}

// Presses the object at `path` where it is drawn, as a player's pointer would.
bool press(platform::World& world, const std::string& path) {
    // The targets are worked out anew for each press, because the one before may have changed the
    // page.
    for (const platform::PressTarget& t : platform::press_targets(world)) {
        // A target that is not reachable is passed over. If no other one has this path the
        // function returns false, so a covered button fails the test and is not pressed anyway.
        if (!t.reachable || t.object->path() != path) continue;
        world.input().pointer_pressed(t.point);
        // One frame between pressing and releasing, so the game sees them as two events in
        // separate frames.
        world.step(0.02f);
        world.input().pointer_released(t.point);
        // Fifty steps of 0.02 make one second, time for whatever the press started to run before
        // the caller checks the result.
        for (int i = 0; i < 50; ++i) world.step(0.02f);
        return true;
    }
    return false;
}

// The shipped scene on a world nobody wired plays from the title into the first room.
TEST(DefaultServices, TheShippedGamePlaysIntoTheFirstRoomOnAWorldNobodyWired) {
    // The types must be registered before the scene is loaded, since the file's objects are built
    // from them. The class state is shared by the whole process, so it is reset before the game
    // starts and again at the end for the tests that follow.
    app::register_all_types();
    app::reset_all_class_state();
    Capture quiet;
    const std::filesystem::path content = ESCAPE_CONTENT_DIR;
    platform::LoadResult loaded = platform::load_scene(content / "scene.json", content);
    ASSERT_TRUE(loaded.ok());
    platform::World world;
    // The object tree moves into the world, and loaded.root is empty from here on.
    world.set_root(std::move(loaded.root));
    for (int i = 0; i < 50; ++i) world.step(0.02f);
    ASSERT_TRUE(world.find("/Title")->active_in_hierarchy());

    // Each press depends on the one before: Play brings up the inst page, and only then can its
    // start button be reached. The second press leaves the title and shows the first room.
    ASSERT_TRUE(press(world, "/Title/Play_Page/Play"));
    ASSERT_TRUE(world.find("/Title/inst")->active_in_hierarchy());
    ASSERT_TRUE(press(world, "/Title/inst/start"));
    EXPECT_FALSE(world.find("/Title")->active_in_hierarchy());
    EXPECT_TRUE(world.find("/Bg1")->active_in_hierarchy());
    app::reset_all_class_state();
}

}  // namespace
