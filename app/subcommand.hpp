#pragma once
// The tool commands of `escape` (`escape NAME ...`, besides playing): each command's file defines
// its row; app/subcommand.cpp lists the rows, main dispatches by them, and `escape --help` and the
// README's table of tools print them. The words after the name are read by one reader, so every
// command takes --help, names a misuse and refuses an unknown word alike.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/flag.hpp"

namespace app {

struct Subcommand {
    std::string_view name;       // argv[1]
    std::string_view arguments;  // its synopsis after the name, for `escape --help`
    std::string_view summary;    // what it does, for `escape --help`
    std::string_view usage;      // its own --help, printed after the reason of a misuse too
    // Takes main's arguments as they are (argv[1] is the name); returns the exit status.
    int (*run)(const Subcommand& self, int argc, char** argv);
};

std::span<const Subcommand* const> subcommands();
// The row named `name`, or null.
const Subcommand* find_subcommand(std::string_view name);
// The section of `escape --help` that lists them, and the README's table of them (Markdown).
std::string subcommands_help();
std::string subcommands_markdown();

// "escape NAME: WHY" and the usage on standard error; returns 2, the status of a misuse.
int bad_usage(const Subcommand& command, const std::string& why);

struct ReadArgs {
    std::optional<int> exit;               // the command ends with this status: 0 after --help, 2 on a misuse
    std::vector<std::string_view> given;  // the flags given, in order
    bool has(std::string_view flag) const;
};

// Reads argv[2..] by read_flags, where --help or -h prints the usage and ends the reading, and any
// other word is an "unknown argument" when the command takes no plain word. A misuse is reported
// by bad_usage.
ReadArgs read_args(const Subcommand& command, int argc, char** argv, std::span<const Flag> flags,
                   const PlainWord* plain = nullptr);

}  // namespace app
