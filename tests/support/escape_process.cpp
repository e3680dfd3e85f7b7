/*
 * Starts the escape binary through a shell, headless or in a window on a virtual display, and
 * turns what it printed into values a test can check. The run functions build a command line and
 * end in run_shell, which collects the output and decodes the exit status. Arguments and paths are
 * joined unquoted, so they must hold no spaces or shell characters that are not meant as such.
 * Scene validation runs inside the test process instead and needs the component types in the
 * global registry first.
 */
#include "support/escape_process.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ads/register_types.hpp"
#include "core/register_types.hpp"
#include "core/scene_checks.hpp"
#include "runtime/registry.hpp"
#include "runtime/scene_loader.hpp"
#include "scene/register_types.hpp"

namespace testing_support {

void register_scene_layers() {
    // Other tests may have registered a layer already; registering twice would swap the type
    // tables under live components.
    auto& r = platform::registry();
    // One type stands for its whole layer: finding Global means that the core layer was
    // registered.
    if (!r.find("Global")) core::register_types(r);
    if (!r.find("Bg_Enter")) scene::register_types(r);
    if (!r.find("VantorAds")) ads::register_types(r);
    core::register_scene_checks();
}

ProcessResult run_escape(const std::string& args, const std::string& error_file) {
    return run_shell(std::string(ESCAPE_BINARY) + " " + args + " 2>" + error_file);
}

// Reads the pipe to its end before pclose, because a child blocked on a full pipe would never exit
// while pclose waits for it. When popen fails, the default result comes back: code -1 and no
// output.
ProcessResult run_shell(const std::string& cmd) {
    ProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string in_virtual_display(const std::filesystem::path& dir) {
    return "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a -f " + (dir / "Xauthority").string() +
           " -s '-screen 0 1280x720x24' ";
}

ProcessResult run_in_window(const std::filesystem::path& dir, const std::string& script,
                            const std::filesystem::path& error_file, const std::string& then, const std::string& more_args) {
    const std::filesystem::path file = dir / "script.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(file) << script;
    // The game runs in the background so that `then` can act while it plays. $pid is the process
    // of timeout, which passes on the signals it can catch. The closing wait makes the shell end
    // with the status of timeout: the game's own, or 124 when the 120 seconds ran out. A game that
    // ignores that first signal is killed 5 seconds later.
    std::string inner = "timeout -k 5 120 " + std::string(ESCAPE_BINARY) + " --strict --content " + ESCAPE_CONTENT_DIR +
                        " --save-dir " + (dir / "save").string() + " --screenshots " + dir.string() + " --script " +
                        file.string() + " --set game_title=Script_Room " + more_args + " 2>" + error_file.string() +
                        " & pid=$!; " + then + "; wait $pid";
    // The whole line is one single-quoted word of the outer shell: a quote inside ends it, is
    // written escaped and starts it again.
    std::string quoted;
    // For example, it's becomes it'\''s.
    for (char c : inner) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return run_shell(in_virtual_display(dir) + "sh -c '" + quoted + "' 2>/dev/null");
}

ProcessResult run_headless(const std::filesystem::path& scene, const std::filesystem::path& save_dir,
                           const std::filesystem::path& script, const std::string& more_args,
                           const std::string& error_file) {
    std::string args = "--headless --strict --scene " + scene.string() + " --content " + ESCAPE_CONTENT_DIR + " --save-dir " +
                       save_dir.string() + " --script " + script.string();
    if (!more_args.empty()) args += " " + more_args;
    return run_escape(args, error_file);
}

std::vector<nlohmann::json> state_lines(const std::string& out) {
    std::vector<nlohmann::json> states;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a line that is not JSON gives a discarded value, which is no
        // object, so plain text in the output is skipped.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("current_bg")) states.push_back(j);
    }
    return states;
}

void expect_clean_scene(const std::filesystem::path& scene) {
    register_scene_layers();
    const platform::LoadResult r = platform::validate_scene(scene, ESCAPE_CONTENT_DIR);
    std::string errors;
    for (const auto& e : r.errors) errors += e + "\n";
    EXPECT_TRUE(r.ok()) << errors;
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // warnings themselves.
    EXPECT_EQ(r.warnings, std::vector<std::string>{});
}

}  // namespace testing_support
