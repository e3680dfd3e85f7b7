// The game manager's per-frame work (progress label, view-dependent controls, Escape) and its
// small operations: input gates, pause, exit, the testing overlay, popups.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioManager.hpp"
#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "support/game_fixture.hpp"

using core::Global;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::TempDir;

namespace {

// A started run with the game shown, as Play leaves it.
struct FrameTest : ::testing::Test {
    TempDir dir;
    GameRun run{dir.path()};

    // Shows the game by hand instead of pressing Play, so the tests below depend on these objects
    // being switched on and not on the title's own buttons.
    void SetUp() override {
        run.start();
        run.step();
        show_game();
    }
    // Also called again inside tests that loop, because an opened popup hides these objects and
    // the next turn needs them back.
    void show_game() {
        run.at("/Title").set_active(false);
        run.at("/Bg1").set_active(true);
        run.at("/inventory").set_active(true);
        run.at("/Left_Menu").set_active(true);
    }
    // Calls the manager's method by its name. An ASSERT inside a helper leaves only the helper, so
    // an unknown name fails the test but the lines after the call still run.
    void call(const char* method, const platform::Arg& arg = {}) {
        ASSERT_TRUE(platform::call_method(run.global(), method, arg)) << method;
    }
};

TEST_F(FrameTest, ProgressLabelRidesOnTheBar) {
    struct Case {
        float fill;
        const char* text;
        bool shown;
    };
    // The bar is 200 high, so the label goes from -100 (empty) to 100 (full).
    for (const Case& c : {Case{0, "0%", false}, Case{0.5f, "50%", true}, Case{1, "100%", false}, Case{0.125f, "12%", true},
                          Case{0.135f, "14%", true}, Case{0.004f, "0%", false}, Case{0.996f, "100%", false}}) {
        // The text is the rounded percentage, with halves going to the even number: 12.5 gives 12%
        // and 13.5 gives 14%. The label hides whenever that text reads 0% or 100%, so 0.004 and
        // 0.996 hide it too. Its position follows the unrounded fill: 0.125 puts it at 25 - 100 =
        // -75.
        SCOPED_TRACE(c.fill);
        run.at("/Left_Menu/Loader").get<platform::UiImage>()->fill_amount = c.fill;
        run.step();
        const platform::GameObject& label = run.at("/Left_Menu/Loader/Percent");
        EXPECT_EQ(run.text("/Left_Menu/Loader/Percent"), c.text);
        EXPECT_EQ(label.active_self(), c.shown);
        EXPECT_FLOAT_EQ(label.local_position.y, 200 * c.fill - 100);
        EXPECT_EQ(label.local_position.x, 40);
    }
}

// A horizontal bar (the shipped one) carries the label across, at the fill edge; its height
// does not move it.
TEST_F(FrameTest, ProgressLabelRidesAcrossAHorizontalBar) {
    platform::GameObject& bar = run.at("/Left_Menu/Loader");
    bar.rect_size = {216, 20};
    bar.get<platform::UiImage>()->fill_method = platform::FillMethod::horizontal;
    platform::GameObject& label = run.at("/Left_Menu/Loader/Percent");
    // Read before any fill is set, so the loop can tell that a horizontal bar leaves the height as
    // it was.
    const float rest_y = label.local_position.y;
    for (const float fill : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(fill);
        bar.get<platform::UiImage>()->fill_amount = fill;
        run.step();
        // The bar is 216 wide and the label is placed from its middle, so it runs from -108 to
        // 108: a fill of 0.25 gives 54 - 108 = -54.
        EXPECT_FLOAT_EQ(label.local_position.x, 216 * fill - 108);
        EXPECT_EQ(label.local_position.y, rest_y);
    }
}

TEST_F(FrameTest, ViewDependentControls) {
    // The first four flags are set before the frame, the last four are what the frame must leave.
    struct Case {
        const char* what;
        bool zoom, inner_open, book_open, bg;
        bool zoom_close, area_show, book, bg_zoom;
    };
    // The close button shows in a zoom or inner view unless the book is open. The zoom backdrop
    // copies bg in those two views, so the case without a backdrop expects it off. Values the
    // frame does not touch are still listed, but the checks below pass over them or expect the
    // opposite.
    const Case cases[] = {
        {"room view", false, false, false, true, false, true, false, false},
        {"zoom view", true, false, false, true, true, false, true, true},
        {"zoom view without backdrop", true, false, false, false, true, false, true, false},
        {"inner view over the room", false, true, false, true, true, false, true, true},
        {"inner view with the book open", false, true, true, false, false, false, true, false},
        {"zoom view with the book open", true, false, true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start each case from the opposite look, so every flag has to be set by the frame.
        run.at("/zoom_container/zoom_close").set_active(!c.zoom_close);
        // Put back to 1 in each case, so a scale of 100 afterwards was set by this frame and not
        // left from the case before.
        run.at("/zoom_container/zoom_close").local_scale = {1, 1, 1};
        run.at("/Left_Menu/Area_Show").set_active(!c.area_show);
        run.at("/Left_Menu/Book").set_active(!c.book);
        run.at("/zoom_container/bg_zoom").set_active(!c.bg_zoom);
        run.at("/zoom_container/bg").set_active(c.bg);
        Global::zoom = c.zoom;
        Global::inner_open = c.inner_open;
        Global::book_open = c.book_open;
        run.step();
        EXPECT_EQ(run.active("/zoom_container/zoom_close"), c.zoom_close);
        if (c.zoom_close) {
            EXPECT_EQ(run.at("/zoom_container/zoom_close").local_scale, (platform::Vec3{100, 100, 1}));
        }
        // With the book open the side menu keeps whatever it showed.
        if (!c.book_open) {
            EXPECT_EQ(run.active("/Left_Menu/Area_Show"), c.area_show);
            EXPECT_EQ(run.active("/Left_Menu/Book"), c.book);
        }
        // The room view leaves the zoom backdrop alone.
        const bool mirrored = c.zoom || c.inner_open;
        // In the room view the backdrop must still hold the opposite value it was given above: the
        // table says false, it was switched on, and on it must stay.
        EXPECT_EQ(run.active("/zoom_container/bg_zoom"), mirrored ? c.bg_zoom : !c.bg_zoom);
    }
}

// Only the flag changes between the two looks, and a single step must switch both controls, so no
// frame shows both or neither.
TEST_F(FrameTest, OpeningAZoomViewSwapsAreaAndBookWithinOneFrame) {
    run.step();
    EXPECT_TRUE(run.active("/Left_Menu/Area_Show"));
    EXPECT_FALSE(run.active("/Left_Menu/Book"));
    Global::zoom = true;
    run.step();
    EXPECT_FALSE(run.active("/Left_Menu/Area_Show"));
    EXPECT_TRUE(run.active("/Left_Menu/Book"));
}

TEST_F(FrameTest, EscapeOpensTheExitPopupInEveryView) {
    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoom view" : "room view");
        show_game();
        // Both views are switched on in each turn, so the checks can tell that Escape hides only
        // the one the player is in and leaves the other alone.
        run.at("/zoom_container").set_active(true);
        Global::zoom = zoomed;
        run.press(platform::Key::escape);
        EXPECT_TRUE(run.active("/Exit"));
        EXPECT_FALSE(run.active(zoomed ? "/zoom_container" : "/Bg1"));
        EXPECT_TRUE(run.active(zoomed ? "/Bg1" : "/zoom_container"));
        EXPECT_FALSE(run.active("/Left_Menu"));
        EXPECT_FALSE(run.active("/inventory"));

        // Shut before closing, so that finding the gate open afterwards is the work of the close
        // itself.
        Global::mouse_enabled = false;
        call("ui_popup_close", &run.at("/Exit"));
        EXPECT_FALSE(run.active("/Exit"));
        EXPECT_TRUE(run.active(zoomed ? "/zoom_container" : "/Bg1"));
        EXPECT_TRUE(run.active("/Left_Menu"));
        EXPECT_TRUE(run.active("/inventory"));
        EXPECT_TRUE(Global::mouse_enabled);
    }
}

TEST_F(FrameTest, EscapeOnlyOnTheFrameTheKeyGoesDown) {
    run.world.input().key_pressed(platform::Key::escape);
    run.step();
    // The popup is hidden by hand while the key stays down. If a held key counted again, one of
    // the next three steps would bring it back.
    run.at("/Exit").set_active(false);
    run.step(3);  // still held
    EXPECT_FALSE(run.active("/Exit"));
}

TEST_F(FrameTest, ClosingAPopupOverAScreenOfItsOwnKeepsTheGameHidden) {
    for (const char* screen : {"/Title", "/AndroidComplete", "/RV_Popup"}) {
        SCOPED_TRACE(screen);
        show_game();
        run.press(platform::Key::escape);
        // Switched on after Escape has hidden the game, so the close finds another screen showing.
        // It must then leave the room and side menu hidden, yet still open the mouse gate.
        run.at(screen).set_active(true);
        Global::mouse_enabled = false;
        call("ui_popup_close", &run.at("/Exit"));
        EXPECT_FALSE(run.active("/Exit"));
        EXPECT_FALSE(run.active("/Bg1"));
        EXPECT_FALSE(run.active("/Left_Menu"));
        EXPECT_TRUE(Global::mouse_enabled);
        // Hidden again so that the next turn tests its own screen alone.
        run.at(screen).set_active(false);
    }
}

TEST_F(FrameTest, ConfirmingExitQuits) {
    run.press(platform::Key::escape);
    // Opening the popup must not quit by itself; only the confirming call does.
    EXPECT_FALSE(run.app.quit_requested());
    call("exit_function");
    EXPECT_TRUE(run.app.quit_requested());
}

TEST_F(FrameTest, GatesOpenByNamedDelayedCalls) {
    struct Case {
        const char* method;
        bool* gate;
        float delay;
    };
    // The same method is run with two delays, since the time comes from the invoke call and not
    // from the method.
    for (const Case& c : {Case{"mouse_enab_fun", &Global::mouse_enabled, 0.5f}, Case{"mouse_enab_fun", &Global::mouse_enabled, 2.5f},
                          Case{"i_box_move_enab_fun", &Global::i_box_move, 0.6f}}) {
        SCOPED_TRACE(std::string(c.method) + " after " + std::to_string(c.delay));
        *c.gate = false;
        run.global().invoke(c.method, c.delay);
        // Looks just before and just at the due time: two frames short of the delay the gate must
        // still be shut, and after those two frames it must be open.
        run.wait(c.delay - 2 * GameRun::frame);
        EXPECT_FALSE(*c.gate);
        run.wait(2 * GameRun::frame);
        EXPECT_TRUE(*c.gate);
    }
}

TEST_F(FrameTest, HostPausesAndResumesAllAudio) {
    // Zero pauses and a nonzero value resumes, 7 as well as 1. Pausing and resuming alternate, so
    // each call has a state to change after the first.
    for (const auto& [value, paused] : {std::pair{0, true}, std::pair{1, false}, std::pair{0, true}, std::pair{7, false}}) {
        SCOPED_TRACE(value);
        call("game_pause_status", value);
        EXPECT_EQ(run.audio.paused(), paused);
    }
}

TEST_F(FrameTest, TestButtonTurnsTestingOff) {
    // Both objects are switched on first, so the call has something to hide.
    run.at("/Title/Test_Btn").set_active(true);
    run.at("/testing_mc").set_active(true);
    call("testing_disable");
    EXPECT_FALSE(run.active("/Title/Test_Btn"));
    EXPECT_FALSE(run.active("/testing_mc"));
    EXPECT_FALSE(run.global().testing);
}

TEST_F(FrameTest, TestingOverlay) {
    struct Case {
        const char* what;
        bool testing, zoom, clue;
        bool shown, view;
        const char *zoom_text, *clue_text, *remove_text, *hint_text;
    };
    // In the zoom view each value has its own line. In the room view the number moves to the clue
    // line as a hint and the other lines are blank. That case comes last, so its blanks show that
    // the text left by the zoom cases was cleared.
    const Case cases[] = {
        {"zoom view", true, true, true, true, true, "Zoom-12", "Clue-True", "Remove-3,4", "Hint-2"},
        {"zoom view without clue", true, true, false, true, true, "Zoom-12", "Clue-False", "Remove-3,4", "Hint-2"},
        {"room view", true, false, true, true, false, "", "Hint Showing-12", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.global().testing = c.testing;
        Global::zoom = c.zoom;
        run.at("/testing_mc").set_active(false);
        // Starts from the opposite of what is expected, so test_fun has to set it in each case.
        run.at("/testing_mc/view").set_active(!c.view);
        run.global().test_fun("12", c.clue, "3,4", 2);
        EXPECT_EQ(run.active("/testing_mc"), c.shown);
        EXPECT_EQ(run.active("/testing_mc/view"), c.view);
        EXPECT_EQ(run.text("/testing_mc/zoom"), c.zoom_text);
        EXPECT_EQ(run.text("/testing_mc/clue"), c.clue_text);
        EXPECT_EQ(run.text("/testing_mc/i_remove"), c.remove_text);
        EXPECT_EQ(run.text("/testing_mc/hint"), c.hint_text);
    }
}

TEST_F(FrameTest, TestingOverlayIsHiddenOutsideTestingBuilds) {
    run.global().testing = false;
    // Switched on beforehand, so the call must hide the overlay and not merely fail to show it;
    // the empty zoom text shows that it wrote nothing there.
    run.at("/testing_mc").set_active(true);
    run.global().test_fun("12", true, "0", 1);
    EXPECT_FALSE(run.active("/testing_mc"));
    EXPECT_EQ(run.text("/testing_mc/zoom"), "");
}

TEST(FindGlobal, ScriptsFindTheGameManagerOnTheirRoot) {
    TempDir dir;
    GameRun run(dir.path());
    run.start();
    auto* audio = run.at("/AudioManager").get<core::AudioManager>();
    EXPECT_EQ(core::find_global(*audio), &run.global());

    // A tree whose root has no Global. The lookup must log an error and return null, so callers
    // have to check the result. The path in the message starts below the root, hence /audio
    // without the root's name.
    auto bare = std::make_shared<platform::GameObject>("bare");
    auto& lonely = bare->add_child("audio").add<core::AudioManager>();
    platform::log::Capture log;
    EXPECT_EQ(core::find_global(lonely), nullptr);
    EXPECT_TRUE(log.contains(platform::log::Level::error, "/audio: no Global on the scene root"));
}

}  // namespace
