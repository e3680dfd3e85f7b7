/*
 * Keeps the table of tool commands and the argument reader they share. Lookup, the `--help`
 * section and the Markdown table all walk `subcommands()`, so a row added there reaches all three.
 * A command's `run` calls `read_args` first and returns at once when `exit` is set, since the
 * usage or the misuse has been printed by then.
 */
#include "app/subcommand.hpp"

#include <algorithm>
#include <iostream>

#include "app/audit_command.hpp"
#include "app/help_text.hpp"
#include "app/hint_command.hpp"
#include "app/save_command.hpp"
#include "app/screenshots_command.hpp"
#include "app/validate_command.hpp"

namespace app {

// The table is static, so the returned span stays valid after the call.
std::span<const Subcommand* const> subcommands() {
    static const Subcommand* const table[] = {&validate_command, &audit_command, &save_command,
                                              &screenshots_command, &hint_command};
    return table;
}

const Subcommand* find_subcommand(std::string_view name) {
    for (const Subcommand* c : subcommands())
        if (c->name == name) return c;
    return nullptr;
}

namespace {
// Joins name and arguments into one cell, such as "validate SCENE [--content DIR]".
std::vector<HelpRow> rows() {
    std::vector<HelpRow> out;
    for (const Subcommand* c : subcommands())
        out.push_back({std::string(c->name) + " " + std::string(c->arguments), std::string(c->summary)});
    return out;
}
}  // namespace

std::string subcommands_help() { return "tool commands:\n" + help_columns(rows()); }
std::string subcommands_markdown() { return markdown_table("tool", rows()); }

int bad_usage(const Subcommand& command, const std::string& why) {
    std::cerr << "escape " << command.name << ": " << why << "\n" << command.usage;
    return 2;
}

bool ReadArgs::has(std::string_view flag) const { return std::find(given.begin(), given.end(), flag) != given.end(); }

ReadArgs read_args(const Subcommand& command, int argc, char** argv, std::span<const Flag> flags,
                   const PlainWord* plain) {
    bool help = false;
    // Both spellings set the same `help`, which must outlive the `read_flags` call below.
    std::vector<Flag> all{switch_flag("--help", help), switch_flag("-h", help)};
    for (Flag& f : all) f.stops = true;
    all.insert(all.end(), flags.begin(), flags.end());
    ReadArgs read;
    // A misuse wins over help, and `exit` stays empty when neither occurred, which tells the
    // command to go on.
    if (const std::optional<std::string> why = read_flags(argc, argv, 2, all, plain, "unknown argument ", read.given)) {
        read.exit = bad_usage(command, *why);
    } else if (help) {
        std::cout << command.usage;
        read.exit = 0;
    }
    return read;
}

}  // namespace app
