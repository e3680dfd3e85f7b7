// What `escape validate` requires of a game scene for the title screen and the side menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "core/scene_checks.hpp"
#include "scene/Custom_Script.hpp"
#include "core/Property.hpp"
#include "support/case_name.hpp"
#include "support/menu_fixture.hpp"

using platform::GameObject;

namespace {

// Runs check_menu_scene against a fresh report and returns just its error lines. Callers compare
// the complete vector, so an empty result means no complaint, and a surplus line fails a test as
// surely as a missing one.
std::vector<std::string> check(GameObject& root) {
    platform::ValidationReport report;
    core::check_menu_scene(root, report);
    return report.errors;
}

TEST(MenuSceneCheck, TheMenuSceneHasEverything) {
    auto scene = testing_support::build_menu_scene();
    EXPECT_EQ(check(*scene), std::vector<std::string>{});
}

struct FaultCase {
    const char* what;
    std::function<void(GameObject& root)> damage;
    std::string line;  // the one error line expected
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

// Takes an object out of the scene by moving it under a parent outside the tree, so lookups from
// root no longer reach it. That parent is static and outlives the call. The path must exist, since
// the result of find is dereferenced unchecked.
void remove_object(GameObject& root, const char* path) {
    static auto trash = std::make_shared<GameObject>("trash");
    root.find(path)->set_parent(*trash);
}

const FaultCase fault_cases[] = {
    {"new-game alert", [](GameObject& r) { remove_object(r, "/Title/Play_Page/Alert"); },
     ": /Title/Play_Page/Alert: missing object (needed by Global (side menu))"},
    {"more-games popup", [](GameObject& r) { remove_object(r, "/More_Games"); },
     ": /More_Games: missing object (needed by Global (side menu))"},
    {"video button", [](GameObject& r) { remove_object(r, "/Left_Menu/Video_Btn"); },
     ": /Left_Menu/Video_Btn: missing object (needed by Global (side menu))"},
    {"unlock price",
     [](GameObject& r) {
         // Swaps the object for a bare one of the same name, so the path still resolves and the
         // one complaint left is the missing Property, not a missing object.
         remove_object(r, "/Left_Menu/Area_Show");
         r.find("/Left_Menu")->add_child("Area_Show");
     },
     ": /Left_Menu/Area_Show: missing component Property (needed by Global (side menu))"},
    {"negative price", [](GameObject& r) { r.find("/Left_Menu/Book")->get<core::Property>()->val = -5; },
     ": /Left_Menu/Book: Property.val: an unlock price cannot be negative"},
    {"cursors not wired", [](GameObject& r) { r.get<core::Global>()->Custom_Script.reset(); },
     ": /: Global.Custom_Script: needs a Custom_Script (the title's cursor)"},
    {"no cursor", [](GameObject& r) { r.find("/Cursors")->get<scene::Custom_Script>()->cursor_arr.clear(); },
     ": /Cursors: Custom_Script.cursor_arr: needs at least one cursor (the title's)"},
};

class MenuSceneFault : public ::testing::TestWithParam<FaultCase> {};

// Damages a newly built scene in one way and expects exactly one error line; damage that set off
// follow-on errors would fail the case.
TEST_P(MenuSceneFault, IsReportedWithItsPath) {
    auto scene = testing_support::build_menu_scene();
    GetParam().damage(*scene);
    EXPECT_EQ(check(*scene), std::vector<std::string>{GetParam().line});
}

INSTANTIATE_TEST_SUITE_P(Faults, MenuSceneFault, ::testing::ValuesIn(fault_cases), testing_support::case_name<FaultCase>);

}  // namespace
