// Click buttons under real pointer events: the glow and press looks, the shared gate that lets one
// click through per 0.2 s, the save after every accepted release, the action of each button name,
// a code lock's keys and the skip button, and the inventory panel arrows with their scroll limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/tween.hpp"
#include "scene/Click_fun.hpp"
#include "support/case_name.hpp"
#include "support/door_fixture.hpp"
#include "support/escape_process.hpp"
#include "support/expect_near.hpp"
#include "support/inventory_fixture.hpp"
#include "support/rooms_fixture.hpp"

using core::Global;
using platform::GameObject;
using platform::HostCall;
using platform::RunningPlatform;
using platform::Vec3;
using scene::Click_fun;
using testing_support::case_name;
using testing_support::click_on;
using testing_support::column_y;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::press_on;
using testing_support::release_pointer;
using testing_support::start_door_game;
using testing_support::TempDir;
using testing_support::wait_since;

namespace {

constexpr const char* hint_button = "/inventory/hint_btn";
constexpr const char* share_button = "/inventory/share";
constexpr float pitch = 121;  // one slot of the strip in its parent's space

// Counts whole log entries equal to "play " plus the name, over the entire run. A test that clicks
// during its setup must compare with an earlier count.
int played(const GameRun& run, const std::string& sound) {
    const std::vector<std::string> log = run.audio_log();
    return int(std::count(log.begin(), log.end(), "play " + sound));
}

void expect_scale(GameObject& object, Vec3 scale, const char* when) {
    testing_support::expect_near(object.local_scale, scale, object.path() + " " + when);
}

// Reads the file on disk, not Global::Coins, so it tells what was really saved. An unreadable save
// throws and fails the test instead of passing for some balance.
int saved_coins(const GameRun& run) {
    const auto record = testing_support::read_save(run.save_dir / "Escape.txt");
    if (!record) throw std::runtime_error("no readable save");
    return record->Coins;
}

// The host calls other than the save flushes of the web build.
std::vector<HostCall> host_calls(const GameRun& run) {
    std::vector<HostCall> calls;
    for (const HostCall& c : run.host.calls())
        if (c.name != "SyncFiles") calls.push_back(c);
    return calls;
}

// Opens zoom view `number` through its hotspot in the room; input is open again afterwards.
void open_zoom_view(GameRun& run, int number) {
    click_on(run, "/Bg1/zoom" + std::to_string(number));
    // Longer than the 0.2 s click gate that the hotspot click may close, so the caller's next
    // click is not refused for coming too soon.
    run.wait(0.3);
    // A failed ASSERT leaves this helper but not the test that called it; the macro also requires
    // the helper to return void.
    ASSERT_TRUE(Global::zoom);
    ASSERT_EQ(Global::current_zoom, number);
}

// A column of five fillers and `objects` collected objects.
void stock(int objects) {
    // Zeros stand for the fillers and objects are numbered from 1 behind them, so entry 5 is
    // object 1, the oldest. stock(6) gives 5 + 6 = 11 entries. The tests call this before
    // start_door_game, which builds the column from it.
    Global::inv_arr.assign(Global::start_slots, 0);
    for (int n = 1; n <= objects; ++n) Global::inv_arr.push_back(n);
}

// ---- press look, glow, gate, save ---------------------------------------------------------------

struct RefusedPress {
    const char* what;
    bool input_off;       // mouse_enabled cleared by some animation
    bool click_under_way;  // another button's click closed the gate less than 0.2 s ago
};

class RefusedPressTest : public ::testing::TestWithParam<RefusedPress> {};

TEST_P(RefusedPressTest, GlowShowsWhileHeldAndNothingElseHappens) {
    // Declared before the run and so destroyed after it: the save directory outlives the game that
    // writes there.
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    // No wait follows, so the gate closed by this click is still shut when the hint button is
    // pressed.
    if (GetParam().click_under_way) click_on(run, share_button);
    if (GetParam().input_off) Global::mouse_enabled = false;
    // Must come after the share click, whose accepted release saves. From here on, 77 can reach
    // the file only if the refused release wrongly saves.
    Global::Coins = 77;  // not saved yet
    GameObject& button = run.at(hint_button);

    press_on(run, hint_button);
    // A press look would be complete by now, so a scale still at 1 shows that none was started,
    // not that it was caught too early.
    run.wait(Click_fun::press_seconds);
    EXPECT_TRUE(run.active("/inventory/hint_btn/glow"));
    expect_scale(button, {1, 1, 1}, "held after a refused press");

    release_pointer(run);
    EXPECT_FALSE(run.active("/inventory/hint_btn/glow"));
    // Outlasts both the scale change and the 0.2 s gate, so a delayed effect of the refused click
    // would have shown up.
    run.wait(0.3);
    expect_scale(button, {1, 1, 1}, "after the release");
    EXPECT_NE(saved_coins(run), 77) << "a refused click saves nothing";
}

INSTANTIATE_TEST_SUITE_P(ClickFun, RefusedPressTest,
                         ::testing::Values(RefusedPress{"input off", true, false},
                                           RefusedPress{"another click under way", false, true}),
                         case_name<RefusedPress>);

TEST(ClickFun, PressWhoseReleaseWasRefusedHoldsTheGateUntilTheNextRelease) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    press_on(run, share_button);
    // The press has already set clk_enable to pressed. Refusing the release means the 0.2 s
    // countdown back to idle does not start, so the gate stays held.
    Global::mouse_enabled = false;  // an animation started while the button was held
    release_pointer(run);
    // With input open again, the held gate is the one thing left that can refuse the next press.
    Global::mouse_enabled = true;
    ASSERT_EQ(Click_fun::clk_enable, Click_fun::pressed);
    GameObject& button = run.at(hint_button);

    press_on(run, hint_button);
    run.wait(Click_fun::press_seconds);
    EXPECT_TRUE(run.active("/inventory/hint_btn/glow"));
    expect_scale(button, {1, 1, 1}, "held: the gate refused the press");
    // The gate is still held, so this release is the one that goes through.
    release_pointer(run);
    // Closed input is the sign that the release was accepted; click_lock later the gate and the
    // input are both free again.
    EXPECT_FALSE(Global::mouse_enabled);
    run.wait(Click_fun::click_lock);
    EXPECT_EQ(Click_fun::clk_enable, Click_fun::idle);
    EXPECT_TRUE(Global::mouse_enabled);
}

TEST(ClickFun, GlowShowsWhileAnAcceptedPressIsHeld) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    press_on(run, hint_button);
    EXPECT_TRUE(run.active("/inventory/hint_btn/glow"));
    EXPECT_EQ(Click_fun::clk_enable, Click_fun::pressed);
    release_pointer(run);
    EXPECT_FALSE(run.active("/inventory/hint_btn/glow"));
}

TEST(ClickFun, OneClickPerFifthOfASecondGetsThrough) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);

    press_on(run, share_button);
    // Taken before the release so that the later waits count from this moment, whatever time the
    // ignored clicks in between use up.
    const double released_at = run.world.time();
    release_pointer(run);
    EXPECT_EQ(played(run, "Clk_snd"), 1);
    EXPECT_FALSE(Global::mouse_enabled);

    // Any button, this one or another, within the 0.2 s.
    click_on(run, share_button);
    click_on(run, "/inventory/i_btn/ipanel_up");
    EXPECT_EQ(played(run, "Clk_snd"), 1) << "clicks within 0.2 s of a release are ignored";

    // Checking one frame before the limit and again at the limit pins the lock to 0.2 s within a
    // frame; a shorter or a longer lock fails one of the two.
    wait_since(run, released_at, Click_fun::click_lock - GameRun::frame);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_EQ(Click_fun::clk_enable, Click_fun::pressed);
    wait_since(run, released_at, Click_fun::click_lock);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Click_fun::clk_enable, Click_fun::idle);

    click_on(run, share_button);
    EXPECT_EQ(played(run, "Clk_snd"), 2);
}

TEST(ClickFun, AnAcceptedReleaseSaves) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    // Changed in memory alone; the file can show 77 only through the save made by the click below.
    Global::Coins = 77;
    click_on(run, hint_button);  // a name with no action of its own
    EXPECT_EQ(saved_coins(run), 77);
}

struct PressLook {
    const char* what;
    const char* button;
    Vec3 pressed;                 // 0.1 s into the hold
    // Empty when the button eases back instead of jumping; the moment of release is then left
    // unchecked and only the rest scale is compared.
    std::optional<Vec3> snapped;  // set at once by the release, if it is
    Vec3 rest;                    // 0.1 s after the release
};

class PressLookTest : public ::testing::TestWithParam<PressLook> {};

TEST_P(PressLookTest, ScalesOnPressAndRelease) {
    const PressLook& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    // The lock key sits inside zoom view 2, which has to be open before the key can be pressed.
    // The path prefix decides this, so a new row for that view needs no extra field.
    if (std::string(c.button).starts_with("/zoom_container/zoom2")) open_zoom_view(run, 2);
    GameObject& button = run.at(c.button);

    press_on(run, c.button);
    run.wait(Click_fun::press_seconds);
    expect_scale(button, c.pressed, "held");
    release_pointer(run);
    // No wait between the release and this check: a scale that eases back instead of snapping
    // would fail here.
    if (c.snapped) expect_scale(button, *c.snapped, "released");
    run.wait(Click_fun::press_seconds);
    expect_scale(button, c.rest, "at rest");
}

// The home button rests at 0.7 rather than 1, so its press to 0.6 is a small step and its release
// must not grow it to full size. The lock key stays at 1 throughout, which shows that it has no
// press look.
INSTANTIATE_TEST_SUITE_P(
    ClickFun, PressLookTest,
    ::testing::Values(PressLook{"plain button", share_button, {0.9f, 0.9f, 1}, std::nullopt, {1, 1, 1}},
                      PressLook{"panel arrow", testing_support::up_arrow, {0.8f, 0.8f, 1}, Vec3{1, 1, 1}, {1, 1, 1}},
                      PressLook{"home button", "/inventory/home_btn", {0.6f, 0.6f, 1}, Vec3{0.7f, 0.7f, 1}, {0.7f, 0.7f, 1}},
                      PressLook{"code lock key", testing_support::lock_key, {1, 1, 1}, Vec3{1, 1, 1}, {1, 1, 1}}),
    case_name<PressLook>);

// ---- the action of each button name -----------------------------------------------------------

struct ButtonAction {
    const char* what;
    const char* button;
    RunningPlatform platform = RunningPlatform::other;
    bool package_build = false;
    // 0 opens none. A row whose button lies inside a view must name that view, or the click has
    // nothing to hit.
    int zoom_view = 0;  // opened first through its hotspot
    // What the accepted click did.
    int click_sounds = 0;
    // The defaults from here down describe an accepted click with no effect of its own, so a row
    // lists just what its button does.
    std::vector<HostCall> host{};
    std::vector<std::string> urls{};
    // Compared only when zoom_view is 2; a value given in a row for another view is not checked.
    std::vector<std::string> lock{};
    bool paused = false;
};

class ButtonActionTest : public ::testing::TestWithParam<ButtonAction> {};

TEST_P(ButtonActionTest, ActsByName) {
    const ButtonAction& c = GetParam();
    TempDir dir;
    GameRun run(dir.path(), GameSetup{.platform = c.platform, .package_build = c.package_build});
    start_door_game(run);
    // The two fields get different values, so the package build row proves that the host is sent
    // youtube ("abc123") and not walkthrough.
    run.global().walkthrough = "https://example.com/walkthrough";
    run.global().youtube = "abc123";
    if (c.zoom_view) open_zoom_view(run, c.zoom_view);
    // Opening the view may itself play the click sound, so only the difference counts. Clearing
    // the host calls next drops those of the start-up for the same reason.
    const int sounds_before = played(run, "Clk_snd");
    run.host.clear();

    click_on(run, c.button);
    EXPECT_EQ(played(run, "Clk_snd") - sounds_before, c.click_sounds);
    EXPECT_EQ(host_calls(run), c.host);
    EXPECT_EQ(run.urls->opened(), c.urls);
    EXPECT_EQ(run.audio.paused(), c.paused);
    if (c.zoom_view == 2) {
        EXPECT_EQ(testing_support::lock_calls(run), c.lock);
    }
    // The common steps: input shut for 0.2 s, then open again.
    EXPECT_FALSE(Global::mouse_enabled);
    // Waiting exactly click_lock also shows that no action in the table keeps the input closed for
    // longer than the common gate.
    run.wait(Click_fun::click_lock);
    EXPECT_TRUE(Global::mouse_enabled);
}

// The links expected from the two buttons. On the web they arrive inside a window.open script
// passed to the host, elsewhere as a plain entry in the opened URLs.
const std::string portal = "https://portal.example.com/home";
const std::string store = "market://details?id=com.example.escape";

INSTANTIATE_TEST_SUITE_P(
    ClickFun, ButtonActionTest,
    ::testing::Values(
        ButtonAction{.what = "share", .button = share_button, .click_sounds = 1},
        ButtonAction{.what = "portal logo in the web page",
                     .button = "/inventory/Web_logo",
                     .platform = RunningPlatform::web,
                     .urls = {portal}},
        ButtonAction{.what = "portal logo on the desktop", .button = "/inventory/Web_logo", .urls = {portal}},
        ButtonAction{.what = "store link in the web page",
                     .button = "/inventory/Android_link",
                     .platform = RunningPlatform::web,
                     .urls = {store}},
        ButtonAction{.what = "store link on the desktop", .button = "/inventory/Android_link", .urls = {store}},
        ButtonAction{.what = "walkthrough in a package build",
                     .button = "/inventory/Walkthrough",
                     .platform = RunningPlatform::web,
                     .package_build = true,
                     .host = {{"send_message_fun", {"Room_Quest_1", "YouTube", "abc123"}}}},
        ButtonAction{.what = "walkthrough elsewhere", .button = "/inventory/Walkthrough", .platform = RunningPlatform::web},
        ButtonAction{.what = "sound", .button = "/inventory/sound", .paused = true},
        ButtonAction{.what = "home", .button = "/inventory/home_btn"},
        ButtonAction{.what = "a name without an action", .button = hint_button},
        ButtonAction{.what = "code lock key", .button = testing_support::lock_key, .zoom_view = 2, .lock = {"click_fun b1"}},
        ButtonAction{.what = "skip over a view without a lock", .button = testing_support::skip_btn, .zoom_view = 1},
        ButtonAction{.what = "close", .button = testing_support::close_btn, .zoom_view = 1, .click_sounds = 1},
        ButtonAction{.what = "panel arrow", .button = testing_support::up_arrow, .click_sounds = 1}),
    case_name<ButtonAction>);

// The names the release acts on, which the scene check warns about when a button has none of them.
TEST(ClickFun, ActsOnItsNamesOnly) {
    const struct {
        const char* name;
        bool acts;
    } cases[] = {
        {"ipanel_down", true}, {"ipanel_up", true},    {"zoom_close", true},   {"share", true},
        {"Web_logo", true},    {"Android_link", true}, {"Walkthrough", true},  {"sound", true},
        {"skip", true},        {"home_btn", true},     {"hint_btn", false},    {"Sound", false},
        {"zoom_close2", false}, {"b1", false},         {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Click_fun::acts_on(c.name), c.acts) << '"' << c.name << '"';
}

// The shipped web build's portal logo opens portal_home_url through the safe opener: an address
// that is not http, https or market is refused and never reaches the page as script.
TEST(ClickFun, TheShippedPortalLogoRefusesAScriptAddress) {
    struct Case {
        const char* address;
        bool refused;
    } cases[] = {
        {"javascript:alert(1)", true},
        {"https://portal.test/home", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        TempDir dir;
        const std::filesystem::path script = dir.path() / "script.txt", errors = dir.path() / "stderr.txt";
        std::ofstream(script) << "click /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.0\n"
                                 "click /inventory/Web_logo\nwait 0.5\n";
        const auto r = testing_support::run_headless(std::filesystem::path(ESCAPE_CONTENT_DIR) / "scene.json",
                                                     dir.path() / "save", script,
                                                     std::string("--platform web --set 'portal_home_url=") + c.address + "'",
                                                     errors.string());
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.out.find("window.open"), std::string::npos);
        const std::string refusal = std::string("open_url: refused '") + c.address + "': not an http, https or market address";
        EXPECT_EQ(testing_support::read_bytes(errors).find(refusal) != std::string::npos, c.refused);
    }
}

TEST(ClickFun, CloseButtonGoesBackToTheRoom) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    open_zoom_view(run, 1);
    ASSERT_TRUE(run.active("/zoom_container/zoom1"));
    // The room is hidden while a zoom view is open, so closing has to do two things: hide the view
    // with its background and show the room again.
    ASSERT_FALSE(run.active("/Bg1"));

    click_on(run, testing_support::close_btn);
    EXPECT_FALSE(Global::zoom);
    EXPECT_FALSE(run.active("/zoom_container/zoom1"));
    EXPECT_FALSE(run.active("/zoom_container/bg"));
    EXPECT_TRUE(run.active("/Bg1"));
}

TEST(ClickFun, SoundButtonTogglesPausedAudioOnEachAcceptedClick) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    // Three passes go off, on and off again, so a button that can only pause, or toggles just
    // once, fails.
    for (bool paused : {true, false, true}) {
        click_on(run, "/inventory/sound");
        EXPECT_EQ(run.audio.paused(), paused);
        // The off mark must follow the audio state, so it is active exactly while the audio is
        // paused.
        EXPECT_EQ(run.active("/inventory/sound/off"), paused);
        click_on(run, "/inventory/sound");  // within 0.2 s: ignored
        EXPECT_EQ(run.audio.paused(), paused);
        // Opens the gate for the next pass; without it the next first click would be ignored like
        // the second one here.
        run.wait(Click_fun::click_lock);
    }
}

TEST(ClickFun, SkipOverACodeLockSkipsItAtThePress) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    open_zoom_view(run, 2);
    // A reference to the live list, so calls made later appear in it without fetching it again.
    std::vector<std::string>& calls = testing_support::lock_calls(run);

    press_on(run, testing_support::skip_btn);
    // Checked while the pointer is still down: skipping acts at the press, unlike the lock's keys,
    // which wait for the release.
    EXPECT_EQ(calls, std::vector<std::string>{"skip_fun"});
    run.wait(Click_fun::press_seconds);
    expect_scale(run.at(testing_support::skip_btn), {1, 1, 1}, "held: a skip of the lock has no press look");
    release_pointer(run);
    EXPECT_EQ(calls, std::vector<std::string>{"skip_fun"}) << "the release adds nothing";
}

TEST(ClickFun, EachSkipOfACodeLockTakesOneClick) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    open_zoom_view(run, 2);
    std::vector<std::string>& calls = testing_support::lock_calls(run);

    for (int skip = 1; skip <= 2; ++skip) {
        press_on(run, testing_support::skip_btn);
        // Input is closed by the time of the release, as in the refused release of a share click.
        // There the gate stays held; after a skip it must still return to idle, or the second
        // press would be refused and the count would stay at 1.
        Global::mouse_enabled = false;  // the lock's skip animation runs
        release_pointer(run);
        run.wait(Click_fun::click_lock);
        Global::mouse_enabled = true;  // the animation is over
        EXPECT_EQ(Click_fun::clk_enable, Click_fun::idle) << "after skip " << skip;
        // Exactly one call per pass: a larger count would mean that the release skipped as well, a
        // smaller one that the press was refused.
        EXPECT_EQ(calls.size(), std::size_t(skip)) << "one click is one skip";
    }
}

TEST(ClickFun, CodeLockKeyIsReportedOnlyOnAnAcceptedRelease) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    open_zoom_view(run, 2);
    std::vector<std::string>& calls = testing_support::lock_calls(run);

    press_on(run, testing_support::lock_key);
    EXPECT_TRUE(calls.empty());
    Global::mouse_enabled = false;  // the lock's own animation from an earlier key
    release_pointer(run);
    // The refused release drops b1 for good; it is not reported later, when input opens again.
    EXPECT_TRUE(calls.empty());

    Global::mouse_enabled = true;
    // The press on b2 is refused by the held gate, but its release finds the gate still pressed
    // and input open, so it is accepted. The key under that release is reported, hence b2 and not
    // b1.
    click_on(run, "/zoom_container/zoom2/b2");  // the gate still held from the first press lets this release through
    EXPECT_EQ(calls, std::vector<std::string>{"click_fun b2"});
}

// ---- panel arrows and the scroll limits ---------------------------------------------------------

// Clicks `arrow` `times` times, each after the previous step has ended, noting the column's y.
std::vector<float> scroll(GameRun& run, const char* arrow, int times) {
    std::vector<float> ys;
    for (int i = 0; i < times; ++i) {
        click_on(run, arrow);
        // Runs a little past the arrow lock, so each click meets free arrows. An unchanged y then
        // means that a limit refused the step, not that the click came too early.
        run.wait(Global::panel_scroll_lock + 0.05);
        ys.push_back(column_y(run));
    }
    return ys;
}

TEST(PanelArrows, TenEntriesNeverScroll) {
    TempDir dir;
    GameRun run(dir.path());
    // Five fillers and five objects make 10 entries, the largest column that must stay still.
    stock(5);
    start_door_game(run);
    ASSERT_EQ(run.at("/inventory/Boxes").child_count(), 10u);
    const float start = column_y(run);
    // The oldest object is below the window, but the fillers and five objects never scroll.
    ASSERT_LT(run.at("/inventory/Boxes").child(5)->world_position().y * 100, testing_support::window_bottom);

    EXPECT_EQ(scroll(run, testing_support::down_arrow, 2), (std::vector<float>{start, start}));
    EXPECT_EQ(scroll(run, testing_support::up_arrow, 1), (std::vector<float>{start}));
    // Two down clicks and one up click: the sound belongs to the accepted click, not to a step
    // that succeeds.
    EXPECT_EQ(played(run, "Clk_snd"), 3) << "a refused scroll still clicks";
}

TEST(PanelArrows, ElevenEntriesScrollUntilTheOldestObjectShowsAndBack) {
    TempDir dir;
    GameRun run(dir.path());
    // One object more than the column that stays still: 5 + 6 = 11 entries.
    stock(6);
    start_door_game(run);
    const float y0 = column_y(run);

    // The oldest object (child 5) starts 4.5 pitches under the newest; the window's bottom is
    // 2.5 pitches under it, so three steps bring it in and the fourth is refused.
    EXPECT_EQ(scroll(run, testing_support::down_arrow, 4),
              (std::vector<float>{y0 + pitch, y0 + 2 * pitch, y0 + 3 * pitch, y0 + 3 * pitch}));
    // Back down until the newest slot is inside the window again.
    EXPECT_EQ(scroll(run, testing_support::up_arrow, 4), (std::vector<float>{y0 + 2 * pitch, y0 + pitch, y0, y0}));
}

TEST(PanelArrows, AStepTakesHalfASecondAndHoldsTheArrowsFor0_6s) {
    TempDir dir;
    GameRun run(dir.path());
    stock(8);
    start_door_game(run);
    const float y0 = column_y(run);

    press_on(run, testing_support::down_arrow);
    const double released_at = run.world.time();
    release_pointer(run);
    EXPECT_FALSE(Global::i_box_move);
    wait_since(run, released_at, Global::panel_scroll_seconds / 2);
    EXPECT_NEAR(column_y(run), y0 + pitch * 0.75f, 1e-2);  // out-quad half way

    // Past the click gate, but the step still holds the arrows.
    click_on(run, testing_support::down_arrow);
    click_on(run, testing_support::up_arrow);
    wait_since(run, released_at, Global::panel_scroll_lock - GameRun::frame);
    EXPECT_FLOAT_EQ(column_y(run), y0 + pitch);
    EXPECT_FALSE(Global::i_box_move);
    wait_since(run, released_at, Global::panel_scroll_lock);
    EXPECT_TRUE(Global::i_box_move);

    click_on(run, testing_support::down_arrow);
    run.wait(Global::panel_scroll_lock);
    EXPECT_FLOAT_EQ(column_y(run), y0 + 2 * pitch);
}

TEST(PanelArrows, MissingLimitMarkerIsReportedAndNothingMoves) {
    TempDir dir;
    GameRun run(dir.path());
    stock(6);
    auto scene = testing_support::build_door_scene();
    // The marker still exists but no longer under this path, so the lookup fails. It has to be
    // moved before the scene is handed over to the game below.
    scene->find("inventory/i_btn/bot_limit")->set_parent(*scene);  // no longer where the arrows look
    start_door_game(run, std::move(scene));
    const float y0 = column_y(run);
    // Opened after the start, so the error found below comes from the arrow click and not from
    // loading the scene.
    platform::log::Capture log;
    click_on(run, testing_support::down_arrow);
    run.wait(Global::panel_scroll_lock);
    EXPECT_TRUE(log.contains(platform::log::Level::error, "inventory/i_btn/bot_limit"));
    EXPECT_FLOAT_EQ(column_y(run), y0);
    // The failed lookup must leave the arrows free; if the flag stayed false, each later arrow
    // click would be refused.
    EXPECT_TRUE(Global::i_box_move);
}

}  // namespace
