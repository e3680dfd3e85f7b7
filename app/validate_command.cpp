#include "app/validate_command.hpp"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "runtime/scene_loader.hpp"

namespace app {

namespace {

constexpr const char* usage_text =
    "usage: escape validate SCENE [--content DIR]\n"
    "  SCENE          scene file (looked up as given, then inside the content folder)\n"
    "  --content DIR  content folder that asset and include paths are relative to\n"
    "                 (default: the folder holding SCENE)\n";

int bad_usage(const std::string& why) {
    std::cerr << "escape validate: " << why << "\n" << usage_text;
    return 2;
}

std::string count(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

int run_validate(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::optional<std::string> scene;
    std::optional<fs::path> content;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage_text;
            return 0;
        }
        if (arg == "--content") {
            if (i + 1 >= argc) return bad_usage("--content needs a folder");
            content = argv[++i];
        } else if (arg.rfind("--content=", 0) == 0) {
            content = arg.substr(10);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return bad_usage("unknown flag " + arg);
        } else if (scene) {
            return bad_usage("one scene file at a time");
        } else {
            scene = arg;
        }
    }
    if (!scene) return bad_usage("no scene file given");

    fs::path file = *scene;
    std::error_code ec;
    if (content && file.is_relative() && !fs::exists(file, ec) && fs::exists(*content / file, ec)) file = *content / file;
    if (!content) content = file.parent_path().empty() ? fs::path(".") : file.parent_path();

    const platform::LoadResult result = platform::validate_scene(file, *content);
    for (const std::string& e : result.errors) std::cerr << "error: " << e << "\n";
    for (const std::string& w : result.warnings) std::cerr << "warning: " << w << "\n";
    if (result.ok()) {
        std::cout << *scene << ": ok (" << count(result.objects, "object", "objects");
        if (!result.warnings.empty()) std::cout << ", " << count(result.warnings.size(), "warning", "warnings");
        std::cout << ")\n";
        return 0;
    }
    std::cout << *scene << ": " << count(result.errors.size(), "error", "errors") << ", "
              << count(result.warnings.size(), "warning", "warnings") << "\n";
    return 1;
}

}  // namespace app
