/*
 * Walks the words once, left to right, matching each against the rows and handing its value to
 * that row's take, which stores it or returns a reason. The first reason ends the walk, so what
 * earlier words have set stays set. Values passed on point into argv and the names in `given` view
 * the rows' own text, so neither is a copy.
 */
#include "app/flag.hpp"

namespace app {

std::optional<std::string> read_flags(int argc, char** argv, int first, std::span<const Flag> flags,
                                      const PlainWord* plain, std::string_view unknown,
                                      std::vector<std::string_view>& given) {
    bool have_plain = false;
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        const Flag* flag = nullptr;
        const char* value = nullptr;
        for (const Flag& f : flags) {
            if (arg == f.name) {
                flag = &f;
                if (!f.needs.empty()) {
                    if (i + 1 >= argc) return arg + " needs " + std::string(f.needs);
                    // The next word is the value whatever it looks like, even with a leading '-';
                    // the increment keeps the loop from reading it again as a flag.
                    value = argv[++i];
                }
            } else if (f.joined && arg.size() > f.name.size() && arg.starts_with(f.name) && arg[f.name.size()] == '=') {
                flag = &f;
                value = argv[i] + f.name.size() + 1;
            }
            if (flag) break;
        }
        if (flag) {
            given.push_back(flag->name);
            if (std::optional<std::string> refused = flag->take(value)) return refused;
            if (flag->stops) return std::nullopt;
        } else if (!plain) {
            return std::string(unknown) + arg;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return "unknown flag " + arg;
        } else if (have_plain) {
            return std::string(plain->second);
        } else {
            have_plain = true;
            plain->take(argv[i]);
        }
    }
    return std::nullopt;
}

Take set_true(bool& on) {
    return [&on](const char*) -> std::optional<std::string> {
        on = true;
        return std::nullopt;
    };
}

}  // namespace app
