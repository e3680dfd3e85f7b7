#pragma once
// The tool commands of `escape` (`escape NAME ...`, besides playing): each command's file defines
// its row; app/subcommand.cpp lists the rows, main dispatches by them, and `escape --help` and the
// README's table of tools print them. The words after the name are read by one reader, so every
// command takes --help, names a misuse and refuses an unknown word alike.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Options;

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

// A flag a command takes, with a value or without one (a switch).
struct Flag {
    std::string_view name;
    // What "FLAG needs ..." calls a missing value; empty: a switch.
    std::string_view needs;
    // Takes the value (null for a switch); a reason refuses it as a misuse.
    std::function<std::optional<std::string>(const char* value)> take;
    bool joined = false;  // also given as FLAG=VALUE
};

// The one word of a command that is no flag (a scene file).
struct PlainWord {
    std::string_view second;  // the reason when a second one is given
    std::function<void(const char* word)> take;
};

struct ReadArgs {
    std::optional<int> exit;               // the command ends with this status: 0 after --help, 2 on a misuse
    std::vector<std::string_view> given;  // the flags given, in order
    bool has(std::string_view flag) const;
};

// Reads argv[2..] in order: --help or -h prints the usage; a flag of `flags` takes its value; the
// plain word (when the command has one) takes any other word, "-" too, while an unknown word
// starting with '-' is an "unknown flag"; without a plain word any other word is an "unknown
// argument". A misuse is reported by bad_usage.
ReadArgs read_args(const Subcommand& command, int argc, char** argv, std::span<const Flag> flags,
                   const PlainWord* plain = nullptr);

// A flag whose value is kept as it stands in `into`.
template <class T>
Flag value_flag(std::string_view name, std::string_view needs, T& into, bool joined = false) {
    return {name, needs,
            [&into](const char* v) -> std::optional<std::string> {
                into = v;
                return std::nullopt;
            },
            joined};
}
// A switch that sets `on`.
Flag switch_flag(std::string_view name, bool& on);

// --scene and --content as the commands that open the game take them, into `options`.
Flag scene_flag(Options& options);
Flag content_flag(Options& options);

}  // namespace app
