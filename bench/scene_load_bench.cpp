// Loading a scene of 1,000 objects, each with a collider and a script holding references to
// other objects (forward and backward), a component reference and an image.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/collider.hpp"
#include "runtime/registry.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/scene_loader.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The fields cover different kinds of value: number, text, object and component references, a list
// and an image path. The names in describe are the keys write_scene puts in the JSON, so the two
// must change together.
class BenchLinks : public ComponentOf<BenchLinks> {
public:
    int number = 0;
    std::string conditions;
    Ref<GameObject> next;
    Ref<BoxCollider> previous;
    std::vector<Ref<GameObject>> related;
    ImagePath picture;

    static void describe(TypeBuilder<BenchLinks>& t) {
        t.field("number", &BenchLinks::number)
            .field("conditions", &BenchLinks::conditions)
            .field("next", &BenchLinks::next)
            .field("previous", &BenchLinks::previous)
            .field("related", &BenchLinks::related)
            .field("picture", &BenchLinks::picture);
    }
};

// The initialiser runs during static initialisation, before the benchmarks start, so the type is
// registered by the time a scene naming it is loaded.
const bool registered = [] {
    registry().add<BenchLinks>("BenchLinks");
    return true;
}();

// 10 rooms of 99 objects under one root, pictures shared by many objects.
fs::path write_scene() {
    std::string pattern = (fs::temp_directory_path() / "escape_scene_bench_XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so pattern must be a mutable string. On
    // failure the empty path tells the benchmark to skip.
    if (!::mkdtemp(pattern.data())) return {};
    const fs::path dir = pattern;
    fs::create_directories(dir / "art");
    for (int i = 0; i < 8; ++i) {
        // A valid PNG header (signature and IHDR) is all stbi_info reads.
        static const unsigned char header[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                                               0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06,
                                               0x00, 0x00, 0x00, 0xb9, 0xea, 0xde, 0x81};
        std::ofstream(dir / ("art/p" + std::to_string(i) + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(header), sizeof header);
    }
    std::string s = R"({"name": "root", "children": [)";
    for (int room = 0; room < 10; ++room) {
        s += (room ? "," : "") + std::string(R"({"name": "Bg)") + std::to_string(room + 1) + R"(", "children": [)";
        for (int k = 0; k < 99; ++k) {
            const int n = room * 99 + k;
            // The target has the same index in the following room, so rooms 0 to 8 point forward
            // in the file, while room 9 wraps back to Bg1: (9 + 1) % 10 + 1 = 1.
            const std::string next = "/Bg" + std::to_string((room + 1) % 10 + 1) + "/obj" + std::to_string(k);
            // Adding 98 modulo 99 steps back one without going negative: k = 5 gives obj4, and k =
            // 0 gives obj98, the one forward link of this kind in each room.
            const std::string prev = "/Bg" + std::to_string(room + 1) + "/obj" + std::to_string((k + 98) % 99);
            s += (k ? "," : "") + std::string(R"({"name": "obj)") + std::to_string(k) +
                 R"(", "transform": {"position": [1.5, -2], "scale": [1, 1]}, "components": [)" +
                 R"({"type": "BoxCollider", "size": [1, 2], "offset": [0, 0.5]},)" +
                 R"({"type": "BenchLinks", "number": )" + std::to_string(n) + R"(, "conditions": "obj3,code4", "next": ")" +
                 next + R"(", "previous": ")" + prev + R"(", "related": [")" + next + R"(", "#)" + std::to_string(room) +
                 R"("], "picture": "art/p)" + std::to_string(n % 8) + R"(.png"}]})";
        }
        s += "]}";
    }
    s += "]}";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // caller loads it.
    std::ofstream(dir / "scene.json") << s;
    return dir;
}

void BM_LoadScene1000Objects(benchmark::State& state) {
    const fs::path dir = write_scene();
    if (dir.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    size_t objects = 0;
    for (auto _ : state) {
        // The result is destroyed at the end of each pass, inside the timed loop, so its release
        // is measured too.
        LoadResult r = load_scene(dir / "scene.json", dir);
        if (!r.ok()) {
            // Leaving by break rather than return lets the folder still be removed below.
            state.SkipWithError(r.errors.front().c_str());
            break;
        }
        objects = r.objects;
        benchmark::DoNotOptimize(r.root);
    }
    state.counters["objects"] = double(objects);
    state.counters["bytes"] = double(fs::file_size(dir / "scene.json"));
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadScene1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
