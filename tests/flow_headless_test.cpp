// The escape binary plays a fixture scene headless from the title into the rooms and back: the
// state it prints and the save it leaves show what Play or Resume and each room set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "formats/save_codec.hpp"
#include "runtime/scene_loader.hpp"
#include "support/case_name.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::case_name;
using testing_support::ProcessResult;
using testing_support::run_headless;
using testing_support::state_lines;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path flow_scene = fs::path(ESCAPE_TEST_DATA) / "flow_scene.json";

// A game under way: a clue seen, an object taken, coins.
platform::SaveRecord game_under_way() {
    platform::SaveRecord r = platform::SaveRecord::fresh();
    // Entry 5 is a clue that neither room sets, so finding it later proves that the old state was
    // carried on.
    r.seen_arr[5] = r.obj_arr[2] = 1;
    r.inv_arr = {0, 0, 0, 0, 0, 2};
    // This flag is what makes the title offer its Resume button.
    r.resume = true;
    r.Coins = 40;
    return r;
}

// The title, the button pressed, room 1, room 2 by the right arrow and back by the left one.
std::string flow_script(const char* title_button, bool resume_offered) {
    // Each "state" command prints one line, which gives three: room 1, room 2, room 1 again. The
    // arrow without a neighbouring room is expected to be inactive, the left one in room 1 and the
    // right one in room 2.
    std::ostringstream s;
    s << "expect /Title active\n"
      << "expect /Title/Play_Page/Resume " << (resume_offered ? "active" : "inactive") << "\n"
      << "click /Title/Play_Page/" << title_button << "\n"
      << "wait 0.1\n"
      << "expect /Title inactive\n"
      << "expect /Bg1 active\n"
      << "expect /inventory/left_arw inactive\n"
      << "state\n"
      << "click /inventory/right_arw\n"
      << "wait 0.3\n"
      << "expect /Bg1 inactive\n"
      << "expect /Bg2 active\n"
      << "expect /inventory/right_arw inactive\n"
      << "state\n"
      << "click /inventory/left_arw\n"
      << "wait 0.3\n"
      << "expect /Bg2 inactive\n"
      << "expect /Bg1 active\n"
      << "state\n";
    return s.str();
}


TEST(FlowScene, Validates) {
    testing_support::expect_clean_scene(flow_scene);
}

struct FlowCase {
    const char* what;
    const char* title_button;
    // Also says whether the script expects the Resume button to be active.
    bool under_way;  // a saved game is there at start
    // seen_arr in rooms 1, 2 and 1 again.
    std::vector<int> seen_first, seen_after;
    std::vector<int> collected;
    int coins;
};

// GoogleTest finds this by its name and prints the case's text instead of its raw bytes.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.what; }

// Room 1 adds 3 and 8 to the seen entries, room 2 adds 11. Play over an old game drops clue 5 and
// object 2 but keeps the 40 coins; Resume keeps all of them.
const FlowCase flow_cases[] = {
    {"play on a first start", "Play", false, {3, 8}, {3, 8, 11}, {}, 0},
    {"play over a game under way", "Play", true, {3, 8}, {3, 8, 11}, {}, 40},
    {"resume a game under way", "Resume", true, {3, 5, 8}, {3, 5, 8, 11}, {2}, 40},
};

class Flow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(Flow, TitleToRoomTwoAndBack) {
    const FlowCase& c = GetParam();
    TempDir dir;
    const fs::path save_dir = dir.path() / "save";
    const fs::path save_file = save_dir / "Escape.txt";
    // Without this the program finds no save, which is the first start.
    if (c.under_way) testing_support::write_save(save_file, game_under_way());
    const fs::path script = dir.path() / "flow.txt";
    // The temporary stream closes at the end of the statement, so the script is completely written
    // before the program is started.
    std::ofstream(script) << flow_script(c.title_button, c.under_way);

    const ProcessResult r = run_headless(flow_scene, save_dir, script);
    // The program's output is attached to the failure, since it is the best clue to which script
    // line went wrong.
    ASSERT_EQ(r.code, 0) << r.out;

    const std::vector<json> states = state_lines(r.out);
    ASSERT_EQ(states.size(), 3u) << r.out;
    const int rooms[] = {1, 2, 1};
    // The neighbours of the rooms above, where 0 stands for no room on that side.
    const int left[] = {0, 1, 0}, right[] = {2, 0, 2};
    for (size_t i = 0; i < states.size(); ++i) {
        const json& s = states[i];
        SCOPED_TRACE("state line " + std::to_string(i + 1));
        EXPECT_EQ(s["current_bg"], rooms[i]);
        EXPECT_EQ(s["left_bg_num"], left[i]);
        EXPECT_EQ(s["right_bg_num"], right[i]);
        // Coming back to room 1 adds nothing new, so the second and third lines share one
        // expectation.
        EXPECT_EQ(s["seen_arr"], json(i == 0 ? c.seen_first : c.seen_after));
        EXPECT_EQ(s["obj_arr"], json(c.collected));
        // True even after a first start: entering the game with Play is enough to make it
        // resumable.
        EXPECT_EQ(s["resume"], true);
        EXPECT_EQ(s["mouse_enabled"], true);
        EXPECT_EQ(s["Coins"], c.coins);
    }

    // Read after the program has ended, so this is what the next start would find.
    const std::optional<platform::SaveRecord> saved = testing_support::read_save(save_file);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->resume);
    EXPECT_EQ(saved->Coins, c.coins);
    std::vector<int> seen, collected;
    // The save holds a flag per entry, while the state lines list the indices that are set. The
    // flags are turned into such lists so that the same expected values serve for both.
    for (int i = 0; i < int(saved->seen_arr.size()); ++i) {
        if (saved->seen_arr[size_t(i)]) seen.push_back(i);
        if (saved->obj_arr[size_t(i)]) collected.push_back(i);
    }
    EXPECT_EQ(seen, c.seen_after);
    EXPECT_EQ(collected, c.collected);
}

INSTANTIATE_TEST_SUITE_P(Rooms, Flow, ::testing::ValuesIn(flow_cases), case_name<FlowCase>);

}  // namespace
