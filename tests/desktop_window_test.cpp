// The desktop window as the X server sees it: titled by the setting game_title and wearing the
// content's icon, with the scene's cursor pictures made into cursors without a fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' sh -c '" +
                            inner + "' >/dev/null 2>&1";
    std::system(cmd.c_str());

    const std::string p = testing_support::read_bytes(props);
    EXPECT_NE(p.find("WM_NAME(STRING) = \"Polish_Room\""), std::string::npos) << p;
    EXPECT_NE(p.find("_NET_WM_ICON(CARDINAL) = "), std::string::npos) << p;
    const std::string l = testing_support::read_bytes(log);
    EXPECT_EQ(l.find("window icon"), std::string::npos) << l;
    EXPECT_EQ(l.find("cursor"), std::string::npos) << l;
}

}  // namespace
