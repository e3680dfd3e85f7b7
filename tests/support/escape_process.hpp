#pragma once
// Runs the escape binary the way a shell would, for tests of the command line.
#include <string>

namespace testing_support {

struct ProcessResult {
    int code = -1;    // exit status; -1 when it did not exit normally
    std::string out;  // standard output (standard error is dropped)
};

// `args` is appended to the binary's path as shell words.
ProcessResult run_escape(const std::string& args);

}  // namespace testing_support
