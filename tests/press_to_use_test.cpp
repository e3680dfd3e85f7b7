// Using items by presses alone on the shipped game: the solving walkthrough played twice, once
// as written (every item dragged onto its target) and once with each drag replaced by a press on
// the item and a press on the target. After every use both runs are in the same state, and both
// reach the end. Pressing the selected item again puts it down: a press on the target then does
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::read_bytes;
using testing_support::run_escape;
using testing_support::state_lines;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

// The walkthrough with a `state` after each use; `by_press` turns each drag into two presses.
std::string walkthrough(bool by_press, std::vector<std::string>* targets = nullptr) {
    std::istringstream in(read_bytes(content / "walkthrough" / "play.txt"));
    const std::regex drag(R"(^drag (\S+) (\S+)\s*$)");
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, drag)) {
            out += line + "\n";
            continue;
        }
        if (targets) targets->push_back(m[2]);
        out += by_press ? "click " + m[1].str() + "\nclick " + m[2].str() + "\n" : line + "\n";
        out += "state\n";
    }
    return out;
}

ProcessResult play(const fs::path& dir, const std::string& name, const std::string& commands) {
    const fs::path script = dir / (name + ".txt");
    std::ofstream(script) << commands;
    return run_escape("--headless --strict --content " + content.string() + " --save-dir " + (dir / name).string() +
                          " --script " + script.string(),
                      (dir / (name + ".log")).string());
}

TEST(PressToUse, EveryUseOfTheShippedGameEndsAsItsDrag) {
    TempDir dir;
    std::vector<std::string> targets;
    const ProcessResult dragged = play(dir.path(), "drag", walkthrough(false, &targets));
    const ProcessResult pressed = play(dir.path(), "press", walkthrough(true));
    ASSERT_EQ(dragged.code, 0) << read_bytes(dir.path() / "drag.log");
    ASSERT_EQ(pressed.code, 0) << read_bytes(dir.path() / "press.log");
    const std::vector<json> by_drag = state_lines(dragged.out), by_press = state_lines(pressed.out);
    // Every state line of the walkthrough, the walkthrough's own ones between the uses included.
    ASSERT_EQ(by_press.size(), by_drag.size());
    // The thirteen uses of the game, on its ten targets.
    ASSERT_EQ(targets.size(), 13u);
    for (size_t i = 0; i < by_drag.size(); ++i) EXPECT_EQ(by_press[i], by_drag[i]) << "state line " << i;
    EXPECT_FALSE(by_press.back().at("resume")) << "the game was finished by presses";
    const std::string log = read_bytes(dir.path() / "press.log");
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

TEST(PressToUse, PressingTheSelectedItemAgainPutsItDown) {
    TempDir dir;
    // Up to the first use: the key selected and put down again, then the lock pressed.
    std::string commands;
    std::istringstream in(walkthrough(true));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("click /Bg2/board1", 0) == 0) break;
        commands += line + "\n";
    }
    const std::string item = commands.substr(commands.rfind("click ") + 6, commands.rfind('\n') - commands.rfind("click ") - 6);
    commands += "state\nclick " + item + "\nclick /Bg2/board1\nwait 0.5\nstate\n";
    const ProcessResult run = play(dir.path(), "again", commands);
    ASSERT_EQ(run.code, 0) << read_bytes(dir.path() / "again.log");
    const std::vector<json> states = state_lines(run.out);
    ASSERT_GE(states.size(), 2u);
    const json& before = states[states.size() - 2];
    const json& after = states.back();
    EXPECT_EQ(after.at("progress_count"), before.at("progress_count"));
    EXPECT_EQ(after.at("inv_arr"), before.at("inv_arr"));
    EXPECT_EQ(after.at("hit_arr"), before.at("hit_arr"));
}

}  // namespace
