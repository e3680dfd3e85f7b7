// The desktop window as the X server sees it: titled by the setting game_title and wearing the
// content's icon, with the scene's cursor pictures made into cursors without a fault; and a
// script played in the window with the headless exit codes and output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "formats/image.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

namespace fs = std::filesystem;

namespace {

bool have(const char* tool) { return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0; }

TEST(DesktopWindow, IsTitledAndHasTheIconAndCursors) {
    for (const char* tool : {"xvfb-run", "xdotool", "xprop"})
        if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
    testing_support::TempDir dir;
    const fs::path props = dir.path() / "props.txt", log = dir.path() / "log.txt";
    const std::string scene = (fs::path(ESCAPE_TEST_DATA) / "puzzle_scene.json").string();
    // The window is looked up once it is mapped, then the game is ended by its process id.
    const std::string inner = std::string(ESCAPE_BINARY) + " --frames 3600 --content " + ESCAPE_CONTENT_DIR + " --scene " +
                              scene + " --save-dir " + (dir.path() / "save").string() +
                              " --set game_title=Polish_Room 2>" + log.string() + " & pid=$!; " +
                              "id=$(timeout 30 xdotool search --sync --name Polish_Room | head -n 1); " +
                              "xprop -id \"$id\" WM_NAME _NET_WM_ICON | cut -c1-120 >" + props.string() +
                              "; kill $pid; wait $pid";
    const std::string cmd = testing_support::in_virtual_display(dir.path()) + "sh -c '" + inner + "' >/dev/null 2>&1";
    std::system(cmd.c_str());

    const std::string p = testing_support::read_bytes(props);
    EXPECT_NE(p.find("WM_NAME(STRING) = \"Polish_Room\""), std::string::npos) << p;
    EXPECT_NE(p.find("_NET_WM_ICON(CARDINAL) = "), std::string::npos) << p;
    const std::string l = testing_support::read_bytes(log);
    EXPECT_EQ(l.find("window icon"), std::string::npos) << l;
    EXPECT_EQ(l.find("cursor"), std::string::npos) << l;
}

TEST(DesktopWindow, PlaysAScriptWithTheHeadlessExitCodes) {
    if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const struct {
        const char* name;
        const char* script;
        int code;
        const char* error;  // in standard error
    } cases[] = {
        {"passes", "click /Title/Play_Page/Play\nwait 0.5\nexpect /Title/inst active\nstate\nscreenshot shot\n", 0, ""},
        {"failed expect", "wait 0.1\nexpect /Title inactive\n", 1, "script.txt:2: expected /Title to be inactive"},
        {"unknown object", "click no_such_thing\n", 1, "script.txt:1: no object at no_such_thing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path log = dir.path() / "log.txt";
        const testing_support::ProcessResult r = testing_support::run_in_window(dir.path(), c.script, log);
        EXPECT_EQ(r.code, c.code) << testing_support::read_bytes(log);
        EXPECT_NE(testing_support::read_bytes(log).find(c.error), std::string::npos) << testing_support::read_bytes(log);
        if (c.code != 0) continue;
        const auto states = testing_support::state_lines(r.out);
        ASSERT_EQ(states.size(), 1u) << r.out;
        EXPECT_EQ(states[0].value("current_bg", 0), 1) << r.out;
        // The picture comes from the software capture at the game's size, whatever the window's.
        const auto shot = platform::load_png(dir.path() / "shot.png");
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->width, 1600);
        EXPECT_EQ(shot->height, 720);
        // The same as a headless run's, though the window's textures took the pictures' pixels.
        const fs::path headless = dir.path() / "headless";
        fs::create_directories(headless);
        ASSERT_EQ(testing_support::run_headless(fs::path(ESCAPE_CONTENT_DIR) / "scene.json", headless / "save",
                                                dir.path() / "script.txt",
                                                "--screenshots " + headless.string() + " --set game_title=Script_Room")
                      .code,
                  0);
        const auto same = platform::load_png(headless / "shot.png");
        ASSERT_TRUE(same);
        EXPECT_TRUE(shot->rgba == same->rgba);
    }
}

// The ad networks' lines of a run for one kind or placement: "shown", "no_fill", ...
std::vector<std::string> ad_results(const std::string& out, const std::string& what, const std::string& event) {
    std::vector<std::string> results;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("ad") || j["ad"] != event) continue;
        if (j.value("kind", "") == what || j.value("placement", "") == what) results.push_back(j.value("result", ""));
    }
    return results;
}

// The window is no phone full of ads: by default the app-open ad and the interstitials have no
// fill, while a rewarded video still plays and pays; --ads fill serves everything as on a phone.
TEST(DesktopWindow, ShowsOnlyRewardedVideosUnlessAskedToFillEveryAd) {
    if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string script =
        "wait 2\nclick /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.0\n"
        "click /Left_Menu/Purchase\nwait 0.5\nexpect /RV_Popup active\nclick /RV_Popup/watch\nwait 2\nstate\n";
    const struct {
        const char* name;
        const char* args;
        std::vector<std::string> app_open_loads, app_open_shows;
        const char* first_interstitial_load;  // both networks
    } cases[] = {
        {"default", "", {"no_fill"}, {}, "no_fill"},
        {"fill", "--ads fill", {"loaded"}, {"shown"}, "loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const fs::path log = dir.path() / "log.txt";
        const testing_support::ProcessResult r = testing_support::run_in_window(dir.path(), script, log, "true", c.args);
        ASSERT_EQ(r.code, 0) << testing_support::read_bytes(log);
        EXPECT_EQ(ad_results(r.out, "app_open", "load"), c.app_open_loads) << r.out;
        EXPECT_EQ(ad_results(r.out, "app_open", "show"), c.app_open_shows) << r.out;
        const auto interstitials = ad_results(r.out, "interstitial", "load");
        ASSERT_FALSE(interstitials.empty()) << r.out;
        EXPECT_EQ(interstitials.front(), c.first_interstitial_load) << r.out;
        const auto placements = ad_results(r.out, "Interstitial_Android", "load");
        ASSERT_FALSE(placements.empty()) << r.out;
        EXPECT_EQ(placements.front(), c.first_interstitial_load) << r.out;
        EXPECT_EQ(ad_results(r.out, "rewarded", "load").front(), "loaded") << r.out;
        const auto states = testing_support::state_lines(r.out);
        ASSERT_EQ(states.size(), 1u) << r.out;
        EXPECT_EQ(states[0].value("Coins", 0), 10) << "the rewarded video paid";
    }
}

// Keys typed into the window move the focus ring and press: on the title the first Tab rings
// the backdrop (a press on it saves a picture of the screen as SomeLevel), the second moves on to
// Play, Shift+Tab comes back, and Enter or Space presses what the ring is on.
TEST(DesktopWindow, KeysMoveTheRingAndPress) {
    for (const char* tool : {"xvfb-run", "xdotool"})
        if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
    const struct {
        const char* keys;
        bool backdrop_pressed;
    } cases[] = {
        {"Tab Return", true},
        {"Tab Tab Return", false},
        {"Tab Tab shift+Tab space", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        testing_support::TempDir dir;
        const fs::path log = dir.path() / "log.txt";
        const std::string inner = std::string(ESCAPE_BINARY) + " --strict --frames 3600 --content " + ESCAPE_CONTENT_DIR +
                                  " --save-dir " + (dir.path() / "save").string() + " --set game_title=Key_Room 2>" +
                                  log.string() + " & pid=$!; " +
                                  "id=$(timeout 30 xdotool search --sync --name Key_Room | head -n 1); sleep 1.5; " +
                                  "xdotool windowfocus --sync \"$id\"; for k in " + c.keys +
                                  "; do xdotool key $k; sleep 0.4; done; sleep 1; kill $pid; wait $pid";
        const std::string cmd = testing_support::in_virtual_display(dir.path()) + "sh -c '" + inner + "' >/dev/null 2>&1";
        std::system(cmd.c_str());
        EXPECT_EQ(fs::exists(dir.path() / "save" / "SomeLevel"), c.backdrop_pressed) << testing_support::read_bytes(log);
    }
}

TEST(DesktopWindow, ClosingTheWindowStopsTheScript) {
    for (const char* tool : {"xvfb-run", "xdotool"})
        if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
    testing_support::TempDir dir;
    const fs::path log = dir.path() / "log.txt";
    // An hour of game time would outlast the test; SDL turns the terminate signal into a quit.
    const testing_support::ProcessResult r = testing_support::run_in_window(
        dir.path(), "wait 3600\nstate\n", log, "timeout 30 xdotool search --sync --name Script_Room >/dev/null; kill -TERM $pid");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(testing_support::state_lines(r.out).size(), 0u) << r.out;
    EXPECT_NE(testing_support::read_bytes(log).find("script.txt:1: stopped before the script ended"), std::string::npos)
        << testing_support::read_bytes(log);
}

}  // namespace
