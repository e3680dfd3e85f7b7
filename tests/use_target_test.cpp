// Use targets under real drags: multi-hit boards of each hit type, what becomes of the panel and
// the completed look, the two keyholes that object 6 opens, the slide-in of placed pictures, the
// look a board rebuilds from the saved flags, and the faults a board reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/sprite.hpp"
#include "runtime/tween.hpp"
#include "scene/HitScript.hpp"
#include "scene/Inventory_Script.hpp"
#include "support/case_name.hpp"
#include "support/drop_fixture.hpp"
#include "support/expect_near.hpp"
#include "support/inventory_fixture.hpp"

using core::Global;
using platform::GameObject;
using platform::Vec3;
using scene::HitScript;
using scene::Inventory_Script;
using scene::MyEnum;
using testing_support::BoardSpec;
using testing_support::case_name;
using testing_support::collider_on;
using testing_support::expect_near;
using testing_support::GameRun;
using testing_support::picture_path;
using testing_support::TempDir;

namespace {

// Five fillers, then the given objects (at most three stay inside the strip's window).
std::vector<int> holding(std::vector<int> objects) {
    // The result is both a starting inventory and an expected one: holding({7, 6}) is
    // 0,0,0,0,0,7,6, and holding({}), just the five zeros, is what remains once the given objects
    // are used up.
    std::vector<int> inventory(5, 0);
    inventory.insert(inventory.end(), objects.begin(), objects.end());
    return inventory;
}

// board5 takes 10 to 12; its pictures stand at world x -4, -3 and -2.
BoardSpec multi_board(int hit_type = 2) {
    BoardSpec setup;
    setup.name = "board5";
    setup.position = {-300, 100, 0};
    setup.hit_arr = {10, 11, 12};
    setup.Hit_Type = hit_type;
    return setup;
}

// Stands where multi_board puts its board, so a scene that uses both has to move one of them.
BoardSpec single_board(const std::string& name, int number) {
    BoardSpec setup;
    setup.name = name;
    setup.position = {-300, 100, 0};
    setup.hit_arr = {number};
    return setup;
}

int plays(const GameRun& run, const std::string& sound) {
    // Counts log lines equal to the whole text "play <sound>", over everything the run has logged
    // so far, so an expected 1 also means the sound did not play earlier.
    const std::vector<std::string> log = run.audio_log();
    return int(std::count(log.begin(), log.end(), "play " + sound));
}

// The sprite pointer is used unchecked: the path must name an object that has a Sprite.
bool sprite_on(GameRun& run, const std::string& path) { return run.at(path).get<platform::Sprite>()->enabled(); }

// Tells a panel that was removed from the world apart from one that is merely inactive, which
// run.active cannot do.
bool exists(GameRun& run, const std::string& path) { return run.world.find(path) != nullptr; }

// ---- multi-hit boards ------------------------------------------------------------------------------

struct MultiCase {
    const char* what;
    int hit_type;
    int object;
    int dropped_on;  // the picture (gap) it is released over
    int filled;      // the flag it sets; -1: refused
};

class MultiHitDrop : public ::testing::TestWithParam<MultiCase> {};

// Drops one object on an otherwise empty board and checks everything the drop may touch: flags,
// gap sprites and colliders, inventory, progress, sounds and the board's look. The refused cases
// go through the same checks with the expected values reversed.
TEST_P(MultiHitDrop, FillsTheGapItsHitTypeNames) {
    const MultiCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    testing_support::start_drop(run, testing_support::build_drop_scene({multi_board(c.hit_type)}), holding({c.object}));
    // Taken before the drag and read again only when the drop is refused.
    GameObject& object = testing_support::inventory_object(run, c.object);

    testing_support::drag_object_onto(run, c.object, picture_path("board5", c.dropped_on));

    const bool taken = c.filled >= 0;
    // The range reaches past the board's 10 to 12 on purpose: 0 is the flag of the fallback case,
    // and 9 and 13 are the refused objects. With filled at -1 no flag matches, so each one must be
    // clear.
    for (int flag = 0; flag <= 13; ++flag) EXPECT_EQ(Global::hit_arr[flag], flag == c.filled) << "hit_arr " << flag;
    // When flag 0 is the one set, none of the three gaps equals it, so all of them must stay
    // hidden and keep their colliders even though the object was taken.
    for (int gap : {10, 11, 12}) {
        const std::string path = picture_path("board5", gap);
        EXPECT_EQ(sprite_on(run, path), gap == c.filled) << path;
        // A filled gap of a type 2 board keeps taking drops (for the other objects' gaps).
        EXPECT_EQ(collider_on(run, path), gap != c.filled || c.hit_type == 2) << path;
    }
    EXPECT_EQ(Global::inv_arr, taken ? holding({}) : holding({c.object}));
    EXPECT_EQ(Global::progress_count, taken ? 1 : 0);
    EXPECT_EQ(plays(run, "Objhit_snd"), taken ? 1 : 0);
    // One object does not complete the board.
    EXPECT_EQ(plays(run, "Dooropen_snd"), 0);
    // The panel stays up and the board's object stays hidden until the last gap is filled.
    EXPECT_TRUE(run.active("/Bg1/board5/panel"));
    EXPECT_FALSE(run.active("/Bg1/board5/object"));
    if (!taken) expect_near(object.local_position, {0, 0, 0}, "back in its slot");
}

// In the three accepted cases the object's number and the gap it lands on differ, so the flag
// shows which of them decided: 11 released on 10 sets 11 under type 2, while 11 released on 12
// sets 12 under type 1. The refused numbers, 9 and 13, lie just outside the range.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiHitDrop,
    ::testing::Values(MultiCase{"type 2 fills the object's own gap wherever it lands", 2, 11, 10, 11},
                      MultiCase{"type 1 fills the gap it lands on", 1, 11, 12, 12},
                      MultiCase{"another type fills gap 0", 3, 11, 10, 0},
                      MultiCase{"a number above the range is refused", 2, 13, 12, -1},
                      MultiCase{"a number below the range is refused", 2, 9, 10, -1}),
    case_name<MultiCase>);

// Released over a gap already filled: a type 2 board sends the object to its own gap.
struct FilledGapCase {
    const char* what;
    int hit_type;
    int first;        // dropped first, on its own gap
    int then;         // then dropped on that filled gap
    int then_filled;  // the flag that sets; -1: refused
};

class OverAFilledGap : public ::testing::TestWithParam<FilledGapCase> {};

// Two drops in a row on the same gap: the first fills it, the second finds it filled. With 11 and
// then 12 both released on gap 11, flags 11 and 12 end up set and the strip holds only fillers.
TEST_P(OverAFilledGap, GoesWhereTheHitTypeSends) {
    const FilledGapCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    testing_support::start_drop(run, testing_support::build_drop_scene({multi_board(c.hit_type)}),
                                holding({c.first, c.then}));
    testing_support::drag_object_onto(run, c.first, picture_path("board5", c.first));
    // Stops here if the first drop failed, since the second would then land on an open gap and
    // prove nothing about a filled one.
    ASSERT_TRUE(Global::hit_arr[c.first]);

    testing_support::drag_object_onto(run, c.then, picture_path("board5", c.first));

    // Flag 13 is included so that a refused object 13 is also shown not to have set a flag under
    // its own number.
    for (int flag = 10; flag <= 13; ++flag)
        EXPECT_EQ(Global::hit_arr[flag], flag == c.first || flag == c.then_filled) << "hit_arr " << flag;
    if (c.then_filled >= 0) EXPECT_TRUE(sprite_on(run, picture_path("board5", c.then_filled)));
    // The first object is gone from the inventory in both cases; the second stays only if it was
    // refused.
    EXPECT_EQ(Global::inv_arr, c.then_filled >= 0 ? holding({}) : holding({c.then}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverAFilledGap,
    ::testing::Values(FilledGapCase{"type 2 fills the object's own gap", 2, 11, 12, 12},
                      FilledGapCase{"type 2 refuses a number outside the range", 2, 11, 13, -1}),
    case_name<FilledGapCase>);

// ---- completing a board ---------------------------------------------------------------------------

struct CompleteCase {
    const char* what;
    bool multi;
    bool picture;          // a single-hit board's panel shows the placed object
    bool animation;        // the panel animates (0.8 s)
    bool Panel_Active;
    // Zero means the object must already show right after the drop, and the check one frame
    // earlier is skipped.
    float object_shows;    // seconds after the drop
    // Zero skips the early check only; the look must still be in place at the final check.
    float look_applies;    // hide_arr and show_arr
};

class Completion : public ::testing::TestWithParam<CompleteCase> {};

// Completes a board with object 12 and follows it through time. Flags, sound, collider and
// inventory must change at the release, while the object, the panel and the hidden and shown
// objects may follow later. Each delay is checked one frame early and again when due, which pins
// the change to a single frame.
TEST_P(Completion, ShowsTheObjectAndKeepsOrRemovesThePanel) {
    const CompleteCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    BoardSpec setup = c.multi ? multi_board() : single_board("board5", 12);
    setup.pictures = c.picture;
    setup.panel_animation = c.animation;
    setup.Panel_Active = c.Panel_Active;
    // An arbitrary hint index: completing the board has to mark the same entry, 44, in seen_arr.
    setup.Saw_Another_Hint = 44;
    // A multi-hit board already holds 10 and 11: object 12 completes it.
    if (c.multi) {
        // Set before the scene starts, so the board comes up with these two gaps already filled.
        Global::hit_arr.set(10, true);
        Global::hit_arr.set(11, true);
    }
    testing_support::start_drop(run, testing_support::build_drop_scene({setup}), holding({12}));

    // The drag returns the time of the release, from which the waits below are measured. A
    // single-hit board without pictures has no picture to aim at, so the object is released on the
    // board itself.
    const double dropped =
        testing_support::drag_object_onto(run, 12, c.picture || c.multi ? picture_path("board5", 12) : "/Bg1/board5");

    EXPECT_TRUE(Global::hit_arr[12]);
    EXPECT_TRUE(Global::seen_arr[44]);
    EXPECT_EQ(plays(run, "Dooropen_snd"), 1);
    EXPECT_FALSE(collider_on(run, "/Bg1/board5"));
    EXPECT_EQ(Global::inv_arr, holding({}));
    if (c.object_shows > 0) {
        // With object_shows at 0.3 the object must still be hidden at 0.3 s less one frame, and
        // the panel must still exist then.
        testing_support::wait_since(run, dropped, c.object_shows - GameRun::frame);
        EXPECT_FALSE(run.active("/Bg1/board5/object"));
        EXPECT_TRUE(exists(run, "/Bg1/board5/panel"));
    }
    if (c.look_applies > 0) {
        // In the cases that get here both delays are 0.8 s, so this is the same moment as the wait
        // above.
        testing_support::wait_since(run, dropped, c.look_applies - GameRun::frame);
        EXPECT_FALSE(run.active("/Bg1/board5_shown"));
        EXPECT_TRUE(run.active("/Bg1/board5_hidden"));
    }
    // By the later of the two delays the whole look must have settled. If both are 0 this is the
    // moment of the drop, so the checks follow at once.
    testing_support::wait_since(run, dropped, std::max(c.object_shows, c.look_applies));
    EXPECT_TRUE(run.active("/Bg1/board5/object"));
    EXPECT_TRUE(run.active("/Bg1/board5_shown"));
    EXPECT_FALSE(run.active("/Bg1/board5_hidden"));
    // A panel that is not kept must be gone from the world, not just switched off.
    EXPECT_EQ(exists(run, "/Bg1/board5/panel"), c.Panel_Active);
    if (c.Panel_Active) {
        EXPECT_TRUE(run.active("/Bg1/board5/panel"));
        // On a multi-hit board this includes 10 and 11, which were filled through the flags and
        // not by a drag.
        for (int number : setup.hit_arr) EXPECT_TRUE(sprite_on(run, picture_path("board5", number))) << number;
    }
}

// The delay depends on what has to play first: 0.1 s for a single hit without a picture, 0.3 s
// with one, 0.5 s for a multi hit, and 0.8 s for either kind with a panel animation. Keeping the
// panel removes the delay for a single hit but not for a multi hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Completion,
    ::testing::Values(CompleteCase{"single hit with its picture", false, true, false, false, 0.3f, 0},
                      CompleteCase{"single hit without a picture", false, false, false, false, 0.1f, 0},
                      CompleteCase{"single hit with a panel animation", false, true, true, false, 0.8f, 0.8f},
                      CompleteCase{"single hit keeping its panel", false, true, false, true, 0, 0},
                      CompleteCase{"multi hit", true, true, false, false, 0.5f, 0},
                      CompleteCase{"multi hit keeping its panel", true, true, false, true, 0.5f, 0},
                      CompleteCase{"multi hit with a panel animation", true, true, true, false, 0.8f, 0.8f}),
    case_name<CompleteCase>);

// ---- the two keyholes ---------------------------------------------------------------------------------

struct KeyCase {
    const char* what;
    const char* first;
    int first_flag;
    // Seconds after the first drop. The key returns to its slot, the keyhole's object appears and
    // its panel goes, all at this moment.
    float back_after;
    const char* second;
};

class Keyholes : public ::testing::TestWithParam<KeyCase> {};

// Two single-hit boards with flags 6 and 50, set apart in x so that a drop reaches only one. The
// second one's hit_arr holds 50, not 6, so the key's own number does not match it.
std::vector<BoardSpec> keyholes() {
    std::vector<BoardSpec> holes;
    for (const auto& [name, flag, board, x] :
         {std::tuple{"key_hit1", 6, 91, -400.0f}, std::tuple{"key_hit2", 50, 92, -150.0f}}) {
        BoardSpec setup = single_board(name, flag);
        setup.position = {x, 100, 0};
        setup.Board_val = board;
        // Without pictures the key is released on the keyhole itself.
        setup.pictures = false;
        setup.panel_animation = true;
        holes.push_back(setup);
    }
    return holes;
}

// The key is used twice. The first keyhole only borrows it: it leaves the screen but stays in the
// inventory, then returns after the delay. The second uses it up. The cases run this in both
// orders, so neither keyhole may depend on being first.
TEST_P(Keyholes, ObjectSixOpensBothAndReturnsAfterTheFirst) {
    const KeyCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    // Object 7 is a bystander: after the key is used up it must be all that is left after the
    // fillers.
    testing_support::start_drop(run, testing_support::build_drop_scene(keyholes()), holding({7, 6}));
    GameObject& key = testing_support::inventory_object(run, HitScript::key_object);
    const std::string first = std::string("/Bg1/") + c.first, second = std::string("/Bg1/") + c.second;

    const double dropped = testing_support::drag_object_onto(run, HitScript::key_object, first);
    EXPECT_TRUE(Global::hit_arr[c.first_flag]);
    // Opening one keyhole must not set the flag of the other.
    EXPECT_FALSE(Global::hit_arr[c.first_flag == 6 ? 50 : 6]);
    // The key is out of sight but still owned, so the inventory is unchanged until the second
    // keyhole is opened.
    EXPECT_EQ(Global::inv_arr, holding({7, 6}));
    EXPECT_EQ(Global::progress_count, 1);
    EXPECT_EQ(plays(run, "Dooropen_snd"), 1);
    EXPECT_FALSE(collider_on(run, first));
    expect_near(key.local_position, Inventory_Script::out_of_sight, "out of sight");

    // One frame before its return the key must still be away and the first keyhole must still have
    // its panel; the next wait reaches the moment when all of this changes together.
    testing_support::wait_since(run, dropped, c.back_after - GameRun::frame);
    expect_near(key.local_position, Inventory_Script::out_of_sight, "still out of sight");
    EXPECT_FALSE(run.active(first + "/object"));
    EXPECT_TRUE(exists(run, first + "/panel"));
    testing_support::wait_since(run, dropped, c.back_after);
    expect_near(key.local_position, {0, 0, 0}, "back in its slot");
    EXPECT_TRUE(run.active(first + "/object"));
    EXPECT_FALSE(exists(run, first + "/panel"));

    // This second drag comes after the return, because the key has to be back in its slot before
    // it can be picked up again.
    testing_support::drag_object_onto(run, HitScript::key_object, second);
    EXPECT_TRUE(Global::hit_arr[6] && Global::hit_arr[50]);
    EXPECT_EQ(Global::inv_arr, holding({7}));
    // Each keyhole counts as progress separately, although one object opens both.
    EXPECT_EQ(Global::progress_count, 2);
    EXPECT_FALSE(collider_on(run, second));
    // Lets the strip come to rest after losing the key before its layout is compared with the
    // inventory.
    testing_support::settle(run);
    EXPECT_EQ(testing_support::strip_mismatch(run), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, Keyholes,
                         ::testing::Values(KeyCase{"first keyhole first", "key_hit1", 6, 2.2f, "key_hit2"},
                                           KeyCase{"second keyhole first", "key_hit2", 50, 2.5f, "key_hit1"}),
                         case_name<KeyCase>);

// A plain test that does not use the fixture above. GoogleTest registers the parameterized tests
// as Cases/Keyholes, so the two suite names do not clash.
TEST(Keyholes, RefuseEveryOtherObject) {
    TempDir dir;
    GameRun run(dir.path());
    testing_support::start_drop(run, testing_support::build_drop_scene(keyholes()), holding({7, 6}));

    testing_support::drag_object_onto(run, 7, "/Bg1/key_hit1");

    // Neither the keyhole's flag nor one under the object's own number may be set.
    EXPECT_FALSE(Global::hit_arr[6] || Global::hit_arr[7]);
    EXPECT_EQ(Global::inv_arr, holding({7, 6}));
    // A refused drop leaves the keyhole open for the right object.
    EXPECT_TRUE(collider_on(run, "/Bg1/key_hit1"));
    expect_near(testing_support::inventory_object(run, 7).local_position, {0, 0, 0}, "back in its slot");
}

// ---- the slide-in of a placed picture ------------------------------------------------------------------

struct SlideCase {
    const char* what;
    MyEnum move;
    Vec3 start;  // where the picture (at the board's centre, 40 x 30) starts
};

class SlideIn : public ::testing::TestWithParam<SlideCase> {};

// Follows a placed picture through its motion: it starts one picture size away on the side named
// by the move type, reaches its place at 0.3 s, is at its pulse scale at 0.4 s and back to normal
// at 0.5 s. With None it never leaves its place and does not pulse.
TEST_P(SlideIn, StartsOnePictureAwayAndPulses) {
    const SlideCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    BoardSpec setup = multi_board();
    setup.Hit_move_type = c.move;
    testing_support::start_drop(run, testing_support::build_drop_scene({setup}), holding({11}));
    GameObject& picture = run.at(picture_path("board5", 11));

    const double dropped = testing_support::drag_object_onto(run, 11, picture_path("board5", 11));

    // Only the axis of the slide carries an offset: for Top, X is 0 and Y is 30. These members are
    // static, so the expected 0 on the other axis also rules out a value left there by an earlier
    // case.
    EXPECT_FLOAT_EQ(HitScript::hit_move_disX, c.move == MyEnum::Left || c.move == MyEnum::Right ? c.start.x : 0);
    EXPECT_FLOAT_EQ(HitScript::hit_move_disY, c.move == MyEnum::Top || c.move == MyEnum::Bottom ? c.start.y : 0);
    // The slide began at the release and has run for the rest of that frame.
    const float elapsed = float(run.world.time() - dropped);
    const float u = elapsed / 0.3f;  // the 0.3 s slide, eased out-quad
    // Ease-out: the picture covers most of the way early. Halfway through the time, u = 0.5 gives
    // slid = 0.75, so a picture that started 30 above has 7.5 left to go.
    const float slid = 1 - (1 - u) * (1 - u);
    expect_near(picture.local_position, c.start * (1 - slid), "sliding in");
    testing_support::wait_since(run, dropped, 0.3);
    expect_near(picture.local_position, {0, 0, 0}, "in place");
    testing_support::wait_since(run, dropped, 0.4);
    // Without a slide there is no pulse either, so the scale is expected to stay 1.
    const float pulse = c.move == MyEnum::None ? 1 : HitScript::pulse_scale;
    expect_near(picture.local_scale, {pulse, pulse, 1}, "pulsed");
    testing_support::wait_since(run, dropped, 0.5);
    expect_near(picture.local_scale, {1, 1, 1}, "back to its scale");
}

// The offsets are the picture's own size, 40 across and 30 up or down, with left and bottom
// negative.
INSTANTIATE_TEST_SUITE_P(Cases, SlideIn,
                         ::testing::Values(SlideCase{"from the top", MyEnum::Top, {0, 30, 0}},
                                           SlideCase{"from the bottom", MyEnum::Bottom, {0, -30, 0}},
                                           SlideCase{"from the left", MyEnum::Left, {-40, 0, 0}},
                                           SlideCase{"from the right", MyEnum::Right, {40, 0, 0}},
                                           SlideCase{"not at all", MyEnum::None, {0, 0, 0}}),
                         case_name<SlideCase>);

// ---- after a restart -------------------------------------------------------------------------------------

// board3 takes 7; board5 (10 to 12) stands right of the room's centre; board6 (1 and 2) keeps
// its panel.
std::vector<BoardSpec> restart_boards() {
    BoardSpec half = multi_board();
    // Moved away from the default position, which board3 already takes.
    half.position = {300, 100, 0};
    BoardSpec done = multi_board();
    done.name = "board6";
    done.position = {-300, -200, 0};
    done.hit_arr = {1, 2};
    done.Panel_Active = true;
    return {single_board("board3", 7), half, done};
}

// Plays one run up to a mix of finished and half-finished boards, then starts a second run on the
// same directory and checks that each board looks as its flags say, with no drop made in the
// second run.
TEST(Restart, BoardsRebuildTheirLookFromTheSavedFlags) {
    TempDir dir;
    {
        // This run ends with the inner block, before the next one is built on the same directory;
        // dir outlives both.
        GameRun run(dir.path());
        // Completes board6 directly, so that only the other two boards need drags.
        Global::hit_arr.set(1, true);
        Global::hit_arr.set(2, true);
        testing_support::start_drop(run, testing_support::build_drop_scene(restart_boards()), holding({7, 10}));
        testing_support::drag_object_onto(run, 7, "/Bg1/board3");
        // Released over gap 12, but the board is type 2, so object 10 fills gap 10, as the next
        // line confirms.
        testing_support::drag_object_onto(run, 10, picture_path("board5", 12));
        // The checks after the restart rely on exactly these flags, so the test stops here if a
        // drop went wrong.
        ASSERT_EQ(Global::hit_arr.set_indices(), (std::vector<int>{1, 2, 7, 10}));
    }
    GameRun run(dir.path());
    testing_support::start_drop(run, testing_support::build_drop_scene(restart_boards()));

    // A completed single-hit board.
    EXPECT_FALSE(run.active("/Bg1/board3/panel"));
    EXPECT_TRUE(run.active("/Bg1/board3/object"));
    EXPECT_FALSE(collider_on(run, "/Bg1/board3"));
    EXPECT_FALSE(run.active("/Bg1/board3_hidden"));
    EXPECT_TRUE(run.active("/Bg1/board3_shown"));
    // A half-filled multi-hit board.
    EXPECT_TRUE(run.active("/Bg1/board5/panel"));
    EXPECT_FALSE(run.active("/Bg1/board5/object"));
    // The board's own collider is off even though it is unfinished: drops are taken by the
    // colliders of its gaps.
    EXPECT_FALSE(collider_on(run, "/Bg1/board5"));
    EXPECT_TRUE(sprite_on(run, picture_path("board5", 10)));
    EXPECT_TRUE(collider_on(run, picture_path("board5", 10))) << "a filled gap of a type 2 board takes drops";
    // An open gap is invisible but must still catch drops: its sprite is off, while an enabled
    // trigger box of gap_side width and the tag "Finish" are in place.
    for (int open : {11, 12}) {
        GameObject& gap = run.at(picture_path("board5", open));
        EXPECT_FALSE(gap.get<platform::Sprite>()->enabled()) << open;
        const platform::BoxCollider* box = gap.get<platform::BoxCollider>();
        // The box is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(box) << open;
        EXPECT_TRUE(box->enabled() && box->is_trigger) << open;
        EXPECT_FLOAT_EQ(box->size.x, HitScript::gap_side);
        EXPECT_EQ(gap.tag(), "Finish");
    }
    // The objects to hide stay visible while the board is only part filled.
    EXPECT_TRUE(run.active("/Bg1/board5_hidden"));
    // A completed multi-hit board that keeps its panel.
    EXPECT_TRUE(run.active("/Bg1/board6/panel"));
    EXPECT_TRUE(run.active("/Bg1/board6/object"));
    EXPECT_TRUE(sprite_on(run, picture_path("board6", 1)) && sprite_on(run, picture_path("board6", 2)));
    EXPECT_TRUE(run.active("/Bg1/board6_shown"));
}

// ---- scene faults ------------------------------------------------------------------------------------------

struct FaultCase {
    const char* what;
    BoardSpec board;
    // Compared as a whole line, so punctuation and capitals must match.
    const char* error;
    int errors;
};

class BoardFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BoardFaults, AreReportedInTheGamesWords) {
    const FaultCase& c = GetParam();
    TempDir dir;
    GameRun run(dir.path());
    // Created before the scene starts, because the faults are reported while the boards set
    // themselves up; no drag is made in this test.
    platform::log::Capture log;
    testing_support::start_drop(run, testing_support::build_drop_scene({c.board}), holding({11}));

    int found = 0;
    // Counts only error-level lines with the exact text; other messages in the log do not affect
    // the result.
    for (const platform::log::Line& line : log.lines())
        if (line.level == platform::log::Level::error && line.text == c.error) ++found;
    EXPECT_EQ(found, c.errors) << c.error;
}

// Object 11, which the tests hold, is the one this board asks for, so only the name can be the
// reason for a refusal.
BoardSpec misnamed() { return single_board("boardX", 11); }

// A type 2 board5 with parts left out: the whole panel, or the gaps whose numbers are listed.
BoardSpec without(bool panel, std::vector<int> left_out) {
    BoardSpec setup = multi_board();
    setup.panel = panel;
    setup.left_out = std::move(left_out);
    return setup;
}

// The count matters as well as the text: a missing panel is reported three times, a bad name or a
// single missing gap once.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardFaults,
    ::testing::Values(
        FaultCase{"a name without a number", misnamed(), "boardX..applied board script...name...wrong", 1},
        FaultCase{"a multi hit board without a panel", without(false, {}), "Board5..Panel...Missing..", 3},
        FaultCase{"a multi hit board missing a gap", without(true, {12}), "Board5..hit_object..12...missing", 1}),
    case_name<FaultCase>);

TEST(BoardFaults, AMisnamedBoardTakesNothing) {
    TempDir dir;
    GameRun run(dir.path());
    testing_support::start_drop(run, testing_support::build_drop_scene({misnamed()}), holding({11}));
    // The board's collider is already off before any drag, so the matching object finds nothing to
    // take it.
    EXPECT_FALSE(collider_on(run, "/Bg1/boardX"));

    testing_support::drag_object_onto(run, 11, "/Bg1/boardX");
    EXPECT_FALSE(Global::hit_arr[11]);
    EXPECT_EQ(Global::inv_arr, holding({11}));
}

// Gap 12 is missing, yet object 12 is released on gap 11 and still taken: on a type 2 board the
// landing gap only catches the drop, and the object's own number picks the flag. So flag 12 is set
// and the object is used up without a picture to show.
TEST(BoardFaults, TheGapsThatExistStillWork) {
    TempDir dir;
    GameRun run(dir.path());
    testing_support::start_drop(run, testing_support::build_drop_scene({without(true, {12})}), holding({12}));

    testing_support::drag_object_onto(run, 12, picture_path("board5", 11));
    EXPECT_TRUE(Global::hit_arr[12]);
    EXPECT_EQ(Global::inv_arr, holding({}));
}

}  // namespace
