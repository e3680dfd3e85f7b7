#pragma once
// Command-line flags as rows, read by one reader: the game's flags (app/options.cpp) and the
// tool commands' (app/subcommand.hpp).
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Takes a flag's value (null for a switch); a reason refuses it.
using Take = std::function<std::optional<std::string>(const char* value)>;

struct Flag {
    std::string_view name;
    // What "FLAG needs ..." calls a missing value; empty: a switch.
    std::string_view needs;
    Take take;
    bool joined = false;  // also given as FLAG=VALUE
    bool stops = false;   // nothing after it is read (--help)
    // For the lists of flags: the value's name, and what the flag does (`code` in backquotes); the
    // README adds `details`.
    std::string_view value = {}, help = {}, details = {};
};

// The one word that is no flag (a scene file).
struct PlainWord {
    std::string_view second;  // the reason when a second one is given
    std::function<void(const char* word)> take;
};

// Reads argv[first..] in order: a flag of `flags` takes its value; the plain word (when there is
// one) takes any other word, "-" too, while a word starting with '-' is an "unknown flag";
// without a plain word any other word is refused as `unknown` + the word. Returns the reason of
// the first misuse; `given` lists the flags read.
std::optional<std::string> read_flags(int argc, char** argv, int first, std::span<const Flag> flags,
                                      const PlainWord* plain, std::string_view unknown,
                                      std::vector<std::string_view>& given);

// Keeps the value as it stands in `into`.
template <class T>
Take keep(T& into) {
    return [&into](const char* v) -> std::optional<std::string> {
        into = v;
        return std::nullopt;
    };
}
// Sets `on` (a switch).
Take set_true(bool& on);

template <class T>
Flag value_flag(std::string_view name, std::string_view needs, T& into, bool joined = false) {
    return {name, needs, keep(into), joined};
}
inline Flag switch_flag(std::string_view name, bool& on) { return {name, "", set_true(on)}; }

}  // namespace app
