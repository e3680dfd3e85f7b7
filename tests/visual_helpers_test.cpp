// The scene's visual helpers: the cursor pictures of Custom_Script, the sprite that
// SimpleRectangle makes from a raw image, and Auto_Align's size report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/app_services.hpp"
#include "formats/image.hpp"
#include "runtime/log.hpp"
#include "runtime/raw_image.hpp"
#include "runtime/registry.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/settings.hpp"
#include "runtime/sprite.hpp"
#include "runtime/world.hpp"
#include "scene/Auto_Align.hpp"
#include "scene/Custom_Script.hpp"
#include "scene/SimpleRectangle.hpp"
#include "scene/register_types.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A namespace-scope initialiser runs before main starts the tests, so the type name
// "Custom_Script" is already known when load() reads its scene file. The bool exists to give the
// call a place to run.
const bool registered = [] {
    scene::register_types(registry());
    return true;
}();

// Each call makes a new Image, and the tests care about its size rather than its pixels.
std::shared_ptr<const Image> picture(int w, int h) { return std::make_shared<const Image>(w, h); }

// The world holds the new root, so the returned reference must not be used after the world is gone
// or given another root.
GameObject& live_root(World& world) {
    world.set_root(std::make_shared<GameObject>("root"));
    return world.root();
}

// Scenes hang everything under a root scaled to 0.01: one world unit is 100 picture pixels.
GameObject& scaled_root(World& world) {
    GameObject& root = live_root(world);
    root.local_scale = {0.01f, 0.01f, 1};
    return root;
}

// ---- Custom_Script ---------------------------------------------------------------------------

struct CustomScriptTest : ::testing::Test {
    // The process id keeps test processes that run side by side out of each other's folder. Tests
    // within one process reuse the same path, so TearDown has to clear it.
    fs::path dir = fs::temp_directory_path() / ("custom_script_" + std::to_string(getpid()));
    // Declared before app because members are built in this order and app is built from settings.
    Settings settings;
    AppServices app{settings, std::make_unique<RecordingUrlOpener>()};
    // What the cursor hook was given, in call order: the image path and the hot spot.
    std::vector<std::pair<std::string, Vec2>> hooked;
    // Declared last, so it is destroyed first, while the app its services point to still exists.
    World world;

    void SetUp() override {
        fs::create_directories(dir / "cursors");
        ASSERT_TRUE(write_png(dir / "cursors/normal.png", Image(8, 8)));
        ASSERT_TRUE(write_png(dir / "cursors/zoom.png", Image(8, 8)));
        app.cursor_hook = [this](const std::string& path, Vec2 hot) { hooked.emplace_back(path, hot); };
        world.services().app = &app;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes a small scene and loads it with the test folder as the base for its cursor paths.
    // Load errors use EXPECT because ASSERT needs a function returning void. The three effect
    // references share one quiet emitter.
    scene::Custom_Script& load() {
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed to
        // the file before load_scene opens it.
        std::ofstream(dir / "scene.json") << R"({"name": "root", "children": [
            {"name": "fx", "components": [{"type": "ParticleEmitter", "play_on_enable": false}]},
            {"name": "custom", "components": [{"type": "Custom_Script",
                "cursor_arr": ["cursors/normal.png", "cursors/zoom.png"], "cursorMode": "forceSoftware",
                "hotSpot": [4, 2], "hit_eff": "/fx", "open_eff": "/fx", "obj_col_eff": "/fx"}]}]})";
        LoadResult r = load_scene(dir / "scene.json", dir);
        EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
        world.set_root(r.root);
        return *world.find("custom")->get<scene::Custom_Script>();
    }
};

TEST_F(CustomScriptTest, ShowsTheChosenCursorWithTheScenesHotSpotAndMode) {
    scene::Custom_Script& custom = load();
    EXPECT_EQ(custom.hit_eff.get(), world.find("fx")->get<ParticleEmitter>());
    custom.set_cursor(1);
    EXPECT_EQ(app.cursor().image_path, "cursors/zoom.png");
    EXPECT_EQ(app.cursor().hot_spot, (Vec2{4, 2}));
    EXPECT_EQ(app.cursor().mode, CursorMode::force_software);
    custom.set_cursor(0);
    EXPECT_EQ(app.cursor().image_path, "cursors/normal.png");
    // Exactly two entries also means that loading the scene set no cursor by itself.
    const std::vector<std::pair<std::string, Vec2>> expected{{"cursors/zoom.png", {4, 2}}, {"cursors/normal.png", {4, 2}}};
    EXPECT_EQ(hooked, expected);
}

TEST_F(CustomScriptTest, AMissingCursorImageIsReportedAndTheCursorStays) {
    scene::Custom_Script& custom = load();
    custom.set_cursor(0);
    // The array has two entries, so 2 is one past its end and -1 is before its start. Each index
    // gets a fresh capture, which keeps the error counts apart.
    for (int index : {2, -1}) {
        log::Capture capture;
        custom.set_cursor(index);
        EXPECT_EQ(capture.count(log::Level::error), 1u) << index;
    }
    EXPECT_EQ(app.cursor().image_path, "cursors/normal.png");
    // The one entry comes from set_cursor(0); the refused indexes never reached the hook.
    EXPECT_EQ(hooked.size(), 1u);
}

// ---- SimpleRectangle -------------------------------------------------------------------------

TEST(SimpleRectangle, EachEnableMakesTheSpriteFromWhatTheRawImageShowsNow) {
    World world;
    GameObject& root = scaled_root(world);
    auto& raw = root.add_child("ui").add<RawImage>();
    raw.texture = picture(64, 32);
    GameObject& rect = root.add_child("rect");
    // Kept inactive while it is put together, so the first enable comes after m_Texture is set.
    rect.set_active(false);
    auto& sprite = rect.add<Sprite>();
    // A size that differs from both pictures, so the check on drawn_size shows that enabling
    // replaced it.
    sprite.size = {10, 10};
    rect.add<scene::SimpleRectangle>().m_Texture = &raw;

    rect.set_active(true);
    EXPECT_EQ(sprite.texture, raw.texture);
    EXPECT_EQ(sprite.drawn_size(), (Vec2{64, 32})) << "the whole picture at its own size";
    // The root's scale of 0.01 turns 64 by 32 picture pixels into 0.64 by 0.32 world units.
    const Vec2 world_size = sprite.bounds().size();
    EXPECT_FLOAT_EQ(world_size.x, 0.64f);
    EXPECT_FLOAT_EQ(world_size.y, 0.32f);
    EXPECT_EQ(sprite.bounds().center(), (Vec2{0, 0})) << "pivot at the centre";

    raw.texture = picture(16, 48);
    EXPECT_EQ(sprite.drawn_size(), (Vec2{64, 32})) << "no follow-up until enabled again";
    rect.set_active(false);
    rect.set_active(true);
    EXPECT_EQ(sprite.drawn_size(), (Vec2{16, 48}));
}

TEST(SimpleRectangle, WithoutAPictureToTakeItReportsAndLeavesTheSprite) {
    World world;
    GameObject& rect = live_root(world).add_child("rect");
    auto& raw = world.root().add_child("ui").add<RawImage>();  // shows nothing
    rect.set_active(false);
    auto& sprite = rect.add<Sprite>();
    auto& helper = rect.add<scene::SimpleRectangle>();
    // Two ways to have no picture: no raw image at all, and a raw image without a texture. The
    // cast gives both list elements one type, which the loop needs to deduce its range.
    for (RawImage* source : {static_cast<RawImage*>(nullptr), &raw}) {
        helper.m_Texture = source;
        log::Capture capture;
        rect.set_active(true);
        // Disabling inside the capture shows that it adds no second error, and leaves the object
        // ready for the next pass to enable.
        rect.set_active(false);
        EXPECT_EQ(capture.count(log::Level::error), 1u);
        EXPECT_FALSE(sprite.texture);
    }
}

// ---- Auto_Align ------------------------------------------------------------------------------

TEST(AutoAlign, TracesThePixelSizeOfB1) {
    struct Case {
        const char* name;
        Vec2 size;  // Sprite::size, 0 for the picture's own
        Vec3 scale, euler;
        // The expected trace texts, width first and then height.
        std::vector<std::string> lines;
    };
    // Each row changes one thing for a 200 by 150 picture. Scale 0.5 by 2 gives 100 by 300, a
    // quarter turn swaps the sides to 150 by 200, and a sprite size of 50 by 40 takes the place of
    // the picture's own.
    const Case cases[] = {
        {"picture size", {}, {1, 1, 1}, {}, {"200", "150"}},
        {"scaled", {}, {0.5f, 2, 1}, {}, {"100", "300"}},
        {"quarter turn", {}, {1, 1, 1}, {0, 0, 90}, {"150", "200"}},
        {"drawn size", {50, 40}, {1, 1, 1}, {}, {"50", "40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& holder = scaled_root(world).add_child("align");
        holder.set_active(false);
        holder.add<scene::Auto_Align>();
        GameObject& b1 = holder.add_child("b1");
        b1.local_scale = c.scale;
        b1.local_euler = c.euler;
        auto& sprite = b1.add<Sprite>();
        sprite.texture = picture(200, 150);
        sprite.size = c.size;
        // Opened just before the holder is enabled, so that what the setup logs stays out of the
        // count.
        log::Capture capture;
        holder.set_active(true);
        std::vector<std::string> traces;
        for (const auto& line : capture.lines())
            if (line.level == log::Level::trace) traces.push_back(line.text);
        EXPECT_EQ(traces, c.lines);
        // Two lines in total: besides the two traces nothing else was logged, at any level.
        EXPECT_EQ(capture.lines().size(), 2u);
    }
}

TEST(AutoAlign, WithoutASpriteOnB1ItReportsTheSceneFault) {
    World world;
    GameObject& holder = live_root(world).add_child("align");
    holder.set_active(false);
    holder.add<scene::Auto_Align>();
    // A sprite on a child with another name must not be taken in place of b1's.
    holder.add_child("b2").add<Sprite>();
    log::Capture capture;
    holder.set_active(true);
    EXPECT_EQ(capture.count(log::Level::error), 1u);
    EXPECT_EQ(capture.count(log::Level::trace), 0u);
}

}  // namespace
