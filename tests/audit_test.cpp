// The interaction audit: the shipped scene gives no finding in any screen state, configuration
// or through the command line; each kind of finding is caught on a small fixture (a covered
// button, a popup drawn under another, a black fade without a renderer), and the inner views,
// book pages and alerts are visited (a fault that only they show is found).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/audit.hpp"
#include "app/session.hpp"
#include "runtime/button.hpp"
#include "runtime/collider.hpp"
#include "runtime/ui_image.hpp"
#include "support/case_name.hpp"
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

// The audit of the shipped content with `edit` made to its scene file (the content beside it is
// copied, since the loader refuses links that lead out of the content folder).
app::AuditReport audit_changed_shipped_scene(const testing_support::TempDir& dir,
                                             const std::function<void(nlohmann::json&)>& edit) {
    app::register_all_types();
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(content / "scene.json"));
    edit(scene);
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "scene.json")
            fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
    std::ofstream(dir.path() / "scene.json") << scene.dump();
    return app::run_audit(dir.path(), "scene.json");
}

nlohmann::json& scene_object(nlohmann::json& scene, std::initializer_list<const char*> path) {
    nlohmann::json* at = &scene;
    for (const char* name : path) {
        nlohmann::json* next = nullptr;
        for (auto& child : (*at)["children"])
            if (child.value("name", "") == name) next = &child;
        if (!next) throw std::runtime_error(std::string("the shipped scene has no ") + name);
        at = next;
    }
    return *at;
}

TEST(AuditFixture, ABlackFadeWithoutARendererIsASceneFinding) {
    testing_support::TempDir dir;
    const app::AuditReport report = audit_changed_shipped_scene(dir, [](nlohmann::json& scene) {
        scene_object(scene, {"black_mc"})["components"] = nlohmann::json::array();
    });
    ASSERT_EQ(report.findings.size(), 1u) << lines(report.findings);
    EXPECT_EQ(report.findings[0].state, "scene");
    EXPECT_NE(report.findings[0].what.find("/black_mc: missing a renderer (Sprite, UiImage or UiText) for the black "
                                           "fade (needed by Global.back_to_game)"),
              std::string::npos)
        << report.findings[0].what;
}

// The screens the audit reaches beside rooms and zoom views, each shown by a fault put into the
// shipped scene that only that screen shows.
struct ScreenCase {
    const char* what;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }
    std::function<void(nlohmann::json&)> edit;
    const char* finding;  // "STATE: PATH: WHAT" of the configuration audited first
};

const ScreenCase screen_cases[] = {
    {"an inner view whose backdrop takes the side menu's presses",
     [](nlohmann::json& scene) {
         scene_object(scene, {"zoom_container", "ibg"})["components"].push_back(
             {{"type", "BoxCollider"}, {"size", {1600, 720}}});
     },
     "android: inner 1: /Left_Menu/Sound: Button is covered: a press on it goes to /zoom_container/ibg"},
    {"a book page whose blocker leaves the screen's edge free",
     [](nlohmann::json& scene) {
         for (auto& c : scene_object(scene, {"Zoom_Book", "blocker"})["components"])
             if (c["type"] == "BoxCollider") c["size"] = {1000, 720};
     },
     "android: zoom 11 + book page 11: /Zoom_Book: does not cover the screen: a press at (25, 22) goes to"},
    {"a low-coin alert that takes presses",
     [](nlohmann::json& scene) {
         nlohmann::json& message = scene_object(scene, {"Message"});
         message["components"].push_back({{"type", "BoxCollider"}, {"size", {1600, 720}}});
     },
     "android: room 1 + low-coin alert: /Left_Menu/"},
};

class AuditScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(AuditScreens, AreVisitedAndChecked) {
    testing_support::TempDir dir;
    const app::AuditReport report = audit_changed_shipped_scene(dir, GetParam().edit);
    EXPECT_NE(lines(report.findings).find(GetParam().finding), std::string::npos) << lines(report.findings);
}

INSTANTIATE_TEST_SUITE_P(Shipped, AuditScreens, ::testing::ValuesIn(screen_cases), testing_support::case_name<ScreenCase>);

}  // namespace
