// The interaction audit: the shipped scene gives no finding in any screen state, configuration
// or through the command line; each kind of finding is caught on a small fixture (a covered
// button, a popup drawn under another, a black fade without a renderer).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/audit.hpp"
#include "app/session.hpp"
#include "platform/button.hpp"
#include "platform/collider.hpp"
#include "platform/ui_image.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using app::AuditFinding;
using platform::GameObject;
namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

std::string lines(const std::vector<AuditFinding>& findings) {
    std::string out;
    for (const AuditFinding& f : findings) out += f.state + ": " + f.path + ": " + f.what + "\n";
    return out;
}

TEST(Audit, ShippedSceneHasNoFindingInAnyConfiguration) {
    app::register_all_types();
    const app::AuditReport report = app::run_audit(content, "scene.json");
    EXPECT_EQ(report.error, "");
    EXPECT_TRUE(report.findings.empty()) << lines(report.findings);
    // Platforms whose side menu is the same as one visited are left out; both builds are visited.
    ASSERT_GE(report.configurations.size(), 2u);
    EXPECT_EQ(report.configurations.front(), "android");
    EXPECT_NE(std::find(report.configurations.begin(), report.configurations.end(), "android package"),
              report.configurations.end());
    EXPECT_GT(report.states, 100);
}

TEST(Audit, CommandLineOnTheBuiltShippedScene) {
    const auto plain = testing_support::run_escape("audit " + (content / "scene.json").string());
    EXPECT_EQ(plain.code, 0) << plain.out;
    EXPECT_NE(plain.out.find(": 0 findings in "), std::string::npos) << plain.out;
    const auto json = testing_support::run_escape("audit --json " + (content / "scene.json").string());
    EXPECT_EQ(json.code, 0);
    const auto doc = nlohmann::json::parse(json.out);
    EXPECT_TRUE(doc["findings"].empty());
    EXPECT_EQ(testing_support::run_escape("audit --help").code, 0);
    EXPECT_EQ(testing_support::run_escape("audit").code, 2);
}

// ---- one fixture per kind of finding -------------------------------------------------------

// A UI object of `size` pixels at `pos` (from the screen centre), drawn at `order`.
GameObject& ui(GameObject& parent, const char* name, platform::Vec2 pos, platform::Vec2 size, int order,
               bool button = false) {
    GameObject& g = parent.add_child(name);
    g.local_position = {pos.x, pos.y, 0};
    g.rect_size = size;
    g.add<platform::UiImage>().sorting_order = order;
    g.add<platform::BoxCollider>().size = size;
    if (button) g.add<platform::Button>();
    return g;
}

struct Screen {
    platform::World world;
    Screen() {
        auto root = std::make_shared<GameObject>("Canvas");
        root->local_scale = {0.01f, 0.01f, 1};
        world.set_root(root);
    }
    GameObject& root() { return world.root(); }
};

TEST(AuditFixture, ACoveredButtonNamesWhatTakesThePress) {
    Screen s;
    ui(s.root(), "Hint", {-735, -250}, {70, 70}, 31, true);
    ui(s.root(), "strip", {-735, -250}, {130, 720}, 32);  // drawn over the button
    std::vector<AuditFinding> found;
    app::audit_screen(s.world, "room 1", nullptr, found);
    EXPECT_EQ(lines(found), "room 1: /Hint: Button is covered: a press on it goes to /strip\n");
}

TEST(AuditFixture, APopupOpenedUnderAnotherIsReported) {
    Screen s;
    // The exit question comes first in the tree, at the offer's orders: the offer draws over it.
    GameObject& exit = s.root().add_child("Exit");
    ui(exit, "blocker", {0, 0}, {1600, 720}, 80);
    ui(exit, "no", {150, -130}, {250, 96}, 82, true);
    GameObject& offer = s.root().add_child("RV_Popup");
    ui(offer, "blocker", {0, 0}, {1600, 720}, 80);
    ui(offer, "watch", {0, -140}, {300, 100}, 82, true);
    std::vector<AuditFinding> found;
    app::audit_screen(s.world, "room 1 + RV_Popup + Exit", &exit, found);
    const std::string all = lines(found);
    const std::string state = "room 1 + RV_Popup + Exit: ";
    for (const std::string& line :
         {state + "/RV_Popup/watch: Button takes a press while the popup /Exit is open\n",
          state + "/Exit: does not cover the screen: a press at (25, 22) goes to /RV_Popup/blocker\n",
          state + "/RV_Popup/blocker: draws above the open popup /Exit (sorting order 80 over 80)\n",
          state + "/RV_Popup/watch: draws above the open popup /Exit (sorting order 82 over 80)\n"})
        EXPECT_NE(all.find(line), std::string::npos) << line << "in\n" << all;
}

TEST(AuditFixture, ABlackFadeWithoutARendererIsASceneFinding) {
    app::register_all_types();
    testing_support::TempDir dir;
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(content / "scene.json"));
    for (auto& child : scene["children"])
        if (child.value("name", "") == "black_mc") child["components"] = nlohmann::json::array();
    // The shipped content beside the changed scene file: copied, since the loader refuses links that
    // lead out of the content folder.
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "scene.json")
            fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
    std::ofstream(dir.path() / "scene.json") << scene.dump();
    const app::AuditReport report = app::run_audit(dir.path(), "scene.json");
    ASSERT_EQ(report.findings.size(), 1u) << lines(report.findings);
    EXPECT_EQ(report.findings[0].state, "scene");
    EXPECT_NE(report.findings[0].what.find("/black_mc: missing a renderer (Sprite, UiImage or UiText) for the black "
                                           "fade (needed by Global.back_to_game)"),
              std::string::npos)
        << report.findings[0].what;
}

}  // namespace
