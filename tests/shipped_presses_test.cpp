// The built shipped game played the way a player touches it: headless runs whose `click` presses
// where each object is drawn, judged by what the run's output shows the game did outside itself
// (sounds, addresses opened or refused, vibrations, host calls, ad shows) and by its log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "formats/image.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

// Title, instructions, the first room.
const std::string start =
    "click /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.0\n";

// A walkthrough's lines up to and including the first that reads `last` (the whole file when
// `last` is empty);
// `leave_out`: lines holding it are dropped.
std::string walkthrough_until(const char* file, const std::string& last = "", const std::string& leave_out = "") {
    std::ifstream in(content / "walkthrough" / file);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (!leave_out.empty() && line.find(leave_out) != std::string::npos) continue;
        out += line + "\n";
        if (!last.empty() && line == last) return out;
    }
    EXPECT_TRUE(last.empty()) << file << " has no line '" << last << "'";
    return out;
}

// A walkthrough's lines from the first that reads `first` to its end.
std::string walkthrough_from(const char* file, const std::string& first) {
    std::ifstream in(content / "walkthrough" / file);
    std::string out;
    bool on = false;
    for (std::string line; std::getline(in, line);)
        if ((on = on || line == first)) out += line + "\n";
    EXPECT_TRUE(on) << file << " has no line '" << first << "'";
    return out;
}

struct Played {
    testing_support::ProcessResult result;
    std::string log;
    fs::path shots;
};

enum class FrontEnd { headless, window };

bool have_virtual_display() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

Played play(TempDir& dir, const std::string& script, const std::string& flags, FrontEnd front = FrontEnd::headless) {
    const fs::path file = dir.path() / "script.txt", log = dir.path() / "stderr.txt";
    Played run;
    if (front == FrontEnd::window) {
        run.shots = dir.path();
        run.result = testing_support::run_in_window(dir.path(), script, log, "true", flags);
    } else {
        std::ofstream(file) << script;
        run.shots = dir.path() / "shots";
        fs::create_directories(run.shots);
        run.result = testing_support::run_headless(content / "scene.json", dir.path() / "save", file,
                                                   flags + " --screenshots " + run.shots.string(), log.string());
    }
    run.log = testing_support::read_bytes(log);
    return run;
}

// The first of `wanted` that no line of `out` starts with after the lines the ones before it
// matched (in this order, others between them allowed); empty when all are there.
std::string missing_in_order(const std::string& out, const std::vector<std::string>& wanted) {
    std::istringstream in(out);
    size_t next = 0;
    for (std::string line; next < wanted.size() && std::getline(in, line);)
        if (line.starts_with(wanted[next])) ++next;
    return next < wanted.size() ? wanted[next] : "";
}

struct PressCase {
    const char* what = "";
    std::string flags = {};                // besides the scene, the save folder and the screenshots
    std::string prepare = {};              // played headless first, saving into the same folder
    std::string script = {};               // its `expect` lines fail the run when they do not hold
    std::vector<std::string> lines = {};   // starts of output lines that must come, in this order
    std::vector<std::string> absent = {};  // texts no output line may hold
    std::vector<std::string> logged = {};  // texts the log must hold
    std::vector<std::string> unlogged = {};
    bool window = true;  // played in the desktop window too (its clock is the wall clock's)
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.what; }

// The front-end the cases are played in and the case.
using FrontEndCase = std::tuple<FrontEnd, PressCase>;

class ShippedPresses : public ::testing::TestWithParam<FrontEndCase> {};

TEST_P(ShippedPresses, ShowWhatTheGameDidOutsideItself) {
    const auto& [front, c] = GetParam();
    if (front == FrontEnd::window && !have_virtual_display()) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    if (!c.prepare.empty()) ASSERT_EQ(play(dir, c.prepare, c.flags).result.code, 0);
    const Played run = play(dir, c.script, c.flags, front);
    ASSERT_EQ(run.result.code, 0) << run.log;
    EXPECT_EQ(missing_in_order(run.result.out, c.lines), "") << run.result.out;
    for (const std::string& text : c.absent) EXPECT_EQ(run.result.out.find(text), std::string::npos) << text;
    for (const std::string& text : c.logged) EXPECT_NE(run.log.find(text), std::string::npos) << text << "\nin\n" << run.log;
    for (const std::string& text : c.unlogged) EXPECT_EQ(run.log.find(text), std::string::npos) << text;
}

std::string case_name(const ::testing::TestParamInfo<FrontEndCase>& info) {
    const auto& [front, c] = info.param;
    std::string name = std::string(front == FrontEnd::window ? "window " : "") + c.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

const std::string music_on = R"({"sound":"play","name":"Bg_snd","loop":true})";
const std::string open_moon = R"({"open":"https://play.google.com/store/apps/details?id=com.example.escape.moon"})";
const std::string open_harbour = R"({"open":"https://play.google.com/store/apps/details?id=com.example.escape.harbour"})";
const std::string open_garden = R"({"open":"https://play.google.com/store/apps/details?id=com.example.escape.garden"})";
// A rewarded video played to its end (the offer's "watch").
const std::string video_paid = R"("result":"completed")";
const std::string any_open = R"({"open":)";
// The exit question over whatever is open, answered "no".
const std::string escape_then_no =
    "key Escape\nwait 0.3\nexpect /Exit active\nclick /Exit/no\nwait 0.5\nexpect /Exit inactive\n";
const std::string escape_then_yes = "key Escape\nwait 0.3\nexpect /Exit active\nclick /Exit/yes\nwait 0.5\n";
// The title again, offering to resume the game left.
const std::string on_title_with_resume = "expect /Title active\nexpect /Title/Play_Page/Resume active\n";

const std::vector<PressCase> press_cases = {
        PressCase{.what = "the music starts with the game and the sound button stops it",
                  .script = start + "click /Left_Menu/Sound\nwait 0.3\n",
                  .lines = {music_on, R"({"sound":"stop","name":"Bg_snd"})"}},
        PressCase{.what = "a wrong first symbol on the order lock clicks, vibrates and sounds its refusal",
                  .script = start + "click /Bg1/zoom1\nwait 0.5\nclick /zoom_container/zoom_close\nwait 0.5\n"
                                    "click /Bg1/zoom11\nwait 0.5\nclick /zoom_container/zoom11/b1\nwait 0.8\n",
                  .lines = {R"({"sound":"play","name":"Clk_snd","loop":false})", R"({"vibrate":"once"})",
                            R"({"sound":"play","name":"refuse_snd","loop":false})"}},
        PressCase{.what = "the web page's store link opens its address, after the page's first ad call",
                  .flags = "--platform web",
                  .script = start + "click /inventory/Android_link\nwait 0.3\n",
                  .lines = {R"({"host":"gd_ad_fun","args":[]})", music_on,
                            R"({"open":"https://example.org/store/clockmaker"})"}},
        PressCase{.what = "a script address behind the portal logo is refused with the reason",
                  .flags = "--platform web --set 'portal_home_url=javascript:alert(1)'",
                  .script = start + "click /inventory/Web_logo\nwait 0.3\n",
                  .lines = {R"x({"open_refused":"javascript:alert(1)","reason":"not an http, https or market address"})x"},
                  .absent = {any_open}},
        PressCase{.what = "a more-games tile opens its game's store page",
                  .script = start + "click /Left_Menu/More_Games\nwait 0.5\nexpect /More_Games active\n"
                                    "click /More_Games/tile1\nwait 0.3\nclick /More_Games/tile4\nwait 0.3\n",
                  .lines = {open_moon, open_garden}},
        PressCase{.what = "a more-games tile over the completion page opens its game's store page",
                  // The game saved at the front door, resumed and finished there.
                  .prepare = walkthrough_until("play.txt", "# ---- out through the front door ----"),
                  .script = "click /Title/Play_Page/Resume\nwait 1.0\nclick /inventory/right_arw\nwait 1.2\n"
                            "click /inventory/right_arw\nwait 1.2\nexpect /Bg3 active\n" +
                            walkthrough_from("play.txt", "drag /inventory/Boxes/#8/6 /Bg3/key_hit1") +
                            "wait 4.0\nexpect /AndroidComplete active\nexpect /More_Games active\n"
                            "click /More_Games/tile2\nwait 0.3\n",
                  .lines = {open_harbour}},
        PressCase{.what = "a more-games tile over the web page's completion page opens its game's store page",
                  .flags = "--platform web",
                  // The web page's side menu opens a page for more games, not the list the
                  // walkthrough opens and closes on its way.
                  .script = walkthrough_until("play.txt", "", "More_Games") +
                            "wait 4.0\nexpect /AndroidComplete active\nexpect /More_Games active\n"
                            "click /More_Games/tile2\nwait 0.3\n",
                  .lines = {open_harbour},
                  .window = false},
        PressCase{.what = "a more-games tile in the web page opens its game's store page",
                  .flags = "--platform web",
                  .script = start + "click /Left_Menu/Android\nwait 0.5\nexpect /More_Games active\n"
                                    "click /More_Games/tile1\nwait 0.3\n",
                  .lines = {open_moon}},
        PressCase{.what = "Escape over the coins offer asks above it and no closes only the question",
                  .script = start + "click /Left_Menu/Purchase\nwait 0.5\nexpect /RV_Popup active\n" + escape_then_no +
                            "expect /RV_Popup active\n",
                  .absent = {video_paid}},
        PressCase{.what = "Escape over the more-games popup asks above it and no closes only the question",
                  .script = start + "click /Left_Menu/More_Games\nwait 0.5\n" + escape_then_no +
                            "expect /More_Games active\n",
                  .absent = {any_open}},
        PressCase{.what = "yes over the coins offer quits",
                  .script = start + "click /Left_Menu/Purchase\nwait 0.5\n" + escape_then_yes,
                  .absent = {video_paid},
                  .logged = {"quit requested"},
                  .window = false},
        PressCase{.what = "yes in the web page saves and goes to the title, where Resume brings the game back",
                  .flags = "--platform web",
                  .script = start + "click /Bg1/obj1\nwait 1.2\n" + escape_then_yes + on_title_with_resume +
                            "state\nclick /Title/Play_Page/Resume\nwait 1.0\nexpect /Bg1 active\n",
                  .lines = {R"({"host":"SyncFiles","args":[]})", R"({"hit_arr":[],"obj_arr":[1],)"},
                  .logged = {"restart requested"},
                  .unlogged = {"quit requested"}},
        PressCase{.what = "yes over the web page's coins offer goes to the title",
                  .flags = "--platform web",
                  .script = start + "click /Left_Menu/Purchase\nwait 0.5\nexpect /RV_Popup active\n" + escape_then_yes +
                            on_title_with_resume + "expect /RV_Popup inactive\n",
                  .absent = {R"({"host":"gd_RV_ad_fun")"},
                  .unlogged = {"quit requested"}},
        PressCase{.what = "a two-letter sheet key is masked in the request's log lines",
                  .flags = "--set sheet_base_url=http://127.0.0.1:9/ --set sheet_id=SHEET --set sheet_api_key=ab",
                  .script = start + "settle\n",
                  .logged = {"http: GET http://127.0.0.1:9/SHEET?includeGridData=true&key=***"},
                  .unlogged = {"key=ab"}},
};

// The window quits on yes, and plays a whole walkthrough at the wall clock's pace: those cases
// stay headless.
std::vector<PressCase> window_cases() {
    std::vector<PressCase> cases;
    std::copy_if(press_cases.begin(), press_cases.end(), std::back_inserter(cases), [](const PressCase& c) { return c.window; });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Headless, ShippedPresses,
                         ::testing::Combine(::testing::Values(FrontEnd::headless), ::testing::ValuesIn(press_cases)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Window, ShippedPresses,
                         ::testing::Combine(::testing::Values(FrontEnd::window), ::testing::ValuesIn(window_cases())),
                         case_name);

// ---- what the screen shows -----------------------------------------------------------------

std::shared_ptr<const platform::Image> shot(const Played& run, const char* name) {
    std::string why;
    auto image = platform::load_png(run.shots / (std::string(name) + ".png"), &why);
    EXPECT_TRUE(image) << name << ": " << why;
    return image;
}

// The share of pixels in the box (x0, y0)-(x1, y1) that are black.
double black_share(const platform::Image& image, int x0, int y0, int x1, int y1) {
    int black = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all) {
            const uint8_t* p = image.pixel(x, y);
            black += p[0] < 8 && p[1] < 8 && p[2] < 8;
        }
    return all ? double(black) / all : 0.0;
}

// Whether the box holds the same pixels in both pictures.
bool same_box(const platform::Image& a, const platform::Image& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!std::equal(a.pixel(x, y), a.pixel(x, y) + 4, b.pixel(x, y))) return false;
    return true;
}

// In the portal the host hands control back with back_to_game: a short black flash, then the room
// again, taking presses.
TEST(ShippedScreen, BackToGameInThePortalFlashesBlackAndGivesTheRoomBack) {
    for (const FrontEnd front : {FrontEnd::headless, FrontEnd::window}) {
        SCOPED_TRACE(front == FrontEnd::window ? "window" : "headless");
        if (front == FrontEnd::window && !have_virtual_display()) continue;
        TempDir dir;
        const Played run = play(dir,
                                start + "call / back_to_game\nwait 0.1\nexpect /black_mc active\nscreenshot flash\n"
                                        "wait 0.6\nexpect /black_mc inactive\nscreenshot after\n"
                                        "click /Bg1/obj1\nwait 1.2\nstate\n",
                                "--platform web --set package_build=true", front);
        ASSERT_EQ(run.result.code, 0) << run.log;
        const auto flash = shot(run, "flash"), after = shot(run, "after");
        ASSERT_TRUE(flash && after);
        // The room, right of the side menu.
        EXPECT_GT(black_share(*flash, 200, 100, 1400, 620), 0.99);
        EXPECT_LT(black_share(*after, 200, 100, 1400, 620), 0.2);
        // The room's first object, pressed where it is drawn, went into the strip.
        const auto states = testing_support::state_lines(run.result.out);
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0]["obj_arr"], nlohmann::json::array({1}));
    }
}

// A piece of the jump board selected, then the side menu's clue book pressed: the book answers as
// the book (no coins for it yet), nothing in the side menu moves, and the board plays on to its
// solution with the walkthrough's own moves. The window resumes a game saved at the board by a
// headless run, since the walkthrough up to there takes minutes at the wall clock's pace.
TEST(ShippedScreen, TheJumpBoardTakesNoSideMenuButtonForAPiece) {
    const std::string board = "/zoom_container/zoom18";
    const std::string presses = "wait 0.5\nexpect " + board + " active\nscreenshot before\nclick " + board +
                                "/b2\nwait 0.2\nclick /Left_Menu/Book\nwait 0.5\nclick /Left_Menu/Video_Btn\nwait 0.5\n"
                                "screenshot pressed\n" +
                                walkthrough_until("solve/zoom18.txt") + "wait 2.0\nstate\n";
    const std::string up_to_board = walkthrough_until("play.txt", "click /Bg4/zoom18");
    for (const FrontEnd front : {FrontEnd::headless, FrontEnd::window}) {
        SCOPED_TRACE(front == FrontEnd::window ? "window" : "headless");
        if (front == FrontEnd::window && !have_virtual_display()) continue;
        TempDir dir;
        std::string script = up_to_board + presses;
        if (front == FrontEnd::window) {
            ASSERT_EQ(play(dir, up_to_board, "").result.code, 0);
            std::string to_board = "click /Title/Play_Page/Resume\nwait 1.0\n";
            for (int room = 2; room <= 4; ++room) to_board += "click /inventory/right_arw\nwait 1.2\n";
            script = to_board + "expect /Bg4 active\nclick /Bg4/zoom18\n" + presses;
        }
        const Played run = play(dir, script, "", front);
        ASSERT_EQ(run.result.code, 0) << run.log;
        EXPECT_NE(run.log.find("message: Not enough coins"), std::string::npos) << run.log;
        const auto before = shot(run, "before"), pressed = shot(run, "pressed");
        ASSERT_TRUE(before && pressed);
        // The side menu's column of buttons, below its top (the coins and the bar do not sit there).
        EXPECT_TRUE(same_box(*before, *pressed, 0, 60, 130, 720));
        const auto states = testing_support::state_lines(run.result.out);
        ASSERT_FALSE(states.empty());
        const auto& solved = states.back()["code_arr"];
        EXPECT_NE(std::find(solved.begin(), solved.end(), 18), solved.end()) << solved.dump();
    }
}

}  // namespace
