// Building the frame's draw list, and drawing a full frame with the headless software renderer.
#include <benchmark/benchmark.h>

#include "runtime/asset_cache.hpp"
#include "runtime/draw_list.hpp"
#include "backends/sdl/sdl_renderer.hpp"
#include "runtime/sprite.hpp"
#include "runtime/ui_text.hpp"
#include "runtime/world.hpp"

namespace {

using namespace platform;

std::shared_ptr<Image> picture(int w, int h, uint8_t shade) {
    auto image = std::make_shared<Image>(w, h);
    for (size_t i = 0; i < image->rgba.size(); i += 4) {
        image->rgba[i] = shade, image->rgba[i + 1] = uint8_t(255 - shade), image->rgba[i + 2] = 128;
        // i counts bytes in steps of 4, so every seventh pixel (i = 0, 28, 56) is half transparent
        // and the rest are opaque.
        image->rgba[i + 3] = uint8_t(i % 7 == 0 ? 128 : 255);
    }
    return image;
}

// A scene shaped like a game's: rooms of objects, some nested, every tenth turned, mixed orders.
struct Scene {
    // Declared before world, which is given a pointer to it: members are destroyed in reverse
    // order, so the cache outlives the world.
    AssetCache assets{ESCAPE_CONTENT_DIR};
    World world;

    Scene(int sprites, int labels) {
        assets.put_image("bg", picture(1600, 720, 40));
        assets.put_image("piece", picture(120, 120, 200));
        auto root = std::make_shared<GameObject>("root");
        // Positions below are in hundredths of a world unit: a local x of 700 lies at 7.
        root->local_scale = {0.01f, 0.01f, 1};
        world.services().assets = &assets;
        world.set_root(root);
        auto& bg = world.root().add_child("bg").add<Sprite>();
        bg.image.path = "bg";
        bg.sorting_order = -10;
        GameObject* room = nullptr;
        for (int i = 0; i < sprites; ++i) {
            // Runs at i = 0 too, so room is set before its first use; 1000 sprites make 20 rooms.
            if (i % 50 == 0) room = &world.root().add_child("room" + std::to_string(i / 50));
            // Every fifth object goes under the room's latest direct child, as b4 under b3. A
            // room's first object is never one of these, so that child exists.
            GameObject& g = (i % 5 == 4 ? *room->child(room->child_count() - 1) : *room).add_child("b" + std::to_string(i));
            // Spreads x over -700..699 and y over -300..299 without random numbers, so each run
            // builds the same scene; b40 gets (-620, 20).
            g.local_position = {float(i * 37 % 1400 - 700), float(i * 53 % 600 - 300), 0};
            if (i % 10 == 0) g.local_euler = {0, 0, float(i % 90)};
            auto& s = g.add<Sprite>();
            s.image.path = "piece";
            // Orders 0 to 6 alternate between neighbours, so tree order is not drawing order; all
            // lie between the background's -10 and the labels' 20.
            s.sorting_order = i % 7;
        }
        for (int i = 0; i < labels; ++i) {
            GameObject& g = world.root().add_child("label" + std::to_string(i));
            // The remainder is taken before the subtraction, so y steps from 300 down to -260 and
            // starts again; label12 gets (-660, -180).
            g.local_position = {float(i * 120 % 1400 - 700), float(300 - i * 40 % 600), 0};
            g.rect_size = {200, 40};
            auto& t = g.add<UiText>();
            t.text = "Label " + std::to_string(i) + " reads here";
            t.font_size = 20;
            t.sorting_order = 20;
        }
    }
};

// The scene is made outside the timed loop, so only build_draw_list is measured.
void build_sprites(benchmark::State& state) {
    Scene scene(int(state.range(0)), 0);
    DrawList list;
    for (auto _ : state) {
        build_draw_list(scene.world, list);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = double(list.size());
}
BENCHMARK(build_sprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Uses the same 1000 sprites as the smaller build_sprites run, so the difference between the two
// is the cost of the labels.
void build_with_labels(benchmark::State& state) {
    Scene scene(1000, int(state.range(0)));
    DrawList list;
    for (auto _ : state) {
        build_draw_list(scene.world, list);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = double(list.size());
}
BENCHMARK(build_with_labels)->Arg(50)->Unit(benchmark::kMicrosecond);

// Full 1600 x 720 headless frame: background, `sprites` pieces, 20 labels, read back.
void software_frame(benchmark::State& state) {
    // Scene, backend and draw list are made once up front, leaving only the rendering to be timed.
    Scene scene(int(state.range(0)), 20);
    auto backend = SdlBackend::create_software(1600, 720);
    DrawList list;
    build_draw_list(scene.world, list);
    // The returned image is a temporary that lives to the end of the statement, so its pixel
    // pointer is still valid inside DoNotOptimize.
    for (auto _ : state) benchmark::DoNotOptimize(backend->render_to_image(list, 1600, 720).rgba.data());
}
BENCHMARK(software_frame)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same frame drawn into the software surface without reading it back.
void software_draw(benchmark::State& state) {
    // Same scene and size as software_frame with 50 sprites, so those two figures can be compared
    // directly.
    Scene scene(int(state.range(0)), 20);
    auto backend = SdlBackend::create_software(1600, 720);
    DrawList list;
    build_draw_list(scene.world, list);
    for (auto _ : state) backend->draw(list);
}
BENCHMARK(software_draw)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
