// The shipped game never refuses in silence: played headless from the title and pressed where
// things are drawn, each refusal puts its message on screen (read back from the frame's draw
// list through the `texts` command) and takes it away again; the bought clue-book page opens the
// puzzle's gate; the counting lock shows its counts, starts over on a wrong full answer, and a
// press inside the button gate waits and counts once.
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
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

constexpr const char* gate_message = "Something is missing. Look around the house first.";
constexpr const char* coins_message = "Not enough coins";

// From the title into the workshop, the first room.
const std::string into_workshop =
    "click /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.0\nexpect /Bg1 active\n";
// The blackboard: the order lock's clue.
const std::string see_blackboard = "click /Bg1/zoom1\nwait 0.5\nclick /zoom_container/zoom_close\nwait 0.5\n";
// The drawer's note, read in the strip: the counting lock's clue. Then the lock's close-up.
const std::string open_counting_lock =
    "click /Bg1/obj1\nwait 1.2\nclick /Bg1/door2\nwait 3.2\nclick /Bg1/obj2\nwait 1.2\n"
    "press /inventory/Boxes/#6/2\nrelease\nwait 0.5\nexpect /zoom_container/inner1 active\n"
    "click /zoom_container/zoom_close\nwait 0.5\nclick /Bg1/zoom12\nwait 0.5\nexpect /zoom_container/zoom12 active\n";
// One rewarded video watched from the side menu: 10 coins.
const std::string watch_video =
    "click /Left_Menu/Purchase\nwait 0.5\nexpect /RV_Popup active\nclick /RV_Popup/watch\nwait 21\n";

std::string stone(int n) { return "click /zoom_container/zoom12/b" + std::to_string(n) + "\n"; }

struct Played {
    ProcessResult result;
    std::vector<std::vector<std::string>> texts;  // one entry per `texts` line
    std::vector<json> states;
};

Played play(const std::string& script) {
    TempDir dir;
    const fs::path file = dir.path() / "script.txt";
    std::ofstream(file) << script;
    Played run;
    run.result = testing_support::run_headless(content / "scene.json", dir.path() / "save", file);
    std::istringstream in(run.result.out);
    for (std::string line; std::getline(in, line);) {
        const json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("texts")) run.texts.push_back(j["texts"].get<std::vector<std::string>>());
    }
    run.states = testing_support::state_lines(run.result.out);
    return run;
}

bool shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The four stones' count labels, in drawing order (stone by stone, left to right).
std::vector<std::string> counts(const std::vector<std::string>& texts) {
    std::vector<std::string> out;
    for (const std::string& t : texts)
        if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos) out.push_back(t);
    // The stones' labels lie under the side menu's coin counter: they are the first four numbers.
    if (out.size() > 4) out.resize(4);
    return out;
}

struct MessageCase {
    const char* name;
    std::string script;       // ends where the refusal has just happened
    const char* message;
};

const MessageCase message_cases[] = {
    // The order lock before its clue is seen: the press is refused by the gate.
    {"closed_gate_order_lock", into_workshop + "click /Bg1/zoom11\nwait 0.5\nclick /zoom_container/zoom11/b4\nwait 0.3\n",
     gate_message},
    // With the clue seen the skip button shows; a new game has no coins for it.
    {"skip_without_coins",
     into_workshop + see_blackboard + "click /Bg1/zoom11\nwait 0.5\nexpect /zoom_container/skip active\n"
                                      "click /zoom_container/skip\nwait 0.1\n",
     coins_message},
    // The side menu's area viewer costs 10.
    {"area_viewer_without_coins", into_workshop + "click /Left_Menu/Area_Show\nwait 0.1\n", coins_message},
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class RefusalMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(RefusalMessage, ShowsOnScreenForAboutTwoSeconds) {
    const MessageCase& c = GetParam();
    const Played run = play(c.script + "texts\nwait 1.5\ntexts\nwait 1.0\ntexts\n");
    ASSERT_EQ(run.result.code, 0) << run.result.out;
    ASSERT_EQ(run.texts.size(), 3u);
    EXPECT_TRUE(shows(run.texts[0], c.message)) << json(run.texts[0]).dump();
    EXPECT_TRUE(shows(run.texts[1], c.message)) << "still there 1.5 s later";
    EXPECT_FALSE(shows(run.texts[2], c.message)) << "gone 2.5 s later";
}

INSTANTIATE_TEST_SUITE_P(ShippedGame, RefusalMessage, ::testing::ValuesIn(message_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShippedRefusals, NothingIsShownBeforeARefusal) {
    const Played run = play(into_workshop + "click /Bg1/zoom11\nwait 0.5\ntexts\n");
    ASSERT_EQ(run.result.code, 0) << run.result.out;
    ASSERT_EQ(run.texts.size(), 1u);
    EXPECT_FALSE(shows(run.texts[0], gate_message));
    EXPECT_FALSE(shows(run.texts[0], coins_message));
}

// Paying for the page counts as seeing the clue: the skip button shows once the page is closed,
// the right order opens the lock, and the clue stays seen in the save.
TEST(ShippedRefusals, TheBoughtBookPageOpensThePuzzlesGate) {
    const Played run = play(into_workshop + watch_video + watch_video +
                         "click /Bg1/zoom11\nwait 0.5\nexpect /zoom_container/skip inactive\n"
                         "click /Left_Menu/Book\nwait 0.5\nexpect /Zoom_Book/book11 active\n"
                         "click /Zoom_Book/Book_close\nwait 0.5\nexpect /zoom_container/skip active\n"
                         "click /zoom_container/zoom11/b4\nwait 0.8\nclick /zoom_container/zoom11/b1\nwait 0.8\n"
                         "click /zoom_container/zoom11/b6\nwait 0.8\nclick /zoom_container/zoom11/b3\nwait 0.8\n"
                         "wait 2.0\nstate\n");
    ASSERT_EQ(run.result.code, 0) << run.result.out;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["code_arr"], json({11}));
    EXPECT_EQ(run.states[0]["seen_arr"], json({11}));
}

TEST(ShippedCountingLock, ShowsEachStonesCountAndStartsOverOnAWrongFullAnswer) {
    // Ten presses make a full answer (3,1,4,2); these ten are wrong.
    std::string presses;
    for (int i = 0; i < 8; ++i) presses += stone(1) + "wait 0.3\n";
    const Played run = play(into_workshop + open_counting_lock + stone(1) + "wait 0.3\n" + stone(3) +
                         "wait 0.3\ntexts\n" + presses + "texts\nwait 0.5\ntexts\nstate\n");
    ASSERT_EQ(run.result.code, 0) << run.result.out;
    ASSERT_EQ(run.texts.size(), 3u);
    EXPECT_EQ(counts(run.texts[0]), (std::vector<std::string>{"1", "0", "1", "0"}));
    EXPECT_EQ(counts(run.texts[2]), (std::vector<std::string>{"0", "0", "0", "0"})) << "started over";
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["code_arr"], json::array());
    EXPECT_TRUE(run.states[0]["mouse_enabled"]);
}

// Three quick presses on one stone inside one gate: the first goes through, the second waits for
// the gate and counts once, the third is dropped (one waits at most).
TEST(ShippedCountingLock, APressInsideTheGateWaitsAndCountsOnce) {
    const Played run = play(into_workshop + open_counting_lock + stone(1) + stone(1) + stone(1) +
                         "texts\nwait 0.6\ntexts\n");
    ASSERT_EQ(run.result.code, 0) << run.result.out;
    ASSERT_EQ(run.texts.size(), 2u);
    EXPECT_EQ(counts(run.texts[0]), (std::vector<std::string>{"1", "0", "0", "0"}));
    EXPECT_EQ(counts(run.texts[1]), (std::vector<std::string>{"2", "0", "0", "0"}));
}

// The lock's solution tapped unevenly, every other tap inside the 0.2 s gate of the one before,
// opens it.
TEST(ShippedCountingLock, ACodeTappedInsideTheGateKeepsEveryDigit) {
    std::string taps;
    bool quick = true;
    for (int n : {1, 1, 1, 2, 3, 3, 3, 3, 4, 4}) {
        taps += stone(n) + (quick ? "wait 0.05\n" : "wait 0.35\n");
        quick = !quick;
    }
    const Played run = play(into_workshop + open_counting_lock + taps + "wait 2.0\nstate\n");
    ASSERT_EQ(run.result.code, 0) << run.result.out;
    ASSERT_EQ(run.states.size(), 1u);
    EXPECT_EQ(run.states[0]["code_arr"], json({12}));
}

}  // namespace
