// The shipped game's places as a player meets them: the solving walkthrough played up to a line,
// then presses and drags a player might make there, then the state. Each case is the game
// as built (build/content), pressed where its objects are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::read_bytes;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

// The solving walkthrough's lines before the first one that starts with `stop`.
std::string walkthrough_until(const std::string& stop) {
    std::istringstream in(read_bytes(content / "walkthrough" / "play.txt"));
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(stop)) return out;
        out += line + "\n";
    }
    ADD_FAILURE() << "the walkthrough has no line " << stop;
    return out;
}

bool has(const json& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

struct Case {
    const char* name;
    const char* until;     // the walkthrough is played up to this line
    const char* commands;  // then these, ending with the state looked at
    std::vector<int> hits_set, hits_unset;
    std::vector<int> held, not_held;
    std::vector<int> seen;
};

const Case cases[] = {
    // The fuse box: a fuse goes into the socket of its own colour wherever on the box it is
    // dropped, on the box's middle, on another fuse's socket or on one already filled.
    {"red_fuse_on_the_box_middle_fills_the_red_socket", "drag /inventory/Boxes/#7/8 ",
     "drag /inventory/Boxes/#7/8 /Bg4/board3\nwait 1.0\nstate\n", {8}, {9, 10}, {9, 10}, {8}},
    {"red_fuse_on_the_green_socket_fills_the_red_socket", "drag /inventory/Boxes/#7/8 ",
     "drag /inventory/Boxes/#7/8 /Bg4/board3/panel/9\nwait 1.0\nstate\n", {8}, {9, 10}, {9, 10}, {8}},
    {"green_fuse_on_the_filled_red_socket_fills_the_green_socket", "drag /inventory/Boxes/#7/8 ",
     "drag /inventory/Boxes/#7/8 /Bg4/board3\nwait 1.0\n"
     "drag /inventory/Boxes/#8/9 /Bg4/board3/panel/8\nwait 1.0\nstate\n",
     {8, 9}, {10}, {10}, {8, 9}},
    {"blue_fuse_on_the_filled_green_socket_completes_the_box", "drag /inventory/Boxes/#7/8 ",
     "drag /inventory/Boxes/#7/8 /Bg4/board3\nwait 1.0\n"
     "drag /inventory/Boxes/#8/9 /Bg4/board3/panel/8\nwait 1.0\n"
     "drag /inventory/Boxes/#8/10 /Bg4/board3/panel/9\nwait 1.2\nexpect /Bg4/zoom18 active\nstate\n",
     {8, 9, 10}, {}, {}, {8, 9, 10}},
    // The portrait's back: its pattern opens in a close-up of its own, which counts as seeing it.
    {"portrait_back_opens_its_close_up", "click /Bg3/door4",
     "click /Bg3/door4\nwait 1.0\nclick /Bg3/door4/object/zoom10\nwait 0.5\n"
     "expect /zoom_container/zoom10 active\nstate\n",
     {}, {}, {}, {}, {17}},
    // The safe: its dials open it only once the dial knob is on the empty spindle of its close-up.
    {"safe_answer_without_the_knob_is_refused", "# the dial knob onto",
     "@solve13\nwait 2.0\nexpect /zoom_container/zoom13 active\nstate\n", {}, {5}, {5}, {}, {}},
    {"knob_on_the_spindle_opens_the_gate_and_the_skip", "# the dial knob onto",
     "drag /inventory/Boxes/#10/5 /zoom_container/zoom13/board8\nwait 1.0\n"
     "expect /zoom_container/zoom13/board8/object active\nexpect /zoom_container/skip active\nstate\n",
     {5}, {}, {}, {5}, {30}},
    {"knob_on_the_spindle_then_the_answer_opens_the_safe", "# the dial knob onto",
     "drag /inventory/Boxes/#10/5 /zoom_container/zoom13/board8\nwait 1.0\n@solve13\nwait 2.0\n"
     "expect /zoom_container/zoom13 inactive\nexpect /Bg2/obj9 active\nstate\n",
     {5}, {}, {}, {5}, {30}},
};

class ShippedContent : public testing::TestWithParam<Case> {};

TEST_P(ShippedContent, PressesThereDoWhatTheScreenShows) {
    const Case& c = GetParam();
    TempDir dir;
    const fs::path script = dir.path() / "play.txt";
    // "@solve13" stands for the dial lock's solution, as the walkthroughs play it.
    std::string commands = c.commands;
    if (const size_t at = commands.find("@solve13\n"); at != std::string::npos)
        commands.replace(at, 9, read_bytes(content / "walkthrough" / "solve" / "zoom13.txt"));
    std::ofstream(script) << walkthrough_until(c.until) << commands;
    const fs::path log = dir.path() / "run.log";
    const auto r = testing_support::run_escape("--headless --strict --content " + content.string() + " --save-dir " +
                                                   (dir.path() / "save").string() + " --script " + script.string(),
                                               log.string());
    ASSERT_EQ(r.code, 0) << read_bytes(log);
    const std::vector<json> states = testing_support::state_lines(r.out);
    ASSERT_FALSE(states.empty()) << r.out;
    const json& s = states.back();
    for (int n : c.hits_set) EXPECT_TRUE(has(s["hit_arr"], n)) << "hit " << n << " in " << s["hit_arr"];
    for (int n : c.hits_unset) EXPECT_FALSE(has(s["hit_arr"], n)) << "hit " << n << " in " << s["hit_arr"];
    for (int n : c.held) EXPECT_TRUE(has(s["inv_arr"], n)) << "holds " << n << ": " << s["inv_arr"];
    for (int n : c.not_held) EXPECT_FALSE(has(s["inv_arr"], n)) << "holds " << n << ": " << s["inv_arr"];
    for (int n : c.seen) EXPECT_TRUE(has(s["seen_arr"], n)) << "seen " << n << ": " << s["seen_arr"];
}

INSTANTIATE_TEST_SUITE_P(Places, ShippedContent, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
