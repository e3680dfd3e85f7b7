// The shipped game pressed by pixel position in the moments between a press and what it starts:
// a hotspot opened while a solved spot waits for its solved look.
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

// The solving walkthrough up to and including the line `last`.
std::string walkthrough_through(const std::string& last) {
    std::istringstream in(testing_support::read_bytes(content / "walkthrough" / "play.txt"));
    std::string out;
    for (std::string line; std::getline(in, line);) {
        out += line + "\n";
        if (line == last) return out;
    }
    ADD_FAILURE() << "the walkthrough has no line " << last;
    return out;
}

// The workshop's counting lock (zoom 12) solved by hand: its last press, then its check (0.2 s),
// the view closing (0.5 s later) and, 0.6 s after that, the solved look that shows the reward
// (/Bg1/obj3). `after_solving` runs once the lock's last press is 0.8 s old: the room is back
// and takes presses, the solved look has not come yet.
std::string solve_counting_lock(const std::string& after_solving) {
    return walkthrough_through("click /Bg1/zoom12") + "wait 0.5\n" +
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
    const fs::path script = dir.path() / "script.txt";
    std::ofstream(script) << solve_counting_lock(GetParam().presses) +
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
                                 "state\n";
    const fs::path log = dir.path() / "log.txt";
    const auto run = run_headless("scene.json", dir.path() / "save", script, "", log.string());
    ASSERT_EQ(run.code, 0) << testing_support::read_bytes(log);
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

}  // namespace
