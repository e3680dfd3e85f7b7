// The class-wide state: flag tables that refuse indices outside them, the state line printed
// for the headless `state` command, and the reset to initial values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "core/Global.hpp"
#include "core/state_json.hpp"
#include "runtime/log.hpp"
#include "support/game_fixture.hpp"

using core::Global;
using nlohmann::json;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::TempDir;

namespace {

// Both ends of the valid range, 0 and 24, are set first, so the closing check would show a
// neighbour that a refused write had set or cleared. The outside values are one below, one past
// the end, and two far beyond it.
TEST(FlagTable, IndicesOutsideTheTableAreLoggedAndChangeNothing) {
    core::FlagTable<25> table("book_arr");
    table.set(24, true);
    table.set(0, true);
    for (const int outside : {-1, 25, 315, 1 << 30}) {
        SCOPED_TRACE(outside);
        platform::log::Capture log;
        table.set(outside, true);
        EXPECT_FALSE(table[outside]);
        // One error comes from the refused set and one from the read, so a read outside the table
        // is logged too and yields false. The capture is built anew for each index, which keeps
        // the count at 2.
        EXPECT_EQ(log.count(platform::log::Level::error), 2u);
        EXPECT_TRUE(log.contains("book_arr[" + std::to_string(outside) + "]: set outside the table (0 to 24)"));
    }
    EXPECT_EQ(table.set_indices(), (std::vector<int>{0, 24}));
}

TEST(FlagTable, TakesOnlyTablesOfItsOwnSize) {
    core::FlagTable<3> table("t");
    EXPECT_TRUE(table.assign(std::vector<uint8_t>{0, 2, 1}));  // any non-zero byte is set
    EXPECT_EQ(table.set_indices(), (std::vector<int>{1, 2}));
    // A table holds only set or not set, so the byte 2 that went in comes out as 1.
    EXPECT_EQ(table.to_bytes(), (std::vector<uint8_t>{0, 1, 1}));
    // Two bytes for three entries: the whole assignment is refused, and entries 1 and 2 stay set
    // instead of being partly overwritten.
    EXPECT_FALSE(table.assign(std::vector<uint8_t>{1, 1}));
    EXPECT_EQ(table.set_indices(), (std::vector<int>{1, 2}));
}

TEST(StateJson, ShowsTheGameAfterStartUp) {
    TempDir dir;
    GameRun run(dir.path(), GameSetup{.screen = {1920, 1080}});
    run.start();
    // Set out of order on purpose: the JSON must list the indices in ascending order, 2, 17, 300.
    Global::obj_arr.set(300, true);
    Global::obj_arr.set(2, true);
    Global::obj_arr.set(17, true);
    // Pushed through inner3 alone, yet expected below under inner_arr[3] as well, because both
    // names stand for one list.
    Global::inner3.push_back("12");

    const json state = json::parse(core::state_json());
    EXPECT_EQ(state["Coins"], 0);
    EXPECT_EQ(state["inv_arr"], json({0, 0, 0, 0, 0}));
    EXPECT_EQ(state["obj_arr"], json({2, 17, 300}));
    EXPECT_EQ(state["hit_arr"], json::array());
    // Compared as text to check the rounding: a float 0.8 widened to double would print as
    // 0.800000011920929.
    EXPECT_EQ(state["screen_fit"].dump(), "0.8");
    EXPECT_EQ(state["ibox_pos"], json({6.5, -2.5, 0}));
    EXPECT_EQ(state["current_bg"], 1);
    EXPECT_EQ(state["zoom"], false);
    EXPECT_EQ(state["mouse_enabled"], true);
    EXPECT_EQ(state["inner3"], json({"12"}));
    EXPECT_EQ(state["inner_arr"].size(), 11u);
    // Entry 0 appears as the number 0, while a list in use, such as entry 3, appears as an array.
    EXPECT_EQ(state["inner_arr"][0], 0);
    EXPECT_EQ(state["inner_arr"][3], json({"12"}));
    EXPECT_EQ(state["game_icon_arr"].size(), 6u);
    EXPECT_EQ(state["current_version"], "Current version 0.1.1");
    // Scene references are not state.
    EXPECT_FALSE(state.contains("Black_mc"));
    EXPECT_FALSE(state.contains("current_inner_box"));
}

// Changes every class-wide field, whatever its type.
struct ChangeEverything {
    // Not owned. The test's shared_ptr keeps the object alive while the references point to it.
    platform::GameObject* object;
    // Needs a table of at least two entries whose entry 1 starts clear, or the change would not
    // show. The overloads take non-const references, so a field of a type not listed here fails to
    // compile until it gets its own overload.
    template <size_t N>
    void operator()(const char*, core::FlagTable<N>& t) const { t.set(1, true); }
    void operator()(const char*, int& v) const { v += 7; }
    void operator()(const char*, float& v) const { v += 0.5f; }
    void operator()(const char*, bool& v) const { v = !v; }
    void operator()(const char*, std::string& v) const { v += "x"; }
    void operator()(const char*, std::vector<int>& v) const { v.push_back(3); }
    void operator()(const char*, std::vector<std::string>& v) const { v.push_back("3"); }
    void operator()(const char*, std::array<std::string, 6>& v) const { v[5] += "x"; }
    // Its lists are the inner lists, changed under their own names.
    void operator()(const char*, std::array<std::vector<std::string>, 11>&) const {}
    void operator()(const char*, platform::Vec3& v) const { v.x += 1; }
    void operator()(const char*, platform::Ref<platform::GameObject>& r) const { r = object; }
};

// The state outlives a single test, so the first reset removes what earlier tests in the process
// left behind. Only then is the snapshot a true picture of the initial values.
TEST(StateJson, ResetRestoresEveryField) {
    Global::reset_class_state();
    const json initial = json::parse(core::state_json());
    EXPECT_EQ(initial["screen_fit"].dump(), "0.01");
    // Not every initial value is zero, so a reset that merely cleared the fields would fail here.
    EXPECT_EQ(initial["Score"], 500);

    auto thing = std::make_shared<platform::GameObject>("thing");
    Global::for_each_class_field(ChangeEverything{thing.get()});
    const json changed = json::parse(core::state_json());
    // Proves that every key really moved away from its initial value. A field left unchanged would
    // pass the comparison after the second reset without testing anything.
    for (const auto& [key, value] : initial.items()) EXPECT_NE(changed[key], value) << key;
    EXPECT_TRUE(Global::Black_mc);

    Global::reset_class_state();
    EXPECT_EQ(json::parse(core::state_json()), initial);
    EXPECT_FALSE(Global::Black_mc);
    EXPECT_FALSE(Global::current_inner_box);
    // The reset must leave the two names on one object. If they parted, a push through inner4
    // would no longer show in inner_arr.
    EXPECT_EQ(&Global::inner_arr[4], &Global::inner4);
}

}  // namespace
