// The side menu: the coin-bought unlocks, the action of every button on each platform, popups
// over each kind of screen, and the pages it opens (the web page's new-tab script escapes the
// address).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/settings.hpp"
#include "runtime/ui_image.hpp"
#include "core/Property.hpp"
#include "support/case_name.hpp"
#include "support/game_fixture.hpp"
#include "support/menu_fixture.hpp"

using core::Global;
using platform::HostCall;
using platform::RunningPlatform;
using testing_support::case_name;
using testing_support::counted_calls;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::press_menu;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

using Message = std::pair<std::string, std::string>;  // host message name and value

// Keeps the host's order, so comparing the result with an expected list also checks sequence: Home
// in the portal must give the percentage first and Home second. The name and value are arguments 1
// and 2 of the call; at() throws on a shorter call, which fails the test instead of reading past
// the end.
std::vector<Message> messages(const GameRun& run) {
    std::vector<Message> out;
    for (const HostCall& c : run.host.calls())
        if (c.name == "send_message_fun") out.emplace_back(c.args.at(1), c.args.at(2));
    return out;
}

// Scripts the page was asked to run, in call order. The tests compare this with an empty list to
// show that an address went to the opener and was not pasted into a script.
std::vector<std::string> scripts(const GameRun& run) {
    std::vector<std::string> out;
    for (const HostCall& c : run.host.calls())
        if (c.name == "eval_script") out.push_back(c.args.at(0));
    return out;
}

// Each test gets its own fixture object and so its own directory, which keeps saves from leaking
// between cases. A GameRun is a local of the test body, so it is destroyed before the directory it
// saves into.
struct MenuTest : ::testing::Test {
    TempDir dir;
    fs::path save_file() const { return dir.path() / "Escape.txt"; }

    // Starts the menu scene and enters the game (Resume: the fresh state stays), with the
    // host's and the opener's records cleared.
    void enter(GameRun& run) {
        testing_support::set_menu_settings(run.settings);
        run.start(testing_support::build_menu_scene());
        run.step();
        testing_support::call_title(run, "resume_fun");
        run.step();
        // Starting and resuming may already have made host calls; without this clear they would be
        // counted as the work of the button pressed next.
        run.host.clear();
    }
};

// ---- unlocks -----------------------------------------------------------------------------

struct UnlockCase {
    const char* what;
    // Chooses the portal build. The video row needs it, because there the button answers with a
    // "Youtube" message, which is what video_requests counts; outside the portal it opens an
    // address instead.
    bool package_build;
    const char* button;
    // Written over the button's own price in the scene, so a row does not depend on what the scene
    // charges.
    int price;
    int coins;
    // Expected outcome; it also decides which half of the test runs, since a refused press ends
    // the test before the save is read.
    bool unlocks;
    int coins_after;
    int saves;  // on the web page each save is one flush of the page's files
    std::function<int(GameRun&)> actions;  // how often the button's action has run
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words in a failure;
// without it the struct would be shown as raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.what; }

// The three counters below have one signature so a row can hold any of them. They return running
// totals, not the change since the last look, so a second press is expected to give 2.
int area_viewer_runs(GameRun& run) { return counted_calls(run, "Bg1"); }
int book_opens(GameRun& run) { return counted_calls(run, "zoom_container"); }
int video_requests(GameRun& run) {
    int n = 0;
    // Adds the comparison as 0 or 1. The match is case-sensitive, so the "YouTube" message that
    // walkthrough_fun sends is not counted here.
    for (const Message& m : messages(run)) n += m.first == "Youtube";
    return n;
}

// The rows sit on both sides of the price: 30 coins against 30 buys and leaves 0, 19 against 20 is
// refused and stays 19, 50 against 20 leaves 30. A price of 0 unlocks even with no coins. Refused
// rows expect 0 saves, and the book row expects one flush more than the other purchases.
const UnlockCase unlock_cases[] = {
    {"area refused with too few coins", false, "Area_Show", 30, 25, false, 25, 0, area_viewer_runs},
    {"area at exactly its price", false, "Area_Show", 30, 30, true, 0, 2, area_viewer_runs},
    {"book with coins to spare", false, "Book", 20, 50, true, 30, 3, book_opens},
    {"book refused one coin short", false, "Book", 20, 19, false, 19, 0, book_opens},
    {"video in the portal at exactly its price", true, "Video_Btn", 15, 15, true, 0, 2, video_requests},
    {"free unlock", false, "Area_Show", 0, 0, true, 0, 2, area_viewer_runs},
};

// Any name other than Book and Video_Btn falls through to the area flag, so a row for a new paid
// button needs its own branch here or it would check the wrong flag.
bool& unlock_flag(const std::string& button) {
    if (button == "Book") return Global::book_activated;
    if (button == "Video_Btn") return Global::video_activated;
    return Global::area_activated;
}

// MenuTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
struct Unlock : MenuTest, ::testing::WithParamInterface<UnlockCase> {};

// One press has to do the whole purchase: check the price, take the coins, set the flag, swap the
// icons, run the action and save. The refused rows prove that none of this happens; the accepted
// rows go on to read the save file and press a second time.
TEST_P(Unlock, PaysOnceOrRefusesWithoutSaving) {
    const UnlockCase& c = GetParam();
    GameRun run(dir.path(), GameSetup{.platform = RunningPlatform::web, .package_build = c.package_build});
    enter(run);
    const std::string button = std::string("Left_Menu/") + c.button;
    run.at(button).get<core::Property>()->val = c.price;
    run.global().android_coin_update(c.coins);
    const bool book = std::string(c.button) == "Book";
    Global::zoom = book;  // the clue book belongs to an open zoom view
    // The index that book_arr is checked at below. Buying the book must set book_arr[4], in memory
    // and in the save, while buying the area or the video must leave it false.
    Global::current_zoom = 4;
    run.step();
    ASSERT_FALSE(unlock_flag(c.button));
    // Taken before the press so the saved flags can be compared with what they were, which shows
    // that a purchase changes its own flag and no other.
    const std::vector<bool> before{Global::book_activated, Global::video_activated, Global::area_activated};
    // Setting the coins and stepping may have reached the host too; from here on the SyncFiles
    // count belongs to the press alone.
    run.host.clear();

    platform::log::Capture log;
    press_menu(run, button);

    EXPECT_EQ(unlock_flag(c.button), c.unlocks);
    EXPECT_EQ(Global::Coins, c.coins_after);
    EXPECT_EQ(run.host.count("SyncFiles"), size_t(c.saves));
    // The coin marks a button still to be bought and i_con a bought one, so exactly one of them is
    // shown in either outcome.
    EXPECT_EQ(run.active(button + "/coin"), !c.unlocks);
    EXPECT_EQ(run.active(button + "/i_con"), c.unlocks);
    // The paying press also runs the action, so the player need not press again; a refused press
    // must not run it.
    EXPECT_EQ(c.actions(run), c.unlocks ? 1 : 0);
    EXPECT_EQ(Global::book_arr[4], c.unlocks && book);
    EXPECT_EQ(run.text("Left_Menu/Coins/coin_txt"), std::to_string(c.coins_after));
    if (!c.unlocks) {
        // Refused visibly: the coin counter's signal, input closed until it is over.
        EXPECT_FALSE(Global::mouse_enabled);
        run.wait(1.2);
        EXPECT_TRUE(Global::mouse_enabled);
        return;
    }
    const auto saved = testing_support::read_save(save_file());
    // Stops here if no save could be read, because the lines below dereference it.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coins, c.coins_after);
    EXPECT_EQ(saved->book_arr[4], book);
    const std::string name = c.button;
    // The order is book, video, area. With all three false before, buying the book expects true,
    // false, false.
    EXPECT_EQ((std::vector<bool>{saved->book_activated, saved->video_activated, saved->area_activated}),
              (std::vector<bool>{before[0] || name == "Book", before[1] || name == "Video_Btn",
                                 before[2] || name == "Area_Show"}));

    // Once bought, the button costs nothing: the action again, one save.
    run.wait(2.6);  // the area viewer closes input for 2.5 s
    // Baseline for the second press: an area purchase that made 2 flushes must stand at 3
    // afterwards. The host is not cleared here, because video_requests counts the same records and
    // needs the first press still in them to reach 2.
    const size_t saves = run.host.count("SyncFiles");
    press_menu(run, button);
    EXPECT_EQ(Global::Coins, c.coins_after);
    EXPECT_EQ(run.host.count("SyncFiles"), saves + 1);
    EXPECT_EQ(c.actions(run), 2);
}

INSTANTIATE_TEST_SUITE_P(SideMenu, Unlock, ::testing::ValuesIn(unlock_cases), case_name<UnlockCase>);

// Starts with exactly the area's price, so the purchase leaves 0 coins. The viewer running a
// second time after play_fun then proves that the unlock was kept, since there is nothing left to
// pay with.
TEST_F(MenuTest, AnUnlockSurvivesANewGame) {
    GameRun run(dir.path());
    enter(run);
    Global::Coins = testing_support::area_price;
    press_menu(run, "Left_Menu/Area_Show");
    ASSERT_TRUE(Global::area_activated);
    // The viewer holds input closed for 2.5 s and presses made meanwhile are ignored, so the later
    // press would not count without this wait.
    run.wait(2.6);
    testing_support::call_title(run, "play_fun");
    EXPECT_TRUE(Global::area_activated);
    press_menu(run, "Left_Menu/Area_Show");
    EXPECT_EQ(area_viewer_runs(run), 2);
    EXPECT_EQ(Global::Coins, 0);
}

// ---- the action of every button --------------------------------------------------------------

struct ActionCase {
    const char* what;
    RunningPlatform platform;
    bool package_build;
    const char* button;  // under Left_Menu
    // This list and the two after it are compared whole, so an empty one is a check too: the press
    // must send no message, run no script or open no address.
    std::vector<Message> messages;
    std::vector<std::string> scripts;
    std::vector<std::string> urls;
    std::vector<const char*> shown;   // active after the press
    std::vector<const char*> hidden;  // inactive after the press
    // Runs after the scene is entered and the unlocks are set, but before the host records are
    // cleared and the save is removed, so its own traces are not taken for the button's.
    std::function<void(GameRun&)> prepare = {};
    // Extra checks for one row, made after the common ones; it may let time pass without
    // disturbing them.
    std::function<void(GameRun&)> check = {};
    // Decides which store page the Android button opens. It stands last with a default, so only
    // the brand rows spell it out, passing empty prepare and check functions to reach it.
    const char* package_identifier = "com.example.escape";
};

void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.what; }

// What stays on screen when a press opens nothing over the game. Rows whose button opens a popup
// list the same three objects as hidden instead.
const std::vector<const char*> game_view{"Bg1", "Left_Menu", "inventory"};
const std::vector<const char*> no_popup{"RV_Popup", "More_Games"};

// With pro at 1 the Purchase button opens the coin offer; at 0 the offer is cooling down and the
// press leaves the game view as it was.
void set_purchase_ready(GameRun& run, int pro) { run.at("Left_Menu/Purchase").get<core::Property>()->pro = pro; }

// The same button is listed once for each place it behaves differently: More_Games sends a message
// in the portal, opens a popup on Android and opens an address on the web page. The brand rows
// cover upper and lower case, and an identifier holding both wqf and k3m must give the k3m page,
// although wqf comes first in the text.
const ActionCase action_cases[] = {
    {"book opens the clue book of the zoom view", RunningPlatform::android, false, "Book", {}, {}, {}, {}, {},
     [](GameRun&) { Global::zoom = true; },
     [](GameRun& run) { EXPECT_EQ(book_opens(run), 1); }},
    {"video in the portal on Android", RunningPlatform::android, true, "Video_Btn", {{"Youtube", "Youtube"}}, {},
     {"https://video.test/watch?v=abc123"}, game_view, no_popup},
    {"video in the portal on the web page", RunningPlatform::web, true, "Video_Btn", {{"Youtube", "Youtube"}}, {}, {},
     game_view, no_popup},
    {"video on the web page", RunningPlatform::web, false, "Video_Btn", {}, {}, {"https://walk.test/room"}, game_view,
     no_popup},
    {"video on Android", RunningPlatform::android, false, "Video_Btn", {}, {}, {"https://video.test/watch?v=abc123"},
     game_view, no_popup},
    {"video elsewhere", RunningPlatform::other, false, "Video_Btn", {}, {}, {}, game_view, no_popup},
    {"get coins in the portal", RunningPlatform::web, true, "Purchase", {{"Purchase", "Purchase"}}, {}, {}, game_view,
     no_popup},
    {"get coins opens the offer", RunningPlatform::android, false, "Purchase", {}, {}, {}, {"RV_Popup"},
     {"Bg1", "Left_Menu", "inventory"}, [](GameRun& run) { set_purchase_ready(run, 1); }},
    {"get coins while cooling down", RunningPlatform::android, false, "Purchase", {}, {}, {}, game_view, no_popup,
     [](GameRun& run) { set_purchase_ready(run, 0); }},
    {"area viewer closes input for 2.5 s", RunningPlatform::android, false, "Area_Show", {}, {}, {}, game_view, no_popup,
     {},
     [](GameRun& run) {
         EXPECT_EQ(area_viewer_runs(run), 1);
         EXPECT_FALSE(Global::mouse_enabled);
         // Brackets the 2.5 s from both sides: still closed at 2.4 s, open again at 2.4 + 0.15 =
         // 2.55 s.
         run.wait(2.4);
         EXPECT_FALSE(Global::mouse_enabled);
         run.wait(0.15);
         EXPECT_TRUE(Global::mouse_enabled);
     }},
    {"more games in the portal", RunningPlatform::web, true, "More_Games", {{"More_Games", "More_Games"}}, {}, {},
     game_view, no_popup},
    {"more games on Android", RunningPlatform::android, false, "More_Games", {}, {}, {}, {"More_Games"},
     {"Bg1", "Left_Menu", "inventory"}},
    {"more games on the web page", RunningPlatform::web, false, "More_Games", {}, {}, {"https://games.test/all"},
     game_view, no_popup},
    {"home in the portal reports the progress first", RunningPlatform::web, true, "Home",
     {{"percentage", "40%"}, {"Home", "Home"}}, {}, {}, game_view, no_popup,
     [](GameRun& run) {
         // The reported percentage comes from the loader bar's fill: 0.4 must arrive as "40%",
         // ahead of the Home message.
         run.at("Left_Menu/Loader").get<platform::UiImage>()->fill_amount = 0.4f;
         run.step();
     }},
    {"home outside the portal", RunningPlatform::android, false, "Home", {}, {}, {}, game_view, no_popup},
    {"store button on the web page", RunningPlatform::web, false, "Android", {}, {}, {}, {"More_Games"},
     {"Bg1", "Left_Menu", "inventory"}},
    {"store page of the first brand", RunningPlatform::android, false, "Android", {}, {}, {"https://store.test/dev/k3m"},
     game_view, no_popup, {}, {}, "com.K3M.escape"},
    {"first brand in lower case", RunningPlatform::android, false, "Android", {}, {}, {"https://store.test/dev/k3m"},
     game_view, no_popup, {}, {}, "com.k3m.escape"},
    {"second brand", RunningPlatform::android, false, "Android", {}, {}, {"https://store.test/dev/dolu"}, game_view,
     no_popup, {}, {}, "com.Dolu.escape"},
    {"second brand in lower case", RunningPlatform::other, false, "Android", {}, {}, {"https://store.test/dev/dolu"},
     game_view, no_popup, {}, {}, "com.dolu.escape"},
    {"third brand", RunningPlatform::android, false, "Android", {}, {}, {"https://store.test/dev/wqf"}, game_view,
     no_popup, {}, {}, "com.WQF.escape"},
    {"third brand in lower case", RunningPlatform::android, false, "Android", {}, {}, {"https://store.test/dev/wqf"},
     game_view, no_popup, {}, {}, "com.wqf.escape"},
    {"the earlier brand wins", RunningPlatform::android, false, "Android", {}, {}, {"https://store.test/dev/k3m"},
     game_view, no_popup, {}, {}, "com.wqf.k3m"},
    {"no brand opens the game's own page", RunningPlatform::android, false, "Android", {}, {},
     {"market://details?id=com.example.escape"}, game_view, no_popup},
    {"sound steps to effects only", RunningPlatform::android, false, "Sound", {}, {}, {},
     {"Left_Menu/Sound/Effects"}, {"Left_Menu/Sound/All"}, {},
     [](GameRun& run) {
         // Stepping from all sound to effects only must stop the background music as its latest
         // audio action while the effects stay switched on.
         EXPECT_EQ(run.audio_log().back(), "stop Bg_snd");
         EXPECT_TRUE(Global::vfx_sound);
     }},
    {"a button without an action", RunningPlatform::android, false, "Coins", {}, {}, {}, game_view, no_popup},
};

struct MenuAction : MenuTest, ::testing::WithParamInterface<ActionCase> {};

TEST_P(MenuAction, DoesWhatItsNameSaysThenSaves) {
    const ActionCase& c = GetParam();
    GameRun run(dir.path(), GameSetup{.platform = c.platform, .package_build = c.package_build});
    // Set before enter starts the scene, the same order the shipped settings test uses.
    run.app.set_package_identifier(c.package_identifier);
    enter(run);
    auto& global = run.global();
    // Written after the scene has started, so these replace whatever the start left in the fields
    // and the expected addresses in the table are known exactly.
    global.walkthrough = "https://walk.test/room";
    global.youtube = "abc123";
    global.more_games = "https://games.test/all";
    global.android = "market://details?id=com.example.escape";
    // Everything counts as bought, so a press on Book, Video_Btn or Area_Show goes straight to its
    // action and no coins are involved.
    Global::book_activated = Global::video_activated = Global::area_activated = true;
    if (c.prepare) c.prepare(run);
    run.host.clear();
    // With the old save gone, finding the file afterwards proves that this press wrote it.
    // Removing a file that does not exist is not an error.
    fs::remove(save_file());

    platform::log::Capture log;
    press_menu(run, std::string("Left_Menu/") + c.button);

    EXPECT_EQ(messages(run), c.messages);
    EXPECT_EQ(scripts(run), c.scripts);
    EXPECT_EQ(run.urls->opened(), c.urls);
    for (const char* path : c.shown) EXPECT_TRUE(run.active(path)) << path;
    for (const char* path : c.hidden) EXPECT_FALSE(run.active(path)) << path;
    EXPECT_TRUE(fs::exists(save_file()));
    // Coins is the one button in the table without an action: it must log function_empty, and the
    // other rows must not. It still saves like the rest.
    EXPECT_EQ(log.contains("function_empty"), std::string(c.button) == "Coins");
    EXPECT_EQ(log.count(platform::log::Level::error), 0u);
    if (c.check) c.check(run);
}

INSTANTIATE_TEST_SUITE_P(SideMenu, MenuAction, ::testing::ValuesIn(action_cases), case_name<ActionCase>);

// The portal build makes the empty host list meaningful, since there buttons such as Home and
// Purchase answer with a message when they work. The coins would let a purchase through if the
// closed input did not stop it.
TEST_F(MenuTest, PressesWhileInputIsClosedAreIgnored) {
    GameRun run(dir.path(), GameSetup{.package_build = true});
    enter(run);
    Global::Coins = 100;
    Global::mouse_enabled = false;
    fs::remove(save_file());
    for (const char* button : {"Area_Show", "Book", "Home", "Purchase", "More_Games", "Sound"})
        press_menu(run, std::string("Left_Menu/") + button);
    EXPECT_EQ(Global::Coins, 100);
    EXPECT_FALSE(Global::area_activated);
    EXPECT_EQ(area_viewer_runs(run), 0);
    EXPECT_EQ(run.host.calls(), std::vector<HostCall>{});
    // A working press on Sound would have hidden All and shown Effects.
    EXPECT_TRUE(run.active("Left_Menu/Sound/All"));
    EXPECT_FALSE(fs::exists(save_file()));
}

// ---- popups over each screen ---------------------------------------------------------------

struct PopupCase {
    const char* what;
    std::function<void(GameRun&)> show;  // brings up the screen the popup opens over
    // The object checked together with the side menu and the inventory. It is the zoom container
    // when a view is open and the room in the other rows.
    const char* view;                    // what the popup hides
    bool restored;                       // closing shows the view, the side menu and the inventory again
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.what; }

// The first two rows are the game itself, which closing brings back. In the last three a screen of
// its own already covers the room, so showing the room again on close would put it behind or over
// that screen.
const PopupCase popup_cases[] = {
    {"room", [](GameRun&) {}, "Bg1", true},
    {"zoom view",
     [](GameRun& run) {
         // The flag and the container are set together, as both belong to an open zoom view; the
         // popup must then hide and restore the container, not the room.
         Global::zoom = true;
         run.at("zoom_container").set_active(true);
     },
     "zoom_container", true},
    {"title", [](GameRun& run) { run.at("Title").set_active(true); }, "Bg1", false},
    {"rewarded-video offer", [](GameRun& run) { press_menu(run, "Left_Menu/Purchase"); }, "Bg1", false},
    {"completion page", [](GameRun& run) { run.at("AndroidComplete").set_active(true); }, "Bg1", false},
};

struct Popup : MenuTest, ::testing::WithParamInterface<PopupCase> {};

// Escape opens the Exit popup over the screen the row set up, and ui_popup_close is called on that
// popup directly instead of through a button.
TEST_P(Popup, HidesTheGameAndCloseRestoresItUnlessAScreenOfItsOwnIsUp) {
    const PopupCase& c = GetParam();
    GameRun run(dir.path());
    enter(run);
    c.show(run);
    run.step();

    run.press(platform::Key::escape);
    EXPECT_TRUE(run.active("Exit"));
    for (const char* hidden : {c.view, "Left_Menu", "inventory"}) EXPECT_FALSE(run.active(hidden)) << hidden;

    // Closed by hand so that the later check can only pass if closing the popup opens input again.
    Global::mouse_enabled = false;
    ASSERT_TRUE(platform::call_method(run.global(), "ui_popup_close", &run.at("Exit")));
    EXPECT_FALSE(run.active("Exit"));
    EXPECT_TRUE(Global::mouse_enabled);
    // For rows that are not restored this demands that all three parts stay hidden, not just that
    // the popup is gone.
    for (const char* part : {c.view, "Left_Menu", "inventory"}) EXPECT_EQ(run.active(part), c.restored) << part;
}

INSTANTIATE_TEST_SUITE_P(SideMenu, Popup, ::testing::ValuesIn(popup_cases), case_name<PopupCase>);

// Does not call enter, so the game is still on its first title screen and no room has been shown
// yet; the popup table's title row instead raises the title over a game already entered.
TEST_F(MenuTest, TheTitleScreenPopupNeverShowsTheRoomBehindIt) {
    GameRun run(dir.path());
    testing_support::set_menu_settings(run.settings);
    run.start(testing_support::build_menu_scene());
    run.step();
    run.press(platform::Key::escape);
    ASSERT_TRUE(run.active("Exit"));
    ASSERT_TRUE(platform::call_method(run.global(), "ui_popup_close", &run.at("Exit")));
    EXPECT_TRUE(run.active("Title"));
    for (const char* hidden : {"Exit", "Bg1", "Left_Menu", "inventory"}) EXPECT_FALSE(run.active(hidden)) << hidden;
}

// ---- pages in a new tab ------------------------------------------------------------------------

// Addresses from the scene or the settings reach the web page only through the one opener that
// checks the scheme: a script address never runs in the page.
struct TabCase {
    const char* what;
    std::string address;
    // Whether the opener should accept the address. A refused one must leave an error in the log
    // and open nothing.
    bool opened;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.what; }

// The address with a quote is valid and must arrive unchanged, since it is handed over as data and
// not built into a script. The scheme check must ignore case, and an https address is still
// refused when it contains a line break.
const TabCase tab_cases[] = {
    {"plain address", "https://games.test/all", true},
    {"quote that would end a script call", "https://games.test/'),alert(1),('", true},
    {"script address", "javascript:alert(document.domain)", false},
    {"script address in capitals", "JavaScript:alert(1)", false},
    {"data address", "data:text/html,<script>alert(1)</script>", false},
    {"line break", "https://games.test/\n</script>", false},
};

struct NewTab : MenuTest, ::testing::WithParamInterface<TabCase> {};

// Sends one address down two routes, the More_Games button and walkthrough_fun, both of which open
// a page on the web outside the portal.
TEST_P(NewTab, EveryAddressGoesThroughTheSafeOpener) {
    const TabCase& c = GetParam();
    GameRun run(dir.path(), GameSetup{.platform = RunningPlatform::web});
    enter(run);
    run.global().more_games = c.address;
    run.global().walkthrough = c.address;

    platform::log::Capture log;
    press_menu(run, "Left_Menu/More_Games");
    ASSERT_TRUE(platform::call_method(run.global(), "walkthrough_fun", {}));
    EXPECT_EQ(scripts(run), std::vector<std::string>{});
    // Two copies because both routes must open it; a refused address expects an empty list.
    const std::vector<std::string> opened = c.opened ? std::vector<std::string>(2, c.address) : std::vector<std::string>();
    EXPECT_EQ(run.urls->opened(), opened);
    EXPECT_EQ(log.contains(platform::log::Level::error, "open_url: refused"), !c.opened);
}

INSTANTIATE_TEST_SUITE_P(SideMenu, NewTab, ::testing::ValuesIn(tab_cases), case_name<TabCase>);

struct WalkthroughCase {
    const char* what;
    RunningPlatform platform;
    bool package_build;
    std::vector<Message> messages;
    std::vector<std::string> scripts;
    std::vector<std::string> urls;
};

void PrintTo(const WalkthroughCase& c, std::ostream* os) { *os << c.what; }

// In the portal the message carries the video's id under the name "YouTube", unlike the side
// menu's video button, which sends "Youtube" as both name and value. Outside the portal the
// walkthrough address is opened on both platforms and the id is not used.
const WalkthroughCase walkthrough_cases[] = {
    {"in the portal the host shows the video", RunningPlatform::web, true, {{"YouTube", "abc123"}}, {}, {}},
    {"the web page opens a tab", RunningPlatform::web, false, {}, {}, {"https://walk.test/room"}},
    {"Android opens the page", RunningPlatform::android, false, {}, {}, {"https://walk.test/room"}},
};

struct Walkthrough : MenuTest, ::testing::WithParamInterface<WalkthroughCase> {};

TEST_P(Walkthrough, GoesWhereThePlatformShowsIt) {
    const WalkthroughCase& c = GetParam();
    GameRun run(dir.path(), GameSetup{.platform = c.platform, .package_build = c.package_build});
    enter(run);
    run.global().walkthrough = "https://walk.test/room";
    run.global().youtube = "abc123";
    ASSERT_TRUE(platform::call_method(run.global(), "walkthrough_fun", {}));
    EXPECT_EQ(messages(run), c.messages);
    EXPECT_EQ(scripts(run), c.scripts);
    EXPECT_EQ(run.urls->opened(), c.urls);
}

INSTANTIATE_TEST_SUITE_P(SideMenu, Walkthrough, ::testing::ValuesIn(walkthrough_cases), case_name<WalkthroughCase>);

// Of the three links the https and market ones open, in the order given, and the script one adds
// the single error. call_method must return true for the refused link as well, so a refusal is
// seen in the log and the opened list, not in the call's result.
TEST_F(MenuTest, LinksOpenOnlyAddressesTheDeviceAccepts) {
    GameRun run(dir.path());
    enter(run);
    platform::log::Capture log;
    for (const char* link : {"https://store.test/app", "javascript:alert(1)", "market://details?id=x"})
        ASSERT_TRUE(platform::call_method(run.global(), "link_open", std::string(link)));
    EXPECT_EQ(run.urls->opened(), (std::vector<std::string>{"https://store.test/app", "market://details?id=x"}));
    EXPECT_EQ(log.count(platform::log::Level::error), 1u);
}

// The shipped settings hold every page the side menu opens.
TEST_F(MenuTest, TheShippedSettingsHoldEveryPageTheMenuOpens) {
    // One identifier for each brand, with a directory and a run of its own so that no save or
    // opened address carries over to the next.
    for (const char* id : {"com.K3M.a", "com.Dolu.a", "com.WQF.a"}) {
        TempDir here;
        GameRun run(here.path());
        std::string error;
        ASSERT_TRUE(run.settings.load_file(fs::path(ESCAPE_CONTENT_DIR) / "settings.json", error)) << error;
        run.app.set_package_identifier(id);
        run.start(testing_support::build_menu_scene());
        run.step();
        // Without the unlock the video press would try to buy the button instead of opening the
        // page.
        Global::video_activated = true;
        run.global().youtube = "abc123";
        press_menu(run, "Left_Menu/Android");
        press_menu(run, "Left_Menu/Video_Btn");
        // Has to stop the test on a mismatch, because the next line reads the second address. The
        // store page is pressed first and the video second, so index 1 is the video's, and it must
        // end in the id set above.
        ASSERT_EQ(run.urls->opened().size(), 2u) << id;
        EXPECT_TRUE(run.urls->opened()[1].ends_with("abc123"));
    }
    // The portal's home address is not opened by either press, so it is read straight from a
    // second load of the same settings file.
    platform::Settings shipped;
    std::string error;
    ASSERT_TRUE(shipped.load_file(fs::path(ESCAPE_CONTENT_DIR) / "settings.json", error)) << error;
    EXPECT_TRUE(shipped.get_string("portal_home_url").starts_with("https://"));
}

}  // namespace
