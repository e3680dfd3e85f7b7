// Class-wide state is reset through the registry: every member below is set away from a new
// run's value, and the type's own reset (then the registry's one call for all of them) must
// bring each back. A type whose reset the registry took but that has no row here fails the last
// test, so a new reset comes with its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/VantorAds.hpp"
#include "app/session.hpp"
#include "core/AndroidComplete.hpp"
#include "core/Global.hpp"
#include "core/Title.hpp"
#include "puzzles/PuzzleFrame.hpp"
#include "puzzles/Swap_Puzzle2.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "scene/Bg_Enter.hpp"
#include "scene/Bgmove.hpp"
#include "scene/Click_fun.hpp"
#include "scene/Container_Zoom.hpp"
#include "scene/Door_script.hpp"
#include "scene/HitScript.hpp"
#include "scene/Hint_Guide.hpp"
#include "scene/Inventory_Script.hpp"
#include "scene/ItemSelection.hpp"
#include "scene/Object_Collect.hpp"
#include "scene/Zoom_Touch.hpp"
#include "scene/box_add.hpp"
#include "services/MyOne.hpp"
#include "services/MyScreenShot.hpp"

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// What the class-wide references point at while they are set.
struct Targets {
    // Declared first because members are initialized in declaration order and the references below
    // are taken from this object. It also keeps them valid for as long as the Targets lives.
    std::shared_ptr<GameObject> things = std::make_shared<GameObject>("things");
    core::Global& global = things->add<core::Global>();
    scene::HitScript& hit = things->add<scene::HitScript>();
    scene::Inventory_Script& item = things->add<scene::Inventory_Script>();
    scene::Zoom_Touch& zoom = things->add<scene::Zoom_Touch>();
    // A plain object for the members that point at a GameObject rather than a component, such as
    // Black_mc or left_arw.
    GameObject& other = things->add_child("other");
    // ItemSelection keeps its icon private and takes it on creation, so its icons live in a world.
    platform::World world;
    // Null until the icon row's set has run, so that row's check must not be called before its
    // set.
    GameObject* icon = nullptr;

    // The icon row adds its objects under world.root(), so a root has to be in place before any
    // row is set.
    Targets() { world.set_root(std::make_shared<GameObject>("scene")); }
};

// One class-wide variable with a way to move it off its starting value and a way to test for that
// value. The starting value is not always zero: Score is set to 120 and must return to 500,
// current_bg goes from 4 back to 1, and the jump puzzle's move must return to true.
struct Member {
    const char* name;
    std::function<void(Targets&)> set;
    std::function<bool(Targets&)> at_default;
};

// The type name is only the key for finding a reset in the registry. Members may belong to a base
// class, as with NumberLock, whose row checks the global of PuzzleFrame.
struct Row {
    const char* type;  // a registered type whose reset covers these members
    std::vector<Member> members;
};

// A class-wide reference to the game manager, as most scripts hold one.
template <class T>
Member global_of() {
    // Neither lambda captures anything. The manager comes from the Targets passed in, so the same
    // entry works for each test's own objects.
    return {"global", [](Targets& t) { T::global = &t.global; }, [](Targets&) { return !T::global; }};
}

// A new class-wide member needs an entry here by hand. The last test notices a reset without a
// row, but not a row that lacks one of its type's members.
const std::vector<Row>& rows() {
    using core::Global;
    // Built once, on the first call, and shared by the tests. It can outlive each fixture because
    // its functions receive the Targets as an argument and store no pointer to one.
    static const std::vector<Row> table{
        {"Global",
         {{"Coins", [](Targets&) { Global::Coins = 40; }, [](Targets&) { return Global::Coins == 0; }},
          {"Score", [](Targets&) { Global::Score = 120; }, [](Targets&) { return Global::Score == 500; }},
          {"hit_arr", [](Targets&) { Global::hit_arr.set(3, true); }, [](Targets&) { return !Global::hit_arr[3]; }},
          {"current_bg", [](Targets&) { Global::current_bg = 4; }, [](Targets&) { return Global::current_bg == 1; }},
          {"Black_mc", [](Targets& t) { Global::Black_mc = &t.other; }, [](Targets&) { return !Global::Black_mc; }}}},
        {"Title",
         {{"alert_display", [](Targets&) { core::Title::alert_display = true; },
           [](Targets&) { return !core::Title::alert_display; }},
          global_of<core::Title>()}},
        {"AndroidComplete", {global_of<core::AndroidComplete>()}},
        {"Bg_Enter",
         {{"left_arw", [](Targets& t) { scene::Bg_Enter::left_arw = &t.other; },
           [](Targets&) { return !scene::Bg_Enter::left_arw; }},
          {"right_arw", [](Targets& t) { scene::Bg_Enter::right_arw = &t.other; },
           [](Targets&) { return !scene::Bg_Enter::right_arw; }},
          global_of<scene::Bg_Enter>()}},
        {"Bgmove",
         {{"bgmove_enable", [](Targets&) { scene::Bgmove::bgmove_enable = 2; },
           [](Targets&) { return scene::Bgmove::bgmove_enable == 0; }},
          {"temp_bgscale", [](Targets&) { scene::Bgmove::temp_bgscale = {1.5f, 1.5f, 1}; },
           [](Targets&) { return scene::Bgmove::temp_bgscale == Vec3{0, 0, 0}; }},
          global_of<scene::Bgmove>()}},
        {"Click_fun",
         {{"clk_enable", [](Targets&) { scene::Click_fun::clk_enable = 1; },
           [](Targets&) { return scene::Click_fun::clk_enable == 0; }},
          {"queued_click", [](Targets& t) { scene::Click_fun::queued_click = &t.other; },
           [](Targets&) { return !scene::Click_fun::queued_click; }},
          global_of<scene::Click_fun>()}},
        {"Container_Zoom", {global_of<scene::Container_Zoom>()}},
        {"Door_script", {global_of<scene::Door_script>()}},
        {"HitScript",
         {{"hit_move_disX", [](Targets&) { scene::HitScript::hit_move_disX = 12; },
           [](Targets&) { return scene::HitScript::hit_move_disX == 0; }},
          {"hit_move_disY", [](Targets&) { scene::HitScript::hit_move_disY = -7; },
           [](Targets&) { return scene::HitScript::hit_move_disY == 0; }},
          global_of<scene::HitScript>()}},
        {"Hint_Guide", {global_of<scene::Hint_Guide>()}},
        {"Inventory_Script",
         {{"HitScript", [](Targets& t) { scene::Inventory_Script::HitScript = &t.hit; },
           [](Targets&) { return !scene::Inventory_Script::HitScript; }},
          {"char_scale", [](Targets&) { scene::Inventory_Script::char_scale = 0.8f; },
           [](Targets&) { return scene::Inventory_Script::char_scale == 0; }},
          {"game_end", [](Targets&) { scene::Inventory_Script::game_end = true; },
           [](Targets&) { return !scene::Inventory_Script::game_end; }},
          global_of<scene::Inventory_Script>()}},
        {"ItemSelection",
         {
          // Seen through deselect(), which hides the icon it holds.
          {"icon",
           [](Targets& t) {
               // Each set adds another child and points t.icon at the newest, so setting twice
               // leaves two icons in the world and the check looks at the second. The sprite is
               // added before ItemSelection so that it is already there when the icon is taken on
               // creation.
               t.icon = &t.world.root().add_child("icon");
               t.icon->add<platform::Sprite>();
               t.icon->add<scene::ItemSelection>();
           },
           [](Targets& t) {
               auto* sprite = t.icon->get<platform::Sprite>();
               // An earlier check may have left the sprite hidden, so it is shown first. Then only
               // a deselect() that still holds this icon can turn it off: enabled() is false while
               // the icon is held and stays true after a reset.
               sprite->set_enabled(true);
               scene::ItemSelection::deselect();
               return sprite->enabled();
           }},
          {"held", [](Targets& t) { scene::ItemSelection::held = &t.item; },
           [](Targets&) { return !scene::ItemSelection::held; }}}},
        {"Object_Collect", {global_of<scene::Object_Collect>()}},
        {"Zoom_Touch",
         {{"current_zoom_mc", [](Targets& t) { scene::Zoom_Touch::current_zoom_mc = &t.zoom; },
           [](Targets&) { return !scene::Zoom_Touch::current_zoom_mc; }},
          {"zoombg_scaleX", [](Targets&) { scene::Zoom_Touch::zoombg_scaleX = 2; },
           [](Targets&) { return scene::Zoom_Touch::zoombg_scaleX == 0; }},
          global_of<scene::Zoom_Touch>()}},
        {"box_add",
         {{"init_box_pos", [](Targets&) { scene::box_add::init_box_pos = -240; },
           [](Targets&) { return scene::box_add::init_box_pos == 0; }},
          global_of<scene::box_add>()}},
        // Every puzzle but the jump puzzle has only the frame's.
        {"NumberLock", {global_of<puzzles::PuzzleFrame>()}},
        {"Swap_Puzzle2",
         {{"move", [](Targets&) { puzzles::Swap_Puzzle2::shared.move = false; },
           [](Targets&) { return puzzles::Swap_Puzzle2::shared.move; }},
          {"skip_val", [](Targets&) { puzzles::Swap_Puzzle2::shared.skip_val = true; },
           [](Targets&) { return !puzzles::Swap_Puzzle2::shared.skip_val; }},
          {"mclip1", [](Targets& t) { puzzles::Swap_Puzzle2::shared.mclip1 = &t.other; },
           [](Targets&) { return !puzzles::Swap_Puzzle2::shared.mclip1; }},
          {"temp_pos1", [](Targets&) { puzzles::Swap_Puzzle2::shared.temp_pos1 = {30, -60}; },
           [](Targets&) { return puzzles::Swap_Puzzle2::shared.temp_pos1 == Vec2{0, 0}; }},
          {"temp_arr", [](Targets&) { puzzles::Swap_Puzzle2::shared.temp_arr = {4, 9}; },
           [](Targets&) { return puzzles::Swap_Puzzle2::shared.temp_arr.empty(); }},
          global_of<puzzles::PuzzleFrame>()}},
        {"VantorAds",
         {{"interestial_id", [](Targets&) { ads::VantorAds::interestial_id = "ca-app-pub-0000000000000000/1111111111"; },
           [](Targets&) { return ads::VantorAds::interestial_id.empty(); }},
          {"banner_id", [](Targets&) { ads::VantorAds::banner_id = "ca-app-pub-0000000000000000/2222222222"; },
           [](Targets&) { return ads::VantorAds::banner_id.empty(); }},
          global_of<ads::VantorAds>()}},
        {"MyOne",
         {{"appId", [](Targets&) { services::MyOne::appId = "5f0c3a1e-8b2d-4c6f-9a7e-1d2b3c4d5e6f"; },
           [](Targets&) { return services::MyOne::appId.empty(); }}}},
        {"MyScreenShot", {global_of<services::MyScreenShot>()}},
    };
    return table;
}

// The fixture gives each test its own Targets. Class-wide pointers set during a test point into
// it, and the resets clear them before it is destroyed.
class ClassStateReset : public ::testing::Test {
protected:
    // The rows look types up by name, so registration must come before any find(). The fixture's
    // targets are constructed earlier than this, and they add their components by C++ type, not by
    // registered name.
    void SetUp() override { app::register_all_types(); }
    Targets targets;
};

// Checks each type's reset separately, so a failure names the type whose own function misses a
// member, which the single call for all types could not show.
TEST_F(ClassStateReset, EachTypesResetBringsBackItsOwnState) {
    for (const Row& row : rows()) {
        const platform::TypeInfo* type = platform::registry().find(row.type);
        // A missing type or reset ends the whole test here, since the code below calls through the
        // pointer. Member failures use EXPECT and let the remaining rows run.
        ASSERT_TRUE(type) << row.type;
        ASSERT_TRUE(type->reset_class_state) << row.type << " has no reset in the registry";
        // Reading a member may disturb it (deselect() hides the icon), so it is set again after.
        for (const Member& m : row.members) {
            m.set(targets);
            // Proves that the check can fail. If set wrote the starting value, for example 500 to
            // Score, the test after the reset would pass even when the reset did nothing.
            EXPECT_FALSE(m.at_default(targets)) << row.type << "::" << m.name << " was not changed";
            m.set(targets);
        }
        // Called once, after all of the row's members are set, so a single call has to restore
        // them together.
        type->reset_class_state();
        for (const Member& m : row.members) EXPECT_TRUE(m.at_default(targets)) << row.type << "::" << m.name;
    }
}

// Sets the members of all rows before the one call, so state left by any type shows up. The
// members are not read in between, because reading the icon would hide it. The global of
// PuzzleFrame is set by two rows, which does no harm as both store the same pointer.
TEST_F(ClassStateReset, OneCallResetsEveryType) {
    for (const Row& row : rows())
        for (const Member& m : row.members) m.set(targets);
    platform::registry().reset_class_state();
    for (const Row& row : rows())
        for (const Member& m : row.members) EXPECT_TRUE(m.at_default(targets)) << row.type << "::" << m.name;
}

TEST_F(ClassStateReset, EveryResetTheRegistryTookHasARow) {
    // Holds the reset functions themselves rather than type names. Types that share a function are
    // covered by one row, so NumberLock stands for the other puzzles that have only the frame's
    // reset.
    std::vector<void (*)()> covered;
    for (const Row& row : rows()) covered.push_back(platform::registry().find(row.type)->reset_class_state);
    for (const platform::TypeInfo* type : platform::registry().all()) {
        // A type with no class-wide reset has a null pointer here and needs no row.
        if (!type->reset_class_state) continue;
        // A type that gains its own reset function no longer matches the shared one and fails here
        // until it gets a row.
        EXPECT_NE(std::find(covered.begin(), covered.end(), type->reset_class_state), covered.end())
            << type->name << " has a class-wide reset and no row in this table";
    }
}

}  // namespace
