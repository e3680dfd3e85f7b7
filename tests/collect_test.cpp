// Collectable objects under real presses: what one press does and when (the flight, the list,
// progress, sound, save, the new slot, input coming back), the one-at-a-time rule, appear
// effects and their reveal, removal strings run by a collection, restarts and faulty names.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/collider.hpp"
#include "runtime/log.hpp"
#include "runtime/particle_emitter.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "scene/Object_Collect.hpp"
#include "scene/box_add.hpp"
#include "support/expect_near.hpp"
#include "support/game_fixture.hpp"
#include "support/inventory_fixture.hpp"
#include "support/rooms_fixture.hpp"

using core::Global;
using platform::GameObject;
using platform::Vec3;
using platform::log::Capture;
using platform::log::Level;
using scene::effectz;
using testing_support::build_inventory_scene;
using testing_support::CollectableSpec;
using testing_support::expect_near;
using testing_support::GameRun;
using testing_support::plain_objects;
using testing_support::press_on;
using testing_support::show_game;
using testing_support::start_inventory;
using testing_support::strip_mismatch;
using testing_support::TempDir;
using testing_support::wait_since;

namespace {

constexpr int f = 0;  // a filler slot
const std::vector<int> new_game{f, f, f, f, f};

std::vector<int> with(std::vector<int> list, const std::vector<int>& more) {
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

int plays(const GameRun& run, const std::string& sound) {
    const std::vector<std::string> log = run.audio_log();
    return int(std::count(log.begin(), log.end(), "play " + sound));
}

// Copies of an effect template under the root.
std::vector<GameObject*> effect_copies(GameRun& run, const std::string& name) {
    std::vector<GameObject*> copies;
    for (const auto& child : run.world.root().children())
        if (child->name() == name) copies.push_back(child.get());
    return copies;
}

// Presses a collectable; returns the time at which its press handler ran.
double collect(GameRun& run, const std::string& path) {
    const double pressed_at = run.world.time();
    press_on(run, path);
    return pressed_at;
}

// ---- one collection, step by step -----------------------------------------------------------

TEST(Collect, PressTakesTheObjectFliesItsPictureAndTheStripGainsItsSlot) {
    TempDir dir;
    GameRun run(dir.path());
    start_inventory(run, build_inventory_scene(plain_objects(3)));
    show_game(run);
    run.audio.clear_events();
    const Vec3 lying_at = run.at("/Bg1/obj2").world_position();

    const double t = collect(run, "/Bg1/obj2");

    // At once: gone from the room, in the list, counted, heard and saved; input shut.
    EXPECT_EQ(run.world.find("/Bg1/obj2"), nullptr);
    EXPECT_TRUE(Global::obj_arr[2]);
    EXPECT_EQ(Global::inv_arr, with(new_game, {2}));
    EXPECT_EQ(Global::progress_count, 1);
    EXPECT_FLOAT_EQ(Global::game_progress, 1.0f / 40);
    EXPECT_EQ(Global::tween_val, 2);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_EQ(plays(run, "objtake_snd"), 1);
    const std::optional<platform::SaveRecord> saved = testing_support::read_save(dir.path() / "Escape.txt");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->inv_arr, std::vector<int32_t>(Global::inv_arr.begin(), Global::inv_arr.end()));
    EXPECT_EQ(saved->obj_arr[2], 1);
    EXPECT_EQ(saved->progress_count, 1);

    // The collect effect where it lay; its picture under the pointer, with the trail.
    auto& sparkle = *run.at("/Custom_Script/obj_col_eff").get<platform::ParticleEmitter>();
    EXPECT_TRUE(sparkle.is_playing());
    expect_near(sparkle.game_object().world_position(), lying_at, "collect effect");
    // The picture set off from the press point towards the landing spot one frame ago: it lies
    // on the way between them, near the start.
    GameObject& flying = run.at("/tween_mc");
    const Vec3 landing = run.at("/Box").world_position();
    const Vec3 way = landing - lying_at, gone = flying.world_position() - lying_at;
    EXPECT_NEAR(way.x * gone.y - way.y * gone.x, 0, 1e-3) << "off the way";
    const float share = (gone.x * way.x + gone.y * way.y) / (way.x * way.x + way.y * way.y);
    EXPECT_GT(share, 0);
    EXPECT_LT(share, 0.1f);
    EXPECT_TRUE(flying.child(2)->active_self());
    EXPECT_TRUE(run.active("/tween_mc/effect"));
    EXPECT_TRUE(run.active("/Box"));

    // Half way: the picture is between the press and the landing spot; the fillers have made
    // room (0.3 s).
    wait_since(run, t, 0.35);
    const Vec3 mid = flying.local_position;
    EXPECT_GT(mid.x, lying_at.x * 100 + 1);
    EXPECT_LT(mid.x, Global::ibox_pos.x - 1);
    const std::vector<GameObject*> fillers = testing_support::live_slots(run);
    ASSERT_EQ(fillers.size(), 5u);
    for (size_t i = 0; i < fillers.size(); ++i)
        EXPECT_NEAR(fillers[i]->local_position.y, -float(5 - i) * 1.21f, 1e-4) << "filler " << i;
    wait_since(run, t, 0.6);
    expect_near(run.at("/Box").local_scale, {100, 100, 0}, "landing spot grown");

    // Landed: the picture becomes slot 5 at the top; the picture and the landing spot go.
    wait_since(run, t, 0.7 - GameRun::frame);
    EXPECT_EQ(testing_support::live_slots(run).size(), 5u);
    wait_since(run, t, 0.7);
    expect_near(flying.local_position, Global::ibox_pos, "picture landed");
    EXPECT_EQ(strip_mismatch(run), "");
    EXPECT_FALSE(flying.child(2)->active_self());
    EXPECT_FALSE(run.active("/tween_mc/effect"));
    EXPECT_FALSE(run.active("/Box"));
    EXPECT_FALSE(Global::mouse_enabled);

    // Input is back 1.0 s after the press.
    wait_since(run, t, 1.0 - GameRun::frame);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_EQ(Global::tween_val, 2);
    wait_since(run, t, 1.0);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Global::tween_val, 0);
}

// A second object pressed while the first is still flying stays where it is; once input is
// back it can be taken.
TEST(Collect, AnotherObjectCannotBeTakenWhileOneIsFlying) {
    struct Case {
        double after;  // seconds after the first press
        bool taken;
    };
    for (const Case c : {Case{0.05, false}, Case{0.5, false}, Case{0.95, false}, Case{1.0, true}}) {
        SCOPED_TRACE("second press " + std::to_string(c.after) + " s after the first");
        TempDir dir;
        GameRun run(dir.path());
        start_inventory(run, build_inventory_scene(plain_objects(3)));
        show_game(run);
        const double t = collect(run, "/Bg1/obj1");
        wait_since(run, t, c.after);
        press_on(run, "/Bg1/obj3");
        EXPECT_EQ(run.world.find("/Bg1/obj3") == nullptr, c.taken);
        EXPECT_EQ(Global::obj_arr[3], c.taken);
        EXPECT_EQ(Global::inv_arr, c.taken ? with(new_game, {1, 3}) : with(new_game, {1}));
        EXPECT_EQ(Global::progress_count, c.taken ? 2 : 1);
        testing_support::settle(run);
        EXPECT_EQ(strip_mismatch(run), "");
    }
}

TEST(Collect, InputShutByAnotherScriptRefusesThePress) {
    TempDir dir;
    GameRun run(dir.path());
    start_inventory(run, build_inventory_scene(plain_objects(1)));
    show_game(run);
    Global::mouse_enabled = false;
    press_on(run, "/Bg1/obj1");
    EXPECT_NE(run.world.find("/Bg1/obj1"), nullptr);
    EXPECT_EQ(Global::inv_arr, new_game);
    EXPECT_EQ(Global::tween_val, 0);
}

// ---- appear effects ------------------------------------------------------------------------

// Object 9 lies in room 2, shown after room 1; on a later run it is simply there.
TEST(Collect, AppearEffectsPlayOnceOverTheWholeGame) {
    struct Case {
        effectz effect;
        const char* copy;  // the effect template copied, or null
        double hidden_for;
    };
    for (const Case c : {Case{effectz::None, nullptr, 0}, Case{effectz::Ground, nullptr, 0}, Case{effectz::Blast, nullptr, 0},
                         Case{effectz::BlueStar, "BlueStar_eff", 0}, Case{effectz::Thunder1, "obj_coll_eff", 2.6}}) {
        const std::string name = platform::EnumNames<effectz>::names[size_t(c.effect)].data();
        SCOPED_TRACE(name);
        TempDir dir;
        const std::vector<CollectableSpec> objects{{.number = 9, .room = "Bg2", .appear_effect = c.effect}};
        for (int run_number = 1; run_number <= 2; ++run_number) {
            SCOPED_TRACE("run " + std::to_string(run_number));
            const bool first = run_number == 1;
            GameRun run(dir.path());
            start_inventory(run, build_inventory_scene(objects));
            show_game(run);
            GameObject& object = run.at("/Bg2/obj9");
            const Vec3 lying_at = object.world_position();
            run.at("Bg1").set_active(false);
            run.at("Bg2").set_active(true);
            run.step();
            const double shown_at = run.world.time();

            const bool plays = c.copy && first;
            const std::vector<GameObject*> copies = c.copy ? effect_copies(run, c.copy) : std::vector<GameObject*>{};
            ASSERT_EQ(copies.size(), plays ? 1u : 0u);
            if (plays) expect_near(copies[0]->world_position(), lying_at, "effect copy");
            EXPECT_TRUE(effect_copies(run, c.effect == effectz::Thunder1 ? "BlueStar_eff" : "obj_coll_eff").empty());
            EXPECT_EQ(Global::obj_eff_arr1[9], c.copy != nullptr);
            const std::optional<platform::SaveRecord> saved = testing_support::read_save(dir.path() / "Escape.txt");
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->obj_eff_arr1[9], c.copy ? 1 : 0);

            const bool hidden_now = plays && c.hidden_for > 0;
            EXPECT_EQ(object.active_self(), !hidden_now);
            if (hidden_now) {
                wait_since(run, shown_at, c.hidden_for);
                EXPECT_TRUE(object.active_self());
            }
            // A reveal starts small; an object shown plainly is at its full size from the start.
            EXPECT_NEAR(object.local_scale.x, plays ? 0.3f : 1.0f, 1e-4);
            run.wait(scene::Object_Collect::reveal_grow_seconds);
            expect_near(object.local_scale, {1, 1, 1}, "revealed");
        }
    }
}

TEST(Collect, Thunder1ObjectStaysHiddenThenGrowsFadesInAndDrops) {
    TempDir dir;
    GameRun run(dir.path());
    auto scene = build_inventory_scene({{.number = 9, .room = "Bg2", .appear_effect = effectz::Thunder1}});
    scene->find("Bg2/obj9")->local_scale = {0.8f, 1.2f, 1};
    start_inventory(run, std::move(scene));
    show_game(run);
    GameObject& object = run.at("/Bg2/obj9");
    auto& sprite = *object.get<platform::Sprite>();
    const float y = object.local_position.y;

    run.at("Bg2").set_active(true);
    run.step();
    const double hidden_from = run.world.time();
    while (run.world.time() < hidden_from + 2.6 - 1e-6) {
        ASSERT_FALSE(object.active_self()) << "at " << run.world.time() - hidden_from << " s";
        run.step();
    }

    // 2.6 s on: back, at 30 % of its size, faint, half a unit above its place.
    ASSERT_TRUE(object.active_self());
    expect_near(object.local_scale, {0.24f, 0.36f, 1}, "reveal start");
    EXPECT_NEAR(sprite.color.a, 0.4f, 1e-4);
    EXPECT_NEAR(object.local_position.y, y + 0.5f, 1e-4);
    const double revealed_at = run.world.time();

    wait_since(run, revealed_at, 0.2);
    EXPECT_GT(object.local_scale.x, 0.24f + 1e-3f);
    EXPECT_LT(object.local_scale.x, 0.8f - 1e-3f);
    EXPECT_GT(sprite.color.a, 0.4f + 1e-3f);
    EXPECT_LT(sprite.color.a, 1 - 1e-3f);
    EXPECT_GT(object.local_position.y, y + 1e-4f);
    EXPECT_LT(object.local_position.y, y + 0.5f - 1e-4f);

    // Opacity and height settle in 0.4 s, the size in 0.7 s.
    wait_since(run, revealed_at, 0.4);
    EXPECT_NEAR(sprite.color.a, 1, 1e-4);
    EXPECT_NEAR(object.local_position.y, y, 1e-4);
    EXPECT_LT(object.local_scale.x, 0.8f - 1e-3f);
    wait_since(run, revealed_at, 0.7);
    expect_near(object.local_scale, {0.8f, 1.2f, 1}, "full size");
}

// ---- removal strings -----------------------------------------------------------------------

// Objects 3 and 5 are held when object 12, carrying the removal string, is collected.
TEST(Collect, RemovalStringRunsWhenItsConditionsHold) {
    struct Case {
        const char* iobj_remove;
        const char* iobj_conditions;
        std::vector<int> at_once;  // the list just after the press
        std::vector<int> after;    // and 0.5 s later
    };
    const std::vector<Case> cases{
        {"3", "obj5", with(new_game, {3, 5, 12}), with(new_game, {5, 12})},
        {"3", "obj7", with(new_game, {3, 5, 12}), with(new_game, {3, 5, 12})},
        {"3,5", "", with(new_game, {3, 12}), with(new_game, {12})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.iobj_remove) + " if " + c.iobj_conditions);
        TempDir dir;
        GameRun run(dir.path());
        std::vector<CollectableSpec> objects = plain_objects(5);
        objects.push_back({.number = 12, .iobj_remove = c.iobj_remove, .iobj_conditions = c.iobj_conditions});
        start_inventory(run, build_inventory_scene(objects));
        show_game(run);
        for (const char* path : {"/Bg1/obj3", "/Bg1/obj5"}) {
            collect(run, path);
            testing_support::settle(run);
        }

        const double t = collect(run, "/Bg1/obj12");
        EXPECT_EQ(Global::inv_arr, c.at_once);
        EXPECT_TRUE(Global::obj_arr[12]);
        wait_since(run, t, 0.5 - GameRun::frame);
        EXPECT_EQ(Global::inv_arr, c.at_once);
        wait_since(run, t, 0.5);
        EXPECT_EQ(Global::inv_arr, c.after);
        testing_support::settle(run);
        EXPECT_EQ(strip_mismatch(run), "");
    }
}

// ---- restarts and faults -------------------------------------------------------------------

// Room 1 is on show from the very start of the second run: the collected object never is.
TEST(Collect, CollectedObjectIsGoneAfterARestart) {
    TempDir dir;
    {
        GameRun run(dir.path());
        start_inventory(run, build_inventory_scene(plain_objects(4)));
        show_game(run);
        collect(run, "/Bg1/obj4");
        testing_support::settle(run);
    }
    GameRun run(dir.path());
    auto scene = build_inventory_scene(plain_objects(4));
    scene->find("Bg1")->set_active(true);
    start_inventory(run, std::move(scene));
    run.step();
    EXPECT_EQ(run.world.find("/Bg1/obj4"), nullptr);
    for (const char* kept : {"/Bg1/obj1", "/Bg1/obj3"}) EXPECT_NE(run.world.find(kept), nullptr) << kept;
    EXPECT_EQ(Global::inv_arr, with(new_game, {4}));
}

TEST(Collect, NamesWithoutAnObjectNumberCannotBeCollected) {
    struct Case {
        const char* name;
        bool reported;  // the wrong name is reported and the collider switched off
    };
    for (const Case c : {Case{"objx", true}, Case{"obj", true}, Case{"obj999", true}, Case{"key4", false}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        GameRun run(dir.path());
        Capture cap;
        start_inventory(run, build_inventory_scene({{.number = 4, .name = c.name}}));
        show_game(run);
        const std::string path = std::string("/Bg1/") + c.name;
        EXPECT_EQ(cap.contains(Level::error, std::string(c.name) + "..applied object script...name...wrong"), c.reported);
        EXPECT_EQ(run.at(path).get<platform::BoxCollider>()->enabled(), !c.reported);
        press_on(run, path);
        EXPECT_NE(run.world.find(path), nullptr);
        EXPECT_EQ(Global::inv_arr, new_game);
        EXPECT_TRUE(Global::mouse_enabled);
    }
}

}  // namespace
