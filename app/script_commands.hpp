#pragma once
// The headless script commands (ScriptRunner::commands()) printed for the people who write scripts.
#include <string>

namespace app {

// The README's headless table, in Markdown.
std::string script_commands_markdown();
// The section of `escape --help`: a command a line, its help beside it.
std::string script_commands_help();

}  // namespace app
