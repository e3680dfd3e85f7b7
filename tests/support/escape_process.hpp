#pragma once
// Runs the escape binary the way a shell would, for tests of the command line.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int code = -1;    // exit status; -1 when it did not exit normally
    std::string out;  // standard output (standard error is dropped)
};

// `args` is appended to the binary's path as shell words; standard error goes to `error_file`.
ProcessResult run_escape(const std::string& args, const std::string& error_file = "/dev/null");
// A shell command line, its standard output captured.
ProcessResult run_shell(const std::string& cmd);

// The start of a shell command line that runs the rest under a virtual X server with dummy
// sound and no leak report (X and GL libraries keep allocations to the end). The X cookie lives
// in `dir`: left to itself, xvfb-run removes a folder of its own at the end and, under a busy
// machine, fails that with exit status 5 in place of the game's.
std::string in_virtual_display(const std::filesystem::path& dir);

// The desktop window's strict run of `script` on the shipped game (written to dir/script.txt, saving into
// dir/save, screenshots into dir): its exit code and standard output; standard error goes to
// `error_file`. `then` runs in the shell beside the game ($pid); `more_args` are appended as
// shell words. A run that ignores its end is cut off rather than left to hang the tests.
ProcessResult run_in_window(const std::filesystem::path& dir, const std::string& script,
                            const std::filesystem::path& error_file, const std::string& then = "true",
                            const std::string& more_args = "");

// A strict headless run (every scene fault refuses the start) of `scene` with the built content,
// saving into `save_dir` and playing the command file `script`; `more_args` are appended as shell
// words.
ProcessResult run_headless(const std::filesystem::path& scene, const std::filesystem::path& save_dir,
                           const std::filesystem::path& script, const std::string& more_args = "",
                           const std::string& error_file = "/dev/null");

// The `state` lines of a headless run's output (host calls and ad requests are lines of their own).
std::vector<nlohmann::json> state_lines(const std::string& out);

// Registers the component types and scene checks of the layers fixture scenes are made of
// (core, scene, ads), each unless it is there already.
void register_scene_layers();

// Expects `scene` to pass `escape validate` with no error and no warning (registers the layers first).
void expect_clean_scene(const std::filesystem::path& scene);

}  // namespace testing_support
