// The shipped game played from the title to the completion page by its walkthrough scripts, the
// way QA runs them: solving every puzzle, skipping every puzzle for coins (which also buys the
// clue book and the area viewer), and in two processes with a restart in the middle. Each run
// must end on the completion page with the bar full, leave a save that no longer offers Resume,
// and log no error on the way. The solving road is also played with the keyboard only and with a
// game controller only (focus moves and presses, from the title).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::run_escape;
using testing_support::state_lines;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;
const fs::path walkthroughs = content / "walkthrough";

// The game manager's settings on the scene root.
json scene_global() {
    const json scene = json::parse(std::ifstream(content / "scene.json"));
    for (const json& c : scene.at("components"))
        if (c.at("type") == "Global") return c;
    return {};
}

std::vector<std::string> error_lines(const fs::path& log) {
    std::vector<std::string> errors;
    std::istringstream in(testing_support::read_bytes(log));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[error]", 0) == 0) errors.push_back(line);
    return errors;
}

// One process of a walkthrough: its script, the run's output and its log.
struct Played {
    ProcessResult result;
    std::vector<std::string> errors;
};

Played play(const fs::path& save_dir, const fs::path& script, const fs::path& log) {
    Played run;
    run.result = run_escape("--headless --strict --content " + content.string() + " --save-dir " + save_dir.string() +
                                " --script " + script.string(),
                            log.string());
    run.errors = error_lines(log);
    return run;
}

int set_count(const json& state, const char* table) { return int(state.at(table).size()); }

struct Walkthrough {
    const char* name;
    std::vector<const char*> scripts;  // one process each, sharing the save folder
    bool skipping;                     // coins pay for the puzzles, the book and the area viewer
};

const Walkthrough walkthrough_cases[] = {
    {"solving", {"play.txt"}, false},
    {"skipping", {"skip.txt"}, true},
    {"resumed", {"resume_a.txt", "resume_b.txt"}, false},
    {"keyboard", {"keys.txt"}, false},
    {"controller", {"pad.txt"}, false},
};

void PrintTo(const Walkthrough& w, std::ostream* os) { *os << w.name; }

class ShippedWalkthrough : public ::testing::TestWithParam<Walkthrough> {};

TEST_P(ShippedWalkthrough, EndsOnTheCompletionPageWithTheGameDone) {
    const Walkthrough& w = GetParam();
    TempDir dir;
    const fs::path save_dir = dir.path() / "save";
    const json global = scene_global();
    const int total = global.at("total_progress_count");

    std::vector<json> states;
    for (size_t i = 0; i < w.scripts.size(); ++i) {
        const Played run = play(save_dir, walkthroughs / w.scripts[i], dir.path() / ("log" + std::to_string(i)));
        ASSERT_EQ(run.result.code, 0) << w.scripts[i] << " stopped early:\n" << run.result.out;
        EXPECT_EQ(run.errors, std::vector<std::string>{}) << w.scripts[i];
        const std::vector<json> lines = state_lines(run.result.out);
        ASSERT_FALSE(lines.empty()) << w.scripts[i] << " printed no state";
        if (i + 1 < w.scripts.size()) {
            EXPECT_TRUE(lines.back().at("resume")) << "a game is under way at the cut";
        }
        states.insert(states.end(), lines.begin(), lines.end());
    }

    const json& end = states.back();
    EXPECT_EQ(end.at("progress_count"), total) << "every step of the road is one progress step";
    EXPECT_NEAR(end.at("game_progress").get<double>(), 1.0, 1e-6) << "the bar is full";
    EXPECT_FALSE(end.at("resume"));
    EXPECT_EQ(set_count(end, "code_arr"), 11) << "every puzzle is solved or skipped";
    EXPECT_EQ(end.at("book_activated").get<bool>(), w.skipping);
    EXPECT_EQ(end.at("area_activated").get<bool>(), w.skipping);
    // The strip held more than ten entries at some point, so its column had to scroll.
    size_t most = 0;
    for (const json& s : states) most = std::max(most, s.at("inv_arr").size());
    EXPECT_GT(most, 10u);

    const std::string game = global.at("game_name");
    const ProcessResult dump = run_escape("save dump " + (save_dir / (game + ".txt")).string());
    ASSERT_EQ(dump.code, 0);
    EXPECT_FALSE(json::parse(dump.out).at("resume")) << "the finished game is not offered again";

    // A new start after the end shows the title with Play only.
    const fs::path again = dir.path() / "again.txt";
    std::ofstream(again) << "expect /Title active\nexpect /Title/Play_Page/Resume inactive\n";
    const Played restart = play(save_dir, again, dir.path() / "log_again");
    EXPECT_EQ(restart.result.code, 0) << restart.result.out;
    EXPECT_EQ(restart.errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Walkthroughs, ShippedWalkthrough, ::testing::ValuesIn(walkthrough_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The keyboard-only and controller-only roads are the solving road played without a pointer: no
// pointer command in them, and the game ends in the same state as the solving road's.
TEST(ShippedWalkthrough, WithoutAPointerEndsAsThePointerRoadDoes) {
    TempDir dir;
    auto end_state = [&](const char* script) {
        const Played run = play(dir.path() / script / "save", walkthroughs / script, dir.path() / (std::string(script) + ".log"));
        EXPECT_EQ(run.result.code, 0) << script << "\n" << run.result.out;
        const std::vector<json> lines = state_lines(run.result.out);
        return lines.empty() ? json() : lines.back();
    };
    const json pointer = end_state("play.txt");
    ASSERT_FALSE(pointer.is_null());
    for (const char* script : {"keys.txt", "pad.txt"}) {
        SCOPED_TRACE(script);
        std::istringstream lines(testing_support::read_bytes(walkthroughs / script));
        for (std::string line; std::getline(lines, line);) {
            const std::string word = line.substr(0, line.find(' '));
            for (const char* pointer_word : {"click", "press", "release", "move", "drag", "flick"})
                EXPECT_NE(word, pointer_word) << line;
        }
        EXPECT_EQ(end_state(script), pointer);
    }
}

TEST(ShippedScene, ValidatesWithoutWarnings) {
    TempDir dir;
    const fs::path log = dir.path() / "log";
    const ProcessResult r = run_escape("validate " + (content / "scene.json").string(), log.string());
    EXPECT_EQ(r.code, 0) << testing_support::read_bytes(log);
    EXPECT_NE(r.out.find(": ok ("), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
    EXPECT_EQ(testing_support::read_bytes(log), "") << "no error or warning line";
}

}  // namespace
