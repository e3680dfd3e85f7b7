// The inventory strip against inv_arr: building, the add sequence of a collection (also from a
// scrolled column), closing the gap of a removed slot (also while a collection is under way),
// the colliders of shown objects, the rebuild after a restart, and long random runs of
// collections and removals after each of which slot position must equal list position.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/world.hpp"
#include "scene/box_add.hpp"
#include "support/game_fixture.hpp"
#include "support/inventory_fixture.hpp"
#include "support/rooms_fixture.hpp"

using core::Global;
using platform::GameObject;
using scene::box_add;
using testing_support::build_inventory_scene;
using testing_support::GameRun;
using testing_support::live_slots;
using testing_support::plain_objects;
using testing_support::press_on;
using testing_support::settle;
using testing_support::show_game;
using testing_support::start_inventory;
using testing_support::strip_mismatch;
using testing_support::TempDir;
using testing_support::wait_since;

namespace {

constexpr int f = 0;  // a filler slot
constexpr float pitch = 1.21f;  // one slot of the column in its own space

// Follows the order of live_slots, oldest slot first, so index i here is the slot for inv_arr[i]:
// the lowest height comes first and the newest slot, at height 0, comes last.
std::vector<float> slot_heights(GameRun& run) {
    std::vector<float> ys;
    for (GameObject* slot : live_slots(run)) ys.push_back(slot->local_position.y);
    return ys;
}

// A started run over the inventory scene, showing the game, with `numbers` collected in order.
struct StripGame {
    // The directory belongs to the caller, so a test can end this run and start another over the
    // same save, as the restart test does.
    StripGame(const TempDir& dir, const std::vector<int>& numbers, int objects = 12) : run(dir.path()) {
        start_inventory(run, build_inventory_scene(plain_objects(objects)));
        show_game(run);
        for (int n : numbers) collect(n);
    }
    // Waits until the add sequence has come to rest. Tests that need to act while the object is
    // still flying call press_on themselves and time the rest with wait_since.
    void collect(int n) {
        press_on(run, "/Bg1/obj" + std::to_string(n));
        settle(run);
    }
    GameRun run;
};

// ---- building and adding -------------------------------------------------------------------

TEST(InventoryBox, NewGameShowsFiveFillersAndTheFirstObjectComesInAboveThem) {
    TempDir dir;
    StripGame game(dir, {});
    EXPECT_EQ(strip_mismatch(game.run), "");
    // The last entry of the list sits at 0 and each older one a pitch lower, so the first of five
    // fillers is at -4 * 1.21 = -4.84.
    EXPECT_EQ(slot_heights(game.run), (std::vector<float>{-4 * pitch, -3 * pitch, -2 * pitch, -pitch, 0}));
    EXPECT_FLOAT_EQ(box_add::init_box_pos, testing_support::column_position.y);

    // The new number goes to the end of the list and takes height 0, which pushes the older slots
    // down a pitch: the first filler goes from -4.84 to -5 * 1.21 = -6.05.
    game.collect(6);
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{f, f, f, f, f, 6}));
    EXPECT_EQ(strip_mismatch(game.run), "");
    EXPECT_FLOAT_EQ(live_slots(game.run).back()->local_position.y, 0);
    EXPECT_FLOAT_EQ(live_slots(game.run).front()->local_position.y, -5 * pitch);
}

// The down arrow moves the column up 121 per step; a collection brings it back to its start.
TEST(InventoryBox, CollectionWhileScrolledScrollsTheColumnBack) {
    struct Case {
        int steps;
        bool back;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        SCOPED_TRACE(std::to_string(c.steps) + " scroll steps");
        TempDir dir;
        StripGame game(dir, {1, 2, 3, 4, 5, 6});
        GameObject& column = game.run.at("/inventory/Boxes");
        const float start = column.local_position.y;
        // Shifts the column directly, as the arrow would: three steps put it 363 above its start.
        column.local_position.y += 121.0f * float(c.steps);
        const float scrolled = column.local_position.y;

        // Taken before the press, so both waits below count from the same moment however many
        // frames the press itself uses.
        const double t = game.run.world.time();
        press_on(game.run, "/Bg1/obj7");
        wait_since(game.run, t, 0.35);
        // Halfway through, a scrolled column must be strictly between its two ends, which tells a
        // gradual return from a jump. An unscrolled one must not have moved.
        if (c.back) {
            EXPECT_LT(column.local_position.y, scrolled - 1);
            EXPECT_GT(column.local_position.y, start + 1);
        } else {
            EXPECT_FLOAT_EQ(column.local_position.y, start);
        }
        wait_since(game.run, t, 0.7);
        EXPECT_NEAR(column.local_position.y, c.back ? start : scrolled, 1e-3);
        settle(game.run);
        EXPECT_EQ(strip_mismatch(game.run), "");
    }
}

TEST(InventoryBox, ShownObjectsGetTriggerCollidersSizedForTheirScale) {
    const int own = testing_support::object_with_own_collider;
    TempDir dir;
    StripGame game(dir, {5, own, 7});
    // A slot has a child for each object number, and the child's index is that number, so k can be
    // compared with the number of the object that brings its own collider.
    for (GameObject* slot : live_slots(game.run)) {
        for (size_t k = 0; k < slot->child_count(); ++k) {
            GameObject& object = *slot->child(k);
            const auto* box = object.get<platform::BoxCollider>();
            SCOPED_TRACE(object.path());
            // Checked before active_self() because this child has its collider in every slot,
            // shown or hidden, and its size must stay 2 by 2.
            if (int(k) == own) {
                ASSERT_NE(box, nullptr);
                EXPECT_FALSE(box->is_trigger) << "its own collider is left as it is";
                EXPECT_EQ(box->size, (platform::Vec2{2, 2}));
            } else if (object.active_self()) {
                ASSERT_NE(box, nullptr);
                EXPECT_TRUE(box->is_trigger);
                // The collider's size is in the object's own space, so it has to be divided by the
                // scale: an object scaled to 0.5 needs a box twice collider_side to cover
                // collider_side in the slot.
                EXPECT_NEAR(box->size.x * object.local_scale.x, box_add::collider_side, 1e-5);
                EXPECT_NEAR(box->size.y * object.local_scale.y, box_add::collider_side, 1e-5);
            } else {
                EXPECT_EQ(box, nullptr) << "only shown objects get one";
            }
        }
    }
}

// ---- removing ------------------------------------------------------------------------------

// The strip holds five fillers and 3, 5, 7 (newest); the removal goes through the game manager.
TEST(InventoryBox, RemovingASlotMovesOnlyTheOlderSlotsUpOnePitch) {
    // With the list {f, f, f, f, f, 3, 5, 7}, object 3 is at position 5, object 5 at 6 and object
    // 7 at 7, which are the gaps given below.
    struct Case {
        int removed;
        std::vector<int> left;
        size_t gap;  // the removed slot's position: the older slots below it move
    };
    for (const Case& c : {Case{7, {f, f, f, f, f, 3, 5}, 7}, Case{3, {f, f, f, f, f, 5, 7}, 5},
                          Case{5, {f, f, f, f, f, 3, 7}, 6}}) {
        SCOPED_TRACE("removing " + std::to_string(c.removed));
        TempDir dir;
        StripGame game(dir, {3, 5, 7});
        const std::vector<float> before = slot_heights(game.run);
        // Drops the sounds of the three collections, so the log can be compared with the removal
        // sound alone.
        game.run.audio.clear_events();

        const double t = game.run.world.time();
        game.run.global().iobj_remove_fun(c.removed);
        // The list is already changed when the call returns. The slots are counted after one step.
        EXPECT_EQ(Global::inv_arr, c.left);
        game.run.step();
        ASSERT_EQ(live_slots(game.run).size(), c.left.size());
        EXPECT_EQ(game.run.audio_log(), std::vector<std::string>{"play iobj_remove_snd"});

        // The removed slot's height leaves the list; the slots above the gap keep theirs, those
        // below are on their way one pitch up.
        std::vector<float> kept = before;
        // For example, removing 5 takes position 6 out of heights -7 to 0 pitches, which leaves
        // -7, -6, -5, -4, -3, -2 and 0. Slots 0 to 5 then have to rise to -6 to -1, while the slot
        // of 7 stays at 0.
        kept.erase(kept.begin() + std::ptrdiff_t(c.gap));
        wait_since(game.run, t, 0.15);
        std::vector<float> mid = slot_heights(game.run);
        for (size_t i = 0; i < mid.size(); ++i) {
            // The margin of 1e-3 at both ends shows that the slot has left its old height and has
            // not reached the new one, so the gap closes gradually.
            if (i < c.gap) {
                EXPECT_GT(mid[i], kept[i] + 1e-3f) << "slot " << i;
                EXPECT_LT(mid[i], kept[i] + pitch - 1e-3f) << "slot " << i;
            } else {
                EXPECT_FLOAT_EQ(mid[i], kept[i]) << "slot " << i;
            }
        }
        wait_since(game.run, t, 0.3);
        const std::vector<float> after = slot_heights(game.run);
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_NEAR(after[i], kept[i] + (i < c.gap ? pitch : 0), 1e-4) << "slot " << i;
        EXPECT_EQ(strip_mismatch(game.run), "");
    }
}

// A drop may use up an inventory object while a collected one is still flying in.
TEST(InventoryBox, RemovalDuringACollectionStillLeavesEverySlotInPlace) {
    // The times run from the press itself to 0.9 s, with one a single frame before 0.7 s and one
    // at 0.7 s, so the removal falls on both sides of that moment.
    for (const double at : {0.0, 0.1, 0.2, 0.3, 0.5, 0.7 - GameRun::frame, 0.7, 0.9}) {
        SCOPED_TRACE("removal " + std::to_string(at) + " s into the collection");
        TempDir dir;
        StripGame game(dir, {2, 4, 6});
        const double t = game.run.world.time();
        press_on(game.run, "/Bg1/obj8");
        wait_since(game.run, t, at);
        game.run.global().iobj_remove_fun(4);
        settle(game.run);
        // The result is the same for each time: 8 is appended to {2, 4, 6} and 4 drops out,
        // whichever happens first.
        EXPECT_EQ(Global::inv_arr, (std::vector<int>{f, f, f, f, f, 2, 6, 8}));
        EXPECT_EQ(strip_mismatch(game.run), "");
    }
}

TEST(InventoryBox, ObjectThatIsNoSlotIsNotRemoved) {
    TempDir dir;
    StripGame game(dir, {2});
    platform::log::Capture cap;
    // Calls the component directly, past the game manager, with an object that lies in the room.
    // The call must log an error and leave both that object and the strip alone.
    game.run.at("/inventory/Boxes").get<box_add>()->i_remove(&game.run.at("/Bg1/obj3"));
    game.run.step();
    EXPECT_TRUE(cap.contains(platform::log::Level::error, "box_add.i_remove: /Bg1/obj3 is not a slot of the inventory"));
    EXPECT_NE(game.run.world.find("/Bg1/obj3"), nullptr);
    EXPECT_EQ(strip_mismatch(game.run), "");
}

// ---- restart -------------------------------------------------------------------------------

TEST(InventoryBox, RestartRebuildsTheStripFromTheSavedList) {
    TempDir dir;
    {
        // The inner block ends the first run before the second one opens the same directory.
        StripGame game(dir, {4, 2, 9, 6});
        game.run.global().iobj_remove_fun(2);
        // Longer than the 0.3 s in which a gap closes, so the run does not end in the middle of
        // the removal.
        game.run.wait(0.4);
    }
    GameRun run(dir.path());
    // The scene is built anew with the same twelve objects, so the order 4, 9, 6 can come from the
    // save alone.
    start_inventory(run, build_inventory_scene(plain_objects(12)));
    EXPECT_TRUE(live_slots(run).empty()) << "the strip is built when the inventory is first shown";
    show_game(run);
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{f, f, f, f, f, 4, 9, 6}));
    EXPECT_EQ(strip_mismatch(run), "");
    EXPECT_FLOAT_EQ(live_slots(run).back()->local_position.y, 0) << "the newest object is at the top";
    EXPECT_TRUE(live_slots(run).back()->child(6)->active_self());
}

// ---- random runs ---------------------------------------------------------------------------

// Collections, immediate removals (a drop), removal strings (one now, one 0.5 s later) and
// removals during a collection's flight, in random order; slot position = list position after
// each, and the list is what the operations make of it.
TEST(InventoryBox, RandomCollectionsAndRemovalsKeepSlotPositionEqualToListPosition) {
    constexpr int objects = 20;
    for (const unsigned seed : {7u, 1234u, 90210u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A fixed seed repeats its run with the same standard library. The distributions may draw
        // differently in another one, so the "after ..." text is what identifies a failing
        // operation.
        std::mt19937 random(seed);
        // Needs a non-empty list, since size() - 1 would wrap around for an empty one. The weights
        // below rule out operations whose list is empty.
        auto pick = [&](const std::vector<int>& from) {
            return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
        };
        TempDir dir;
        StripGame game(dir, {}, objects);
        std::vector<int> lying;
        for (int n = 1; n <= objects; ++n) lying.push_back(n);
        // What inv_arr should hold, kept by the test alone: five fillers first, then the collected
        // objects in order.
        std::vector<int> model(5, f);
        auto held = [&] {
            std::vector<int> real;
            for (int n : model)
                if (n != f) real.push_back(n);
            return real;
        };
        // The number must be in the model, because erasing end() is undefined. An object is
        // collected at most once, so the first match is the right one.
        auto take_out = [&](int n) { model.erase(std::find(model.begin(), model.end(), n)); };
        // Unlike StripGame::collect this does not settle, which lets take_and_use_up remove
        // something while the object is in flight.
        auto collect = [&](int n) {
            press_on(game.run, "/Bg1/obj" + std::to_string(n));
            lying.erase(std::find(lying.begin(), lying.end(), n));
            model.push_back(n);
        };

        // The order must match the weights given to the distribution, whose result is cast to this
        // type.
        enum Kind { take, use_up, removal_string, take_and_use_up };
        // Twice the lying objects plus the held ones starts at 40, and each operation lowers that
        // by 1 or 2. A passing run therefore ends at the break below within 40 operations, with
        // nothing lying and nothing held.
        for (int op = 0; op < 80; ++op) {
            // Weights of the operations that can be done now.
            const bool can_take = !lying.empty(), can_use = !held().empty(), can_use_two = held().size() >= 2;
            // A weight of 0 rules an operation out. When all four are possible the weights are 3,
            // 2, 1 and 2, so a plain collection comes up three times in eight.
            std::discrete_distribution<int> choose{can_take ? 3.0 : 0.0, can_use ? 2.0 : 0.0, can_use_two ? 1.0 : 0.0,
                                                   can_take && can_use ? 2.0 : 0.0};
            if (!can_take && !can_use) break;
            std::string what;
            switch (Kind(choose(random))) {
                case take: {
                    const int n = pick(lying);
                    what = "collect " + std::to_string(n);
                    collect(n);
                    break;
                }
                case use_up: {
                    const int n = pick(held());
                    what = "use up " + std::to_string(n);
                    game.run.global().iobj_remove_fun(n);
                    take_out(n);
                    break;
                }
                case removal_string: {
                    const int first = pick(held());
                    // Drawn again until it differs from the first. This ends because the operation
                    // is chosen only with two or more objects held.
                    int second = pick(held());
                    while (second == first) second = pick(held());
                    what = "removal string " + std::to_string(first) + "," + std::to_string(second);
                    // The second number of the string goes at once and the first after
                    // iobj_remove_delay, so the wait below runs one frame past that delay.
                    game.run.global().iobj_remove_conditions("", std::to_string(first) + "," + std::to_string(second));
                    take_out(second);
                    game.run.wait(Global::iobj_remove_delay + GameRun::frame);
                    take_out(first);
                    break;
                }
                case take_and_use_up: {
                    // Chosen before the collection, so the object used up is one already in the
                    // strip and never the one in flight.
                    const int used = pick(held());
                    const int n = pick(lying);
                    const double after = std::uniform_real_distribution<double>(0, 1.0)(random);
                    what = "collect " + std::to_string(n) + ", use up " + std::to_string(used) + " " +
                           std::to_string(after) + " s in";
                    const double t = game.run.world.time();
                    collect(n);
                    wait_since(game.run, t, after);
                    game.run.global().iobj_remove_fun(used);
                    take_out(used);
                    break;
                }
            }
            // The strip is compared at rest, because slots on the move would not match their list
            // positions.
            settle(game.run);
            // Stops at the first difference, since later operations would be chosen from a model
            // that no longer matches the game.
            ASSERT_EQ(Global::inv_arr, model) << "after " << what;
            ASSERT_EQ(strip_mismatch(game.run), "") << "after " << what;
        }
        const std::optional<platform::SaveRecord> saved = testing_support::read_save(dir.path() / "Escape.txt");
        ASSERT_TRUE(saved);
        // By now the model is back to its five fillers, so the save must have followed the
        // removals as well as the collections.
        EXPECT_EQ(saved->inv_arr, std::vector<int32_t>(model.begin(), model.end()));
    }
}

}  // namespace
