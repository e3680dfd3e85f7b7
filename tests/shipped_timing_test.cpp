// The shipped game pressed by pixel position in the moments between a press and what it starts:
// a hotspot opened while a solved spot waits for its solved look, and a drag so fast that its
// press, move and release all arrive before one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using testing_support::run_headless;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

// The solving walkthrough up to the line `line`, with it (or without it).
std::string walkthrough_until(const std::string& line, bool with_it = true) {
    std::istringstream in(testing_support::read_bytes(content / "walkthrough" / "play.txt"));
    std::string out;
    for (std::string next; std::getline(in, next);) {
        if (next == line) return with_it ? out + next + "\n" : out;
        out += next + "\n";
    }
    ADD_FAILURE() << "the walkthrough has no line " << line;
    return out;
}

testing_support::ProcessResult play_shipped(const TempDir& dir, const std::string& commands) {
    const fs::path script = dir.path() / "script.txt";
    std::ofstream(script) << commands;
    const fs::path log = dir.path() / "log.txt";
    auto run = run_headless("scene.json", dir.path() / "save", script, "", log.string());
    EXPECT_EQ(run.code, 0) << testing_support::read_bytes(log);
    return run;
}

// The workshop's counting lock (zoom 12) solved by hand: its last press, then its check (0.2 s),
// the view closing (0.5 s later) and, 0.6 s after that, the solved look that shows the reward
// (/Bg1/obj3). `after_solving` runs once the lock's last press is 0.8 s old: the room is back
// and takes presses, the solved look has not come yet.
std::string solve_counting_lock(const std::string& after_solving) {
    return walkthrough_until("click /Bg1/zoom12") + "wait 0.5\n" +
           testing_support::read_bytes(content / "walkthrough" / "solve" / "zoom12.txt") +
           "wait 0.5\n"
           "expect /Bg1 active\n"
           "expect /Bg1/obj3 inactive\n" +
           after_solving;
}

struct InTheDelay {
    const char* what;
    friend void PrintTo(const InTheDelay& c, std::ostream* os) { *os << c.what; }
    const char* presses;  // made before the solved look is due
};

class SolvedLook : public ::testing::TestWithParam<InTheDelay> {};

// The look goes to the spot that was solved, whatever was opened since: the reward shows and can
// be collected, and the spot opened in between keeps its unsolved look and its presses.
TEST_P(SolvedLook, GoesToTheSolvedSpotWhenAnotherOpensBeforeIt) {
    TempDir dir;
    const auto run = play_shipped(dir, solve_counting_lock(GetParam().presses) +
                                 "wait 1.0\n"
                                 "expect /zoom_container/zoom1 inactive\n"
                                 "expect /Bg1/zoom1/panel active\n"
                                 "expect /Bg1/zoom12/object active\n"
                                 "expect /Bg1/obj3 active\n"
                                 "click /Bg1/obj3\n"
                                 "wait 1.2\n"
                                 "click /Bg1/zoom1\n"
                                 "wait 0.5\n"
                                 "expect /zoom_container/zoom1 active\n"
                                 "state\n");
    const auto states = testing_support::state_lines(run.out);
    ASSERT_EQ(states.size(), 1u);
    const auto& objects = states[0].at("obj_arr");
    EXPECT_NE(std::find(objects.begin(), objects.end(), 3), objects.end()) << "the reward was collected";
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolvedLook,
                         ::testing::Values(InTheDelay{"the blackboard opened and left open",
                                                      "click /Bg1/zoom1\n"
                                                      "wait 1.0\n"
                                                      "click /zoom_container/zoom_close\n"
                                                      "wait 0.5\n"},
                                           InTheDelay{"the blackboard opened and closed again",
                                                      "click /Bg1/zoom1\n"
                                                      "wait 0.1\n"
                                                      "click /zoom_container/zoom_close\n"
                                                      "wait 0.5\n"}),
                         testing_support::case_name<InTheDelay>);

// The library's first use (the strip's first object onto the panel under the window) made as
// one quick stroke: the press grabs the object it was made on, the object follows the move and
// the release uses it, so the panel gives up what it hid.
TEST(FastDrag, GrabsWhereThePressWasMade) {
    const std::string use = "drag /inventory/Boxes/#5/1 /Bg2/board1";
    TempDir dir;
    const auto run = play_shipped(dir, walkthrough_until(use, false) +
                                           "flick /inventory/Boxes/#5/1 /Bg2/board1\n"
                                           "wait 1.0\n"
                                           "state\n"
                                           "click /inventory/i_btn/ipanel_up\n"
                                           "wait 0.8\n"
                                           "expect /Bg2/obj5 active\n");
    const auto states = testing_support::state_lines(run.out);
    ASSERT_GE(states.size(), 2u);
    const auto& before = states[states.size() - 2].at("hit_arr");
    const auto& after = states.back().at("hit_arr");
    EXPECT_EQ(after.size(), before.size() + 1) << "the panel took the object: " << after;
}

}  // namespace
