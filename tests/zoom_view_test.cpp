// Zoom views: the view state driven through real clicks, what a click saves and refuses, the end
// condition, the finisher's solving with its solved look, the end of the game, the backdrop's
// one-time fit, cursors and the screenshot request, and the interstitial cadence over solves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "core/AdRequests.hpp"
#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "support/case_name.hpp"
#include "support/game_fixture.hpp"
#include "support/rooms_fixture.hpp"
#include "support/zoom_fixture.hpp"

using core::Global;
using platform::GameObject;
using platform::RunningPlatform;
using namespace testing_support;

namespace {

// A run over the zoom scene, the scene first changed by `edit`.
struct ZoomGame {
    // The edit gets the finished scene before the game starts on it, so its changes are in place
    // when the components start up.
    explicit ZoomGame(GameSetup setup = {}, const std::function<void(GameObject&)>& edit = {})
        : run(dir.path(), setup) {
        auto scene = build_zoom_scene();
        if (edit) edit(*scene);
        start_zoom_game(run, std::move(scene));
    }
    // Reads the file back from disk, so a test sees what was really written and not the Global
    // values in memory.
    platform::SaveRecord saved() { return read_save(dir.path() / "Escape.txt").value(); }
    // The object must have a BoxCollider, because the result of get is used without a check.
    bool collider_on(std::string_view path) { return run.at(path).get<platform::BoxCollider>()->enabled(); }

    // Declared before run, which is built from its path. Destruction goes the other way, so the
    // run ends while its folder still exists.
    TempDir dir;
    GameRun run;
};

// Looks for one whole log line, so a longer sound name that begins the same does not match. The
// log is not cleared here: a sound from earlier in the run counts too.
bool played(const GameRun& run, const std::string& sound) {
    for (const std::string& line : run.audio_log())
        if (line == "play " + sound) return true;
    return false;
}

// ---- the view state ------------------------------------------------------------------------------

enum class Act { open_zoom, close, press_note, solve };

// Drives the view through clicks on scene objects rather than by setting Global's flags. The solve
// step expects a zoom view to be open already.
void act(GameRun& run, Act a) {
    switch (a) {
        case Act::open_zoom: click_on(run, hotspot_path(1)); break;
        case Act::close: click_on(run, close_button); break;
        case Act::press_note: click_on(run, note_object); break;
        case Act::solve: solve_open_zoom(run); break;
    }
}

struct ViewCase {
    const char* what;
    friend void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.what; }
    std::vector<Act> acts;
    // The two flags are independent: an inner view opened from a zoom view leaves both set, while
    // one opened from the room sets inner_open alone.
    bool zoom, inner_open;
    std::vector<const char*> shown, hidden;
};

class ViewState : public ::testing::TestWithParam<ViewCase> {};

// The expected state is checked once, after the last act, so a row that needs an earlier state
// checked has to be split into two rows.
TEST_P(ViewState, FollowsTheClicks) {
    const ViewCase& c = GetParam();
    ZoomGame game;
    for (Act a : c.acts) act(game.run, a);
    game.run.step();  // the view controls follow within a frame
    EXPECT_EQ(Global::zoom, c.zoom);
    EXPECT_EQ(Global::inner_open, c.inner_open);
    for (const char* path : c.shown) EXPECT_TRUE(game.run.active(path)) << path << " should be shown";
    for (const char* path : c.hidden) EXPECT_FALSE(game.run.active(path)) << path << " should be hidden";
}

constexpr const char* bg = "zoom_container/bg";
constexpr const char* ibg = "zoom_container/ibg";
constexpr const char* close_btn = "zoom_container/zoom_close";
constexpr const char* view1 = "zoom_container/zoom1";
constexpr const char* inner3 = "zoom_container/inner3";
constexpr const char* arrow = "inventory/right_arw";

// Closing goes back one level at a time. In the last row the first close leaves inner3 for zoom1
// and the second leaves zoom1 for the room, which brings back Bg1, the arrow and the note.
const ViewCase view_cases[] = {
    {"room to zoom view", {Act::open_zoom}, true, false, {bg, close_btn, view1}, {"Bg1", arrow, ibg}},
    {"zoom view closed to the room", {Act::open_zoom, Act::close}, false, false, {"Bg1", arrow}, {bg, close_btn, view1}},
    {"zoom view solved to the room", {Act::open_zoom, Act::solve}, false, false, {"Bg1", arrow}, {bg, close_btn, view1}},
    {"room to inner view over the room", {Act::press_note}, false, true, {ibg, close_btn, inner3}, {"Bg1", arrow, bg, note_object}},
    {"zoom view to inner view over it", {Act::open_zoom, Act::press_note}, true, true, {bg, ibg, close_btn, inner3},
     {"Bg1", view1, note_object}},
    {"inner view closed to its zoom view", {Act::open_zoom, Act::press_note, Act::close}, true, false,
     {bg, close_btn, view1, note_object}, {"Bg1", ibg, inner3}},
    {"inner view closed to the room", {Act::press_note, Act::close}, false, false, {"Bg1", arrow, note_object},
     {bg, ibg, close_btn, inner3}},
    {"zoom view again after its inner view", {Act::open_zoom, Act::press_note, Act::close, Act::close}, false, false,
     {"Bg1", arrow, note_object}, {bg, ibg, close_btn, view1, inner3}},
};

INSTANTIATE_TEST_SUITE_P(Zoom, ViewState, ::testing::ValuesIn(view_cases), case_name<ViewCase>);

// ---- what a click saves and refuses ------------------------------------------------------------------

struct ClickCase {
    const char* what;
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.what; }
    int zoom;
    // Runs after the game has started and just before the click, so it changes the running state
    // and not what the hotspot read at its start. A null function leaves the state alone.
    std::function<void()> before_click;
    bool opens;
};

class HotspotClick : public ::testing::TestWithParam<ClickCase> {};

// The save is expected in all rows, including those whose click is refused. That is why the coins
// are checked without looking at c.opens.
TEST_P(HotspotClick, SavesFirstAndOpensOnlyWhenAccepted) {
    const ClickCase& c = GetParam();
    ZoomGame game;
    Global::Coins = 4321;  // not saved yet: the click's save carries it
    if (c.before_click) c.before_click();
    click_on(game.run, hotspot_path(c.zoom));
    EXPECT_EQ(game.saved().Coins, 4321);
    EXPECT_EQ(Global::zoom, c.opens);
    EXPECT_EQ(game.run.active("zoom_container/zoom" + std::to_string(c.zoom)), c.opens);
    EXPECT_EQ(game.run.active("Bg1"), !c.opens);
    if (c.opens) {
        EXPECT_EQ(Global::current_zoom, c.zoom);
        // The static pointer must name the very hotspot that was clicked, not just one with the
        // same number.
        EXPECT_EQ(scene::Zoom_Touch::current_zoom_mc.get(), &hotspot(game.run, c.zoom));
    }
}

// The third row marks zoom 6 solved while its hotspot is already live, so the click itself has to
// look at code_arr. Zoom 4 needs no preparation: the fixture's end condition for it is met from
// the start.
const ClickCase click_cases[] = {
    {"accepted", 6, nullptr, true},
    {"input off", 6, [] { Global::mouse_enabled = false; }, false},
    {"solved since the hotspot was made", 6, [] { Global::code_arr.set(6, true); }, false},
    {"end condition met", 4, nullptr, false},
};

INSTANTIATE_TEST_SUITE_P(Zoom, HotspotClick, ::testing::ValuesIn(click_cases), case_name<ClickCase>);

// ---- the end condition -------------------------------------------------------------------------------

struct EndCase {
    const char* what;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }
    // Clue numbers separated by commas, which the click marks as seen.
    const char* seen_true;
    // Conditions separated by commas. All of them must hold before the spot finishes.
    const char* end_conditions;
    bool finished;
};

class EndCondition : public ::testing::TestWithParam<EndCase> {};

// seen_true is applied (and saved) before the end condition is read, so a spot can finish itself.
TEST_P(EndCondition, FinishesTheSpotAtTheClickThatFindsItMet) {
    const EndCase& c = GetParam();
    ZoomGame game({}, [&](GameObject& root) {
        auto* spot = root.find(hotspot_path(6))->get<scene::Zoom_Touch>();
        spot->seen_true = c.seen_true;
        spot->zoom_end_conditions = c.end_conditions;
    });
    click_on(game.run, hotspot_path(6));
    // The indexes 4 and 6 are fixed in these checks, so a row with another clue list needs them
    // changed as well.
    if (*c.seen_true) {
        EXPECT_TRUE(Global::seen_arr[4] && Global::seen_arr[6]);
        EXPECT_EQ(game.saved().seen_arr[4], 1);
        EXPECT_EQ(game.saved().seen_arr[6], 1);
    }
    // One click has one of two results: the spot finishes and loses its collider, or it stays live
    // and its view opens.
    EXPECT_EQ(hotspot(game.run, 6).finished(), c.finished);
    EXPECT_EQ(game.collider_on(hotspot_path(6)), !c.finished);
    EXPECT_EQ(Global::zoom, !c.finished);
    // A finished spot keeps its unsolved look.
    EXPECT_TRUE(game.run.active(hotspot_path(6) + "/panel"));
}

// With clues "4,6" and condition "seen4,seen6" the click first marks both clues and then finds the
// condition met, so the spot finishes at once. With "seen4,obj9" one half is still unmet, and the
// view opens instead.
const EndCase end_cases[] = {
    {"empty never finishes", "", "", false},
    {"zero never finishes", "", "0", false},
    {"unmet condition", "", "obj9", false},
    {"own clues meet it", "4,6", "seen4,seen6", true},
    {"own clues only half of it", "4,6", "seen4,obj9", false},
};

INSTANTIATE_TEST_SUITE_P(Zoom, EndCondition, ::testing::ValuesIn(end_cases), case_name<EndCase>);

TEST(ZoomHotspot, FinishedSpotTakesNoFurtherClicks) {
    ZoomGame game;
    click_on(game.run, hotspot_path(4));
    ASSERT_TRUE(hotspot(game.run, 4).finished());
    // Counted after the finishing click, so the comparison concerns the second click alone.
    const int shots = screenshots(game.run);
    click_on(game.run, hotspot_path(4));
    EXPECT_EQ(screenshots(game.run), shots);  // the press found no collider
    EXPECT_FALSE(Global::zoom);
}

TEST(ZoomHotspot, NameWithoutNumberIsReportedAndNeverOpens) {
    // Opened before the game, because the wrong name is reported while the scene starts up.
    platform::log::Capture log;
    ZoomGame game({}, [](GameObject& root) { add_hotspot(*root.find("Bg1"), "spotX", 600); });
    EXPECT_TRUE(log.contains(platform::log::Level::error, "spotX..applied zoom script...name...wrong"));
    EXPECT_FALSE(game.collider_on("Bg1/spotX"));
    // With its collider off the spot cannot be hit, so the click neither opens a view nor asks for
    // a screenshot.
    click_on(game.run, "Bg1/spotX");
    EXPECT_FALSE(Global::zoom);
    EXPECT_EQ(screenshots(game.run), 0);
}

// ---- cursors and the screenshot --------------------------------------------------------------------

TEST(ZoomHotspot, CursorShowsTheSpotAndEveryPressAsksForAScreenshot) {
    ZoomGame game;
    // Pointing without pressing is enough to change the cursor; the screenshot count below starts
    // from the first press.
    point_at(game.run, hotspot_path(6));
    EXPECT_EQ(game.run.app.cursor().image_path, "cursors/zoom.png");
    point_at(game.run, "Bg1/lamp_off");  // no collider there
    EXPECT_EQ(game.run.app.cursor().image_path, "cursors/normal.png");

    Global::mouse_enabled = false;  // a refused click still asks at its press
    click_on(game.run, hotspot_path(6));
    EXPECT_EQ(screenshots(game.run), 1);
    Global::mouse_enabled = true;
    // Press and release are sent apart here, to look at the state between them: the screenshot is
    // already asked for and the view is still closed.
    press_on(game.run, hotspot_path(6));
    EXPECT_EQ(screenshots(game.run), 2);
    EXPECT_EQ(game.run.app.cursor().image_path, "cursors/zoom.png");
    EXPECT_FALSE(Global::zoom);  // opening waits for the release
    release_pointer(game.run);
    EXPECT_TRUE(Global::zoom);
    // The opened view hides the room and its hotspot, so the zoom cursor has to go as well.
    EXPECT_EQ(game.run.app.cursor().image_path, "cursors/normal.png");
}

// ---- the backdrop ----------------------------------------------------------------------------------

TEST(ZoomBackdrop, DropsTheLayoutScaleOnceAtTheFirstOpenedView) {
    // The x scale of 2 divided by the screen fit of 0.8 gives 2.5, and y gives 3 / 0.8 = 3.75.
    // With ss_scale at 0.5 all three axes are then multiplied by 50: 125, 187.5 and, for the
    // undivided z of 1, 50.
    ZoomGame game({.screen = {1920, 1080}}, [](GameObject& root) { root.find("zoom_container/bg")->local_scale = {2, 3, 1}; });
    ASSERT_FLOAT_EQ(Global::screen_fit, 0.8f);
    // Set after the game has started and before the first view opens, since that opening is when
    // the fit reads it.
    Global::ss_scale = 0.5f;
    click_on(game.run, hotspot_path(6));
    const platform::Vec3 fitted = game.run.at(bg).local_scale;
    EXPECT_FLOAT_EQ(scene::Zoom_Touch::zoombg_scaleX, 2.5f);
    EXPECT_FLOAT_EQ(fitted.x, 125);
    EXPECT_FLOAT_EQ(fitted.y, 187.5f);
    EXPECT_FLOAT_EQ(fitted.z, 50);

    click_on(game.run, close_button);
    Global::ss_scale = 2;  // a later capture changes nothing: the fit is done
    // A different zoom from the first, which shows that the fit is done once for the shared
    // backdrop and not once for each view.
    click_on(game.run, hotspot_path(3));
    EXPECT_TRUE(Global::zoom);
    const platform::Vec3 again = game.run.at(bg).local_scale;
    EXPECT_FLOAT_EQ(again.x, fitted.x);
    EXPECT_FLOAT_EQ(again.y, fitted.y);
    EXPECT_FLOAT_EQ(again.z, fitted.z);
}

// ---- solving -----------------------------------------------------------------------------------------

struct SolveCase {
    const char* what;
    friend void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.what; }
    int zoom;
    // Seconds from solving until the object and panel take their solved look.
    float solved_look_after;
    bool object_at_solve, panel_at_solve;  // between solving and the solved look
};

class Solving : public ::testing::TestWithParam<SolveCase> {};

// Looks at the hotspot twice, just before the solved look is due and just after. Progress, the
// collider and the effect do not wait for the look, so they are checked straight after solving.
TEST_P(Solving, ShowsTheSolvedLookAfterItsTime) {
    const SolveCase& c = GetParam();
    ZoomGame game;
    const std::string spot = hotspot_path(c.zoom);
    click_on(game.run, spot);
    ASSERT_TRUE(Global::zoom);
    solve_open_zoom(game.run);

    EXPECT_EQ(Global::progress_count, 1);
    EXPECT_FALSE(game.collider_on(spot));
    EXPECT_TRUE(game.run.at("Cursors/open_eff").get<platform::ParticleEmitter>()->is_playing());
    // The wait stops two frames short of the due time. A look due at once has no such moment, and
    // its wait would come out negative, so that row skips the block.
    if (c.solved_look_after > 2 * GameRun::frame) {
        game.run.wait(c.solved_look_after - 2 * GameRun::frame);
        EXPECT_EQ(game.run.active(spot + "/object"), c.object_at_solve);
        EXPECT_EQ(game.run.active(spot + "/panel"), c.panel_at_solve);
        // The solve counts towards the ad cadence when its look appears, not when the puzzle is
        // solved.
        EXPECT_EQ(Global::slider_solve_cnt, 0);
    }
    // Passes the two frames held back above, with one to spare.
    game.run.step(3);
    EXPECT_TRUE(game.run.active(spot + "/object"));
    EXPECT_FALSE(game.run.active(spot + "/panel"));
    EXPECT_EQ(Global::slider_solve_cnt, 1);
}

// The rows differ in what shows in the meantime: zoom 2 keeps its panel until the clip ends, while
// zoom 3 swaps panel for object at once and still counts 1.5 seconds later. The first row's two
// flags are not read, because its time is 0.
const SolveCase solve_cases[] = {
    {"plain panel hides at once", 1, 0, false, false},
    {"animated panel plays its clip", 2, animated_panel_seconds, false, true},
    {"quick object shows at once", 3, 1.5f, true, false},
};

INSTANTIATE_TEST_SUITE_P(Zoom, Solving, ::testing::ValuesIn(solve_cases), case_name<SolveCase>);

// Zoom 2's look is due when its panel's clip ends; zoom 1 is opened and solved in that time and its
// look is due at once. Each look goes to its own spot, in the order they are due.
TEST(ZoomSolving, OverlappingSolvesEachShowTheirOwnLook) {
    ZoomGame game;
    click_on(game.run, hotspot_path(2));
    solve_open_zoom(game.run);
    click_on(game.run, hotspot_path(1));
    ASSERT_TRUE(Global::zoom);
    solve_open_zoom(game.run);
    // One frame is enough for zoom 1's look and far too short for zoom 2's clip.
    game.run.step();

    EXPECT_FALSE(game.run.active(hotspot_path(1) + "/panel"));
    EXPECT_TRUE(game.run.active(hotspot_path(1) + "/object"));
    EXPECT_TRUE(game.run.active("Bg1/lamp_on"));
    EXPECT_FALSE(game.run.active(hotspot_path(2) + "/object")) << "zoom 2's look is not due yet";
    EXPECT_EQ(Global::slider_solve_cnt, 1);

    // The clip began before zoom 1 was opened, so waiting its full length from here is sure to
    // pass its end.
    game.run.wait(animated_panel_seconds);
    EXPECT_FALSE(game.run.active(hotspot_path(2) + "/panel"));
    EXPECT_TRUE(game.run.active(hotspot_path(2) + "/object"));
    EXPECT_EQ(Global::slider_solve_cnt, 2);
}

TEST(ZoomSolving, SolvedLookAppliesTheListsAndSurvivesARestart) {
    TempDir dir;
    {
        // The inner block ends the first run before the second one starts on the same folder, so
        // the second knows only what was saved.
        GameRun run(dir.path());
        start_zoom_game(run);
        click_on(run, hotspot_path(1));
        solve_open_zoom(run);
        run.step();
        EXPECT_FALSE(run.active("Bg1/lamp_off"));
        EXPECT_TRUE(run.active("Bg1/lamp_on"));
    }
    GameRun run(dir.path());
    start_zoom_game(run);
    const std::string spot = hotspot_path(1);
    EXPECT_FALSE(run.active(spot + "/panel"));
    EXPECT_TRUE(run.active(spot + "/object"));
    EXPECT_FALSE(run.active("Bg1/lamp_off"));
    EXPECT_TRUE(run.active("Bg1/lamp_on"));
    EXPECT_FALSE(run.at(spot).get<platform::BoxCollider>()->enabled());
    // The restored hotspot has its collider off, so the press finds nothing: no view opens and no
    // screenshot is asked for.
    click_on(run, spot);
    EXPECT_FALSE(Global::zoom);
    EXPECT_EQ(screenshots(run), 0);
}

// ---- the end of the game ------------------------------------------------------------------------------

class FinalZoom : public ::testing::TestWithParam<bool> {};

// The parameter is package_build. Both builds share the sequence up to its last step, where the
// app shows AndroidComplete and a package build calls the host instead.
TEST_P(FinalZoom, ShowsTheCompletionPageThreeSecondsAfterSolving) {
    const bool package = GetParam();
    ZoomGame game({.package_build = package});
    click_on(game.run, hotspot_path(final_zoom));
    // Drops the calls made so far, so the count at the end covers the time from solving on.
    game.run.host.clear();
    solve_open_zoom(game.run);
    // Counted in frames, because the test steps the game one frame at a time.
    constexpr int second = 60;

    // Checks both sides of the one-second mark: nothing yet at frame 58, and the page, the figure
    // and the sound at frame 60.
    game.run.step(second - 2);
    EXPECT_FALSE(game.run.active("complete"));
    EXPECT_FALSE(played(game.run, "Gameover_snd"));
    game.run.step(2);
    EXPECT_TRUE(game.run.active("complete"));
    EXPECT_TRUE(game.run.active(hotspot_path(final_zoom) + "/char"));
    EXPECT_TRUE(played(game.run, "Gameover_snd"));

    game.run.step(second + 10);  // the completion sequence's tweens are done
    const GameObject& complete = game.run.at("complete");
    EXPECT_FLOAT_EQ(complete.local_position.x, 300);
    EXPECT_FLOAT_EQ(complete.local_position.y, -100);
    EXPECT_FLOAT_EQ(complete.local_scale.x, 100);
    EXPECT_FLOAT_EQ(game.run.at(hotspot_path(final_zoom) + "/char").local_scale.y, 1.5f);

    // Switched off by the test so that the last step can be seen switching it on again.
    Global::mouse_enabled = false;
    // 58 + 2 + 70 frames have passed, and these 48 make 178, two short of three seconds. The three
    // after that go past frame 180, where the room and the menus give way.
    game.run.step(second - 10 - 2);
    EXPECT_FALSE(game.run.active("AndroidComplete"));
    EXPECT_TRUE(game.run.active("inventory"));
    EXPECT_FALSE(Global::mouse_enabled);
    game.run.step(3);
    for (const char* gone : {"Box", "complete", "inventory", "Left_Menu", "Bg1"}) EXPECT_FALSE(game.run.active(gone)) << gone;
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(game.run.active("AndroidComplete"), !package);
    const std::vector<std::string> completed{"Room_Quest_1", "game_completed", "game_completed"};
    const auto& calls = game.run.host.calls();
    // Counts the calls whose argument list matches in full, so a repeated call fails the test as
    // much as a missing one.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [&](const platform::HostCall& call) { return call.args == completed; }),
              package ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Zoom, FinalZoom, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "package_build" : "app"; });

TEST(ZoomSolving, OtherZoomsDoNotEndTheGame) {
    ZoomGame game;
    click_on(game.run, hotspot_path(6));
    solve_open_zoom(game.run);
    // Longer than the three seconds that the final zoom takes, so an ending started by mistake
    // would have shown by now.
    game.run.wait(4);
    EXPECT_FALSE(played(game.run, "Gameover_snd"));
    EXPECT_FALSE(game.run.active("AndroidComplete"));
    EXPECT_TRUE(game.run.active("Bg1"));
}

// ---- the interstitial cadence ------------------------------------------------------------------------

class CadenceAds : public platform::ComponentOf<CadenceAds>, public core::AdRequests {
public:
    // Counts requests and shows nothing. Rewarded ads are left uncounted, as the cadence does not
    // concern them.
    void ShowInterestialAds() override { ++interstitials; }
    void ShowRewardedAds() override {}
    int interstitials = 0;
};

// Runs before main, so the type is registered before a test adds the component to a scene.
const bool registered = [] {
    platform::registry().add<CadenceAds>("CadenceAds");
    return true;
}();

struct CadenceCase {
    const char* what;
    friend void PrintTo(const CadenceCase& c, std::ostream* os) { *os << c.what; }
    RunningPlatform platform;
    // Solves between two requests. Zero turns the requests off, and a negative count works by its
    // magnitude.
    int every;
    std::vector<int> asking_solves;  // of six solves
};

class SolveCadence : public ::testing::TestWithParam<CadenceCase> {};

TEST_P(SolveCadence, AsksForAnInterstitialEveryNthSolve) {
    const CadenceCase& c = GetParam();
    // The ads object goes into the scene before the start, with Global already pointing at it.
    ZoomGame game({.platform = c.platform}, [](GameObject& root) {
        GameObject& ads = root.add_child("Ads");
        ads.add<CadenceAds>();
        root.get<Global>()->VantorAds = &ads;
    });
    (c.platform == RunningPlatform::web ? Global::web_ad_slider_cnt : Global::android_ad_slider_cnt) = c.every;
    const CadenceAds& ads = *game.run.at("Ads").get<CadenceAds>();
    // Forgets host calls from the start of the game, leaving those that the solves make.
    game.run.host.clear();
    std::vector<int> asking;
    for (int solve = 1; solve <= 6; ++solve) {
        // A request can arrive by two roads, the ads component or the host call gd_ad_fun, so both
        // are added up. A rise in the sum marks this solve as one that asked.
        const int before = ads.interstitials + int(game.run.host.count("gd_ad_fun"));
        // Called directly, without opening or solving a view, so the count moves by one each time
        // and no solved look has to be waited for.
        game.run.global().slider_solved_fun();
        if (ads.interstitials + int(game.run.host.count("gd_ad_fun")) > before) asking.push_back(solve);
    }
    EXPECT_EQ(asking, c.asking_solves);
    EXPECT_EQ(Global::slider_solve_cnt, 6);
    if (c.platform == RunningPlatform::web) {
        EXPECT_EQ(ads.interstitials, 0);  // the page shows the web build's ads
    }
}

// Six solves reach a second request for a count of 3, at 3 and 6, but not for 5, where the next
// would come at 10.
const CadenceCase cadence_cases[] = {
    {"android default", RunningPlatform::android, 3, {3, 6}},
    {"web default", RunningPlatform::web, 5, {5}},
    {"never", RunningPlatform::android, 0, {}},
    {"every solve", RunningPlatform::android, 1, {1, 2, 3, 4, 5, 6}},
    {"negative count by its magnitude", RunningPlatform::android, -2, {2, 4, 6}},
};

INSTANTIATE_TEST_SUITE_P(Zoom, SolveCadence, ::testing::ValuesIn(cadence_cases), case_name<CadenceCase>);

}  // namespace
