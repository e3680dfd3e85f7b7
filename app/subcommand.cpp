#include "app/subcommand.hpp"

#include <algorithm>
#include <iostream>

#include "app/audit_command.hpp"
#include "app/help_text.hpp"
#include "app/hint_command.hpp"
#include "app/options.hpp"
#include "app/save_command.hpp"
#include "app/screenshots_command.hpp"
#include "app/validate_command.hpp"

namespace app {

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
std::vector<HelpRow> rows() {
    std::vector<HelpRow> out;
    for (const Subcommand* c : subcommands()) out.push_back({std::string(c->name) + " " + std::string(c->arguments), c->summary});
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
    ReadArgs read;
    auto misuse = [&](const std::string& why) {
        read.exit = bad_usage(command, why);
        return read;
    };
    bool have_plain = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << command.usage;
            read.exit = 0;
            return read;
        }
        const Flag* flag = nullptr;
        const char* value = nullptr;
        for (const Flag& f : flags) {
            if (arg == f.name) {
                flag = &f;
                if (!f.needs.empty()) {
                    if (i + 1 >= argc) return misuse(arg + " needs " + std::string(f.needs));
                    value = argv[++i];
                }
            } else if (f.joined && arg.size() > f.name.size() && arg.starts_with(f.name) && arg[f.name.size()] == '=') {
                flag = &f;
                value = argv[i] + f.name.size() + 1;
            }
            if (flag) break;
        }
        if (flag) {
            read.given.push_back(flag->name);
            if (std::optional<std::string> refused = flag->take(value)) return misuse(*refused);
        } else if (!plain) {
            return misuse("unknown argument " + arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return misuse("unknown flag " + arg);
        } else if (have_plain) {
            return misuse(std::string(plain->second));
        } else {
            have_plain = true;
            plain->take(argv[i]);
        }
    }
    return read;
}

Flag switch_flag(std::string_view name, bool& on) {
    return {name, "", [&on](const char*) -> std::optional<std::string> {
                on = true;
                return std::nullopt;
            }};
}

Flag scene_flag(Options& options) { return value_flag("--scene", "a value", options.scene); }
Flag content_flag(Options& options) { return value_flag("--content", "a value", options.content); }

}  // namespace app
