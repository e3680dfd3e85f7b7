// The escape binary plays a fixture scene headless through the interaction scripts: Play, the key
// collected into the strip, dragged onto the lock of a door (a single-hit board whose completed
// look is the open door and the cupboard behind it), the cupboard's zoom view opened, its drawer
// pulled open and the view closed again. The state printed after each step, a screenshot of
// each step and the save left behind show what every step did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "formats/save_codec.hpp"
#include "runtime/scene_loader.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::run_headless;
using testing_support::state_lines;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path play_scene = fs::path(ESCAPE_TEST_DATA) / "play_scene.json";

// One step of the run: its commands, then its state line and its screenshot `name`.
struct Step {
    const char* name;
    const char* commands;
    // What the state line shows afterwards.
    std::vector<int> obj_arr, inv_arr, hit_arr, door_arr;
    bool zoom;
    int progress_count;
    bool view_changed;  // the screenshot differs from the one before
};

const std::vector<int> fillers{0, 0, 0, 0, 0};
const std::vector<int> holding_key{0, 0, 0, 0, 0, 1};

const Step steps[] = {
    {"title", "expect /Title active\n", {}, fillers, {}, {}, false, 0, false},
    {"room",
     "click /Title/Play_Page/Play\n"
     "wait 0.1\n"
     "expect /Bg1 active\n"
     "expect /Bg1/obj1 active\n",
     {}, fillers, {}, {}, false, 0, true},
    // The key flies to the strip and becomes its newest slot; input is back 1 s after the press.
    {"collected",
     "click /Bg1/obj1\n"
     "wait 1.2\n",
     {1}, holding_key, {}, {}, false, 1, true},
    // The newest slot rests at the column's origin, so the drag starts there.
    {"door_open",
     "drag /inventory/Boxes /Bg1/board1\n"
     "wait 0.5\n"
     "expect /Bg1/board1/object active\n"
     "expect /Bg1/zoom1 active\n",
     {1}, fillers, {1}, {}, false, 2, true},
    {"zoom_open",
     "click /Bg1/zoom1\n"
     "wait 0.1\n"
     "expect /zoom_container/zoom1 active\n"
     "expect /zoom_container/zoom_close active\n"
     "expect /Bg1 inactive\n",
     {1}, fillers, {1}, {}, true, 2, true},
    // The drawer reacts only while a zoom view is open.
    {"drawer_open",
     "click /zoom_container/zoom1/door1\n"
     "wait 0.2\n"
     "expect /zoom_container/zoom1/door1/object active\n"
     "expect /zoom_container/zoom1/door1/panel inactive\n",
     {1}, fillers, {1}, {1}, true, 3, true},
    {"zoom_closed",
     "click /zoom_container/zoom_close\n"
     "wait 0.3\n"
     "expect /zoom_container/zoom1 inactive\n"
     "expect /zoom_container/zoom_close inactive\n"
     "expect /Bg1 active\n",
     {1}, fillers, {1}, {1}, false, 3, true},
};

std::string play_script() {
    std::ostringstream s;
    for (const Step& step : steps) s << step.commands << "state\n" << "screenshot " << step.name << "\n";
    return s.str();
}


std::vector<int> set_entries(const std::vector<uint8_t>& table) {
    std::vector<int> set;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i]) set.push_back(int(i));
    return set;
}

TEST(PlayScene, Validates) {
    testing_support::expect_clean_scene(play_scene);
}

TEST(PlayScene, CollectUnlockZoomAndClose) {
    TempDir dir;
    const fs::path save_dir = dir.path() / "save";
    const fs::path shots = dir.path() / "shots";
    fs::create_directories(shots);
    const fs::path script = dir.path() / "play.txt";
    std::ofstream(script) << play_script();

    const ProcessResult r = run_headless(play_scene, save_dir, script, "--screenshots " + shots.string());
    ASSERT_EQ(r.code, 0) << r.out;

    const std::vector<json> states = state_lines(r.out);
    ASSERT_EQ(states.size(), std::size(steps)) << r.out;
    std::string previous_shot;
    for (size_t i = 0; i < states.size(); ++i) {
        const Step& step = steps[i];
        const json& s = states[i];
        SCOPED_TRACE(step.name);
        EXPECT_EQ(s["obj_arr"], json(step.obj_arr));
        EXPECT_EQ(s["inv_arr"], json(step.inv_arr));
        EXPECT_EQ(s["hit_arr"], json(step.hit_arr));
        EXPECT_EQ(s["door_arr"], json(step.door_arr));
        EXPECT_EQ(s["code_arr"], json::array());  // the cupboard's view is opened, never solved
        EXPECT_EQ(s["zoom"], step.zoom);
        EXPECT_EQ(s["current_zoom"], 1);
        EXPECT_EQ(s["inner_open"], false);
        EXPECT_EQ(s["progress_count"], step.progress_count);
        EXPECT_EQ(s["tween_val"], 0);
        EXPECT_EQ(s["mouse_enabled"], true);

        const fs::path shot = shots / (std::string(step.name) + ".png");
        ASSERT_TRUE(fs::exists(shot));
        const std::string png = testing_support::read_bytes(shot);
        EXPECT_GT(png.size(), 0u);
        if (step.view_changed) {
            EXPECT_NE(png, previous_shot) << "the view did not change";
        }
        previous_shot = png;
    }

    const std::optional<platform::SaveRecord> saved = testing_support::read_save(save_dir / "Escape.txt");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->resume);
    EXPECT_EQ(set_entries(saved->obj_arr), std::vector<int>{1});
    EXPECT_EQ(set_entries(saved->hit_arr), std::vector<int>{1});
    EXPECT_EQ(set_entries(saved->door_arr), std::vector<int>{1});
    EXPECT_EQ(set_entries(saved->code_arr), std::vector<int>{});
    EXPECT_EQ(saved->inv_arr, fillers);
    EXPECT_EQ(saved->progress_count, 3);
}

}  // namespace
