// Any scene file either loads or is refused with its faults listed; nothing it holds may crash,
// leak or hang the loader. The input is the scene; the content folder beside it holds a scene to
// include, an image and a clip, so includes and asset fields reach their checks on real files.
#include "runtime/scene_loader.hpp"

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
}

// One content folder per process, removed at exit.
struct Content {
    fs::path root;
    fs::path scene;

    Content() {
        std::string pattern = (fs::temp_directory_path() / "escape_scene_fuzz_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        scene = root / "scene.json";
        fs::create_directories(root / "rooms");
        write(root / "rooms/room.json",
              R"({"name": "room", "children": [{"name": "door", "components": [{"type": "BoxCollider"}]}]})");
        write(root / "pixel.ppm", std::string_view("P6 1 1 255\n\xff\x80\x00", 14));
        write(root / "door.clip.json",
              R"({"tracks": [{"property": "active", "keys": [{"time": 0, "value": false}, {"time": 1, "value": true}]}]})");
    }
    ~Content() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Content content;
    write(content.scene, {reinterpret_cast<const char*>(data), size});
    const platform::LoadResult result = platform::load_scene(content.scene, content.root);
    // A refused scene says why; a loaded one has a tree.
    if (!result.root && result.errors.empty()) std::abort();
    return 0;
}
