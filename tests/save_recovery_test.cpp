// The shipped game resumes a player's progress from the backup when the save itself is gone or
// is not a regular file: the title offers Resume and the resumed state is the saved one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Both paths point into the content folder named by ESCAPE_CONTENT_DIR, so the test plays the real
// scene with its real script and not a cut-down copy.
const fs::path shipped_scene = fs::path(ESCAPE_CONTENT_DIR) / "scene.json";
const fs::path walkthrough = fs::path(ESCAPE_CONTENT_DIR) / "walkthrough";

// The state printed last counts, so a script may print several on its way; a run that printed none
// gives a null json.
json last_state(const testing_support::ProcessResult& r) {
    const auto states = testing_support::state_lines(r.out);
    return states.empty() ? json() : states.back();
}

// One played run supplies both the save file and the state to expect. Each case then starts in a
// folder of its own, holding that save under the backup's name.
TEST(SaveRecovery, TheShippedGameResumesFromTheBackup) {
    TempDir played;
    const auto first = testing_support::run_headless(shipped_scene, played.path(), walkthrough / "resume_a.txt");
    ASSERT_EQ(first.code, 0);
    const json saved = last_state(first);
    // With a count of 0 the resumed state could equal that of a new game, and the comparisons
    // below would prove little.
    ASSERT_GT(saved["progress_count"].get<int>(), 0);

    struct Case {
        const char* name;
        std::function<void(const fs::path& save)> in_the_way;  // what is left at the save's name
    } cases[] = {
        {"nothing (an interrupted rewrite)", [](const fs::path&) {}},
        {"a FIFO", [](const fs::path& save) { ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& save) { fs::create_directories(save / "inside"); }},
        {"a dangling link", [](const fs::path& save) { fs::create_symlink(save.parent_path() / "gone", save); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path save = dir.path() / "Clockmaker.txt";
        fs::copy_file(played.path() / "Clockmaker.txt", dir.path() / "Clockmaker.txt.bak");
        // An ASSERT failing inside the lambda returns from the lambda alone: the failure is
        // recorded, but the case still runs on.
        c.in_the_way(save);
        const fs::path script = dir.path() / "script.txt";
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the game starts.
        std::ofstream(script) << "expect /Title/Play_Page/Resume active\nstate\n";
        const auto r = testing_support::run_headless(shipped_scene, dir.path(), script);
        ASSERT_EQ(r.code, 0);
        const json resumed = last_state(r);
        for (const char* field : {"progress_count", "inv_arr", "obj_arr", "Coins", "resume"})
            EXPECT_EQ(resumed[field], saved[field]) << field;
        // symlink_status does not follow links, so a link still standing at the save's name fails
        // here whatever it points to.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save)));
    }
}

}  // namespace
