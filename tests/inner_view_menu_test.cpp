// The side menu while an inner view (the workshop's note) is open on the shipped game, pressed
// by pixel position: the sound button and the free-coins button answer as they do in a room,
// since the inner view's backdrop takes no presses of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "support/case_name.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

// The solving walkthrough until the note's inner view is open.
std::string note_open() {
    std::istringstream in(testing_support::read_bytes(content / "walkthrough" / "play.txt"));
    std::string out;
    for (std::string line; std::getline(in, line);) {
        out += line + "\n";
        if (line == "expect /zoom_container/inner1 active") return out;
    }
    ADD_FAILURE() << "the walkthrough does not open the note";
    return out;
}

struct MenuPress {
    const char* what;
    friend void PrintTo(const MenuPress& c, std::ostream* os) { *os << c.what; }
    const char* presses;  // with the note open, each followed by what it shows
};

class InnerViewMenu : public ::testing::TestWithParam<MenuPress> {};

TEST_P(InnerViewMenu, AnswersPresses) {
    TempDir dir;
    const fs::path script = dir.path() / "script.txt";
    std::ofstream(script) << note_open() + GetParam().presses + "expect /zoom_container/inner1 active\n";
    const fs::path log = dir.path() / "log.txt";
    const auto run = testing_support::run_headless("scene.json", dir.path() / "save", script, "", log.string());
    EXPECT_EQ(run.code, 0) << testing_support::read_bytes(log);
}

INSTANTIATE_TEST_SUITE_P(Shipped, InnerViewMenu,
                         ::testing::Values(MenuPress{"the sound button changes the sound mode",
                                                     "click /Left_Menu/Sound\nwait 0.3\n"
                                                     "expect /Left_Menu/Sound/Effects active\n"},
                                           MenuPress{"the free-coins button opens its offer",
                                                     "click /Left_Menu/Purchase\nwait 0.5\n"
                                                     "expect /RV_Popup active\n"
                                                     "click /RV_Popup/close\nwait 0.5\n"
                                                     "expect /RV_Popup inactive\n"}),
                         testing_support::case_name<MenuPress>);

}  // namespace
