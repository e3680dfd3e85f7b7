#pragma once
// Runs a tool command (`escape NAME ...`) in the test's own process, through the dispatcher's table.
#include <string>
#include <vector>

namespace testing_support {

struct ToolOutcome {
    int status = -1;  // -1: no command of that name
    std::string out, err;
};

// `words` start with the command's name, as after `escape`.
ToolOutcome run_tool(std::vector<std::string> words);

}  // namespace testing_support
