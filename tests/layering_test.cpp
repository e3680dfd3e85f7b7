// The folders' layers: every #include of the runtime and the game goes down, never up or
// sideways, and only a back end's folder (and the front-ends above everything) may include that
// back end's system headers. The edges here are the ones CMakeLists.txt and docs/engine.md draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each layered folder and the folders it may include (besides itself).
const std::map<std::string, std::set<std::string>>& allowed_edges() {
    static const std::set<std::string> platform{"formats", "runtime"};
    static const std::set<std::string> game_base{"formats", "runtime", "core"};
    static const std::map<std::string, std::set<std::string>> edges{
        {"formats", {}},
        {"runtime", {"formats"}},
        {"backends/sdl", platform},
        {"backends/curl", platform},
        {"backends/web", platform},
        {"sim", platform},
        {"core", platform},
        {"scene", game_base},
        {"puzzles", {"formats", "runtime", "core", "scene"}},
        {"ads", {"formats", "runtime", "core", "scene"}},
        {"services", {"formats", "runtime", "core", "scene"}},
        {"app", {"formats", "runtime", "backends/sdl", "backends/curl", "backends/web", "sim", "core", "scene",
                 "puzzles", "ads", "services"}},
    };
    return edges;
}

// System headers that belong to one back end: which folders may include them.
struct SystemHeader {
    std::string prefix;
    std::set<std::string> folders;
};
const std::vector<SystemHeader>& backend_headers() {
    static const std::vector<SystemHeader> headers{
        {"SDL", {"backends/sdl", "app"}},
        {"curl/", {"backends/curl"}},
        {"emscripten", {"backends/web", "app"}},
    };
    return headers;
}

// The layered folder a repository path lies in ("backends/sdl/sdl_renderer.cpp" ->
// "backends/sdl"), or empty when it is outside every layer.
std::string layer_of(const std::string& path) {
    std::string best;
    for (const auto& [folder, _] : allowed_edges())
        if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
    return best;
}

// What `text`, the source of repository file `path`, includes against the layers, one line each.
std::vector<std::string> layer_faults(const std::string& path, const std::string& text) {
    static const std::regex include_line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::string from = layer_of(path);
    std::vector<std::string> faults;
    if (from.empty()) return faults;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include_line)) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::string target = m[2];
        if (m[1] == "<") {
            for (const SystemHeader& h : backend_headers())
                if (target.rfind(h.prefix, 0) == 0 && !h.folders.count(from))
                    faults.push_back(where + from + " includes <" + target + ">, a back end's header");
            continue;
        }
        // A bare name is a file beside the includer; anything else is from the repository root.
        const std::string resolved =
            target.find('/') == std::string::npos ? fs::path(path).parent_path().string() + "/" + target : target;
        const std::string to = layer_of(resolved);
        if (to.empty())
            faults.push_back(where + from + " includes \"" + target + "\", which is in no layer");
        else if (to != from && !allowed_edges().at(from).count(to))
            faults.push_back(where + from + " includes \"" + target + "\" of " + to);
    }
    return faults;
}

TEST(Layering, TheCheckerRefusesEveryKindOfWrongEdge) {
    struct Case {
        const char* path;
        const char* text;
        size_t faults;
    };
    const Case cases[] = {
        {"core/Title.cpp", "#include \"scene/Custom_Script.hpp\"\n", 1},       // up a floor
        {"scene/Door_script.cpp", "#include \"puzzles/PuzzleFrame.hpp\"\n", 1}, // up a floor
        {"ads/VantorAds.cpp", "#include \"services/MyOne.hpp\"\n", 1},          // sideways
        {"runtime/world.cpp", "#include \"sim/simulated_admob.hpp\"\n", 1},      // the runtime above itself
        {"core/Global.cpp", "#include \"sim/simulated_admob.hpp\"\n", 1},        // the game on a simulation
        {"runtime/input.cpp", "  #  include <SDL.h>\n", 1},                     // a back end's header
        {"backends/sdl/x.cpp", "#include <curl/curl.h>\n", 1},                  // another back end's
        {"scene/x.cpp", "#include \"support/game_fixture.hpp\"\n", 1},          // no layer at all
        {"runtime/x.cpp", "#include \"zoom_views.hpp\"\n", 0},                   // beside itself
        {"scene/x.cpp", "#include \"core/Global.hpp\"\n#include \"runtime/log.hpp\"\n", 0},
        {"puzzles/x.cpp", "#include \"scene/Zoom_Touch.hpp\"\n", 0},
        {"backends/sdl/x.cpp", "#include <SDL.h>\n#include \"runtime/draw_list.hpp\"\n", 0},
        {"app/desktop.cpp", "#include <SDL.h>\n#include \"backends/sdl/sdl_renderer.hpp\"\n", 0},
        {"tests/x_test.cpp", "#include \"app/session.hpp\"\n#include <SDL.h>\n", 0},  // tests use anything
        {"core/x.cpp", "// #include \"scene/Zoom_Touch.hpp\" (said, not done)\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ": " + c.text);
        EXPECT_EQ(layer_faults(c.path, c.text).size(), c.faults);
    }
}

TEST(Layering, EveryIncludeOfTheRepositoryGoesDown) {
    const fs::path root = ESCAPE_SOURCE_ROOT;
    std::vector<std::string> faults;
    size_t files = 0;
    for (const auto& [folder, _] : allowed_edges()) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".hpp") continue;
            ++files;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string path = fs::relative(entry.path(), root).generic_string();
            // A nested layer's files are checked as that layer's, once.
            if (layer_of(path) != folder) continue;
            for (std::string& f : layer_faults(path, text.str())) faults.push_back(std::move(f));
        }
    }
    ASSERT_GT(files, 0u) << "no sources under " << root;
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
