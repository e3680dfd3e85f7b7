// Dragging inventory objects out of the strip with real pointer events: what a release over a
// target, beside it or over two of them comes to, which slots can be grabbed at all, presses
// that open an inner view, and the drop that ends the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/particle_emitter.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/Inventory_Script.hpp"
#include "support/case_name.hpp"
#include "support/drop_fixture.hpp"
#include "support/expect_near.hpp"
#include "support/inventory_fixture.hpp"

using core::Global;
using platform::GameObject;
using platform::Vec3;
using scene::Inventory_Script;
using testing_support::BoardSpec;
using testing_support::case_name;
using testing_support::collider_on;
using testing_support::expect_near;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::TempDir;

namespace {

// Five fillers, then objects 7 (lower) and 8 (newest, at the top).
const std::vector<int> two_objects{0, 0, 0, 0, 0, 7, 8};
// World coordinates, two units right of board3's centre and three and a half below it: the board
// sits at local (-300, 100), which is world (-3, 1).
const Vec3 empty_space{-1, -2.5f, 0};

// A board whose hit_arr holds one number, so a single matching drop completes it. The position is
// in root units, 100 to a world unit: x -300 puts the board's centre at world x -3.
BoardSpec single_board(const std::string& name, int number, Vec3 position) {
    BoardSpec setup;
    setup.name = name;
    setup.position = position;
    setup.hit_arr = {number};
    return setup;
}

// Counts log entries that equal "play " plus the name in full, so a "stop" entry for the same
// sound is not counted.
int plays(const GameRun& run, const std::string& sound) {
    const std::vector<std::string> log = run.audio_log();
    return int(std::count(log.begin(), log.end(), "play " + sound));
}

// ---- a single-hit board --------------------------------------------------------------------------

struct SingleCase {
    const char* what;
    int object;
    // Used both as a flag and as the expected count, 1 or 0, of sounds and progress.
    bool taken;
};

class SingleHitDrop : public ::testing::TestWithParam<SingleCase> {};

TEST_P(SingleHitDrop, TakesOnlyItsOwnObject) {
    const SingleCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    // The scene and inventory are the same for both cases: the board wants 7 while 7 and 8 are
    // both in the strip, so the dragged object alone decides the outcome.
    testing_support::start_drop(run, testing_support::build_drop_scene({single_board("board3", 7, {-300, 100, 0})}),
                                two_objects);
    // Looked up before the drag. The reference is read again only in the refused branch, where the
    // object is still in the inventory.
    GameObject& object = testing_support::inventory_object(run, c.object);

    testing_support::drag_object_onto(run, c.object, "/Bg1/board3");

    // hit_arr is indexed by object number. Entry 7 follows the case, while entry 8 stays false in
    // both: in one case 8 is never dragged, in the other it is refused.
    EXPECT_EQ(Global::hit_arr[7], c.taken);
    EXPECT_FALSE(Global::hit_arr[8]);
    EXPECT_EQ(Global::progress_count, c.taken ? 1 : 0);
    EXPECT_EQ(plays(run, "Dooropen_snd"), c.taken ? 1 : 0);
    // Completion switches the board's collider off, so it stops being a drop target. A refusal
    // must leave it on, or the right object could not be dropped later.
    EXPECT_EQ(collider_on(run, "/Bg1/board3"), !c.taken);
    // A completed board without a panel animation shows its completed look at once.
    EXPECT_EQ(run.active("/Bg1/board3_hidden"), !c.taken);
    EXPECT_EQ(run.active("/Bg1/board3_shown"), c.taken);
    if (c.taken) {
        // The entry is erased, not zeroed: {0, 0, 0, 0, 0, 7, 8} becomes {0, 0, 0, 0, 0, 8}, and
        // the five fillers in front are untouched.
        EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 0, 0, 0, 0, 8}));
        EXPECT_EQ(plays(run, "iobj_remove_snd"), 1);
        // The emitter belongs to the global Custom_Script and not to the board, so its position
        // has to be checked as well as the fact that it plays.
        const platform::ParticleEmitter* effect =
            run.global().Custom_Script->get<scene::Custom_Script>()->hit_eff.get();
        EXPECT_TRUE(effect->is_playing());
        expect_near(effect->game_object().world_position(), run.at("/Bg1/board3").world_position(), "hit effect");
        // The file is read before settle() runs, so the save has to be written by the drop itself
        // and not by some later step.
        const auto saved = testing_support::read_save(run.save_dir / "Escape.txt");
        // An assertion that stops the test, because the lines below dereference the record.
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->hit_arr[7], 1);
        EXPECT_EQ(saved->inv_arr, (std::vector<int32_t>{0, 0, 0, 0, 0, 8}));
        EXPECT_EQ(saved->progress_count, 1);
    } else {
        // A refusal leaves the inventory as it was. The object's position is relative to its slot,
        // so zero means it is back at its resting place.
        EXPECT_EQ(Global::inv_arr, two_objects);
        expect_near(object.local_position, {0, 0, 0}, "back in its slot");
    }
    // The checks above look at the state straight after the release. The strip is compared with
    // the inventory only once everything has settled.
    testing_support::settle(run);
    EXPECT_EQ(testing_support::strip_mismatch(run), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleHitDrop,
                         ::testing::Values(SingleCase{"its own object is taken", 7, true},
                                           SingleCase{"another object is refused", 8, false}),
                         case_name<SingleCase>);

// ---- releases that find no target --------------------------------------------------------------------

struct AwayCase {
    const char* what;
    // When true, the pointer passes over board3 on its way to empty space, so the board is entered
    // and left again before the release.
    bool over_board_first;
};

class ReleaseAway : public ::testing::TestWithParam<AwayCase> {};

TEST_P(ReleaseAway, ReturnsTheObjectToItsSlot) {
    TempDir dir;
    GameRun run(dir.path());
    // The same board and inventory with which SingleHitDrop has object 7 taken, so the place of
    // the release is the one thing that can send it back here.
    testing_support::start_drop(run, testing_support::build_drop_scene({single_board("board3", 7, {-300, 100, 0})}),
                                two_objects);
    GameObject& object = testing_support::inventory_object(run, 7);

    // Press, moves and release are issued one by one instead of through drag_object_onto, because
    // the route between press and release is what this test varies.
    testing_support::pointer_press_at(run, object.world_position());
    if (GetParam().over_board_first) testing_support::pointer_move_to(run, run.at("/Bg1/board3").world_position());
    testing_support::pointer_move_to(run, empty_space);
    // Checked while the button is still down. The press was at the object's own position, so there
    // is no grab offset and the object lies exactly where the pointer is.
    expect_near(object.world_position(), empty_space, "follows the pointer");
    testing_support::pointer_release(run);

    expect_near(object.local_position, {0, 0, 0}, "back in its slot");
    EXPECT_EQ(Global::inv_arr, two_objects);
    EXPECT_FALSE(Global::hit_arr[7]);
    EXPECT_EQ(Global::progress_count, 0);
    // A board that was entered and left again must stay a usable target.
    EXPECT_TRUE(collider_on(run, "/Bg1/board3"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleaseAway,
                         ::testing::Values(AwayCase{"on empty space", false},
                                           AwayCase{"after leaving the target again", true}),
                         case_name<AwayCase>);

// ---- two targets at once -----------------------------------------------------------------------------

struct OverlapCase {
    const char* what;
    std::vector<Vec3> path;  // where the pointer goes after the press
    bool taken;              // board7 takes object 7, board8 refuses it
};

// board7 spans x -3.5 to -2.5, board8 -2.9 to -1.9 (world); the object is 0.5 wide.
const Vec3 over_board7{-3.4f, -2.5f, 0}, over_both{-2.7f, -2.5f, 0}, over_board8{-2.0f, -2.5f, 0};

// The object reaches 0.25 to either side of the pointer. At x -2.7 it covers -2.95 to -2.45 and
// touches both boards; at -3.4 it covers -3.65 to -3.15 and touches board7 alone; at -2.0 it
// covers -2.25 to -1.75 and touches board8 alone.
class TwoTargets : public ::testing::TestWithParam<OverlapCase> {};

// Of the boards still touched at the release, the one entered last gets the object. Going from
// over_board8 to over_both enters board7 last, so 7 is taken. Moving back to over_board8 then
// leaves board7, board8 is the one remaining, and it refuses 7.
TEST_P(TwoTargets, TheOneEnteredLastDecides) {
    const OverlapCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    testing_support::start_drop(run,
                                testing_support::build_drop_scene({single_board("board7", 7, {-300, -250, 0}),
                                                                   single_board("board8", 8, {-240, -250, 0})}),
                                two_objects);
    // Object 7 is dragged in all four cases, so the result shows which board was asked: board7
    // takes it, board8 sends it back.
    GameObject& object = testing_support::inventory_object(run, 7);

    testing_support::pointer_press_at(run, object.world_position());
    for (const Vec3 at : c.path) testing_support::pointer_move_to(run, at);
    testing_support::pointer_release(run);

    // A refusal by board8 is final for this drag: board7 must not take the object as a second
    // choice, even though the object still touches it in the first case.
    EXPECT_EQ(Global::hit_arr[7], c.taken);
    EXPECT_EQ(Global::inv_arr, (c.taken ? std::vector<int>{0, 0, 0, 0, 0, 8} : two_objects));
    EXPECT_EQ(collider_on(run, "/Bg1/board7"), !c.taken);
    // Holds in all the cases, since board8 is never offered its own object 8.
    EXPECT_TRUE(collider_on(run, "/Bg1/board8"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoTargets,
    ::testing::Values(OverlapCase{"entered the taking board then the refusing one", {over_board7, over_both}, false},
                      OverlapCase{"entered the refusing board then the taking one", {over_board8, over_both}, true},
                      OverlapCase{"left the board entered first", {over_board8, over_both, over_board7}, true},
                      OverlapCase{"left the board entered last", {over_board8, over_both, over_board8}, false}),
    case_name<OverlapCase>);

// ---- the drag itself ---------------------------------------------------------------------------------

TEST(Drag, KeepsWhereThePointerTookTheObject) {
    TempDir dir;
    GameRun run(dir.path());
    testing_support::start_drop(run, testing_support::build_drop_scene({}), two_objects);
    GameObject& object = testing_support::inventory_object(run, 8);
    // The press lands this far from the object's position, near enough to still hit it. A drag
    // that centred the object on the pointer would fail the checks below.
    const Vec3 grab{0.1f, -0.15f, 0};

    testing_support::pointer_press_at(run, object.world_position() + grab);
    // Two moves, so that an offset which is applied once and then lost, or which adds up from move
    // to move, is noticed. For the pointer at (3, 2) the object must be at (2.9, 2.15), and for
    // (-4, -1) at (-4.1, -0.85).
    for (const Vec3 to : {Vec3{3, 2, 0}, Vec3{-4, -1, 0}}) {
        testing_support::pointer_move_to(run, to);
        expect_near(object.world_position(), to - grab, "under the pointer, as grabbed");
    }
    testing_support::pointer_release(run);
    expect_near(object.local_position, {0, 0, 0}, "back in its slot");
}

// mouse_enabled does not gate the drag: with the flag false, object 7 is still picked up, taken by
// its board and removed from the inventory.
TEST(Drag, WorksWhileInputIsShut) {
    TempDir dir;
    GameRun run(dir.path());
    testing_support::start_drop(run, testing_support::build_drop_scene({single_board("board3", 7, {-300, 100, 0})}),
                                two_objects);
    Global::mouse_enabled = false;  // as while a collected object flies to the strip

    testing_support::drag_object_onto(run, 7, "/Bg1/board3");

    EXPECT_TRUE(Global::hit_arr[7]);
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 0, 0, 0, 0, 8}));
}

// For an object that has an inner view the press itself opens the view, before any move or
// release, and no drag starts.
TEST(Drag, PressOnAnInnerViewObjectOpensTheViewInstead) {
    TempDir dir;
    GameRun run(dir.path());
    const std::vector<int> inventory{0, 0, 0, 0, 0, testing_support::inner_object};
    testing_support::start_drop(run, testing_support::build_drop_scene({}), inventory);
    GameObject& object = testing_support::inventory_object(run, testing_support::inner_object);

    testing_support::pointer_press_at(run, object.world_position());
    EXPECT_TRUE(Global::inner_open);
    EXPECT_EQ(Global::current_inner_num, 3);
    // Compared by address: the game has to remember this very object, not another one with the
    // same number.
    EXPECT_EQ(Global::current_inner_box.get(), &object);
    // Opening this one view marks two entries as seen.
    EXPECT_TRUE(Global::seen_arr[40] && Global::seen_arr[41]);
    EXPECT_TRUE(run.active("/zoom_container/inner3"));
    // The object is hidden while its view is open. active_self() reads the object's own flag, so a
    // hidden parent would not satisfy this check.
    EXPECT_FALSE(object.active_self());

    // The rest of the gesture is still played out, because a drag wrongly begun by the press would
    // show up here as a moved object or a changed inventory.
    testing_support::pointer_move_to(run, {-3, 0, 0});
    testing_support::pointer_release(run);
    expect_near(object.local_position, {0, 0, 0}, "not dragged");
    EXPECT_EQ(Global::inv_arr, inventory);
}

// ---- which slots can be grabbed ---------------------------------------------------------------------

struct GrabCase {
    const char* what;
    // One slot is 1.21 world units high, so 121 scrolls the column by exactly one slot.
    float column_shift;      // the column scrolled up by this many root units
    float panel_down_shift;  // the down button moved this far (world x)
    // The number 0 asks for a filler.
    int object;
    bool grabbable;
};

class Grab : public ::testing::TestWithParam<GrabCase> {};

// Entry i of the eleven rests at world y 0.5 - (10 - i) x 1.21: object 6 at 0.5, 4 at -1.92,
// 3 at -3.13 (below the window's bottom at -3); the fillers are far below.
TEST_P(Grab, OnlyObjectsInTheWindowAndNeverTheFiller) {
    const GrabCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    testing_support::start_drop(run, testing_support::build_drop_scene({}),
                                std::vector<int>{0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6});
    // A shift of 121 lifts object 6 from 0.5 to 1.71, out of the window, and object 3 from -3.13
    // to -1.92, into it. A shift of 726 is six slots and brings the topmost filler from -6.76 up
    // to 0.5.
    run.at("/inventory/Boxes").local_position.y += c.column_shift;
    // The shift is given in world units and local positions are in hundredths of them: -2 moves
    // the button 200 units to the left. The column then lies beside the button, where the window
    // limits no longer apply and object 3 at -3.13 can be grabbed.
    run.at("/inventory/i_btn/ipanel_down").local_position.x += c.panel_down_shift * 100;
    // Runs a frame with the moved column and button before the resting position is read and
    // pressed.
    run.step();
    GameObject& object = testing_support::inventory_object(run, c.object);
    const Vec3 rest = object.world_position();
    // Guards the refusals: they must come from the window rule and not from a press that missed
    // the screen, which reaches 3.6 units above and below the centre.
    ASSERT_GT(rest.y, -3.6f) << "on screen";
    ASSERT_LT(rest.y, 3.6f) << "on screen";

    testing_support::pointer_press_at(run, rest);
    testing_support::pointer_move_to(run, rest + Vec3{-1, -0.5f, 0});

    // Two separate signs of a grab have to agree: the world names this object as pressed, and the
    // object has left its resting x. The move goes one unit to the left, so a dragged object
    // cannot keep its old x.
    EXPECT_EQ(run.world.pressed_object() == &object, c.grabbable);
    EXPECT_EQ(object.world_position().x != rest.x, c.grabbable);
    testing_support::pointer_release(run);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Grab,
    ::testing::Values(GrabCase{"the newest slot at the top of the window", 0, 0, 6, true},
                      GrabCase{"a slot inside the window", 0, 0, 4, true},
                      GrabCase{"a slot below the window", 0, 0, 3, false},
                      GrabCase{"scrolled up the newest slot is above the window", 121, 0, 6, false},
                      GrabCase{"scrolled up a low slot comes into the window", 121, 0, 3, true},
                      GrabCase{"a column 2 units right of the down button takes every slot", 0, -2, 3, true},
                      GrabCase{"a filler in the window", 726, 0, 0, false},
                      GrabCase{"a filler beside the down button", 726, -2, 0, false}),
    case_name<GrabCase>);

// ---- the end of the game -----------------------------------------------------------------------------

struct EndCase {
    const char* what;
    // Decides what happens after five seconds: false shows the completion page, true sends a
    // message to the host instead.
    bool package_build;
};

class FinalBoard : public ::testing::TestWithParam<EndCase> {};

TEST_P(FinalBoard, StopsTheMusicAtOnceAndShowsTheCompletionFiveSecondsLater) {
    const EndCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path(), GameSetup{.package_build = c.package_build});
    BoardSpec final_board = single_board("board9", 9, {-300, 100, 0});
    // The scale that the board's figure is expected to reach, checked below 2.5 seconds after the
    // drop.
    final_board.char_scale = 2;
    // An index into seen_arr, which the completed board must mark.
    final_board.Saw_Another_Hint = 33;
    testing_support::start_drop(run, testing_support::build_drop_scene({final_board}),
                                std::vector<int>{0, 0, 0, 0, 0, 9});
    // The music is started by hand before the drop, so that there is something to stop and the log
    // can show when it stopped.
    run.global().Play_Sound("Bg_snd");
    GameObject& object = testing_support::inventory_object(run, 9);
    GameObject& figure = run.at("/Bg1/board9/char");
    GameObject& banner = run.at("/complete");
    // Kept from before the drop, because the banner moves while it appears and has to end at the
    // same x and y, with z at 0.
    const Vec3 banner_rest = banner.local_position;

    // The returned time is the zero point for all the waits below. They are measured from it and
    // not from each other, so small overshoots do not add up.
    const double dropped = testing_support::drag_object_onto(run, 9, "/Bg1/board9");

    // The stop must be the newest log entry: no sound may be started after it by the drop.
    EXPECT_EQ(run.audio_log().back(), "stop Bg_snd");
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_TRUE(Inventory_Script::game_end);
    EXPECT_TRUE(Global::hit_arr[9]);
    EXPECT_TRUE(Global::seen_arr[33]);
    EXPECT_EQ(Global::progress_count, 1);
    // The dropped object stays, out of sight.
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 0, 0, 0, 0, 9}));
    // Unlike an ordinary drop, the object keeps its place in the inventory and is moved away
    // instead.
    expect_near(object.local_position, Inventory_Script::out_of_sight, "out of sight");

    // The moment is pinned from both sides: one frame before two seconds nothing has happened, and
    // at two seconds the sound, banner and figure are there.
    testing_support::wait_since(run, dropped, 2 - GameRun::frame);
    EXPECT_EQ(plays(run, "Gameover_snd"), 0);
    EXPECT_FALSE(banner.active_self());
    testing_support::wait_since(run, dropped, 2);
    EXPECT_EQ(plays(run, "Gameover_snd"), 1);
    EXPECT_TRUE(banner.active_self());
    EXPECT_TRUE(figure.active_self());
    testing_support::wait_since(run, dropped, 2.5);
    EXPECT_NEAR(figure.local_scale.x, 2, 1e-3);
    testing_support::wait_since(run, dropped, 3);
    EXPECT_NEAR(banner.local_scale.x, 100, 1e-3);
    expect_near(banner.local_position, {banner_rest.x, banner_rest.y, 0}, "banner in place");

    // One frame early again: the page is still hidden, the strip still shown and input still shut.
    testing_support::wait_since(run, dropped, 5 - GameRun::frame);
    EXPECT_FALSE(run.active("/AndroidComplete"));
    EXPECT_TRUE(run.active("/inventory"));
    EXPECT_FALSE(Global::mouse_enabled);
    testing_support::wait_since(run, dropped, 5);
    EXPECT_EQ(run.active("/AndroidComplete"), !c.package_build);
    // These go in both kinds of build, including the one that shows no page of its own.
    for (const char* hidden : {"/Box", "/complete", "/inventory", "/Left_Menu", "/Bg1"})
        EXPECT_FALSE(run.active(hidden)) << hidden;
    EXPECT_TRUE(Global::mouse_enabled);
    // Compared as a whole, function name and arguments, and counted, so that a message sent twice
    // fails as well.
    const platform::HostCall told{"send_message_fun", {"Room_Quest_1", "game_completed", "game_completed"}};
    const auto& calls = run.host.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), told), c.package_build ? 1 : 0);
    const std::vector<std::string> sounds = run.audio_log();
    // The change at five seconds must not stop the music a second time.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "stop Bg_snd"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FinalBoard,
                         ::testing::Values(EndCase{"the app shows the completion page", false},
                                           EndCase{"a package build tells the host", true}),
                         case_name<EndCase>);

}  // namespace
