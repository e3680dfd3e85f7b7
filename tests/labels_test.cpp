// Labels: every object the shipped game lets the player press has one, on every screen the
// walkthroughs and the audit's tour pass through; the audit warns about each press target
// without one, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/audit.hpp"
#include "app/script_runner.hpp"
#include "app/session.hpp"
#include "runtime/button.hpp"
#include "runtime/collider.hpp"
#include "runtime/press_targets.hpp"
#include "runtime/ui_image.hpp"
#include "support/escape_process.hpp"
#include "support/shipped_session.hpp"
#include "support/game_fixture.hpp"

namespace fs = std::filesystem;
using platform::GameObject;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

std::vector<std::string> read_lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Press targets without a label, by path, with the first script line after which each showed.
using Unlabelled = std::map<std::string, std::string>;

void note_unlabelled(platform::World& world, const std::string& where, Unlabelled& out) {
    for (const platform::PressTarget& t : platform::press_targets(world))
        if (t.object->label().empty()) out.emplace(t.object->path(), where);
}

std::string listed(const Unlabelled& found) {
    std::string out;
    for (const auto& [path, where] : found) out += path + " (after " + where + ")\n";
    return out;
}

// The walkthroughs that press every kind of object: solving every puzzle, and skipping every
// puzzle with the clue book and the area viewer bought.
class WalkthroughLabels : public ::testing::TestWithParam<const char*> {};

TEST_P(WalkthroughLabels, EveryPressTargetOnTheWayHasALabel) {
    testing_support::TempDir dir;
    const std::unique_ptr<app::Session> shipped =
        testing_support::open_shipped_session(dir.path() / "save", platform::log::Level::error);
    ASSERT_TRUE(shipped);
    app::Session& session = *shipped;
    app::ScriptHooks hooks;
    hooks.step = [&] { session.step(app::ScriptRunner::frame); };
    hooks.state = [] { return std::string("{}"); };
    std::ostringstream out;
    app::ScriptRunner runner(session.world(), hooks, out);
    hooks.step();
    Unlabelled found;
    note_unlabelled(session.world(), "the start", found);
    const std::vector<std::string> lines = read_lines(content / "walkthrough" / GetParam());
    ASSERT_GT(lines.size(), 50u);
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(runner.run_line(lines[i])) << "line " << i + 1 << ": " << runner.error();
        note_unlabelled(session.world(), "line " + std::to_string(i + 1) + ": " + lines[i], found);
    }
    EXPECT_TRUE(found.empty()) << listed(found);
}

INSTANTIATE_TEST_SUITE_P(Shipped, WalkthroughLabels, ::testing::Values("play.txt", "skip.txt"),
                         [](const auto& info) { return std::string(info.param).substr(0, 4); });

TEST(ShippedLabels, TheAuditWarnsAboutNothing) {
    app::register_all_types();
    const app::AuditReport report = app::run_audit(content, "scene.json");
    std::string all;
    for (const app::AuditFinding& w : report.warnings) all += w.state + ": " + w.path + ": " + w.what + "\n";
    EXPECT_TRUE(report.warnings.empty()) << all;
}

// A screen of two buttons and a backdrop nothing claims: only the unlabelled button is named.
TEST(AuditLabels, OnlyAPressTargetWithoutALabelIsWarnedAbout) {
    platform::World world;
    auto root = std::make_shared<GameObject>("Canvas");
    root->local_scale = {0.01f, 0.01f, 1};
    world.set_root(root);
    auto add = [&](const char* name, platform::Vec2 pos, bool button, const char* label) -> GameObject& {
        GameObject& g = world.root().add_child(name);
        g.local_position = {pos.x, pos.y, 0};
        g.rect_size = {100, 100};
        g.add<platform::UiImage>().sorting_order = 5;
        g.add<platform::BoxCollider>().size = {100, 100};
        if (button) g.add<platform::Button>();
        g.set_label(label);
        return g;
    };
    add("backdrop", {300, 0}, false, "");
    add("sound", {-300, 0}, true, "Sound on or off");
    add("menu", {0, 0}, true, "");
    std::vector<app::AuditFinding> found;
    app::label_warnings(world, "room 1", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].state + ": " + found[0].path + ": " + found[0].what, "room 1: /menu: Button has no label");
}

TEST(AuditLabels, TheCommandLineShowsTheWarningsBesideTheFindings) {
    const auto plain = testing_support::run_escape("audit " + (content / "scene.json").string());
    EXPECT_EQ(plain.code, 0) << plain.out;
    EXPECT_NE(plain.out.find(" screen states ("), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("), 0 warnings\n"), std::string::npos) << plain.out;

    // The shipped content with the hint button's label taken away: one warning, in the first
    // state that shows the button, though every room and configuration shows it; no failure.
    testing_support::TempDir dir;
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(content / "scene.json"));
    for (auto& child : scene["children"])
        if (child.value("name", "") == "Left_Menu")
            for (auto& button : child["children"])
                if (button.value("name", "") == "Hint") button.erase("label");
    for (const auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "scene.json")
            fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
    std::ofstream(dir.path() / "scene.json") << scene.dump();
    const auto warned = testing_support::run_escape("audit " + (dir.path() / "scene.json").string());
    EXPECT_EQ(warned.code, 0) << warned.out;
    EXPECT_EQ(std::count(warned.out.begin(), warned.out.end(), '\n'), 2) << warned.out;
    EXPECT_EQ(warned.out.find("android: room 1: /Left_Menu/Hint: warning: Button has no label\n"), 0u) << warned.out;
    EXPECT_NE(warned.out.find(": 0 findings in "), std::string::npos) << warned.out;
    EXPECT_NE(warned.out.find("), 1 warning\n"), std::string::npos) << warned.out;
    const auto json = testing_support::run_escape("audit --json " + (dir.path() / "scene.json").string());
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    EXPECT_EQ(doc.at("warnings"), nlohmann::json::parse(R"([{"state": "android: room 1", "path": "/Left_Menu/Hint",
                                                             "what": "Button has no label"}])"));
    EXPECT_TRUE(doc.at("findings").empty());
}

}  // namespace
