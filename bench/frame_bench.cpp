// One frame of the runtime without pixels: updates, delayed calls, tweens, overlaps and the
// draw-list build, for a scene of 1,000 objects with 100 running tweens; and the shipped game
// at its title screen, stepped headless.
#include <benchmark/benchmark.h>

#include "app/options.hpp"
#include "app/session.hpp"
#include "runtime/collider.hpp"
#include "runtime/draw_list.hpp"
#include "runtime/registry.hpp"
#include "runtime/sprite.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"

using namespace platform;

namespace {

// A per-frame script that re-arms a delayed call, like the game's input gates do.
class Ticker : public ComponentOf<Ticker> {
public:
    int ticks = 0;
    void on_update() override {
        if (!is_invoking("tick")) invoke("tick", 0.05f);
    }
    void tick() { ++ticks; }
    static void describe(TypeBuilder<Ticker>& t) { t.method("tick", &Ticker::tick); }
};

const bool registered = [] {
    registry().add<Ticker>("BenchTicker");
    return true;
}();

void BM_FrameStep1000(benchmark::State& state) {
    World world;
    auto root = std::make_shared<GameObject>("root");
    root->local_scale = {0.01f, 0.01f, 1};
    auto image = std::make_shared<Image>();
    image->width = image->height = 4;
    image->rgba.assign(4 * 4 * 4, 255);
    std::vector<GameObject*> objects;
    for (int room = 0; room < 10; ++room) {
        auto& parent = root->add_child("room" + std::to_string(room));
        for (int i = 0; i < 100; ++i) {
            auto& g = parent.add_child("o" + std::to_string(i));
            g.local_position = {float(i * 13 % 1600 - 800), float(i * 7 % 720 - 360), 0};
            auto& s = g.add<Sprite>();
            s.sorting_order = i % 7;
            s.texture = image;
            auto& c = g.add<BoxCollider>();
            c.size = {40, 40};
            c.is_trigger = i % 3 == 0;
            if (i % 10 == 0) g.add<Ticker>();
            objects.push_back(&g);
        }
    }
    world.set_root(root);
    // A press held on one object keeps overlap tracking busy, as during an inventory drag.
    world.input().pointer_pressed(world.camera().world_to_screen(objects[0]->world_position().xy()));
    auto& tw = world.tweens();
    for (int i = 0; i < 100; ++i)
        tw.move_local(*objects[size_t(i) * 10], {0, 100, 0}, 2.0f).loops(-1, LoopType::yoyo);
    DrawList list;
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
        build_draw_list(world, list);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_FrameStep1000)->Unit(benchmark::kMicrosecond);

// The shipped game at its title screen, one headless frame per iteration.
void BM_ShippedSceneHeadlessFrame(benchmark::State& state) {
    app::Options options;
    options.headless = true;
    options.content = ESCAPE_CONTENT_DIR;
    options.save_dir = std::filesystem::temp_directory_path() / "escape-bench-save";
    app::Session session(options, std::make_unique<RecordingAudioDevice>(), std::make_unique<RecordingUrlOpener>(), nullptr);
    std::string error;
    if (!session.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) session.step(1.0f / 60.0f);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShippedSceneHeadlessFrame);

}  // namespace
