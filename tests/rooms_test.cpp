// Walking through rooms: the arrows and jump spots under real pointer events, the shared press
// state that lets one switch through per 0.2 s, what a room does when it is shown (arrows, seen
// clues, saves, the new-room ad) and the area viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/AdRequests.hpp"
#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "scene/Area_Show.hpp"
#include "scene/Bg_Enter.hpp"
#include "scene/Bgmove.hpp"
#include "scene/room_checks.hpp"
#include "support/case_name.hpp"
#include "support/expect_near.hpp"
#include "support/rooms_fixture.hpp"

using core::Global;
using platform::GameObject;
using platform::RunningPlatform;
using platform::Vec3;
using scene::Bgmove;
using testing_support::case_name;
using testing_support::click_on;
using testing_support::expect_near;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::press_on;
using testing_support::release_pointer;
using testing_support::show_first_room;
using testing_support::start_rooms;
using testing_support::TempDir;

namespace {

// Both arrows live under /inventory rather than in a room, so one pair serves all the rooms and
// has to be moved, turned or hidden each time another room is shown.
constexpr const char* left_arrow = "/inventory/left_arw";
constexpr const char* right_arrow = "/inventory/right_arw";
// Longer than the 0.2 s a switch keeps the way shut.
constexpr double after_switch = 0.3;

// The ad adapter of an Android build, counting what it is asked for.
class CountingAds : public platform::ComponentOf<CountingAds>, public core::AdRequests {
public:
    // Counts per component instead of in a static, so each test case that builds its own adapter
    // starts again from 0.
    int interstitials = 0;
    void ShowInterestialAds() override { ++interstitials; }
    void ShowRewardedAds() override {}
};

// The lambda exists for its side effect: it runs while the statics are initialised, which puts the
// component type in the registry before a test body adds it to a scene.
const bool registered = [] {
    platform::registry().add<CountingAds>("RoomsCountingAds");
    return true;
}();

// Compares whole log entries, so a sound whose name merely starts with the given one is not
// counted.
int sounds_played(const GameRun& run, const std::string& name) {
    const std::vector<std::string> log = run.audio_log();
    return int(std::count(log.begin(), log.end(), "play " + name));
}

// Asks for each room of the fixture in ascending order. Comparing the result with a single number
// therefore checks two things at once: the target room is shown and the others are hidden.
std::vector<int> active_rooms(GameRun& run) {
    std::vector<int> shown;
    for (int room : {1, 2, 3, 12})
        if (run.active("/Bg" + std::to_string(room))) shown.push_back(room);
    return shown;
}

// Passes the object's path along, so that a failure names the object whose scale was off.
void expect_scale(GameObject& object, Vec3 scale) {
    expect_near(object.local_scale, scale, object.path());
}

// ---- switching rooms -------------------------------------------------------------------------

struct WalkCase {
    const char* what;
    std::vector<const char*> clicks;  // each followed by a pause longer than the switch lock
    int room;
    // Compared with Global's neighbour numbers as well as with the arrows' visibility, so a hidden
    // arrow must also have its number set back to 0.
    int left_num, right_num;    // the room's neighbours; 0 hides that arrow
    float left_rot, right_rot;  // of the arrows shown
};

// GoogleTest finds this overload through the argument's namespace and prints the description in
// place of the raw bytes of the struct.
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.what; }

// The walk starts in room 1. One click on the right arrow leads to room 2, whose left arrow goes
// to 1 turned by 180 and whose right arrow goes to 3 turned by -90. Where a neighbour is 0 the
// rotation is a filler that the test does not compare.
const WalkCase walk_cases[] = {
    {"right arrow", {right_arrow}, 2, 1, 3, 180, -90},
    {"right then left arrow", {right_arrow, left_arrow}, 1, 0, 2, 0, 0},
    {"right arrow twice: a room without arrows", {right_arrow, right_arrow}, 3, 0, 0, 0, 0},
    {"jump spot", {"/Bg1/jmp3"}, 3, 0, 0, 0, 0},
    {"jump spot and back by another", {"/Bg1/jmp3", "/Bg3/jmp1"}, 1, 0, 2, 0, 0},
    {"jump spot to a two-digit room", {"/Bg1/jmp3", "/Bg3/go_12"}, 12, 0, 0, 0, 0},
};

class RoomWalk : public ::testing::TestWithParam<WalkCase> {};

// Plays the clicks of one case and then checks the end state from several sides: the room number,
// the visible room, both arrows, the sounds and the two gates that hold back input.
TEST_P(RoomWalk, ShowsTheTargetRoomWithItsArrows) {
    const WalkCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    start_rooms(run);
    show_first_room(run);
    for (const char* target : c.clicks) {
        click_on(run, target);
        // Without this pause the next click would fall into the lock and be ignored. After the
        // last click it also gives the lock time to end, which the checks of mouse_enabled and
        // bgmove_enable below depend on.
        run.wait(after_switch);
    }

    EXPECT_EQ(Global::current_bg, c.room);
    EXPECT_EQ(active_rooms(run), std::vector<int>{c.room});
    GameObject& left = run.at(left_arrow);
    GameObject& right = run.at(right_arrow);
    EXPECT_EQ(left.active_self(), c.left_num != 0);
    EXPECT_EQ(right.active_self(), c.right_num != 0);
    // A hidden arrow may keep the rotation of an earlier room, so the angle is compared just for
    // an arrow that is shown.
    if (c.left_num != 0) {
        EXPECT_EQ(left.local_euler.z, c.left_rot);
    }
    if (c.right_num != 0) {
        EXPECT_EQ(right.local_euler.z, c.right_rot);
    }
    EXPECT_EQ(Global::left_bg_num, c.left_num);
    EXPECT_EQ(Global::right_bg_num, c.right_num);
    // One sound per click shows that no click was swallowed and none switched twice, which the
    // final room number alone could not tell.
    EXPECT_EQ(sounds_played(run, "Bgmove_snd"), int(c.clicks.size()));
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Bgmove::bgmove_enable, Bgmove::idle);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomWalk, ::testing::ValuesIn(walk_cases), case_name<WalkCase>);

TEST(RoomNavigation, ArrowsDrawAboveTheRoomButJumpSpotsKeepTheirOrder) {
    TempDir dir;
    GameRun run(dir.path());
    start_rooms(run);
    show_first_room(run);
    click_on(run, right_arrow);  // room 2 shows the left arrow too
    // The scene's navigation sprites do not all get the same order: the arrows are raised to 10,
    // while the jump spot below stays at 0. That spot is looked up while its room 1 is hidden,
    // since room 2 is now the one on show.
    EXPECT_EQ(run.at(left_arrow).get<platform::Sprite>()->sorting_order, 10);
    EXPECT_EQ(run.at(right_arrow).get<platform::Sprite>()->sorting_order, 10);
    EXPECT_EQ(run.at("/Bg1/jmp3").get<platform::Sprite>()->sorting_order, 0);
}

// Follows bgmove_enable through one full cycle, from pressed to switching and back to idle,
// together with the scale and the input gate that change along with it.
TEST(RoomNavigation, APressShrinksTheArrowAndTheSwitchWaitsForTheRelease) {
    TempDir dir;
    GameRun run(dir.path());
    start_rooms(run);
    show_first_room(run);
    GameObject& arrow = run.at(right_arrow);

    press_on(run, right_arrow);
    // The button is still held here. The arrow has gone from 100 to 90, but the room must not
    // change before the release.
    run.wait(0.1);
    expect_scale(arrow, {90, 90, 1});
    EXPECT_EQ(Global::current_bg, 1);
    EXPECT_EQ(Bgmove::bgmove_enable, Bgmove::pressed);

    // The room number changes during the release itself, with no wait in between, while the input
    // gate stays shut until the lock runs out.
    release_pointer(run);
    EXPECT_EQ(Global::current_bg, 2);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_EQ(Bgmove::bgmove_enable, Bgmove::switching);
    run.wait(after_switch);
    expect_scale(arrow, {100, 100, 1});
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Bgmove::bgmove_enable, Bgmove::idle);
}

struct DoubleClickCase {
    double gap;  // from the first release to the second press
    // Room 2 means that the second click was ignored. Room 3 means that it counted, since the
    // right arrow of room 2 leads on to room 3.
    int room;
};

class DoubleClick : public ::testing::TestWithParam<DoubleClickCase> {};

// What matters is when the second press comes, not its release. With a gap of 0.15 s the press
// falls inside the 0.2 s lock, but its release comes 0.1 s later, at about 0.25 s, when the lock
// is over. Still nothing switches, because the press was never taken.
TEST_P(DoubleClick, SwitchesOncePerTwoTenthsOfASecond) {
    TempDir dir;
    GameRun run(dir.path());
    start_rooms(run);
    show_first_room(run);
    GameObject& arrow = run.at(right_arrow);

    click_on(run, right_arrow);
    run.wait(GetParam().gap);
    press_on(run, right_arrow);
    run.wait(0.1);
    const bool second_counts = GetParam().room == 3;
    // A press within the lock neither shrinks the arrow nor switches rooms.
    expect_scale(arrow, second_counts ? Vec3{90, 90, 1} : Vec3{100, 100, 1});
    release_pointer(run);
    run.wait(after_switch);

    EXPECT_EQ(Global::current_bg, GetParam().room);
    EXPECT_EQ(active_rooms(run), std::vector<int>{GetParam().room});
    // The sound count separates an ignored click from one that was taken but led nowhere: a press
    // inside the lock must leave it at 1.
    EXPECT_EQ(sounds_played(run, "Bgmove_snd"), second_counts ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Rooms, DoubleClick,
                         ::testing::Values(DoubleClickCase{0.05, 2}, DoubleClickCase{0.15, 2}, DoubleClickCase{0.3, 3}));

// A release while the input gate is shut leaves the press standing; the release that ends the
// next press, on any navigation object, then switches, and that object takes the scale the first
// press saved.
TEST(RoomNavigation, APressLeftStandingLetsTheNextReleaseSwitch) {
    TempDir dir;
    GameRun run(dir.path());
    start_rooms(run);
    show_first_room(run);

    // This press is taken: it sets the shared state to pressed and stores the arrow's scale of
    // 100.
    press_on(run, right_arrow);
    Global::mouse_enabled = false;  // as an animation elsewhere would
    // With the gate shut the release does nothing, so the state stays pressed although no button
    // is down any more.
    release_pointer(run);
    EXPECT_EQ(Global::current_bg, 1);
    EXPECT_EQ(Bgmove::bgmove_enable, Bgmove::pressed);

    Global::mouse_enabled = true;
    GameObject& spot = run.at("/Bg1/jmp3");
    // The state is not idle, so this press neither shrinks the spot nor stores its scale of 1.
    press_on(run, "/Bg1/jmp3");
    run.wait(0.1);
    expect_scale(spot, {1, 1, 1});  // the press itself was ignored
    // The state is still pressed from the arrow, so the release goes through. It uses the target
    // of the object under the pointer, hence room 3 from the jump spot and not room 2 from the
    // arrow.
    release_pointer(run);
    EXPECT_EQ(Global::current_bg, 3);
    run.wait(after_switch);
    expect_scale(spot, {100, 100, 1});  // the arrow's scale, saved by the first press
    expect_scale(run.at(right_arrow), {100, 100, 1});  // reset when room 3 was shown
}

// ---- what a room does when it is shown -------------------------------------------------------

struct SeenCase {
    const char* seen_true;
    // Lists the entries that could be read, also when another entry of the same text is faulty.
    std::vector<int> seen;
    size_t saves;  // at the first showing: one for the showing, one per clue
    // A faulty entry logs exactly one error and does not stop the ones after it from being marked.
    bool fault = false;
};

// The quotes keep a leading space, as in the case " 4, 17", visible in the test output.
void PrintTo(const SeenCase& c, std::ostream* os) { *os << '"' << c.seen_true << '"'; }

class SeenTrue : public ::testing::TestWithParam<SeenCase> {};

// In the web build every save asks the page to flush its files, which counts the saves.
TEST_P(SeenTrue, MarksTheCluesAtTheFirstShowingWithASaveEach) {
    const SeenCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path(), GameSetup{.platform = RunningPlatform::web});
    auto scene = testing_support::build_rooms_scene();
    // The text has to be in place before start_rooms takes over the scene, because the first
    // showing of room 1 reads it.
    scene->find("Bg1")->get<scene::Bg_Enter>()->seen_true = c.seen_true;
    start_rooms(run, std::move(scene));
    // Drops the requests made during start-up, so that the count below covers the first showing
    // alone.
    run.host.clear();

    platform::log::Capture log;
    show_first_room(run);
    EXPECT_EQ(Global::seen_arr.set_indices(), c.seen);
    EXPECT_EQ(run.host.count("SyncFiles"), c.saves);
    EXPECT_EQ(log.count(platform::log::Level::error), c.fault ? 1u : 0u);
    // Reads the file back from disk, so the marks are checked where the next start would find them
    // and not just in memory.
    const auto saved = testing_support::read_save(dir.path() / "Escape.txt");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->resume);
    for (int i : c.seen) EXPECT_TRUE(saved->seen_arr[size_t(i)]) << i;

    // A return shows the room again (one save) but marks nothing a second time.
    Global::seen_arr.clear();
    // Leaves for room 2 so that the left arrow can lead back. The wait after it keeps the second
    // click out of the lock.
    click_on(run, right_arrow);
    run.wait(after_switch);
    // Cleared once more, since the saves made on the way to room 2 must not count towards the
    // return.
    run.host.clear();
    click_on(run, left_arrow);
    EXPECT_EQ(Global::current_bg, 1);
    // The array was emptied before leaving, so a clue marked a second time would show up here.
    EXPECT_EQ(Global::seen_arr.set_indices(), std::vector<int>{});
    EXPECT_EQ(run.host.count("SyncFiles"), 1u);
}

// In "5,x" the 5 is marked and the x is the fault, which gives 1 + 1 = 2 saves and one error. In
// "3,,8" the gap is the fault and both clues still count, which gives 1 + 2 = 3 saves.
INSTANTIATE_TEST_SUITE_P(Rooms, SeenTrue,
                         ::testing::Values(SeenCase{"3,8", {3, 8}, 3}, SeenCase{"", {}, 1}, SeenCase{"12", {12}, 2},
                                           SeenCase{" 4, 17", {4, 17}, 3}, SeenCase{"5,x", {5}, 2, true},
                                           SeenCase{"3,,8", {3, 8}, 3, true}));

// The scene is used as the fixture builds it, so the list 3,8 on the overlay is the clue text that
// room 1 already carries.
TEST(RoomShowing, ATestingBuildShowsTheRoomsCluesOnTheOverlay) {
    TempDir dir;
    GameRun run(dir.path(), GameSetup{.testing = true});
    start_rooms(run);
    show_first_room(run);
    EXPECT_TRUE(run.active("/testing_mc"));
    EXPECT_EQ(run.text("/testing_mc/clue"), "Hint Showing-3,8");
    EXPECT_EQ(run.text("/testing_mc/solve_Progress"), "%-0");
}

struct AdCase {
    const char* what;
    RunningPlatform platform;
    // Value given to Global::New_BG_Ita_Enable. The cases show that Android obeys it while the web
    // build asks for its ad either way.
    bool new_bg_ita_enable;
    int adapter_ads;  // interstitials asked of the ad adapter
    size_t page_ads;  // gd_ad_fun calls of the web page, start-up's left out
};

void PrintTo(const AdCase& c, std::ostream* os) { *os << c.what; }

class NewRoomAd : public ::testing::TestWithParam<AdCase> {};

TEST_P(NewRoomAd, TheTurnedRoomAsksOncePerRun) {
    const AdCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path(), GameSetup{.platform = c.platform});
    auto scene = testing_support::build_rooms_scene();
    GameObject& adapter = scene->add_child("VantorAds");
    // The reference stays good after the scene is handed over below, because moving the owning
    // pointer does not move the objects it owns.
    CountingAds& ads = adapter.add<CountingAds>();
    scene->get<Global>()->VantorAds = &adapter;
    start_rooms(run, std::move(scene));
    // Set after start-up and before the first room is shown, so the whole walk runs under the
    // value of the case.
    Global::New_BG_Ita_Enable = c.new_bg_ita_enable;
    run.host.clear();
    show_first_room(run);

    // Room 2 (its right arrow turned -90) twice, rooms 1 and 3 between.
    for (const char* target : {right_arrow, left_arrow, right_arrow, right_arrow, "/Bg3/jmp1", right_arrow}) {
        // From room 1 the six clicks lead to rooms 2, 1, 2, 3, 1 and 2. The turned room is thus
        // entered three times, and a count of 1 shows that the later entries ask for nothing.
        click_on(run, target);
        run.wait(after_switch);
    }
    // Confirms that the walk got to its end; had a click been ignored, the ad counts would prove
    // little.
    EXPECT_EQ(Global::current_bg, 2);
    EXPECT_EQ(ads.interstitials, c.adapter_ads);
    EXPECT_EQ(run.host.count("gd_ad_fun"), c.page_ads);
}

INSTANTIATE_TEST_SUITE_P(Rooms, NewRoomAd,
                         ::testing::Values(AdCase{"android", RunningPlatform::android, true, 1, 0},
                                           AdCase{"android switched off", RunningPlatform::android, false, 0, 0},
                                           AdCase{"web", RunningPlatform::web, true, 0, 1},
                                           AdCase{"web ignores the switch", RunningPlatform::web, false, 0, 1},
                                           AdCase{"ios has no page", RunningPlatform::ios, true, 0, 0}),
                         case_name<AdCase>);

// ---- the area viewer -------------------------------------------------------------------------

struct AreaCase {
    const char* what;
    std::vector<int> solved, collected;  // code_arr and obj_arr entries set
    std::vector<int> marked;             // markers shown
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.what; }

class AreaViewer : public ::testing::TestWithParam<AreaCase> {};

// Sets the finished spots, opens the viewer and compares all five markers with the room's
// children, both the ones that must show and the ones that must not.
TEST_P(AreaViewer, MarksOnlyTheUnfinishedSpots) {
    const AreaCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    start_rooms(run);
    show_first_room(run);
    for (int n : c.solved) Global::code_arr.set(n, true);
    for (int n : c.collected) Global::obj_arr.set(n, true);
    Global::area_activated = true;

    // Calls the menu handler directly with the menu object instead of clicking on it, then runs
    // one step before the markers are read.
    run.global().left_menu_fun(&run.at("/Left_Menu/Area_Show"));
    run.step();

    GameObject& room = run.at("/Bg1");
    for (int i = 1; i <= 5; ++i) {
        GameObject& marker = run.at("/Area_Shower/Area" + std::to_string(i));
        const bool marked = std::find(c.marked.begin(), c.marked.end(), i) != c.marked.end();
        EXPECT_EQ(marker.active_self(), marked) << marker.path();
        // Being active is not enough for a marker to be seen, so its particle emitter has to agree
        // with it.
        EXPECT_EQ(marker.get<platform::ParticleEmitter>()->is_emitting(), marked) << marker.path();
        if (!marked) continue;
        // Markers count from 1 and children from 0, so Area4 belongs to the room's child 3. Adding
        // or reordering children of the room shifts this pairing.
        const GameObject& spot = *room.child(size_t(i - 1));
        // World positions are compared because marker and spot hang under different parents. Depth
        // is left out.
        EXPECT_NEAR(marker.world_position().x, spot.world_position().x, 1e-4);
        EXPECT_NEAR(marker.world_position().y, spot.world_position().y, 1e-4);
        const float s = spot.get<scene::Area_Show>()->scale;
        expect_scale(marker, {s, s, s});
    }
}

// Spots 1 and 4 are the ones that can be marked here. Setting code_arr entry 5 finishes spot 1,
// and setting obj_arr entry 7 finishes spot 4, so with both set no marker is left.
INSTANTIATE_TEST_SUITE_P(Rooms, AreaViewer,
                         ::testing::Values(AreaCase{"nothing finished", {}, {}, {1, 4}},
                                           AreaCase{"one spot finished", {5}, {}, {4}},
                                           AreaCase{"every spot finished", {5}, {7}, {}}),
                         case_name<AreaCase>);

// ---- what validation asks of the rooms ---------------------------------------------------------

std::vector<std::string> room_faults(GameObject& root) {
    // A new report for every call keeps the faults of one scene out of the result for the next.
    platform::ValidationReport report;
    scene::check_rooms_scene(root, report);
    return report.errors;
}

TEST(RoomChecks, TheRoomsSceneAndASceneWithoutRoomsPass) {
    EXPECT_EQ(room_faults(*testing_support::build_rooms_scene()), std::vector<std::string>{});
    // A scene without any rooms must not be blamed for lacking the arrows or markers that rooms
    // need.
    EXPECT_EQ(room_faults(*testing_support::build_game_scene()), std::vector<std::string>{});
}

struct RoomFaultCase {
    const char* what;
    // Breaks one thing in a sound scene, in place, before the check runs.
    std::function<void(GameObject& root)> damage;
    std::string line;
};

void PrintTo(const RoomFaultCase& c, std::ostream* os) { *os << c.what; }

// Names carry the numbers: a jump spot's room follows its first three characters, so go_13 asks
// for Bg13 and jmpX has no number to read. A sixth child of Bg1 needs marker Area6, and Bg04 fails
// because of its leading zero.
const RoomFaultCase room_fault_cases[] = {
    {"arrow to no room", [](GameObject& r) { r.find("Bg2")->get<scene::Bg_Enter>()->right_bg_num = 7; },
     ": /Bg2: Bg_Enter.right_bg_num: no room Bg7"},
    {"jump spot without a number", [](GameObject& r) { r.find("Bg1/jmp3")->set_name("jmpX"); },
     ": /Bg1/jmpX: a jump spot's name needs its room number after three characters"},
    {"jump spot to no room", [](GameObject& r) { r.find("Bg3/go_12")->set_name("go_13"); },
     ": /Bg3/go_13: Bgmove: no room Bg13"},
    {"spot without its marker",
     [](GameObject& r) { r.find("Bg1")->add_child("spot_d").add<scene::Area_Show>(); },
     ": /Bg1/spot_d: Area_Show: no marker /Area_Shower/Area6"},
    {"spot deeper than a room's child",
     [](GameObject& r) { r.find("Bg1/plain")->add_child("inner").add<scene::Area_Show>(); },
     ": /Bg1/plain/inner: Area_Show: must sit on a direct child of a room"},
    {"arrow missing",
     [](GameObject& r) {
         // Giving the arrow a parent outside the scene takes it out of the tree. The new parent is
         // static so that it outlives the lambda and is still there when the check runs.
         static auto trash = std::make_shared<GameObject>("trash");
         r.find("inventory/right_arw")->set_parent(*trash);
     },
     ": /inventory/right_arw: missing object (needed by Bgmove)"},
    {"room misnamed", [](GameObject& r) { r.add_child("Bg04").add<scene::Bg_Enter>(); },
     ": /Bg04: Bg_Enter: a room is a child of the root named Bg followed by its number"},
};

class RoomFault : public ::testing::TestWithParam<RoomFaultCase> {};

// Compares the whole list of errors with one line, so a single damage must not set off any further
// reports.
TEST_P(RoomFault, IsReportedWithItsPath) {
    auto scene = testing_support::build_rooms_scene();
    GetParam().damage(*scene);
    EXPECT_EQ(room_faults(*scene), std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomFault, ::testing::ValuesIn(room_fault_cases), case_name<RoomFaultCase>);

}  // namespace
