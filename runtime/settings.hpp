#pragma once
// Text settings of the build: addresses, ad ids, the remote sheet's id and key, the package
// identifier. Layers, lowest first: the shipped JSON file, then ESCAPE_SET_<KEY> environment
// variables, then --set key=value arguments. Values are kept as text; typed getters parse on read.
//
// Some settings are secrets (API keys). They must never reach a log line or a file we write, so
// anything that logs text that may carry one (request addresses) passes it through mask_secrets.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// Every numeric setting and the values it may take; anything else (0 or a negative timeout that
// would disable it, a value that does not parse) is refused with a warning and the default holds.
struct NumericSetting {
    std::string_view key;
    int min, max, fallback;
};
inline constexpr NumericSetting numeric_settings[] = {
    {"sheet_timeout_ms", 100, 120000, 10000},  // the remote sheet's whole request
};

// Settings that no settings file holds, read only when a front-end passes them.
inline constexpr std::string_view flag_settings[] = {"package_build"};

class Settings {
public:
    // Reads a JSON object whose members are strings, numbers or bools. The optional member
    // "secret_settings" (an array of names) marks further settings as secret and is not itself a
    // setting. On failure returns false, sets `error` to the reason and changes nothing.
    [[nodiscard]] bool load_file(const std::filesystem::path& file, std::string& error);

    // Applies every ESCAPE_SET_<KEY>=value of a null-terminated environment block (the process
    // environment when null). KEY matches an existing setting by its upper-cased name; otherwise
    // it adds the setting under the lower-cased KEY.
    void apply_environment(const char* const* envp = nullptr);

    // Applies one "key=value" (split at the first '='; the value may be empty). False with the
    // reason when there is no '=' or the key is empty. A key that is no setting of the game (not
    // in a loaded file nor in the tables above) is applied but warned about, once per key.
    [[nodiscard]] bool apply_override(std::string_view key_equals_value, std::string& error);

    void set(std::string key, std::string value);

    bool has(std::string_view key) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;
    // A missing setting or one that does not parse (logged as a warning) gives the fallback.
    int get_int(std::string_view key, int fallback) const;
    // A setting of numeric_settings within its range, else (warned) its default.
    int get_number(std::string_view key) const;
    // Accepts true/false, yes/no, on/off, 1/0 in any letter case.
    bool get_bool(std::string_view key, bool fallback) const;

    // Names ending in _key, _secret or _token, or listed in "secret_settings".
    bool is_secret(std::string_view key) const;
    // Replaces every occurrence of each secret value (and of its percent-encoded form) by "***".
    // Values shorter than 4 characters are left alone: masking them would shred ordinary text.
    std::string mask_secrets(std::string_view text) const;

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::set<std::string, std::less<>> listed_secrets_;
    std::set<std::string, std::less<>> file_keys_;     // keys a loaded settings file holds
    std::set<std::string, std::less<>> warned_keys_;   // unknown --set keys already warned about
};

}  // namespace platform
