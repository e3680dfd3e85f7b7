// What `escape validate` requires of a scene for the screen capture and the more-games tiles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/button.hpp"
#include "services/MyScreenShot.hpp"
#include "services/service_checks.hpp"
#include "support/case_name.hpp"
#include "support/services_fixture.hpp"

using platform::GameObject;

namespace {

// Runs the check on a bare object tree, with no world or session, and starts from an empty report
// so messages never carry over between calls.
platform::ValidationReport check(GameObject& root) {
    platform::ValidationReport report;
    services::check_services_scene(root, report);
    return report;
}

// Dereferences both lookups unchecked, so the scene must have /ScreenShot with its script on it,
// as the services scene does.
services::MyScreenShot& shooter(GameObject& root) { return *root.find("/ScreenShot")->get<services::MyScreenShot>(); }

// Takes an object out of the scene by giving it another parent. That parent is static, so the
// object stays alive while the check runs. The path must exist.
void move_away(GameObject& root, const char* path) {
    static auto trash = std::make_shared<GameObject>("trash");
    root.find(path)->set_parent(*trash);
}

// The baseline for the fault cases: since the undamaged scene reports nothing, any line they see
// comes from their own damage. Comparing with empty lists prints the unexpected messages on
// failure.
TEST(ServiceChecks, TheServicesSceneHasEverything) {
    auto scene = testing_support::build_services_scene();
    const platform::ValidationReport report = check(*scene);
    EXPECT_EQ(report.errors, std::vector<std::string>{});
    EXPECT_EQ(report.warnings, std::vector<std::string>{});
}

TEST(ServiceChecks, ASceneWithoutTilesOrCaptureNeedsNeither) {
    auto scene = testing_support::build_game_scene();
    EXPECT_TRUE(check(*scene).ok());
}

// One way to break the services scene and the complete message it must cause. The warning flag
// picks the list the message belongs in; rows that leave it out expect an error.
struct FaultCase {
    const char* what;
    std::function<void(GameObject& root)> damage;
    std::string line;  // the one line expected
    bool warning = false;
};

// Each row makes a single change. For "five tiles", pop_back leaves five of the six entries, and
// the fault is reported on the root, whose path is "/". A tile numbered 0 still opens a link, so
// it is the one row expected as a warning.
const FaultCase fault_cases[] = {
    {"picture not set", [](GameObject& r) { shooter(r).m_Texture.reset(); },
     ": /ScreenShot: MyScreenShot.m_Texture: not set (the captured picture is shown there)"},
    {"container not set", [](GameObject& r) { shooter(r).m_ImageContainer.reset(); },
     ": /ScreenShot: MyScreenShot.m_ImageContainer: not set (the picture is fitted to its height)"},
    {"container without height", [](GameObject& r) { r.find("/ScreenShot/frame")->rect_size = {800, 0}; },
     ": /ScreenShot/frame: size: needs a height (MyScreenShot fits the picture to it)"},
    {"capture holder without the script",
     [](GameObject& r) { r.get<core::Global>()->MyScreenShot = r.find("/ScreenShot/frame"); },
     ": /: Global.MyScreenShot: /ScreenShot/frame has no MyScreenShot (zoom presses capture the screen)"},
    {"tile without icon", [](GameObject& r) { move_away(r, "/More_Games/tile4/Icon"); },
     ": /More_Games/tile4: a more-games tile needs a child Icon with a UiImage (needed by Global)"},
    {"five tiles", [](GameObject& r) { r.get<core::Global>()->android_promotion_arr.pop_back(); },
     ": /: Global.android_promotion_arr: needs 6 tiles, one per more-games entry"},
    {"tile numbered from 0", [](GameObject& r) { r.find("/More_Games/tile1")->get<platform::Button>()->argument = "0"; },
     ": /More_Games/tile1: Button.argument: moregames_link takes a tile number 1 to 6, not \"0\" (that opens the "
     "first built-in store link)",
     true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FaultCase's namespace;
// failures then show the case's description.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class ServiceSceneFault : public ::testing::TestWithParam<FaultCase> {};

// Builds a new scene for each case, so damage can't pile up. Both lists are compared whole: the
// expected line must stand alone in its own list and the other must be empty, which also catches a
// fault reported twice or at the wrong severity.
TEST_P(ServiceSceneFault, IsReportedWithItsPath) {
    const FaultCase& c = GetParam();
    auto scene = testing_support::build_services_scene();
    c.damage(*scene);
    const platform::ValidationReport report = check(*scene);
    const std::vector<std::string> line{c.line};
    EXPECT_EQ(report.errors, c.warning ? std::vector<std::string>{} : line);
    EXPECT_EQ(report.warnings, c.warning ? line : std::vector<std::string>{});
}

// Makes one test per row, so a new row in fault_cases needs no other change here.
INSTANTIATE_TEST_SUITE_P(Faults, ServiceSceneFault, ::testing::ValuesIn(fault_cases), testing_support::case_name<FaultCase>);

}  // namespace
