// One press of the hint button on the shipped scene: reading the scene's rules and searching
// from the state, at the start of a new game (the longest way to the end) and near the end.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/session.hpp"
#include "runtime/scene_loader.hpp"
#include "scene/hint_search.hpp"

namespace {

const std::filesystem::path content = ESCAPE_CONTENT_DIR;

platform::GameObject& shipped_scene() {
    static const platform::LoadResult loaded = [] {
        app::register_all_types();
        return platform::load_scene(content / "scene.json", content);
    }();
    return *loaded.root;
}

void read_rules(benchmark::State& state) {
    platform::GameObject& root = shipped_scene();
    for (auto _ : state) {
        scene::HintRules rules(root);
        benchmark::DoNotOptimize(rules.actions().size());
    }
}
BENCHMARK(read_rules)->Unit(benchmark::kMicrosecond);

// Arg 0: a new game; 1: every object collected but the door handle, the other flags as after
// the attic's puzzles.
void next_action(benchmark::State& state) {
    const scene::HintRules rules(shipped_scene());
    scene::HintState s;
    if (state.range(0) == 1) {
        for (int n = 1; n <= 16; ++n)
            if (n != 14) s.obj.set(n, true);
        for (int n = 11; n <= 21; ++n) s.code.set(n, n != 20);
        for (int n : {1, 2, 3, 6, 50, 8, 9, 10, 11, 12, 13}) s.hit.set(n, true);
        for (int n = 1; n <= 7; ++n) s.door.set(n, true);
        for (int n = 1; n <= 21; ++n) s.seen.set(n, true);
        s.inv = {15};
    }
    for (auto _ : state) benchmark::DoNotOptimize(rules.next(s, {1, 0}));
}
BENCHMARK(next_action)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
