// Progress: the fraction in single precision, the bar's 1 s fill and the label after it, the
// testing overlay, the host report; the end of the game: host messages, the completion page and
// its interstitial, the black fade of package builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/host_bridge.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "runtime/ui_image.hpp"
#include "support/game_fixture.hpp"
#include "support/progress_fixture.hpp"

using core::Global;
using platform::HostCall;
using platform::RunningPlatform;
using platform::log::Capture;
using platform::log::Level;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::NotingAdapter;
using testing_support::TempDir;

namespace {

constexpr const char* bar = "/Left_Menu/Loader";
constexpr const char* label = "/Left_Menu/Loader/Percent";

// Error lines of a capture joined for a failure message; empty when nothing was logged as an
// error.
std::string errors(const Capture& cap) {
    std::string out;
    for (const auto& line : cap.lines())
        if (line.level == Level::error) out += line.text + "\n";
    return out;
}

// A started run over the progress scene with the game shown (as Play leaves it) and the host
// calls of start-up forgotten.
struct ProgressGame {
    explicit ProgressGame(const TempDir& dir, GameSetup setup = {})
        : run(dir.path(), setup), save(dir.path() / "Escape.txt") {
        run.start(testing_support::build_progress_scene());
        run.step();
        run.at("/Title").set_active(false);
        run.at("/Bg1").set_active(true);
        run.at("/inventory").set_active(true);
        run.at("/Left_Menu").set_active(true);
        run.host.clear();
    }
    Global& global() { return run.global(); }
    float fill() { return run.at(bar).get<platform::UiImage>()->fill_amount; }
    void call(const char* method, const platform::Arg& arg = {}) {
        ASSERT_TRUE(platform::call_method(global(), method, arg)) << method;
    }
    std::vector<HostCall> messages() {
        std::vector<HostCall> out;
        for (const HostCall& c : run.host.calls())
            if (c.name == "send_message_fun") out.push_back(c);
        return out;
    }
    NotingAdapter& ads() { return *run.at("/VantorAds").get<NotingAdapter>(); }
    float black_alpha() { return run.at("/black_mc").get<platform::Renderer>()->color.a; }

    GameRun run;
    std::filesystem::path save;
};

// The exact call expected at the host: the room's name first, then the message name and its value.
HostCall message(const std::string& name, const std::string& value) {
    return {"send_message_fun", {"Room_Quest_1", name, value}};
}

// Each row plays in a fresh directory and game. One call sets the fraction, sends the host message
// and starts the bar; the label follows when the bar has arrived.
TEST(Progress, FractionBarAndLabel) {
    struct Case {
        int total, count;
        float fraction;     // as the single-precision steps give it
        const char* value;  // the host message's text
        const char* text;   // the label once the bar has arrived
        bool shown;
        bool fault;
    };
    // The label rounds to whole percent, 3 of 8 (37.5) giving "38%", and is visible only between
    // nothing and everything done: hidden at "0%" and "100%", shown at "25%". The fault rows are
    // those whose total is zero or negative.
    const Case cases[] = {
        {40, 10, 0.25f, "0.25", "25%", true, false},
        {40, 40, 1.0f, "1", "100%", false, false},
        {40, 0, 0.0f, "0", "0%", false, false},
        {8, 3, 0.375f, "0.375", "38%", true, false},
        // (100 / 3) x 1 / 100 in floats is one step below the float nearest to 1/3.
        {3, 1, 0.3333333f, "0.3333333", "33%", true, false},
        {6, 5, 0.83333325f, "0.83333325", "83%", true, false},
        // All steps done, yet the floats land just short of 1: the bar is full all the same.
        {97, 97, 0.99999994f, "0.99999994", "100%", false, false},
        // No total: a scene fault, shown as nothing done rather than as NaN.
        {0, 0, 0.0f, "0", "0%", false, true},
        {0, 5, 0.0f, "0", "0%", false, true},
        {-4, 1, 0.0f, "0", "0%", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.total);
        TempDir dir;
        ProgressGame game(dir, {.package_build = true});
        // Both counts are set after start-up, so that the values the scene and start-up leave
        // behind play no part in the result.
        game.global().total_progress_count = c.total;
        Global::progress_count = c.count;
        Capture cap;
        game.call("progress_testing_show");
        // Compared exactly, not nearly: the order of the single-precision steps is part of what is
        // tested, and 97 of 97 must give 0.99999994.
        EXPECT_EQ(Global::game_progress, c.fraction);
        EXPECT_EQ(game.messages(), std::vector<HostCall>{message("game_progress", c.value)});
        EXPECT_EQ(cap.contains(Level::error, "Global.total_progress_count is " + std::to_string(c.total)), c.fault)
            << errors(cap);

        // 59 frames of 1/60 s stop just short of the 1 s fill. A fraction of 0 gives the bar no
        // way to go, so the in-between check is skipped for it.
        game.run.step(59);
        if (c.fraction > 0) {
            EXPECT_GT(game.fill(), 0.0f);
            EXPECT_LT(game.fill(), c.fraction) << "still filling";
        }
        game.run.step();  // 1 s
        // The fill must end on the fraction itself, with no rounding error left over from the
        // animation.
        EXPECT_EQ(game.fill(), c.fraction);
        game.run.step();  // the label follows the bar in the next frame's work
        EXPECT_EQ(game.run.text(label), c.text);
        EXPECT_EQ(game.run.active(label), c.shown);
    }
}

// The first update aims at 10/40 = 0.25 and the second, half a second later, at 20/40 = 0.5 with a
// full second of its own. At 1 s, when the first fill would have ended, the bar is still below
// 0.5; it arrives at 1.5 s, and the label one frame after.
TEST(Progress, ANewerUpdateTakesOverTheBar) {
    TempDir dir;
    ProgressGame game(dir);
    game.global().total_progress_count = 40;
    Global::progress_count = 10;
    game.call("game_progress_update");
    game.run.wait(0.5);
    Global::progress_count = 20;
    game.call("game_progress_update");
    game.run.wait(0.5);
    EXPECT_LT(game.fill(), 0.5f);
    game.run.wait(0.5);
    EXPECT_EQ(game.fill(), 0.5f);
    game.run.step();
    EXPECT_EQ(game.run.text(label), "50%");
}

// The two settings act independently: the testing flag decides the overlay texts, the package
// build decides the host message. Hence all four combinations, with 40 and 10 showing as "%-40"
// and "%-10".
TEST(Progress, TestingOverlayAndHostReportByBuild) {
    struct Case {
        bool testing, package_build;
        const char* total_text;
        const char* solve_text;
        size_t messages;
    };
    const Case cases[] = {
        {true, false, "%-40", "%-10", 0},
        {false, false, "", "", 0},
        {true, true, "%-40", "%-10", 1},
        {false, true, "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "testing " << c.testing << ", package build " << c.package_build);
        TempDir dir;
        ProgressGame game(dir, {.testing = c.testing, .package_build = c.package_build});
        game.global().total_progress_count = 40;
        Global::progress_count = 10;
        game.global().progress_testing_show();
        EXPECT_EQ(game.run.text("/testing_mc/total_Progress"), c.total_text);
        EXPECT_EQ(game.run.text("/testing_mc/solve_Progress"), c.solve_text);
        EXPECT_EQ(game.messages().size(), c.messages);
        game.run.wait(1);
        EXPECT_EQ(game.fill(), 0.25f) << "the bar moves in every build";
    }
}

// The whole record of host calls is compared, so an empty list means that no call of any kind went
// out.
TEST(GameEnd, HostMessagesOnlyInPackageBuilds) {
    struct Case {
        const char* method;
        bool package_build;
        std::vector<HostCall> sent;
    };
    const Case cases[] = {
        {"game_end", true, {message("game_completed", "game_completed")}},
        {"game_end", false, {}},
        {"webview_game_complete", true, {message("Completed", "Completed")}},
        {"webview_game_complete", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << ", package build " << c.package_build);
        TempDir dir;
        ProgressGame game(dir, {.package_build = c.package_build});
        Global::progress_count = 12;
        Capture cap;
        game.call(c.method);
        EXPECT_EQ(game.run.host.calls(), c.sent);
        // The percentage line belongs to game_end alone, but it is logged in both kinds of build,
        // whether or not a message is sent.
        EXPECT_EQ(cap.contains(Level::info, "Final...Percentage..value....12"), std::string(c.method) == "game_end");
        EXPECT_FALSE(game.run.active("/AndroidComplete"));
    }
}

TEST(CompletionPage, SetUpEndsTheSavedGame) {
    struct Case {
        RunningPlatform platform;
        std::vector<std::string> adapter;  // what the ad adapter was asked
        size_t page_ads;                   // the web page's interstitials
    };
    for (const Case& c : {Case{RunningPlatform::android, {"interstitial"}, 0}, Case{RunningPlatform::web, {}, 1}}) {
        SCOPED_TRACE(c.platform == RunningPlatform::web ? "web" : "android");
        TempDir dir;
        {
            ProgressGame game(dir, {.platform = c.platform});
            Global::resume = true;
            Global::progress_count = 33;
            Global::Score = 7321;
            game.global().SaveGame();
            game.run.host.clear();
            Capture cap;

            game.run.at("/AndroidComplete").set_active(true);
            EXPECT_EQ(game.run.text("/AndroidComplete/Score"), "7321");
            EXPECT_FALSE(game.run.active("/inventory"));
            EXPECT_FALSE(game.run.active("/Left_Menu"));
            EXPECT_FALSE(Global::resume);
            EXPECT_FALSE(testing_support::read_save(game.save)->resume);
            // "You Escaped!" is read first: the list and the page's ad wait three seconds.
            game.run.wait(2.9);
            EXPECT_FALSE(game.run.active("/More_Games"));
            EXPECT_TRUE(game.ads().asked.empty());
            EXPECT_EQ(game.run.host.count("gd_ad_fun"), 0u);
            game.run.wait(0.2);
            EXPECT_FALSE(game.run.active("/Bg1"));
            EXPECT_TRUE(game.run.active("/More_Games"));
            EXPECT_EQ(game.ads().asked, c.adapter);
            EXPECT_EQ(game.run.host.count("gd_ad_fun"), c.page_ads);
            EXPECT_EQ(cap.contains(Level::info, "gd..mid....playing"), c.page_ads == 1);
            EXPECT_TRUE(cap.contains(Level::trace, "33"));

            // The set-up runs the first time the page is shown only.
            game.run.at("/AndroidComplete").set_active(false);
            game.run.at("/AndroidComplete").set_active(true);
            EXPECT_EQ(game.ads().asked, c.adapter);
            EXPECT_EQ(game.run.host.count("gd_ad_fun"), c.page_ads);
        }
        // The next start offers no Resume.
        ProgressGame again(dir, {.platform = c.platform});
        EXPECT_FALSE(Global::resume);
        EXPECT_FALSE(again.run.at("/Title/Play_Page/Resume").active_self());
    }
}

// Steps through the flash at 60 frames a second: 1 + 11 frames are the hold up to 0.2 s, 6 more
// reach the middle of the fade at 0.3 s, and the last 6 end it at 0.4 s with the object switched
// off again.
TEST(BlackFade, FlashesAndEnds) {
    TempDir dir;
    ProgressGame game(dir, {.package_build = true});
    ASSERT_FALSE(game.run.active("/black_mc"));
    game.call("back_to_game");
    EXPECT_TRUE(game.run.active("/black_mc"));
    game.run.step();
    EXPECT_EQ(game.black_alpha(), 1);
    game.run.step(11);  // 0.2 s: held
    EXPECT_EQ(game.black_alpha(), 1);
    game.run.step(6);  // 0.3 s: fading
    EXPECT_GT(game.black_alpha(), 0);
    EXPECT_LT(game.black_alpha(), 1);
    EXPECT_TRUE(game.run.active("/black_mc"));
    game.run.step(6);  // 0.4 s
    EXPECT_FALSE(game.run.active("/black_mc"));
    EXPECT_EQ(game.black_alpha(), 0);
}

// The second call comes at 0.3 s, in the middle of the first fade. At 0.5 s the screen is still
// fully black, since the new hold has just run its 0.2 s, and at 0.7 s, 0.4 s after the second
// call, it is over.
TEST(BlackFade, ASecondCallRestartsTheFlash) {
    TempDir dir;
    ProgressGame game(dir, {.package_build = true});
    game.call("back_to_game");
    game.run.wait(0.3);
    game.call("back_to_game");
    game.run.wait(0.2);  // the first flash would have ended at 0.4 s
    EXPECT_TRUE(game.run.active("/black_mc"));
    EXPECT_EQ(game.black_alpha(), 1);
    game.run.wait(0.2);
    EXPECT_FALSE(game.run.active("/black_mc"));
    EXPECT_EQ(game.black_alpha(), 0);
}

// Only package builds look the fade up; elsewhere there is nothing to fade.
TEST(BlackFade, OutsidePackageBuildsNothingToFade) {
    TempDir dir;
    ProgressGame game(dir);
    Capture cap;
    // The call itself still succeeds, as the helper asserts; the lack shows up as an error line,
    // and half a second later nothing has been switched on.
    game.call("back_to_game");
    game.run.wait(0.5);
    EXPECT_TRUE(cap.contains(Level::error, "back_to_game: no black_mc to fade"));
    EXPECT_FALSE(game.run.active("/black_mc"));
}

}  // namespace
