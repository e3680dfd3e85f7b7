/*
 * Implements the `validate` tool command: it reads the arguments, settles which scene file and
 * content folder are meant, and passes both to `platform::validate_scene`. The result's errors and
 * warnings are printed one by one, then summed up in a line. Only errors decide the exit status,
 * so a scene with warnings alone still returns 0.
 */
#include "app/validate_command.hpp"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/subcommand.hpp"
#include "runtime/scene_loader.hpp"

namespace app {

namespace {

constexpr const char* usage_text =
    "usage: escape validate SCENE [--content DIR]\n"
    "  SCENE          scene file (looked up as given, then inside the content folder)\n"
    "  --content DIR  content folder that asset and include paths are relative to\n"
    "                 (default: the folder holding SCENE)\n";

std::string count(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

int run_validate(const Subcommand& self, int argc, char** argv) {
    namespace fs = std::filesystem;
    std::optional<std::string> scene;
    std::optional<fs::path> content;
    const Flag flags[] = {value_flag("--content", "a folder", content, true)};
    const PlainWord plain{"one scene file at a time", [&](const char* v) { scene = v; }};
    if (const ReadArgs read = read_args(self, argc, argv, flags, &plain); read.exit) return *read.exit;
    if (!scene) return bad_usage(self, "no scene file given");

    fs::path file = *scene;
    std::error_code ec;
    // The path as given wins; the content folder is tried only for a relative path that does not
    // exist. With `a/b.scene --content game`, a missing `a/b.scene` becomes `game/a/b.scene` if
    // that exists. Otherwise the path stays as typed and validation reports on it. The `ec`
    // overloads keep a failed lookup from throwing.
    if (content && file.is_relative() && !fs::exists(file, ec) && fs::exists(*content / file, ec)) file = *content / file;
    // A bare file name has an empty parent path, so "." stands in for the current folder.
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

}  // namespace

// Constant initialisation makes the row usable before any dynamic initialiser runs. The header's
// `extern` declaration gives this const object the external linkage that the command table needs.
constinit const Subcommand validate_command{"validate", "SCENE [--content DIR]", "check a scene file without running it",
                                            usage_text, run_validate};

}  // namespace app
