// The completion page of the shipped game, reached by the walkthroughs: it shows the play record
// beside the score (time played, puzzles solved and skipped, hints bought) from the small file
// kept beside the save, and once the more-games list is closed its Menu button starts the game
// again on the title, which offers no Resume. The record file itself reads back what it wrote and
// starts at zero when it is missing or damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/play_record.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;
constexpr const char* record_file = "Clockmaker.play.json";

// After the walkthrough's last line: the list opens over the page, is closed, the Menu button
// shows and leads to the title.
constexpr const char* menu_lines =
    "wait 3.5\nexpect /More_Games active\nexpect /AndroidComplete/menu inactive\n"
    "click /More_Games/close\nwait 0.3\nexpect /AndroidComplete/menu active\ntexts\n"
    "click /AndroidComplete/menu\nwait 0.5\nexpect /Title active\nexpect /Title/Play_Page/Resume inactive\n"
    "expect /AndroidComplete inactive\nexpect /Bg1 inactive\n";

json record_in(const fs::path& save_dir) { return json::parse(testing_support::read_bytes(save_dir / record_file)); }

ProcessResult play(const fs::path& save_dir, const fs::path& script) {
    return testing_support::run_escape("--headless --strict --content " + content.string() + " --save-dir " + save_dir.string() +
                                       " --script " + script.string());
}

struct EndCase {
    const char* name;
    std::vector<const char*> scripts;  // one process each, sharing the save folder
    const char* counts;                // as the page words them
    int skipped, hints;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

const EndCase end_cases[] = {
    {"solving", {"play.txt"}, "11 puzzles solved, 0 skipped  \u00b7  0 hints bought", 0, 0},
    // Every puzzle skipped; the clue book and the area viewer bought.
    {"skipping", {"skip.txt"}, "0 puzzles solved, 11 skipped  \u00b7  2 hints bought", 11, 2},
    {"resumed", {"resume_a.txt", "resume_b.txt"}, "11 puzzles solved, 0 skipped  \u00b7  0 hints bought", 0, 0},
};

class CompletionPage : public ::testing::TestWithParam<EndCase> {};

TEST_P(CompletionPage, ShowsThePlayRecordAndItsMenuButtonLeadsToTheTitle) {
    const EndCase& c = GetParam();
    TempDir dir;
    const fs::path save_dir = dir.path() / "save";
    double seconds_before_last = 0;
    ProcessResult last;
    for (size_t i = 0; i < c.scripts.size(); ++i) {
        const fs::path script = dir.path() / ("script" + std::to_string(i) + ".txt");
        std::ofstream(script) << testing_support::read_bytes(content / "walkthrough" / c.scripts[i])
                              << (i + 1 == c.scripts.size() ? menu_lines : "");
        if (i + 1 == c.scripts.size() && i > 0) seconds_before_last = record_in(save_dir).at("seconds");
        last = play(save_dir, script);
        ASSERT_EQ(last.code, 0) << c.scripts[i] << "\n" << last.out;
    }

    std::string shown;
    std::istringstream out(last.out);
    for (std::string line; std::getline(out, line);) {
        const json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("texts"))
            for (const std::string t : j["texts"])
                if (t.starts_with("Time played ")) shown = t;
    }
    EXPECT_NE(shown.find(c.counts), std::string::npos) << shown;

    const json record = record_in(save_dir);
    EXPECT_EQ(record.at("skipped"), c.skipped);
    EXPECT_EQ(record.at("hints"), c.hints);
    const double seconds = record.at("seconds");
    // The road takes minutes of game time; a resumed game adds to what the first process played.
    EXPECT_GT(seconds, 60.0);
    EXPECT_GT(seconds, seconds_before_last);
}

INSTANTIATE_TEST_SUITE_P(Walkthroughs, CompletionPage, ::testing::ValuesIn(end_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayRecordFile, ReadsBackWhatItWrote) {
    TempDir dir;
    platform::DataFolder folder(dir.path());
    const core::PlayRecord written{754.25, 3, 2};
    ASSERT_TRUE(written.save(folder, record_file));
    const core::PlayRecord read = core::PlayRecord::load(folder, record_file);
    EXPECT_DOUBLE_EQ(read.seconds, 754.25);
    EXPECT_EQ(read.skipped, 3);
    EXPECT_EQ(read.hints, 2);
}

TEST(PlayRecordFile, StartsAtZeroWhenMissingOrDamaged) {
    const struct {
        const char* what;
        const char* bytes;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"not JSON", "seconds=12"},
        {"a list", "[1, 2, 3]"},
        {"negative figures", R"({"seconds": -5, "skipped": -1, "hints": -2})"},
        {"absurd figures", R"({"seconds": 1e300, "skipped": 99999999, "hints": 1.5})"},
        {"figures of the wrong kind", R"({"seconds": "10", "skipped": true, "hints": null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        if (c.bytes) testing_support::write_bytes(dir.path() / record_file, c.bytes);
        platform::DataFolder folder(dir.path());
        const core::PlayRecord read = core::PlayRecord::load(folder, record_file);
        EXPECT_EQ(read.seconds, 0);
        EXPECT_EQ(read.skipped, 0);
        EXPECT_EQ(read.hints, 0);
    }
}

TEST(PlayRecordFile, ClockTextShowsMinutesAndSecondsAndHoursPastAnHour) {
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"}, {59.9, "0:59"}, {61, "1:01"}, {754.25, "12:34"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {-3, "0:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(core::PlayRecord::clock_text(seconds), text) << seconds;
}

}  // namespace
