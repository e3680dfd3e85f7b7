// Condition strings, the hit-range check, inventory-object removal with its timing, the shared
// open and collect effects and the wrong-move shake.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/registry.hpp"
#include "support/conditions_fixture.hpp"
#include "support/game_fixture.hpp"

using core::Global;
using platform::log::Capture;
using platform::log::Level;
using testing_support::ConditionsParts;
using testing_support::GameRun;
using testing_support::NotingStrip;
using testing_support::TempDir;

namespace {

constexpr int f = 0;  // a filler slot

// The level must match exactly and the text must begin with the given start, so a line that merely
// quotes the phrase further on is not counted.
size_t lines_starting(const Capture& cap, Level level, const std::string& start) {
    size_t n = 0;
    for (const auto& line : cap.lines())
        if (line.level == level && line.text.starts_with(start)) ++n;
    return n;
}

// Joins the error lines into one text for failure messages. Streamed after an assertion, it is
// built only when that assertion fails.
std::string errors(const Capture& cap) {
    std::string out;
    for (const auto& line : cap.lines())
        if (line.level == Level::error) out += line.text + "\n";
    return out;
}

// A started run over the conditions scene, in the room view.
struct ConditionsGame {
    // The first frame is run and the audio log emptied here, so sounds made while the game starts
    // do not enter the counts a test takes later.
    explicit ConditionsGame(const TempDir& dir, ConditionsParts parts = {})
        : run(dir.path()), save(dir.path() / "Escape.txt") {
        run.start(testing_support::build_conditions_scene(parts));
        run.step();
        run.audio.clear_events();
    }
    // The removal and effect methods are called on this instance, while the flag tables and the
    // inventory list they work on are static members of Global.
    Global& global() { return run.global(); }
    // The component is dereferenced unchecked, so a test that builds the scene with strip = false
    // must not call this.
    NotingStrip& strip() { return *run.at("/box_add").get<NotingStrip>(); }
    // Gives the inventory box one slot per number, named after it. The tests rely on the list in
    // Global::inv_arr agreeing with those slots afterwards.
    void stock(const std::vector<int>& inventory) {
        testing_support::stock_inventory(run.at("/inventory/Boxes"), inventory);
    }
    // Names of the strip's slots that are not on their way out, in order.
    std::vector<std::string> slots() {
        std::vector<std::string> names;
        // A slot being destroyed stays among the children until the frame ends, so it has to be
        // filtered out here to see what the strip will keep.
        for (const auto& slot : run.at("/inventory/Boxes").children())
            if (!slot->destroy_pending()) names.push_back(slot->name());
        return names;
    }
    std::vector<int> saved_inventory() {
        const auto record = testing_support::read_save(save);
        // No inventory in these tests holds -1, so a missing save fails the comparison with a
        // readable value instead of passing as an empty list.
        if (!record) return {-1};
        return std::vector<int>(record->inv_arr.begin(), record->inv_arr.end());
    }
    // Counts over the whole log since the constructor cleared it. The figure is cumulative, which
    // is why the timing test expects the earlier and later sounds added together.
    size_t removal_sounds() {
        size_t n = 0;
        for (const std::string& e : run.audio_log()) n += e == "play iobj_remove_snd";
        return n;
    }

    GameRun run;
    std::filesystem::path save;
};

struct ConditionsTest : ::testing::Test {
    // Declared before the game because the game is built on this folder. Members are destroyed in
    // reverse, so the folder also outlives the run that uses it.
    TempDir dir;
    ConditionsGame game{dir};
};

// Holds a pointer to a table rather than a value, so a row can be written down first and applied
// after the tables have been cleared.
struct Flag {
    core::ObjectFlags* table;
    int index;
};

// One game serves all the rows, so what separates them is the clearing of the flag tables and a
// fresh log capture in each pass.
TEST_F(ConditionsTest, ConditionStrings) {
    struct Case {
        const char* cond;
        std::vector<Flag> set;
        bool holds;
        const char* error;  // a part of the error line, or null when none is logged
    };
    core::ObjectFlags* obj = &Global::obj_arr;
    core::ObjectFlags* seen = &Global::seen_arr;
    core::ObjectFlags* code = &Global::code_arr;
    core::ObjectFlags* door = &Global::door_arr;
    // Terms are joined by commas and all must hold: "obj3,seen7" fails with either flag alone. The
    // digits are read as one number, so flags 1 and 2 do not satisfy "obj12". Indices 0 and 314
    // are both valid, and 315 is the first one refused.
    const Case cases[] = {
        {"", {}, true, nullptr},
        {"0", {}, true, nullptr},
        {"obj3", {}, false, nullptr},
        {"obj3", {{obj, 3}}, true, nullptr},
        {"obj3", {{seen, 3}, {code, 3}, {door, 3}, {&Global::hit_arr, 3}}, false, nullptr},
        {"obj3", {{obj, 30}}, false, nullptr},
        {"obj12", {{obj, 1}, {obj, 2}}, false, nullptr},
        {"obj3,seen7", {{obj, 3}}, false, nullptr},
        {"obj3,seen7", {{seen, 7}}, false, nullptr},
        {"obj3,seen7", {{obj, 3}, {seen, 7}}, true, nullptr},
        {"seen7,obj3", {{obj, 3}, {seen, 7}}, true, nullptr},
        {"obj3,obj3", {{obj, 3}}, true, nullptr},
        {"obj3,obj3", {}, false, nullptr},
        {"code27", {{code, 27}}, true, nullptr},
        {"door2", {{door, 2}}, true, nullptr},
        {"door2", {{obj, 2}}, false, nullptr},
        {"Door2", {{door, 2}}, false, nullptr},
        {"obj0", {{obj, 0}}, true, nullptr},
        {"obj314", {{obj, 314}}, true, nullptr},
        // Containment, keywords tried in order: a term naming two tables holds through either.
        {"objseen5", {{seen, 5}}, true, nullptr},
        {"xobj5", {{obj, 5}}, true, nullptr},
        // Outside the grammar: the term does not hold, and the scene fault is logged.
        {"obj315", {{obj, 314}}, false, "315 is outside the flag tables (0 to 314)"},
        {"seen7,door400", {{seen, 7}}, false, "\"door400\": 400 is outside the flag tables"},
        {"obj99999999999", {}, false, "99999999999 is outside the flag tables"},
        {"obj", {}, false, "term \"obj\" has no number"},
        {"obj3,seen", {{obj, 3}, {seen, 3}}, false, "term \"seen\" has no number"},
        {"obj3,", {{obj, 3}}, false, nullptr},
        {"obj3,,seen7", {{obj, 3}, {seen, 7}}, false, "has no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cond);
        // The tables are static and keep their flags between rows. The hit table is cleared too,
        // because one row sets it to show that it does not answer for an "obj" term.
        for (core::ObjectFlags* table : {obj, seen, code, door, &Global::hit_arr}) table->clear();
        for (const Flag& flag : c.set) flag.table->set(flag.index, true);
        Capture cap;
        EXPECT_EQ(Global::conditions_checker(c.cond), c.holds);
        if (c.error) {
            EXPECT_TRUE(cap.contains(Level::error, c.error)) << errors(cap);
        } else {
            // A row without an expected error demands complete silence at error level, so a right
            // answer accompanied by a stray fault report still fails.
            EXPECT_EQ(cap.count(Level::error), 0u) << errors(cap);
        }
    }
}

// The count is two lines per term: two terms give 4 and three give 6, even when the same term is
// repeated. The "0" string means no condition, so there is no term to trace.
TEST_F(ConditionsTest, EveryTermIsTracedTwice) {
    Global::obj_arr.set(3, true);
    struct Case {
        const char* cond;
        size_t lines;
    };
    for (const Case& c : {Case{"0", 0}, Case{"obj3", 2}, Case{"obj3,seen7", 4}, Case{"obj3,obj3,obj3", 6}}) {
        SCOPED_TRACE(c.cond);
        Capture cap;
        Global::conditions_checker(c.cond);
        EXPECT_EQ(lines_starting(cap, Level::trace, "condition term "), c.lines);
    }
}

// The first argument is the first index and the second is a count, not an end: (10, 3) asks for
// hits 10, 11 and 12. A count of zero or less asks for nothing and therefore holds.
TEST_F(ConditionsTest, HitRanges) {
    struct Case {
        std::vector<int> hits;
        int val1, val2;
        bool all_set, error;
    };
    // The last three rows leave the table: 314 with a count of 2 would need index 315, -1 lies
    // before the start, and INT_MAX plus a count would overflow an int if the end were computed
    // naively. They must give false even where the valid part of the range is set.
    const Case cases[] = {
        {{10, 11, 12}, 10, 3, true, false},
        {{10, 12}, 10, 3, false, false},
        {{11, 12}, 10, 3, false, false},
        {{10, 11}, 10, 3, false, false},
        {{10, 11, 12}, 10, 4, false, false},
        {{10, 11, 12}, 11, 2, true, false},
        {{10}, 10, 1, true, false},
        {{}, 10, 0, true, false},
        {{}, 10, -2, true, false},
        {{313, 314}, 313, 2, true, false},
        {{313, 314}, 314, 2, false, true},
        {{0, 1}, -1, 2, false, true},
        {{}, INT_MAX, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "condition_check(" << c.val1 << ", " << c.val2 << ")");
        Global::hit_arr.clear();
        for (int hit : c.hits) Global::hit_arr.set(hit, true);
        Capture cap;
        EXPECT_EQ(Global::condition_check(c.val1, c.val2), c.all_set);
        // A bad range is reported exactly once, not once per index outside the table.
        EXPECT_EQ(cap.count(Level::error), c.error ? 1u : 0u) << errors(cap);
    }
}

// With two numbers the second leaves at once and the first 0.5 s later; a single number waits the
// 0.5 s. For "12,15" the list first loses 15, then 12. Each row builds its own game, so no pending
// removal or sound carries over to the next.
TEST(InventoryRemoval, RemovalStringsAndTheirTiming) {
    struct Case {
        const char* cond;
        const char* iobj;
        std::vector<int> at_once, after_delay;  // the inventory at once and 0.5 s later
        std::vector<std::string> taken;         // slots the strip took out, in order
        const char* error;
    };
    const std::vector<int> held{f, f, f, f, f, 12, 15, 20};
    // A third number is ignored: "12,15,20" leaves 20 in place. In "12,99" the missing 99 is
    // reported at once, yet 12 still goes after the delay. Text that is not a number, or has a
    // sign, cancels the whole removal.
    const Case cases[] = {
        {"", "12,15", {f, f, f, f, f, 12, 20}, {f, f, f, f, f, 20}, {"15", "12"}, nullptr},
        {"", "12", held, {f, f, f, f, f, 15, 20}, {"12"}, nullptr},
        {"0", "20,12", {f, f, f, f, f, 15, 20}, {f, f, f, f, f, 15}, {"12", "20"}, nullptr},
        {"", "12,15,20", {f, f, f, f, f, 12, 20}, {f, f, f, f, f, 20}, {"15", "12"}, nullptr},
        {"obj3", "12,15", {f, f, f, f, f, 12, 20}, {f, f, f, f, f, 20}, {"15", "12"}, nullptr},
        {"obj3,seen4", "12,15", held, held, {}, nullptr},
        {"", "", held, held, {}, nullptr},
        {"", "0", held, held, {}, nullptr},
        {"", "12,99", held, {f, f, f, f, f, 15, 20}, {"12"}, "inventry obj remove problem....99"},
        {"", "x", held, held, {}, "removal \"x\": not one or two object numbers"},
        {"", "12,", held, held, {}, "not one or two object numbers"},
        // An object number reads as every scene number does: spaces around it are allowed.
        {"", "12, 15", {f, f, f, f, f, 12, 20}, {f, f, f, f, f, 20}, {"15", "12"}, nullptr},
        {"", "-12", held, held, {}, "removal \"-12\": not one or two object numbers"},
        {"", "12,+15", held, held, {}, "not one or two object numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.cond << "\" / \"" << c.iobj << '"');
        TempDir dir;
        ConditionsGame game(dir);
        // Makes the "obj3" row's condition hold, while "obj3,seen4" still fails for want of the
        // second flag.
        Global::obj_arr.set(3, true);
        game.stock(held);
        // With any earlier save deleted, a file found after the call can only have been written by
        // the removal.
        std::filesystem::remove(game.save);
        Capture cap;

        game.global().iobj_remove_conditions(c.cond, c.iobj);
        // Derived from the list lengths, this is 1 when the row expects something to leave at
        // once. It then serves as the expected number of sounds and tells whether a save must
        // exist.
        const size_t now = c.at_once.size() < held.size() ? 1 : 0;
        EXPECT_EQ(Global::inv_arr, c.at_once);
        EXPECT_EQ(game.removal_sounds(), now);
        EXPECT_EQ(std::filesystem::exists(game.save), now == 1);
        if (now) {
            EXPECT_EQ(game.saved_inventory(), c.at_once);
        }

        // The delay is 30 frames long. Stopping at 29 and then taking one more pins the removal to
        // its exact frame, so it can be neither early nor late.
        game.run.step(29);
        EXPECT_EQ(Global::inv_arr, c.at_once) << "before 0.5 s";
        game.run.step();
        EXPECT_EQ(Global::inv_arr, c.after_delay) << "at 0.5 s";
        const size_t later = c.after_delay.size() < c.at_once.size() ? 1 : 0;
        EXPECT_EQ(game.removal_sounds(), now + later);
        if (later) {
            EXPECT_EQ(game.saved_inventory(), c.after_delay);
        }

        // The strip notes slots in the order it was asked to take them, so the number removed at
        // once comes before the delayed one.
        std::vector<std::string> taken;
        for (const NotingStrip::Taken& t : game.strip().taken) taken.push_back(t.slot);
        EXPECT_EQ(taken, c.taken);
        std::vector<std::string> slots;
        // Slots are named by their number, which makes the five fillers appear as "0".
        for (int n : c.after_delay) slots.push_back(std::to_string(n));
        game.run.step();
        EXPECT_EQ(game.slots(), slots);
        if (c.error) {
            EXPECT_TRUE(cap.contains(Level::error, c.error)) << errors(cap);
        } else {
            EXPECT_EQ(cap.count(Level::error), 0u) << errors(cap);
        }
    }
}

// The number awaiting removal is kept in one static variable, not with each delayed call. The
// second call at frame 10 overwrites 12 with 13, so the first timer, due at frame 30, removes 13;
// the second, due at frame 40, looks for 13 again. Object 12 is never taken out.
TEST_F(ConditionsTest, DelayedRemovalReadsTheSharedSlotWhenItRuns) {
    game.stock({f, f, f, f, f, 12, 13});
    Capture cap;
    game.global().iobj_remove_conditions("", "12");
    game.run.step(10);
    game.global().iobj_remove_conditions("", "13");
    EXPECT_EQ(Global::remove_iobj, 13);
    game.run.step(20);  // the first call is due: it takes out the number set last
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{f, f, f, f, f, 12}));
    EXPECT_FALSE(cap.contains(Level::error, "inventry obj remove problem"));
    game.run.step(10);  // the second finds 13 gone
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{f, f, f, f, f, 12}));
    EXPECT_TRUE(cap.contains(Level::error, "inventry obj remove problem....13"));
    // The second timer's failed search makes no sound, leaving just the one from the successful
    // removal.
    EXPECT_EQ(game.removal_sounds(), 1u);
}

TEST_F(ConditionsTest, RemovingANumberHeldTwiceTakesTheFirst) {
    game.stock({f, f, f, f, f, 12, 7, 12});
    // Both slots would otherwise be called "12"; the new name shows which of the two the strip was
    // given.
    game.run.at("/inventory/Boxes").child(5)->set_name("first 12");
    game.global().iobj_remove_fun(12);
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{f, f, f, f, f, 7, 12}));
    EXPECT_EQ(game.strip().taken, (std::vector<NotingStrip::Taken>{{"first 12", 5}}));
}

// The strip frees a slot only at the end of the frame; a second removal in the same frame must
// still be given the slot that shows its object.
TEST_F(ConditionsTest, TwoRemovalsInOneFrameEachGetTheirOwnSlot) {
    game.stock({f, f, f, f, f, 12, 15, 20});
    game.global().iobj_remove_fun(12);
    game.global().iobj_remove_fun(20);
    // By now 15 has moved up to index 5 in the list, but its slot is still child 6, because the
    // slot of 12 has not been freed. Using the list index directly as a child index would pick the
    // slot already on its way out.
    game.global().iobj_remove_fun(15);
    std::vector<std::string> taken;
    for (const NotingStrip::Taken& t : game.strip().taken) taken.push_back(t.slot);
    EXPECT_EQ(taken, (std::vector<std::string>{"12", "20", "15"}));
    game.run.step();
    EXPECT_EQ(game.slots(), (std::vector<std::string>{"0", "0", "0", "0", "0"}));
    EXPECT_EQ(Global::inv_arr, (std::vector<int>(5, f)));
}

TEST_F(ConditionsTest, RemovingAnObjectNotHeldChangesNothing) {
    game.stock({f, f, f, f, f, 12});
    std::filesystem::remove(game.save);
    Capture cap;
    // Called by its registered name, so the test also fails if the method cannot be reached that
    // way with an integer argument.
    ASSERT_TRUE(platform::call_method(game.global(), "iobj_remove_fun", 14));
    EXPECT_TRUE(cap.contains(Level::error, "inventry obj remove problem....14"));
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{f, f, f, f, f, 12}));
    EXPECT_EQ(game.removal_sounds(), 0u);
    EXPECT_FALSE(std::filesystem::exists(game.save));
    EXPECT_TRUE(game.strip().taken.empty());
}

// Without an inventory box the list still changes and is saved (the strip is rebuilt from it at
// the next start); the missing box is a scene fault.
TEST(InventoryRemoval, WithoutAnInventoryBox) {
    TempDir dir;
    ConditionsGame game(dir, ConditionsParts{.strip = false});
    game.stock({f, f, f, f, f, 12});
    Capture cap;
    game.global().iobj_remove_fun(12);
    EXPECT_TRUE(cap.contains(Level::error, "Global.box_add: no inventory box")) << errors(cap);
    EXPECT_EQ(Global::inv_arr, (std::vector<int>(5, f)));
    EXPECT_EQ(game.saved_inventory(), (std::vector<int>(5, f)));
}

TEST_F(ConditionsTest, SharedVisualsPlayWhereTheyAreAsked) {
    platform::GameObject& spot = game.run.at("/Bg1").add_child("door3");
    // Moving the parent makes the door's local and world positions differ, so an effect placed by
    // the local position would be caught.
    game.run.at("/Bg1").local_position = {-3, 2, 0};
    spot.local_position = {1.5f, -0.5f, 0};
    struct Case {
        const char* method;
        const char* played;
        const char* idle;
    };
    for (const Case& c : {Case{"open_eff_fun", "/Custom_Script/open_eff", "/Custom_Script/obj_col_eff"},
                          Case{"obj_col_eff_fun", "/Custom_Script/obj_col_eff", "/Custom_Script/open_eff"}}) {
        SCOPED_TRACE(c.method);
        // Both effects are stopped first, so the one played for the previous row cannot be
        // mistaken for this row's result.
        for (const char* path : {c.played, c.idle}) game.run.at(path).get<platform::ParticleEmitter>()->stop();
        game.run.step(90);  // the last play's particles die out
        ASSERT_TRUE(platform::call_method(game.global(), c.method, &spot));
        const platform::Vec3 at = game.run.at(c.played).world_position(), want = spot.world_position();
        EXPECT_NEAR(at.x, want.x, 1e-6f);
        EXPECT_NEAR(at.y, want.y, 1e-6f);
        game.run.step();
        EXPECT_TRUE(game.run.at(c.played).get<platform::ParticleEmitter>()->is_playing());
        EXPECT_FALSE(game.run.at(c.idle).get<platform::ParticleEmitter>()->is_playing());
    }
}

// Neither fault may crash: a valid object with no effect to play names the effect and the object's
// path, and a null object is reported even though this scene has no effects.
TEST(SharedVisuals, FaultsAreLogged) {
    TempDir dir;
    ConditionsGame game(dir, ConditionsParts{.effects = false});
    Capture cap;
    game.global().open_eff_fun(&game.run.at("/Bg1"));
    EXPECT_TRUE(cap.contains(Level::error, "Global.Custom_Script: no open_eff effect to play at /Bg1")) << errors(cap);
    game.global().obj_col_eff_fun(nullptr);
    EXPECT_TRUE(cap.contains(Level::error, "obj_col_eff: no object to play it at")) << errors(cap);
}

TEST_F(ConditionsTest, ShakeMovesTheSceneAndComesBack) {
    platform::GameObject& root = game.run.world.root();
    const platform::Vec3 rest = root.local_position;
    // The shake also triggers the device's vibration immediately, before a single frame has run.
    ASSERT_TRUE(platform::call_method(game.global(), "shake_effect", {}));
    EXPECT_EQ(game.run.app.vibration_count(), 1);
    float widest = 0;
    // Checks the 29 frames before the shake ends at frame 30. Each axis may stray at most 0.1 from
    // rest, with a small allowance for float rounding, and depth must not change at all.
    for (int frame = 1; frame < 30; ++frame) {
        game.run.step();
        const platform::Vec3 off = root.local_position - rest;
        EXPECT_LE(std::abs(off.x), 0.1f + 1e-6f);
        EXPECT_LE(std::abs(off.y), 0.1f + 1e-6f);
        EXPECT_EQ(off.z, 0);
        widest = std::max({widest, std::abs(off.x), std::abs(off.y)});
    }
    // Without this lower bound a scene that never moved would pass the limits above.
    EXPECT_GT(widest, 0.03f);
    game.run.step();  // 0.5 s
    // The comparison is exact, so the resting position has to be put back as it was, with no
    // rounding residue from the offsets.
    EXPECT_EQ(root.local_position, rest);
}

TEST_F(ConditionsTest, ShakeDuringAShakeStillEndsAtRest) {
    platform::GameObject& root = game.run.world.root();
    const platform::Vec3 rest = root.local_position;
    game.global().shake_effect();
    game.run.step(7);
    // The second shake must begin while the scene is displaced; otherwise the test would prove
    // nothing. A shake that took the current position for its rest would end off its place here.
    ASSERT_NE(root.local_position, rest);
    game.global().shake_effect();
    // Thirty frames from the second call cover its full 0.5 s, and the first shake's end at frame
    // 30 falls inside them.
    game.run.step(30);
    EXPECT_EQ(root.local_position, rest);
    EXPECT_EQ(game.run.app.vibration_count(), 2);
}

}  // namespace
