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

// The `state` lines of a headless run's output (host calls and ad requests are lines of their own).
std::vector<nlohmann::json> state_lines(const std::string& out);

// Expects `scene` to pass `escape validate` with no error and no warning.
void expect_clean_scene(const std::filesystem::path& scene);

}  // namespace testing_support
