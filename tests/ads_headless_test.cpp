// Headless runs with the simulated ad networks: how --ads makes them answer, and a run against a
// local ad sheet that puts Vantor first for interstitials, where the third solved zoom view is
// followed by a Vantor interstitial, not the first or second.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"
#include "support/local_http_server.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::case_name;
using testing_support::HttpRoute;
using testing_support::TempDir;

// The puzzle fixture with the ad adapter added beside its game manager.
fs::path scene_with_ads(const fs::path& dir) {
    std::ifstream in(fs::path(ESCAPE_TEST_DATA) / "puzzle_scene.json");
    json scene = json::parse(in);
    // Points the game manager at the object added below; the path and that object's name have to
    // agree.
    for (json& component : scene["components"])
        if (component["type"] == "Global") component["VantorAds"] = "/VantorAds";
    // The game fixture for this run also gets the rewarded-ad alert, with its animation held back
    // until something plays it.
    scene["children"].push_back(
        {{"name", "Rv_Ad_Alert"}, {"components", {{{"type", "Animation"}, {"play_automatically", false}}}}});
    scene["children"].push_back(
        {{"name", "VantorAds"}, {"components", {{{"type", "VantorAds"}, {"_androidGameId", "5501234"}}}}});
    // Written to the test's own directory, so the shared fixture stays as it is for other tests.
    const fs::path out = dir / "ads_scene.json";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the game is started on it.
    std::ofstream(out) << scene.dump(1);
    return out;
}

// The ad sheet as the spreadsheet service answers: interstitials from Vantor, everything else
// from AdMob, an interstitial after every third solve, no start interstitial.
std::string ad_sheet() {
    // The rows must stand at the indexes the game reads, which is why row 1 is present though
    // empty. The cadences are given as text here, and the app-list columns are left out.
    std::vector<std::vector<std::string>> rows = {
        {"Ads", "Network"}, {}, {"banner", "AdMob"}, {"interstitial", "Vantor"}, {"rewarded", "AdMob"},
        {"android solves", "3"}, {"web solves", "5"}, {"start", "No"}, {"new room", "Yes"}, {"network check", "Yes"}};
    for (int i = 1; i <= 6; ++i)
        rows.push_back({"game " + std::to_string(i), "Icon_Link",
                        "https://play.google.com/store/apps/details?id=com.other.game" + std::to_string(i)});
    json row_data = json::array();
    for (const auto& row : rows) {
        json values = json::array();
        for (const std::string& text : row) values.push_back({{"userEnteredValue", {{"stringValue", text}}}});
        row_data.push_back(row.empty() ? json::object() : json{{"values", values}});
    }
    const json grid = {{"rowData", row_data}};
    // json::array is spelled out because braces around a single json value can be taken as a copy
    // of it instead of a list of one.
    const json sheet = {{"data", json::array({grid})}};
    return json{{"sheets", json::array({sheet})}}.dump();
}

// Script lines that press a hotspot on the first background and check that its view is open, so a
// view that did not open is noticed before any taps are sent to it.
std::string open_view(int zoom) {
    const std::string n = std::to_string(zoom);
    return "click /Bg1/zoom" + n + "\nwait 0.3\nexpect /zoom_container/zoom" + n + " active\n";
}

// Two taps inside the open view, each followed by a pause of 0.25 seconds. Both may name the same
// control, as for zoom 3.
std::string taps(int zoom, const char* first, const char* second) {
    const std::string z = "/zoom_container/zoom" + std::to_string(zoom) + "/";
    return "click " + z + first + "\nwait 0.25\nclick " + z + second + "\nwait 0.25\n";
}

// Past the check, the success sequence, the view closing and any ad it brings.
constexpr const char* settle = "wait 1.5\n";

TEST(AdsHeadless, TheSheetsNetworkShowsAnInterstitialAfterTheThirdSolve) {
    TempDir dir;
    testing_support::LocalHttpServer server;
    server.set_route("/sheets/ads-sheet", HttpRoute::json(ad_sheet()));
    const fs::path script = dir.path() / "solves.txt";
    // Writes four state lines: one after Play and one after each solved view. The second view is
    // solved through the skip control, which has to count towards the cadence like the others.
    std::ofstream(script) << "settle\n"
                          << "click /Title/Play_Page/Play\nwait 0.1\nstate\n"
                          << open_view(3) << taps(3, "b1", "b1") << settle << "state\n"
                          << open_view(4) << "click /zoom_container/skip\n" << settle << "state\n"
                          << open_view(5) << taps(5, "b1", "b2") << settle << "state\n";
    const fs::path log = dir.path() / "log.txt";
    // The sheet's base address is set to the local server, so the run reads the sheet above. --ads
    // fill makes each ad request succeed, so a missing interstitial can only mean that none was
    // asked for.
    const testing_support::ProcessResult r = testing_support::run_headless(
        scene_with_ads(dir.path()), dir.path() / "save", script,
        "--platform android --ads fill --log-level trace --set sheet_base_url=" + server.url("/sheets/") +
            " --set sheet_id=ads-sheet --set sheet_api_key=k-12345678",
        log.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(server.request_count("/sheets/ads-sheet"), 1);
    const std::string logged = testing_support::read_bytes(log);
    EXPECT_NE(logged.find("interstitial Vantor, rewarded AdMob, cadence 3"), std::string::npos) << logged;

    // The interstitials shown between one state line and the next.
    std::vector<std::vector<std::string>> shown_after(1);
    // The output is split at the state lines: each one closes the current group of ads and opens
    // the next. Four state lines therefore leave five groups, the last for anything after the
    // final one.
    std::vector<json> states;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) {
        const json j = json::parse(line, nullptr, false);
        if (j.contains("current_bg")) {
            states.push_back(j);
            shown_after.emplace_back();
        } else if (j.value("ad", "") == "show" && j.value("kind", "") != "app_open") {
            // Vantor ads are named by their placement, such as Interstitial_Android. AdMob ads
            // have none and fall back to their kind.
            shown_after.back().push_back(j["network"].get<std::string>() + " " + j.value("placement", j.value("kind", "")));
        }
    }
    ASSERT_EQ(states.size(), 4u) << r.out;
    EXPECT_EQ(states[0]["main_ita_admob"], false);
    // 3 is also the built-in cadence, so it is the network switch above that shows the sheet was
    // applied.
    EXPECT_EQ(states[0]["android_ad_slider_cnt"], 3);
    // states[0] is from before the first solve, so the index equals the number of solves: 1, 2 and
    // 3, the skipped view included.
    for (size_t solves = 1; solves <= 3; ++solves) EXPECT_EQ(states[solves]["slider_solve_cnt"], solves);
    // Before the first state line, after Play, after the first, second and third solve.
    const std::vector<std::vector<std::string>> expected{{}, {}, {}, {"vantor Interstitial_Android"}, {}};
    EXPECT_EQ(shown_after, expected) << r.out;
    // The numbers of the three views, in the order they were solved.
    EXPECT_EQ(states[3]["code_arr"], json({3, 4, 5}));
}

// ---- --ads ------------------------------------------------------------------------------------

struct ModeCase {
    const char* what;
    const char* flags;
    // Includes the app_open ad shown at the start, which the test above leaves out.
    std::vector<std::string> shows;  // "network kind-or-placement result", in order
    int coins;                       // after one interstitial and one rewarded-video request
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.what; }

class AdsMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AdsMode, MakesTheSimulatedNetworksAnswerSo) {
    const ModeCase& c = GetParam();
    TempDir dir;
    const fs::path script = dir.path() / "ads.txt";
    // Waits two seconds so the app_open ad is over, then requests an interstitial and a rewarded
    // video by method name, with a second for each to finish before the state is printed.
    std::ofstream(script) << "wait 2\ncall / ShowInterestialAds\nwait 1\ncall / RV_ad_calling\nwait 1\nstate\n";
    const fs::path scene = fs::path(ESCAPE_TEST_DATA) / "game_scene.json";
    const testing_support::ProcessResult r = testing_support::run_headless(scene, dir.path() / "save", script, c.flags);
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<std::string> shows;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) {
        const json j = json::parse(line, nullptr, false);
        if (j.value("ad", "") == "show")
            shows.push_back(j["network"].get<std::string>() + " " + j.value("placement", j.value("kind", "")) + " " +
                            j["result"].get<std::string>());
    }
    // Compares the whole list in order, so an additional show fails as well as a missing one.
    EXPECT_EQ(shows, c.shows);
    const std::vector<json> states = testing_support::state_lines(r.out);
    ASSERT_EQ(states.size(), 1u);
    // A completed rewarded video adds 10 to the 1000 at the start; when none loads or the show
    // fails, the sum stays at 1000. On the web no ad is shown at all, yet the 10 coins are still
    // given.
    EXPECT_EQ(states[0]["Coins"], c.coins);
}

// The fixture is a testing build: 1000 coins at start.
const ModeCase mode_cases[] = {
    {"fill by default", "", {"admob app_open shown", "admob interstitial shown", "admob rewarded completed"}, 1010},
    {"fill", "--ads fill", {"admob app_open shown", "admob interstitial shown", "admob rewarded completed"}, 1010},
    {"empty: nothing loads", "--ads empty",
     {"vantor Interstitial_Android not_ready", "vantor Rewarded_Android not_ready"}, 1000},
    {"fail: every show fails", "--ads fail",
     {"admob app_open failed", "admob interstitial failed", "admob rewarded failed"}, 1000},
    {"the web page has no ad networks", "--platform web", {}, 1010},
};

INSTANTIATE_TEST_SUITE_P(AdsHeadless, AdsMode, ::testing::ValuesIn(mode_cases), case_name<ModeCase>);

TEST(AdsHeadless, AnUnknownModeIsABadFlag) {
    // An unknown value for --ads ends the program with exit code 2, instead of falling back to the
    // default mode.
    EXPECT_EQ(testing_support::run_escape("--headless --ads sometimes").code, 2);
}

}  // namespace
