// Cost of the tween phase of a frame: running tweens over a scene of 1,000 objects.
#include <benchmark/benchmark.h>

#include "runtime/sprite.hpp"
#include "runtime/tween.hpp"
#include "runtime/world.hpp"

namespace {

using namespace platform;

constexpr float frame = 1.0f / 60.0f;
constexpr int scene_objects = 1000;

// 1,000 objects in rows of 20 under the root, each with a sprite.
struct Scene {
    World world;
    std::vector<GameObject*> objects;
    Scene() {
        auto root = std::make_shared<GameObject>("root");
        GameObject* row = nullptr;
        for (int i = 0; i < scene_objects; ++i) {
            if (i % 20 == 0) row = &root->add_child(std::to_string(i / 20));
            GameObject& g = row->add_child(std::to_string(i));
            g.add<Sprite>();
            objects.push_back(&g);
        }
        world.set_root(root);
    }

    // The game's mix: moves, scales, turns, fades and pulse sequences, all endless so the count
    // holds while measuring.
    void start(int count) {
        TweenEngine& tw = world.tweens();
        for (int i = 0; i < count; ++i) {
            GameObject& g = *objects[size_t(i) * scene_objects / size_t(count)];
            switch (i % 5) {
                case 0: tw.move_local(g, {1, 2, 0}, 0.5f).loops(endless, LoopType::yoyo); break;
                case 1: tw.scale(g, 1.2f, 0.3f).loops(endless, LoopType::yoyo); break;
                case 2: tw.rotate(g, {0, 0, 180}, 0.7f).loops(endless); break;
                case 3: tw.fade(*g.get<Sprite>(), 0, 0.4f).loops(endless, LoopType::yoyo); break;
                case 4: {
                    auto seq = tw.sequence();
                    seq.append(tw.scale(g, {1.15f, 1.15f, 1}, 0.5f))
                        .append(tw.scale(g, {1, 1, 1}, 0.5f))
                        .loops(endless, LoopType::yoyo);
                    break;
                }
            }
        }
        world.tweens().update(0, 0);  // every tween past its start
    }
};

// One frame's TweenEngine::update with `range(0)` running tweens.
void BM_TweenUpdate(benchmark::State& state) {
    Scene scene;
    scene.start(int(state.range(0)));
    TweenEngine& tw = scene.world.tweens();
    for (auto _ : state) tw.update(frame, frame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["tweens"] = double(tw.active_count());
}
BENCHMARK(BM_TweenUpdate)->Arg(100)->Arg(1000);

// What a script does on every click: kill its object's tweens and start a new one, with 100
// other tweens running.
void BM_KillAndRestartOnTarget(benchmark::State& state) {
    Scene scene;
    scene.start(100);
    TweenEngine& tw = scene.world.tweens();
    size_t next = 0;
    for (auto _ : state) {
        GameObject& g = *scene.objects[next++ % scene.objects.size()];
        tw.kill(g);
        tw.scale(g, 0.9f, 0.1f);
        tw.update(frame, frame);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KillAndRestartOnTarget);

// Short-lived tweens: 100 made, run to their end and freed, per iteration (7 frames).
void BM_CreateRunAndFree(benchmark::State& state) {
    Scene scene;
    TweenEngine& tw = scene.world.tweens();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) tw.move_local_y(*scene.objects[size_t(i) * 10], 1, 0.1f);
        for (int f = 0; f < 7; ++f) tw.update(frame, frame);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CreateRunAndFree);

}  // namespace
