// Doors under real pointer events: what opening one does for each kind (plain, animated, sliding,
// flipping, flipping back and forth), the objects and clues a click uses, doors that react only
// in a zoom view, wrong names, and a restart that shows every opened door open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/animation.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/tween.hpp"
#include "scene/Door_script.hpp"
#include "support/case_name.hpp"
#include "support/door_fixture.hpp"
#include "support/expect_near.hpp"
#include "support/inventory_fixture.hpp"
#include "support/rooms_fixture.hpp"

using core::Global;
using platform::GameObject;
using platform::Vec3;
using scene::Door_script;
using testing_support::case_name;
using testing_support::click_on;
using testing_support::expect_near;
using testing_support::GameRun;
using testing_support::press_on;
using testing_support::release_pointer;
using testing_support::start_door_game;
using testing_support::TempDir;
using testing_support::wait_since;

namespace {

// Counts from the start of the run, so later checks in a test include earlier sounds. Entries are
// compared whole, and a sound whose name merely begins the same is not counted.
int played(const GameRun& run, const std::string& sound) {
    const std::vector<std::string> log = run.audio_log();
    return int(std::count(log.begin(), log.end(), "play " + sound));
}

bool collider_on(GameRun& run, const std::string& door) {
    auto* box = run.at(door).get<platform::BoxCollider>();
    // A missing collider throws instead of returning false, so it cannot pass for one that was
    // switched off.
    if (!box) throw std::runtime_error("no collider on " + door);
    return box->enabled();
}

// The press opens a door; returns the world time its handler saw (before the press step).
double open(GameRun& run, const std::string& door) {
    // Read before press_on, because that call runs a frame and the clock moves on; waits measured
    // from here match the start of the animation.
    const double at = run.world.time();
    press_on(run, door);
    // Without the release the pointer would stay down and the next call could not make a new
    // press.
    release_pointer(run);
    return at;
}

// One emitter serves all the doors, so tests look at both whether it plays and where it is.
platform::ParticleEmitter& open_effect(GameRun& run) {
    auto* effect = run.at("/Custom_Script/open_eff").get<platform::ParticleEmitter>();
    if (!effect) throw std::runtime_error("no open effect");
    return *effect;
}

// ---- what every opening does ------------------------------------------------------------------

struct Opening {
    const char* what;
    // The object's name below /Bg1.
    const char* door;
    // The index in door_arr, and the number in the condition name: slid4 is entry 4 and "door4".
    int number;
};

class OpeningTest : public ::testing::TestWithParam<Opening> {};

// Clicks a closed door, then compares the state in memory, the sound, the collider and the save
// file, and finally clicks again to see that nothing is counted twice.
TEST_P(OpeningTest, MarksTheDoorCountsProgressPlaysAndSaves) {
    const Opening& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    const std::string door = std::string("/Bg1/") + c.door;
    // Both conditions before the click are required, or the checks after it would prove nothing.
    ASSERT_TRUE(collider_on(run, door));
    ASSERT_FALSE(Global::conditions_checker("door" + std::to_string(c.number)));

    open(run, door);
    EXPECT_TRUE(Global::door_arr[c.number]);
    EXPECT_TRUE(Global::conditions_checker("door" + std::to_string(c.number)));
    EXPECT_EQ(Global::progress_count, 1);
    EXPECT_EQ(played(run, "Dooropen_snd"), 1);
    EXPECT_FALSE(collider_on(run, door));
    // The test never asks for a save, so the file's content shows that opening the door wrote it.
    const auto saved = testing_support::read_save(run.save_dir / "Escape.txt");
    ASSERT_TRUE(saved);
    // The file holds numbers where memory holds flags: an open door is stored as 1.
    EXPECT_EQ(saved->door_arr[size_t(c.number)], 1);
    EXPECT_EQ(saved->progress_count, 1);

    // Open is final: the door takes no more clicks.
    run.wait(1);
    // The second waited before this is longer than a 0.4 s slide or a 0.6 s flip, so the click
    // meets a door at rest. The sound count stays at 1 as well as the progress.
    open(run, door);
    EXPECT_EQ(Global::progress_count, 1);
    EXPECT_EQ(played(run, "Dooropen_snd"), 1);
}

// card6 is absent because it is never marked open, and door8 and door10 because they react only in
// a zoom view. door7 runs here without its object and opens all the same.
INSTANTIATE_TEST_SUITE_P(Doors, OpeningTest,
                         ::testing::Values(Opening{"plain", "door1", 1}, Opening{"animated panel", "door2", 2},
                                           Opening{"drawer", "door3", 3}, Opening{"sliding itself", "slid4", 4},
                                           Opening{"flip", "card5", 5}, Opening{"using up an object", "door7", 7},
                                           Opening{"bare, collider given", "door9", 9}),
                         case_name<Opening>);

// ---- by kind ------------------------------------------------------------------------------------

TEST(Doors, PlainDoorShowsItsOpenLookAtOnceWithTheOpenEffect) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    ASSERT_TRUE(run.active("/Bg1/door1/panel"));
    ASSERT_FALSE(run.active("/Bg1/door1/object"));

    // Only the press is sent: the door reacts to it within that frame, without waiting for the
    // release.
    press_on(run, "/Bg1/door1");
    EXPECT_FALSE(run.active("/Bg1/door1/panel"));
    EXPECT_TRUE(run.active("/Bg1/door1/object"));
    // The lamps lie outside the door's own object, so opening it also switches objects elsewhere
    // in the room.
    EXPECT_FALSE(run.active("/Bg1/lamp_off"));
    EXPECT_TRUE(run.active("/Bg1/lamp_on"));
    EXPECT_TRUE(open_effect(run).is_playing());
    // The shared emitter has to be moved to the door that was opened.
    expect_near(open_effect(run).game_object().world_position(), run.at("/Bg1/door1").world_position(),
               "the open effect plays at the door");
}

TEST(Doors, AnimatedPanelPlaysAndTheOpenLookWaitsForItsClip) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    const double at = open(run, "/Bg1/door2");
    auto* clip = run.at("/Bg1/door2/panel").get<platform::Animation>();
    EXPECT_TRUE(clip->is_playing());

    // One frame before the clip ends the closed look must still be there, and at its end the open
    // look must have replaced it. Together the two checks pin the change to a single frame.
    wait_since(run, at, testing_support::door_clip_seconds - GameRun::frame);
    EXPECT_TRUE(run.active("/Bg1/door2/panel"));
    EXPECT_FALSE(run.active("/Bg1/door2/object"));
    wait_since(run, at, testing_support::door_clip_seconds);
    EXPECT_FALSE(run.active("/Bg1/door2/panel"));
    EXPECT_TRUE(run.active("/Bg1/door2/object"));
}

struct Slide {
    const char* what;
    const char* door;
    // A full path: door3 moves its child drawer, while slid4 moves itself.
    const char* moving;  // the part that slides
    // Local positions, closed and open.
    Vec3 from, to;
};

class SlideTest : public ::testing::TestWithParam<Slide> {};

TEST_P(SlideTest, SlidesOverFourTenthsOfASecondAndIsThereAfterARestart) {
    const Slide& c = GetParam();
    TempDir dir;
    {
        // The inner block destroys the first run before the second one starts on the same save
        // folder.
        GameRun run(dir.path());
        start_door_game(run);
        GameObject& moving = run.at(c.moving);
        expect_near(moving.local_position, c.from, "closed");

        const double at = open(run, c.door);
        EXPECT_TRUE(moving.active_self());
        wait_since(run, at, 0.2);  // half of the 0.4 s slide
        // Out-quad is 1 - (1 - t)^2, so t = 0.5 gives 0.75. For slid4 x goes from -150 to 3 and is
        // at -150 + 153 * 0.75 = -35.25 half way.
        const float eased = 0.75f;  // out-quad half way
        expect_near(moving.local_position, c.from + (c.to - c.from) * eased, "half way");
        wait_since(run, at, 0.4);
        expect_near(moving.local_position, c.to, "open");
    }
    GameRun again(dir.path());
    start_door_game(again);
    // No time is waited after the restart: the part has to be at its end position at once, not
    // slide there again.
    EXPECT_TRUE(again.active(c.moving));
    expect_near(again.at(c.moving).local_position, c.to, "after a restart");
}

INSTANTIATE_TEST_SUITE_P(Doors, SlideTest,
                         ::testing::Values(Slide{"drawer", "/Bg1/door3", "/Bg1/door3/drawer", {0, 0, 0}, {0, -2, 0}},
                                           Slide{"door without move_clip", "/Bg1/slid4", "/Bg1/slid4", {-150, 150, 0},
                                                 {3, 0, 0}}),
                         case_name<Slide>);

TEST(Doors, FlipNarrowsThePanelThenWidensTheObject) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    GameObject& panel = run.at("/Bg1/card5/panel");
    GameObject& object = run.at("/Bg1/card5/object");
    // Only the x scale starts at 0; the height of 3 is there from the beginning and must not
    // change during the flip.
    expect_near(object.local_scale, {0, 3, 1}, "closed: the object has no width");

    const double at = open(run, "/Bg1/card5");
    EXPECT_TRUE(object.active_self());
    const float eased = 0.75f;  // out-quad half way
    wait_since(run, at, 0.15);  // half of the 0.3 s first half of the flip
    // The panel's width is 1 - 0.75 = 0.25 here, and the object may not start to widen until the
    // panel is flat.
    expect_near(panel.local_scale, {1 - eased, 1, 1}, "panel half way");
    expect_near(object.local_scale, {0, 3, 1}, "object waits");
    // 0.3 s for the panel plus half of the object's 0.3 s, so the object's width is 2 * 0.75 =
    // 1.5.
    wait_since(run, at, 0.45);
    expect_near(panel.local_scale, {0, 1, 1}, "panel narrowed");
    expect_near(object.local_scale, {2 * eased, 3, 1}, "object half way");
    wait_since(run, at, 0.6);
    expect_near(object.local_scale, {2, 3, 1}, "object at its size");
    // The open look waits for the next time the door is created.
    EXPECT_TRUE(panel.active_self());
    // Unlike the plain door, a flip does not start the open effect.
    EXPECT_FALSE(open_effect(run).is_playing());
}

TEST(Doors, LoopingFlipTurnsBackAndForthAndIsNeverMarkedOpen) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    GameObject& panel = run.at("/Bg1/card6/panel");
    GameObject& object = run.at("/Bg1/card6/object");
    // The two parts rest at different sizes, so a turn back has to restore the panel to 1.5 and
    // not simply to 1.
    const Vec3 panel_rest{1.5f, 1.5f, 1}, object_rest{1, 1, 1};
    // Flat means no width; the other axes keep their values.
    const Vec3 panel_flat{0, 1.5f, 1}, object_flat{0, 1, 1};

    struct Side {
        Vec3 panel, object;
    };
    // The first click shows the object, the second brings the panel back, and the third shows the
    // object again, starting from scales that an earlier turn left behind.
    const Side sides[] = {{panel_flat, object_rest}, {panel_rest, object_flat}, {panel_flat, object_rest}};
    for (const Side& side : sides) {
        const double at = open(run, "/Bg1/card6");
        wait_since(run, at, 0.6);
        expect_near(panel.local_scale, side.panel, "panel");
        expect_near(object.local_scale, side.object, "object");
        // A little more than the 0.6 s of the flip, so the next click does not meet a turn still
        // running.
        run.wait(0.1);
    }
    // Each turn plays the opening sound, although none of them counts as progress.
    EXPECT_EQ(played(run, "Dooropen_snd"), 3);
    EXPECT_FALSE(Global::door_arr[6]);
    EXPECT_EQ(Global::progress_count, 0);
    // The collider has to stay on, or the door could not be turned again.
    EXPECT_TRUE(collider_on(run, "/Bg1/card6"));
}

// ---- objects and clues a click uses ------------------------------------------------------------

TEST(Doors, DoorUsesUpTheObjectItNeedsAndMarksItsClue) {
    TempDir dir;
    GameRun run(dir.path());
    // Objects 4 and 5 sit in slots 5 and 6. It is set before the game starts, so that the strip is
    // built from it.
    Global::inv_arr = {0, 0, 0, 0, 0, 4, 5};
    start_door_game(run);
    // An empty text means the strip on screen agrees with inv_arr.
    ASSERT_EQ(testing_support::strip_mismatch(run), "");

    open(run, "/Bg1/door7");
    // Removing object 4 closes the gap: object 5 moves from slot 6 to slot 5, and the list shrinks
    // from seven entries to six.
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 0, 0, 0, 0, 5}));
    EXPECT_TRUE(Global::seen_arr[9]);
    EXPECT_EQ(played(run, "iobj_remove_snd"), 1);
    EXPECT_TRUE(Global::door_arr[7]);
    // The strip is compared again only after half a second, whereas the list itself changes with
    // the click.
    run.wait(0.5);
    EXPECT_EQ(testing_support::strip_mismatch(run), "");
    const auto saved = testing_support::read_save(run.save_dir / "Escape.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->inv_arr, (std::vector<int32_t>{0, 0, 0, 0, 0, 5}));
}

TEST(Doors, DoorStillOpensWhenThePlayerLacksTheObject) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);
    platform::log::Capture log;
    open(run, "/Bg1/door7");
    // The number at the end of the message is the object that was missing.
    EXPECT_TRUE(log.contains(platform::log::Level::error, "inventry obj remove problem....4"));
    // The failed removal must neither shorten the list nor change a slot.
    EXPECT_EQ(Global::inv_arr, std::vector<int>(Global::start_slots, 0));
    // The missing object is reported but does not keep the door closed, so this click alone does
    // not guard the door.
    EXPECT_TRUE(Global::door_arr[7]);
}

// ---- doors that react only in a zoom view -----------------------------------------------------

TEST(Doors, ZoomingDoorIgnoresClicksInTheRoomAndOpensInAZoomView) {
    TempDir dir;
    GameRun run(dir.path());
    start_door_game(run);

    open(run, "/Bg1/door10");
    EXPECT_FALSE(Global::door_arr[10]);
    EXPECT_EQ(played(run, "Dooropen_snd"), 0);
    // The ignored click leaves the collider on, so the door can still be clicked later.
    EXPECT_TRUE(collider_on(run, "/Bg1/door10"));

    click_on(run, "/Bg1/zoom1");
    // Required before going on: without the zoom view the next click would say nothing about
    // door8.
    ASSERT_TRUE(Global::zoom);
    ASSERT_TRUE(run.active("/zoom_container/zoom1"));
    open(run, "/zoom_container/zoom1/door8");
    EXPECT_TRUE(Global::door_arr[8]);
    EXPECT_TRUE(run.active("/zoom_container/zoom1/door8/object"));
}

// ---- faults -------------------------------------------------------------------------------------

TEST(Doors, NameWithoutANumberIsReportedAndTheDoorNeverOpens) {
    TempDir dir;
    GameRun run(dir.path());
    // Captured before the start, since the wrong name is reported while the door is being set up
    // and not when it is clicked.
    platform::log::Capture log;
    start_door_game(run);
    EXPECT_TRUE(log.contains(platform::log::Level::error, "doorX..applied door script...name...wrong"));
    // The collider is switched off, which is why the click below has no effect.
    EXPECT_FALSE(collider_on(run, "/Bg1/doorX"));
    open(run, "/Bg1/doorX");
    EXPECT_EQ(played(run, "Dooropen_snd"), 0);
    EXPECT_EQ(Global::progress_count, 0);
}

// ---- restart --------------------------------------------------------------------------------------

TEST(Doors, RestartShowsEveryOpenedDoorOpen) {
    TempDir dir;
    {
        GameRun run(dir.path());
        start_door_game(run);
        // Seven doors are clicked, but card6 only turns and does not count, which leaves a
        // progress of 6.
        for (const char* door : {"door1", "door2", "door3", "slid4", "card5", "card6", "door9"}) {
            open(run, std::string("/Bg1/") + door);
            // Lets the slide or flip of one door finish before the next is opened.
            run.wait(1);
        }
        ASSERT_EQ(Global::progress_count, 6);
    }
    GameRun run(dir.path());
    start_door_game(run);
    // door9 is checked separately below, as it has no collider after a restart and collider_on
    // would throw.
    for (const char* door : {"door1", "door2", "door3", "slid4", "card5"}) {
        const std::string path = std::string("/Bg1/") + door;
        EXPECT_FALSE(collider_on(run, path)) << path;
        EXPECT_FALSE(run.active(path + "/panel")) << path;
        EXPECT_TRUE(run.active(path + "/object")) << path;
    }
    EXPECT_EQ(run.at("/Bg1/door9").get<platform::BoxCollider>(), nullptr) << "an open door is given no collider";
    EXPECT_FALSE(run.active("/Bg1/lamp_off"));
    EXPECT_TRUE(run.active("/Bg1/lamp_on"));
    expect_near(run.at("/Bg1/card5/object").local_scale, {2, 3, 1}, "an opened flip door at full width");
    // A looping flip door is never open: it comes back closed and clickable.
    EXPECT_TRUE(collider_on(run, "/Bg1/card6"));
    EXPECT_TRUE(run.active("/Bg1/card6/panel"));
    EXPECT_FALSE(run.active("/Bg1/card6/object"));
    // Set back to no width, ready for the first turn, even though the click before the restart had
    // left the object at full width.
    expect_near(run.at("/Bg1/card6/object").local_scale, {0, 1, 1}, "looping flip door, closed side");

    open(run, "/Bg1/door1");
    // The sound count belongs to this run alone, so 0 means the click on the open door did
    // nothing. The progress of 6 comes from the save.
    EXPECT_EQ(played(run, "Dooropen_snd"), 0);
    EXPECT_EQ(Global::progress_count, 6);
}

}  // namespace
