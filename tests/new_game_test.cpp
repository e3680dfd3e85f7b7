// `--new-game` starts over: the save (and its backup) of the game is gone before the game
// manager starts, so the run begins from the initial state and writes a fresh save, while a run
// without the flag resumes what the save holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::run_headless;
using testing_support::state_lines;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path puzzle_scene = fs::path(ESCAPE_TEST_DATA) / "puzzle_scene.json";

struct Outcome {
    int code;
    json state;  // the last state line
};

Outcome play(const TempDir& dir, const std::string& script_text, const std::string& flags = "") {
    const fs::path script = dir.path() / "script.txt";
    std::ofstream(script) << script_text << "state\n";
    const auto r = run_headless(puzzle_scene, dir.path() / "save", script, flags);
    const auto states = state_lines(r.out);
    return {r.code, states.empty() ? json() : states.back()};
}

TEST(NewGame, DeletesTheSaveBeforeTheGameStarts) {
    TempDir dir;
    // Solve the counting lock (zoom 3): a saved change to start over from.
    const Outcome first = play(dir, "click /Title/Play_Page/Play\nwait 0.1\nclick /Bg1/zoom3\nwait 0.3\n"
                                "click /zoom_container/zoom3/b1\nwait 0.25\nclick /zoom_container/zoom3/b1\nwait 1.5\n");
    ASSERT_EQ(first.code, 0);
    ASSERT_EQ(first.state["code_arr"], json({3}));

    struct Case {
        const char* name;
        const char* flags;
        json code_arr;
        const char* resume;  // the title's Resume button
    } cases[] = {
        {"resumed", "", json({3}), "active"},
        {"started over", "--new-game", json::array(), "inactive"},
        {"started over stays over", "", json::array(), "inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = play(dir, std::string("expect /Title/Play_Page/Resume ") + c.resume + "\n", c.flags);
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.state["code_arr"], c.code_arr);
        EXPECT_TRUE(fs::exists(dir.path() / "save" / "Escape.txt"));
    }
    // The backup of the old game went with it; the fresh save has only itself to back up.
    EXPECT_FALSE(fs::exists(dir.path() / "save" / "Escape.txt.bad"));
}

TEST(NewGame, WithoutASaveStartsAsUsual) {
    TempDir dir;
    const Outcome r = play(dir, "", "--new-game");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.state["code_arr"], json::array());
    EXPECT_TRUE(fs::exists(dir.path() / "save" / "Escape.txt"));
}

}  // namespace
