// The remote ad sheet: the request the game manager sends through the runtime's web client to a
// local server shaped like the spreadsheet service, and the ad settings its answer sets, in the
// sheet's order, stopping at the first cell that is missing or not a whole number.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/ad_sheet.hpp"
#include "core/Global.hpp"
#include "core/state_json.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/ui_image.hpp"
#include "support/case_name.hpp"
#include "support/services_fixture.hpp"

namespace {

using core::Global;
using nlohmann::json;
using platform::RunningPlatform;
using testing_support::case_name;
using testing_support::HttpRoute;
using testing_support::NotingAdapter;
using testing_support::ServicesRun;

// One cell as the spreadsheet service writes it: text as stringValue, numbers as numberValue;
// null is a cell the publisher left empty (no value at all).
json sheet_cell(const json& v) {
    // An empty object has no userEnteredValue, which is how a missing cell looks to the reader. An
    // empty string is different: it still writes a stringValue and counts as present.
    if (v.is_null()) return json::object();
    // The number 4 becomes numberValue 4 with the formatted text "4"; the string "7" becomes
    // stringValue "7", which lets a case send a cadence as text.
    const char* kind = v.is_string() ? "stringValue" : "numberValue";
    return {{"userEnteredValue", {{kind, v}}}, {"formattedValue", v.is_string() ? v : json(v.dump())}};
}

// Rows of cells; an empty row is one the sheet has no values in.
struct Sheet {
    std::vector<std::vector<json>> rows;

    // Sheets, data and rowData come out as nested arrays, the same nesting the cell reader test
    // spells out by hand. A row without cells is written as an object lacking "values", whereas a
    // row holding only null cells still has a list of empty objects.
    std::string body() const {
        json row_data = json::array();
        for (const auto& row : rows) {
            json values = json::array();
            for (const json& v : row) values.push_back(sheet_cell(v));
            row_data.push_back(row.empty() ? json::object() : json{{"values", values}});
        }
        const json grid = {{"startRow", 0}, {"startColumn", 0}, {"rowData", row_data}};
        const json sheet = {{"properties", {{"sheetId", 0}, {"title", "Ads"}}}, {"data", {grid}}};
        return json{{"spreadsheetId", ServicesRun::sheet_id}, {"properties", {{"title", "Ad config"}}},
                    {"sheets", {sheet}}}
            .dump(1);
    }
    // The checked access throws on a position outside the sheet, so a case with a wrong index
    // fails instead of writing past the rows.
    json& at(size_t row, size_t col) { return rows.at(row).at(col); }
};

// These links differ from the built-in store links, so a comparison shows whether a link came from
// the sheet.
std::string sheet_link(int i) { return "https://play.google.com/store/apps/details?id=com.other.game" + std::to_string(i); }

// Every cell the game reads, each with a value that differs from the built-in default.
Sheet full_sheet() {
    // The cases address cells by position. Rows 2 to 4 choose the networks, with the two app lists
    // in columns 2 and 3; rows 5 and 6 hold the cadences, 7 to 9 the switches and the check text,
    // each with its value in column 1.
    Sheet s;
    s.rows = {
        {"Ad settings", "v2"},
        {"Network", "Choice", "AdMob apps", "Vantor apps"},
        {"Banner", "AdMob", "", ""},
        {"Interstitial", "AdMob", "", ""},
        {"Rewarded", "AdMob", "", ""},
        {"Android cadence", 4},
        {"Web cadence", 6},
        {"Start interstitial", "No"},
        {"New room interstitial", "Yes"},
        {"Network check", "Checked"},
    };
    // Games fill rows 10 to 15, with the icon in column 1 and the link in column 2. For i = 2 this
    // adds row 12 with "Game 3", "Icon_Link 3" and the link ending in game3.
    for (int i = 0; i < 6; ++i)
        s.rows.push_back({"Game " + std::to_string(i + 1), "Icon_Link " + std::to_string(i + 1), sheet_link(i + 1)});
    return s;
}

// The game manager's ad settings as one value.
struct AdState {
    // The member values are the settings expected when no sheet is applied, so AdState{} serves as
    // the untouched state. The fifth and sixth links repeat the first and third store links.
    bool bta = true, ita = true, rv = true;
    int android = 3, web = 5;
    bool start = false, new_bg = true;
    std::string network_check = "Yes";
    std::array<std::string, 6> icons{"Icon_Link", "Icon_Link", "Icon_Link", "Icon_Link", "Icon_Link", "Icon_Link"};
    std::array<std::string, 6> links{ServicesRun::store_link(1), ServicesRun::store_link(2), ServicesRun::store_link(3),
                                     ServicesRun::store_link(4), ServicesRun::store_link(1), ServicesRun::store_link(3)};

    // The values are matched to members by position. Several neighbours are bools, so swapping two
    // of them would still compile and would compare the wrong settings.
    static AdState now() {
        return {Global::main_bta_admob, Global::main_ita_admob, Global::main_RV_admob, Global::android_ad_slider_cnt,
                Global::web_ad_slider_cnt, Global::starting_ita_enable, Global::New_BG_Ita_Enable,
                Global::network_check_enable, Global::game_icon_arr, Global::game_link_arr};
    }
    // What full_sheet() sets.
    static AdState full() {
        // Starts from the defaults because the sheet's AdMob networks, "No" for the start switch
        // and "Yes" for new rooms give the same values. Only the cadences, the check text, the
        // icons and the links change.
        AdState s;
        s.android = 4, s.web = 6, s.network_check = "Checked";
        for (int i = 0; i < 6; ++i) {
            s.icons[size_t(i)] = "Icon_Link " + std::to_string(i + 1);
            s.links[size_t(i)] = sheet_link(i + 1);
        }
        return s;
    }
    // Compares member by member, so a member added to AdState joins every comparison and must also
    // be filled in now().
    friend bool operator==(const AdState&, const AdState&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails. Quotes
// around the texts make an empty one visible.
void PrintTo(const AdState& s, std::ostream* os) {
    *os << "banner_admob " << s.bta << " ita_admob " << s.ita << " rv_admob " << s.rv << " cadence " << s.android
        << "/" << s.web << " start " << s.start << " new_bg " << s.new_bg << " check '" << s.network_check
        << "' icons";
    for (const auto& i : s.icons) *os << " '" << i << "'";
    *os << " links";
    for (const auto& l : s.links) *os << " '" << l << "'";
}

// The adapter's asked list is what the effect tests read to see which ads were requested. The
// reference points into the run, so it must not outlive r.
NotingAdapter& adapter(ServicesRun& r) { return *r.run.at("VantorAds").get<NotingAdapter>(); }

// ---- what a sheet's cells set ---------------------------------------------------------------

struct SheetCase {
    const char* what;
    RunningPlatform platform;
    // Applied to a fresh full_sheet(), so a case states only the cells in which it differs.
    std::function<void(Sheet&)> edit;
    bool complete;                          // expected: from AdState::full(), else from the defaults
    std::function<void(AdState&)> expect;   // changes to that
    // Whether a ShowInterestialAds call is still pending after the sheet is applied. It comes last
    // with a default so that most cases can leave it out.
    bool start_ad = false;
};

void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.what; }

class SheetCells : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetCells, SetTheAdSettingsInTheSheetsOrder) {
    const SheetCase& c = GetParam();
    // The route and the log capture are in place before start(), since the request goes out from
    // there and lines written earlier than the capture would be missed.
    ServicesRun r({.platform = c.platform});
    Sheet sheet = full_sheet();
    c.edit(sheet);
    r.server.set_route(ServicesRun::sheet_path(), HttpRoute::json(sheet.body()));
    platform::log::Capture log;
    r.start();
    r.settle();

    // A sheet that stops early is measured from the defaults, and the case then adds the settings
    // made before the stopping point.
    AdState expected = c.complete ? AdState::full() : AdState{};
    c.expect(expected);
    EXPECT_EQ(AdState::now(), expected);
    EXPECT_EQ(r.server.request_count(ServicesRun::sheet_path()), 1);
    // The start ad is delayed by one second, so at this point it shows up as a scheduled call and
    // not yet as a request to the adapter.
    EXPECT_EQ(r.run.global().is_invoking("ShowInterestialAds"), c.start_ad);
    EXPECT_FALSE(log.contains(ServicesRun::api_key)) << "the API key reached a log line";
    if (!c.complete) {
        EXPECT_TRUE(log.contains(platform::log::Level::warning, "remote ad sheet: "));
    }
}

// For cases whose result is exactly the chosen starting state.
auto same = [](AdState&) {};

// Cases that stop early show how far reading got. A fractional 4.5 in row 5 leaves both cadences
// at 3 and 5, while "six" in row 6 keeps the android value 4 already read. The switch cases pin
// the platform difference: android accepts "yes" and "no" in lower case and "Yes please", while
// the web ignores the lower-case forms and takes "Yes" and "No".
INSTANTIATE_TEST_SUITE_P(
    AdSheet, SheetCells,
    ::testing::Values(
        SheetCase{"every cell applied", RunningPlatform::android, [](Sheet&) {}, true, same},
        SheetCase{"Vantor amid other text and an empty Vantor list", RunningPlatform::android,
                  [](Sheet& s) { s.rows[3] = {"Interstitial", "use Vantor first", "", nullptr}; }, true,
                  [](AdState& e) { e.ita = false; }},
        SheetCase{"AdMob network but the app in the Vantor list", RunningPlatform::android,
                  [](Sheet& s) { s.rows[4] = {"Rewarded", "AdMob", "com.other.one", "com.other.two\ncom.example.escape"}; },
                  true, [](AdState& e) { e.rv = false; }},
        SheetCase{"Vantor network but the app in the AdMob list", RunningPlatform::android,
                  [](Sheet& s) { s.rows[3] = {"Interstitial", "Vantor", "com.example.escape, com.other", ""}; }, true,
                  same},
        SheetCase{"app in both lists: Vantor wins", RunningPlatform::android,
                  [](Sheet& s) { s.rows[2] = {"Banner", "AdMob", "com.example.escape", "com.example.escape"}; }, true,
                  [](AdState& e) { e.bta = false; }},
        SheetCase{"lists without the app change nothing", RunningPlatform::android,
                  [](Sheet& s) { s.rows[2] = {"Banner", "Vantor", "com.other", "com.other"}; }, true,
                  [](AdState& e) { e.bta = false; }},
        SheetCase{"start yes on android", RunningPlatform::android, [](Sheet& s) { s.at(7, 1) = "yes"; }, true,
                  [](AdState& e) { e.start = true; }, true},
        SheetCase{"start yes on the web", RunningPlatform::web, [](Sheet& s) { s.at(7, 1) = "yes"; }, true, same},
        SheetCase{"start Yes on the web", RunningPlatform::web, [](Sheet& s) { s.at(7, 1) = "Yes"; }, true,
                  [](AdState& e) { e.start = true; }, true},
        SheetCase{"start Yes on android", RunningPlatform::android, [](Sheet& s) { s.at(7, 1) = "Yes please"; }, true,
                  [](AdState& e) { e.start = true; }, true},
        SheetCase{"new room No on the web", RunningPlatform::web, [](Sheet& s) { s.at(8, 1) = "No"; }, true,
                  [](AdState& e) { e.new_bg = false; }},
        SheetCase{"new room no on the web", RunningPlatform::web, [](Sheet& s) { s.at(8, 1) = "no"; }, true, same},
        SheetCase{"new room no on android", RunningPlatform::android, [](Sheet& s) { s.at(8, 1) = "no"; }, true,
                  [](AdState& e) { e.new_bg = false; }},
        SheetCase{"cadence written as text", RunningPlatform::android, [](Sheet& s) { s.at(5, 1) = "7"; }, true,
                  [](AdState& e) { e.android = 7; }},
        SheetCase{"cadence 0 and negative", RunningPlatform::android,
                  [](Sheet& s) { s.at(5, 1) = 0, s.at(6, 1) = -2; }, true, [](AdState& e) { e.android = 0, e.web = -2; }},
        SheetCase{"no row 0", RunningPlatform::android, [](Sheet& s) { s.rows[0].clear(); }, false, same},
        SheetCase{"no interstitial network cell", RunningPlatform::android, [](Sheet& s) { s.at(3, 1) = nullptr; },
                  false, same},
        SheetCase{"fractional android cadence", RunningPlatform::android, [](Sheet& s) { s.at(5, 1) = 4.5; }, false,
                  same},
        SheetCase{"web cadence not a number", RunningPlatform::android, [](Sheet& s) { s.at(6, 1) = "six"; }, false,
                  [](AdState& e) { e.android = 4; }},
        SheetCase{"no network check row", RunningPlatform::android, [](Sheet& s) { s.rows[9].clear(); }, false,
                  [](AdState& e) { e.android = 4, e.web = 6; }},
        SheetCase{"a more-games row missing midway", RunningPlatform::android, [](Sheet& s) { s.rows[12].clear(); },
                  false,
                  [](AdState& e) {
                      // Row 12 is the third game. The icons from rows 10 and 11 stay, but no link
                      // changes although those rows have one, because all icons are read before
                      // the first link.
                      e.android = 4, e.web = 6, e.network_check = "Checked";
                      e.icons[0] = "Icon_Link 1", e.icons[1] = "Icon_Link 2";
                  }},
        SheetCase{"the last store link missing", RunningPlatform::android, [](Sheet& s) { s.rows[15].pop_back(); },
                  false,
                  [](AdState& e) {
                      // Only the link cell of row 15 is gone, so all six icons and the first five
                      // links are set and the sixth link keeps its default.
                      const AdState full = AdState::full();
                      e.android = 4, e.web = 6, e.network_check = "Checked", e.icons = full.icons;
                      for (size_t i = 0; i < 5; ++i) e.links[i] = full.links[i];
                  }},
        SheetCase{"rows after the start yes missing: nothing scheduled", RunningPlatform::android,
                  [](Sheet& s) { s.at(7, 1) = "Yes", s.rows.resize(15); }, false,
                  [](AdState& e) {
                      // Resizing to 15 rows drops the sixth game, so reading stops at its icon and
                      // no link is reached. The "Yes" in row 7 was read long before, yet start
                      // stays false and no ad is scheduled: an incomplete sheet does not switch it
                      // on.
                      const AdState full = AdState::full();
                      e.android = 4, e.web = 6, e.network_check = "Checked", e.icons = full.icons;
                      e.icons[5] = "Icon_Link";
                  }}),
    case_name<SheetCase>);

// ---- answers that are not a sheet ------------------------------------------------------------

struct AnswerCase {
    const char* what;
    // A function, so the answer is built inside the running test, and the body of over a mebibyte
    // exists only for the case that needs it.
    std::function<HttpRoute()> route;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.what; }

class SheetAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SheetAnswers, LeaveEverySettingAsItWas) {
    const AnswerCase& c = GetParam();
    ServicesRun r;
    // Must be set before start() so that the stalled server case ends after 300 ms.
    r.run.settings.set("sheet_timeout_ms", "300");
    r.server.set_route(ServicesRun::sheet_path(), c.route());
    platform::log::Capture log;
    r.start();
    r.settle();

    EXPECT_EQ(AdState::now(), AdState{});
    // Exactly one request also shows that a failed answer is not retried.
    EXPECT_EQ(r.server.request_count(ServicesRun::sheet_path()), 1);
    EXPECT_FALSE(r.run.global().is_invoking("ShowInterestialAds"));
    EXPECT_FALSE(log.contains(ServicesRun::api_key)) << "the API key reached a log line";
}

// A complete sheet that would change settings if it were applied, so the cases built on it fail
// for the reason they name and not for their content.
const std::string valid_body = full_sheet().body();

// The 500 answer carries a good body, so the status alone must reject it. The oversized one adds
// 1,048,577 spaces, which JSON allows after the value, leaving size as the only reason to refuse.
// The last case parses as JSON, but its sheets member is an object where an array is expected.
INSTANTIATE_TEST_SUITE_P(
    AdSheet, SheetAnswers,
    ::testing::Values(AnswerCase{"server error with a sheet body", [] { return HttpRoute::error(500, valid_body); }},
                      AnswerCase{"stalled server", [] { return HttpRoute::stalled(); }},
                      AnswerCase{"sheet over one mebibyte",
                                 [] { return HttpRoute::json(valid_body + std::string((1 << 20) + 1, ' ')); }},
                      AnswerCase{"truncated JSON", [] { return HttpRoute::json(valid_body.substr(0, 200)); }},
                      AnswerCase{"an HTML page", [] { return HttpRoute::ok("<html>quota</html>", "text/html"); }},
                      AnswerCase{"JSON of another shape", [] { return HttpRoute::json(R"({"sheets": {"data": 1}})"); }}),
    case_name<AnswerCase>);

// ---- the request -----------------------------------------------------------------------------

TEST(AdSheetRequest, AsksForTheGridDataWithTheKeyAndNeverShowsTheKey) {
    ServicesRun r;
    r.server.set_route(ServicesRun::sheet_path(), HttpRoute::json(full_sheet().body()));
    platform::log::Capture log;
    r.start();
    r.settle();

    // The server must see the real key, and the game keeps the full address in myad_json_url. The
    // log and the state JSON must carry *** in its place.
    const std::string target = ServicesRun::sheet_path() + "?includeGridData=true&key=" + ServicesRun::api_key;
    // Comparing the whole list also proves that nothing else was requested from the server during
    // the run.
    EXPECT_EQ(r.server.paths_seen(), std::vector<std::string>{target});
    EXPECT_EQ(Global::myad_json_url, r.server.url(target));
    EXPECT_TRUE(log.contains(platform::log::Level::info, "includeGridData=true&key=***"));
    EXPECT_FALSE(log.contains(ServicesRun::api_key));
    const std::string state = core::state_json();
    EXPECT_EQ(state.find(ServicesRun::api_key), std::string::npos) << state;
    EXPECT_EQ(json::parse(state)["myad_json_url"], r.server.url(ServicesRun::sheet_path() + "?includeGridData=true&key=***"));
}

TEST(AdSheetRequest, WithoutAnIdOrKeyNothingIsSent) {
    // Each setting is emptied in turn while the other keeps its value, so one missing half is
    // enough to stop the request.
    for (const char* missing : {"sheet_id", "sheet_api_key"}) {
        SCOPED_TRACE(missing);
        ServicesRun r;
        r.run.settings.set(missing, "");
        platform::log::Capture log;
        r.start();
        // Checked straight after start(), before settle() could let a request finish unnoticed.
        EXPECT_FALSE(r.http.busy());
        r.settle();
        EXPECT_EQ(r.server.request_count(ServicesRun::sheet_path()), 0);
        EXPECT_EQ(Global::myad_json_url, "");
        size_t told = 0;
        // Each matching line adds 1 whatever its level, so the message must appear exactly once;
        // the check after it pins that line to the info level.
        for (const auto& line : log.lines()) told += line.text.find("no sheet_id or sheet_api_key") != std::string::npos;
        EXPECT_EQ(told, 1u);
        EXPECT_TRUE(log.contains(platform::log::Level::info, "no sheet_id or sheet_api_key"));
        EXPECT_EQ(AdState::now(), AdState{});
    }
}

TEST(AdSheetRequest, TheSecretKeySettingIsMasked) {
    ServicesRun r;
    // Masking replaces the key wherever it stands in a longer text and leaves the rest, here
    // "x?key=", as it was.
    EXPECT_TRUE(r.run.settings.is_secret("sheet_api_key"));
    EXPECT_EQ(r.run.settings.mask_secrets(std::string("x?key=") + ServicesRun::api_key), "x?key=***");
}

// ---- what follows the sheet ------------------------------------------------------------------

TEST(AdSheetEffects, StartSwitchAsksForAnInterstitialOneSecondLater) {
    ServicesRun r;
    Sheet sheet = full_sheet();
    // Row 7 is the start switch, which full_sheet() leaves at "No".
    sheet.at(7, 1) = "Yes";
    r.server.set_route(ServicesRun::sheet_path(), HttpRoute::json(sheet.body()));
    r.start();
    r.settle();
    EXPECT_TRUE(Global::starting_ita_enable);
    // The two waits straddle the one-second delay: nothing has been asked at 0.9 s, and the
    // request has been made by 1.1 s.
    r.run.wait(0.9);
    EXPECT_TRUE(adapter(r).asked.empty());
    r.run.wait(0.2);
    EXPECT_EQ(adapter(r).asked, std::vector<std::string>{"interstitial"});
}

TEST(AdSheetEffects, CadenceFourAsksAfterEveryFourthSolve) {
    ServicesRun r;
    r.server.set_route(ServicesRun::sheet_path(), HttpRoute::json(full_sheet().body()));
    r.start();
    r.settle();
    // Holds the running total after each solve. With the sheet's cadence of 4 the total rises at
    // solves 4 and 8; the built-in cadence of 3 would already ask at the third.
    std::vector<size_t> asked_after;
    for (int solve = 1; solve <= 9; ++solve) {
        r.run.global().slider_solved_fun();
        asked_after.push_back(adapter(r).asked.size());
    }
    EXPECT_EQ(asked_after, (std::vector<size_t>{0, 0, 0, 1, 1, 1, 1, 2, 2}));
}

TEST(AdSheetEffects, TheHostsDomainIsLoggedAndKept) {
    ServicesRun r;
    r.start();
    EXPECT_EQ(Global::website_name, "portal.example.com") << "the portal_domain setting before the host speaks";
    // Capturing starts after start(), so the line found below comes from the host's call and not
    // from startup.
    platform::log::Capture log;
    ASSERT_TRUE(platform::call_method(r.run.global(), "vantor_call", std::string("games.example.org")));
    EXPECT_EQ(Global::website_name, "games.example.org");
    // The logged text joins "domain_name" and the host without a separator, so the search string
    // has to do the same.
    EXPECT_TRUE(log.contains(platform::log::Level::info, "domain_namegames.example.org"));
}

TEST(AdSheetEffects, MidInterstitialCallAsksTheAdapter) {
    ServicesRun r;
    r.start();
    // Called by name, as a host would reach it. The request is expected at once, with no wait as
    // for the start switch.
    ASSERT_TRUE(platform::call_method(r.run.global(), "ita_mid_call", {}));
    EXPECT_EQ(adapter(r).asked, std::vector<std::string>{"interstitial"});
}

TEST(AdSheetEffects, TheMoreGamesListsReachTheTiles) {
    ServicesRun r;
    Sheet sheet = full_sheet();
    // Row 11 is the second game, so its icon belongs to tile2. The address points at the test
    // server, which makes the download countable.
    sheet.at(11, 1) = r.server.url("/icon2.png");
    sheet.at(10, 2) = "https://play.google.com/store/apps/details?id=com.sheet.one";
    // An empty string is a present cell, so reading carries on to the rows below, unlike a null
    // cell, which would stop it.
    sheet.at(12, 2) = "";
    r.server.set_route(ServicesRun::sheet_path(), HttpRoute::json(sheet.body()));
    r.server.set_route("/icon2.png", HttpRoute::ok(testing_support::png_bytes(r.dir.path(), 3, 2), "image/png"));
    r.start();
    r.settle();

    EXPECT_EQ(r.server.request_count("/icon2.png"), 1);
    const auto& icon = r.run.at("More_Games/tile2/Icon").get<platform::UiImage>()->texture;
    ASSERT_TRUE(icon);
    // The served picture is 3 by 2 pixels, so this width shows that the tile holds the downloaded
    // image.
    EXPECT_EQ(icon->width, 3);
    // Opened out of order to show that the number picks the link. Game 3 has an empty link and
    // falls back to the first store link, not to its own default, the third.
    for (int num : {1, 3, 2}) r.run.global().moregames_link(num);
    EXPECT_EQ(r.run.urls->opened(), (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.sheet.one",
                                                              ServicesRun::store_link(1), sheet_link(2)}));
}

// ---- the cell reader on its own ----------------------------------------------------------------

TEST(AdSheetCells, ReadTheFirstMemberAsTextWhateverTheShape) {
    // The rows mix readable cells with broken shapes: an empty value object, an error object, a
    // bare string, values given as an object and a row that is just a number.
    const std::optional<core::AdSheet> sheet = core::AdSheet::parse(R"({"sheets": [{"data": [{"rowData": [
        {"values": [{"userEnteredValue": {"numberValue": 4}}, {"userEnteredValue": {"numberValue": 4.0}},
                    {"userEnteredValue": {"numberValue": 2.5}}, {"userEnteredValue": {"boolValue": true}}]},
        {"values": [{"userEnteredValue": {"formulaValue": "=A1", "stringValue": "x"}}, {"userEnteredValue": {}},
                    {"userEnteredValue": {"errorValue": {"type": "REF"}}}, {"userEnteredValue": "bare"}]},
        {"values": {"0": 1}},
        7
    ]}]}]})");
    ASSERT_TRUE(sheet);
    struct Expect {
        size_t row, col;
        std::optional<std::string> text;
    };
    // The number 4.0 reads as "4", without a fraction, and a cell with two members gives the
    // first, "=A1". Columns and rows past the end, such as (0, 4) and (4, 0), give nullopt just
    // like malformed cells.
    for (const Expect& e : std::vector<Expect>{{0, 0, "4"}, {0, 1, "4"}, {0, 2, "2.5"}, {0, 3, "true"},
                                               {0, 4, std::nullopt}, {1, 0, "=A1"}, {1, 1, std::nullopt},
                                               {1, 2, std::nullopt}, {1, 3, std::nullopt}, {2, 0, std::nullopt},
                                               {3, 0, std::nullopt}, {4, 0, std::nullopt}})
        EXPECT_EQ(sheet->cell(e.row, e.col), e.text) << "cell(" << e.row << ", " << e.col << ")";
}

TEST(AdSheetCells, RefuseWhatIsNotJsonOrNestsTooDeep) {
    EXPECT_FALSE(core::AdSheet::parse(""));
    EXPECT_FALSE(core::AdSheet::parse("{\"sheets\": ["));
    // The brackets balance, so this is well-formed JSON and only its depth of 100,000 can be the
    // reason to refuse it.
    EXPECT_FALSE(core::AdSheet::parse(std::string(100000, '[') + std::string(100000, ']')));
    // JSON of another shape still parses. The mismatch shows only when a cell is read, which gives
    // nullopt, so callers must check both results.
    const std::optional<core::AdSheet> odd = core::AdSheet::parse("[1, 2]");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->cell(0, 0), std::nullopt);
}

}  // namespace
