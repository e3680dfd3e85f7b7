/*
 * Calls a tool command in-process and returns its status and captured output.
 */
#include "support/tool_command.hpp"

#include <gtest/gtest.h>

#include <iostream>

#include "app/subcommand.hpp"

namespace testing_support {

ToolOutcome run_tool(std::vector<std::string> words) {
    words.insert(words.begin(), "escape");
    std::vector<char*> argv;
    // These pointers point into `words`, which must not change from here on. The closing null is
    // not counted in argc.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const app::Subcommand* command = words.size() > 1 ? app::find_subcommand(words[1]) : nullptr;
    if (!command) return {};
    ToolOutcome o;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    o.status = command->run(*command, int(words.size()), argv.data());
    // Pushes buffered text out before the capture ends.
    std::cout.flush();
    o.err = testing::internal::GetCapturedStderr();
    o.out = testing::internal::GetCapturedStdout();
    return o;
}

}  // namespace testing_support
