// `escape screenshots` tours a scene from a new game and writes one real picture per screen:
// the title, every room, every zoom view a hotspot opens and the completion page. The names it
// must write are read from the scene file itself, so the check follows the scene's structure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "formats/image.hpp"
#include "support/escape_process.hpp"
#include "support/game_fixture.hpp"

using nlohmann::json;
using testing_support::run_escape;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

const fs::path puzzle_scene = fs::path(ESCAPE_TEST_DATA) / "puzzle_scene.json";

bool has_component(const json& object, const std::string& type) {
    for (const json& c : object.value("components", json::array()))
        if (c.value("type", "") == type) return true;
    return false;
}

void collect_zooms(const json& object, std::set<std::string>& out) {
    const std::string name = object.value("name", "");
    if (has_component(object, "Zoom_Touch") && name.starts_with("zoom")) out.insert(name);
    for (const json& child : object.value("children", json::array())) collect_zooms(child, out);
}

// title, room<n> for each "Bg" + n under the root, zoom<n> for each hotspot, complete.
std::set<std::string> screens_of(const fs::path& scene) {
    const json root = json::parse(std::ifstream(scene));
    std::set<std::string> names{"title", "complete"};
    for (const json& child : root["children"]) {
        const std::string name = child.value("name", "");
        if (name.size() > 2 && name.starts_with("Bg") && name.find_first_not_of("0123456789", 2) == std::string::npos)
            names.insert("room" + name.substr(2));
    }
    collect_zooms(root, names);
    return names;
}

bool one_colour(const platform::Image& image) {
    for (size_t i = 4; i < image.rgba.size(); i += 4)
        if (!std::equal(image.rgba.begin() + long(i), image.rgba.begin() + long(i) + 4, image.rgba.begin())) return false;
    return true;
}

TEST(ScreenshotsCommand, WritesARealPictureOfEveryScreen) {
    TempDir dir;
    const fs::path out = dir.path() / "shots";
    const auto r = run_escape("screenshots --scene " + puzzle_scene.string() + " --content " + ESCAPE_CONTENT_DIR +
                              " --out " + out.string());
    ASSERT_EQ(r.code, 0) << r.out;

    const std::set<std::string> expected = screens_of(puzzle_scene);
    ASSERT_TRUE(expected.count("room1") && expected.count("zoom8")) << "the fixture has rooms and zoom hotspots";
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out)) written.insert(entry.path().stem().string());
    EXPECT_EQ(written, expected);

    std::vector<std::vector<uint8_t>> rooms;
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        std::string why;
        const auto image = platform::load_png(out / (name + ".png"), &why);
        ASSERT_TRUE(image) << why;
        EXPECT_EQ(image->width, 1600);
        EXPECT_EQ(image->height, 720);
        EXPECT_FALSE(one_colour(*image));
        if (name.starts_with("room")) rooms.push_back(image->rgba);
        // A zoom view covers the room it was opened from.
        if (name.starts_with("zoom")) {
            for (const auto& room : rooms) EXPECT_NE(image->rgba, room);
        }
    }
    // Each written file is reported on its own line.
    EXPECT_NE(r.out.find((out / "zoom7.png").string() + "\n"), std::string::npos);
}

TEST(ScreenshotsCommand, BadUsageIsRefused) {
    const struct {
        const char* args;
        int code;
    } cases[] = {
        {"screenshots", 2},
        {"screenshots --scene x.json", 2},
        {"screenshots --out /tmp/never", 2},
        {"screenshots --scene x.json --out", 2},
        {"screenshots --scene x.json --out /tmp/x --settle soon", 2},
        {"screenshots --scene x.json --out /tmp/x --zoom 3", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(run_escape(c.args).code, c.code);
    }
}

// Resuming a saved game of the shipped scene, the rooms show what that game opened (the workshop's
// cupboard, its leaf swung out) and the save itself is left as it was.
TEST(ScreenshotsCommand, ResumesASavedGameAndLeavesItAlone) {
    TempDir dir;
    const fs::path shipped = fs::path(ESCAPE_CONTENT_DIR) / "scene.json";
    const fs::path script = dir.path() / "script.txt", save = dir.path() / "save" / "Clockmaker.txt";
    std::ofstream(script) << "click /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.0\n"
                             "click /Bg1/door1\nwait 1.5\n";
    ASSERT_EQ(testing_support::run_headless(shipped, dir.path() / "save", script).code, 0);
    const std::string saved = testing_support::read_bytes(save);

    const fs::path fresh = dir.path() / "fresh", resumed = dir.path() / "resumed";
    const std::string common = "screenshots --scene " + shipped.string() + " --content " + ESCAPE_CONTENT_DIR + " --out ";
    ASSERT_EQ(run_escape(common + fresh.string()).code, 0);
    ASSERT_EQ(run_escape(common + resumed.string() + " --save " + save.string()).code, 0);
    EXPECT_EQ(testing_support::read_bytes(save), saved);
    EXPECT_EQ(run_escape(common + (dir.path() / "x").string() + " --save " + (dir.path() / "none.txt").string()).code, 1);

    const auto before = platform::load_png(fresh / "room1.png"), after = platform::load_png(resumed / "room1.png");
    ASSERT_TRUE(before && after);
    // The cupboard's left edge at (1045, 480): its closed door's face before, the open leaf after.
    int differing = 0;
    for (int y = 380; y < 600; y += 4)
        for (int x = 1040; x < 1110; x += 2)
            if (std::abs(before->pixel(x, y)[0] - after->pixel(x, y)[0]) > 24) ++differing;
    EXPECT_GT(differing, 200);
}

// Pictures decoded on demand and released when not drawn for 10 s give the same screens, pixel for
// pixel, as every picture decoded at the start and kept. Each screen settles 11 s, so between two
// screens every picture of the one before is released and the backdrop of each zoom view is
// decoded again; the half-played game shows the open looks its scripts switched to.
TEST(ScreenshotsCommand, OnDemandPicturesGiveTheScreensOfKeptOnes) {
    TempDir dir;
    const fs::path shipped = fs::path(ESCAPE_CONTENT_DIR) / "scene.json";
    const fs::path save_dir = dir.path() / "save";
    ASSERT_EQ(testing_support::run_headless(shipped, save_dir,
                                            fs::path(ESCAPE_CONTENT_DIR) / "walkthrough" / "resume_a.txt")
                  .code,
              0);
    const struct {
        const char* what;
        std::string save_args;
    } cases[] = {
        {"a new game", ""},
        {"a game half played", " --save " + (save_dir / "Clockmaker.txt").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path released = dir.path() / "released", kept = dir.path() / "kept";
        fs::remove_all(released);
        fs::remove_all(kept);
        const std::string common = "screenshots --scene " + shipped.string() + " --content " + ESCAPE_CONTENT_DIR +
                                   " --settle 11" + c.save_args + " --out ";
        ASSERT_EQ(run_escape(common + released.string()).code, 0);
        ASSERT_EQ(run_escape(common + kept.string() + " --keep-pictures").code, 0);

        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(kept)) names.insert(entry.path().filename().string());
        ASSERT_TRUE(names.count("room5.png") && names.count("zoom21.png") && names.count("complete.png"));
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const auto a = platform::load_png(released / name), b = platform::load_png(kept / name);
            ASSERT_TRUE(a && b);
            ASSERT_EQ(a->width, b->width);
            ASSERT_EQ(a->height, b->height);
            size_t differing = 0;
            for (size_t i = 0; i < a->rgba.size(); i += 4)
                if (!std::equal(a->rgba.begin() + long(i), a->rgba.begin() + long(i) + 4, b->rgba.begin() + long(i)))
                    ++differing;
            EXPECT_EQ(differing, 0u) << "pixels that differ";
        }
    }
}

TEST(ScreenshotsCommand, ASceneThatDoesNotStartFails) {
    TempDir dir;
    const fs::path scene = dir.path() / "broken.json";
    std::ofstream(scene) << R"({"name": "Canvas", "components": [{"type": "NoSuchScript"}]})";
    const auto r = run_escape("screenshots --scene " + scene.string() + " --content " + ESCAPE_CONTENT_DIR + " --out " +
                              (dir.path() / "shots").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(fs::exists(dir.path() / "shots" / "title.png"));
}

}  // namespace
