/*
 * Keeps settings as one map from key to text, which the layers overwrite in turn and the typed
 * getters parse at each read. A later call wins over an earlier one, so the precedence of file,
 * environment and arguments rests on the caller running load_file, apply_environment and
 * apply_override in that order. Which keys came from a file is remembered apart, for the
 * unknown-key warning. Whether a key is secret is decided by name when asked, and both the
 * getters' warnings and mask_secrets depend on that answer.
 */
#include "runtime/settings.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include <nlohmann/json.hpp>

#include "formats/atomic_file.hpp"
#include "runtime/log.hpp"
#include "runtime/url.hpp"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace platform {
namespace {

constexpr std::string_view env_prefix = "ESCAPE_SET_";
// Secrets at least this long are masked wherever they appear.
constexpr size_t min_masked_length = 4;
constexpr size_t max_file_bytes = 1 << 20;

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// Changes ASCII letters alone, so the result does not depend on the locale; upper works the same
// way.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A JSON member as setting text, or false when it is not a string, number or bool.
bool member_text(const nlohmann::json& v, std::string& out) {
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    // dump gives the JSON spelling: 10000 becomes "10000", true becomes "true", and 1.5 becomes
    // "1.5", which get_int later refuses.
    if (v.is_boolean() || v.is_number()) {
        out = v.dump();
        return true;
    }
    return false;
}

}  // namespace

bool Settings::load_file(const std::filesystem::path& file, std::string& error) {
    ReadResult read = read_file(file, max_file_bytes);
    if (read.status != ReadResult::Status::ok) {
        error = read.error;
        return false;
    }
    const std::string where = file.string() + ": ";

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(read.bytes.begin(), read.bytes.end());
    } catch (const nlohmann::json::exception& e) {  // parse errors and out-of-range numbers
        error = where + "not valid JSON: " + e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = where + "expected a JSON object";
        return false;
    }

    // Everything is gathered in locals first, so a fault in a late member leaves the settings as
    // they were before the call.
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> secrets;
    for (const auto& [key, value] : doc.items()) {
        if (key == "secret_settings") {
            if (!value.is_array()) {
                error = where + "secret_settings: expected an array of names";
                return false;
            }
            for (const auto& name : value) {
                if (!name.is_string()) {
                    error = where + "secret_settings: expected an array of names";
                    return false;
                }
                secrets.insert(name.get<std::string>());
            }
            continue;
        }
        std::string text_value;
        if (!member_text(value, text_value)) {
            error = where + key + ": expected a string, number or bool";
            return false;
        }
        values[key] = std::move(text_value);
    }

    // Past this point nothing is refused. A key already set is overwritten, so a second file wins
    // over the first, and over environment values applied before it.
    for (auto& [key, value] : values) {
        file_keys_.insert(key);
        values_[key] = std::move(value);
    }
    // Names listed as secret add up over several files; loading another file does not make an
    // earlier one's secrets public.
    listed_secrets_.merge(secrets);
    return true;
}

void Settings::apply_environment(const char* const* envp) {
    if (!envp) envp = environ;
    for (; *envp; ++envp) {
        std::string_view entry(*envp);
        if (entry.substr(0, env_prefix.size()) != env_prefix) continue;
        size_t eq = entry.find('=');
        // Skips an entry without '=' and one whose name is empty, such as "ESCAPE_SET_=x".
        if (eq == std::string_view::npos || eq == env_prefix.size()) continue;
        std::string_view name = entry.substr(env_prefix.size(), eq - env_prefix.size());
        std::string value(entry.substr(eq + 1));

        // Matching on the upper-cased key keeps the spelling the getters look up:
        // ESCAPE_SET_SHEET_TIMEOUT_MS=5000 replaces an existing sheet_timeout_ms rather than
        // adding a second key. The scan is linear because the map is ordered by the original
        // spelling.
        auto existing = std::find_if(values_.begin(), values_.end(),
                                     [&](const auto& kv) { return upper(kv.first) == name; });
        if (existing != values_.end())
            existing->second = std::move(value);
        else
            values_[lower(name)] = std::move(value);
    }
}

bool Settings::apply_override(std::string_view key_equals_value, std::string& error) {
    size_t eq = key_equals_value.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = "--set '" + std::string(key_equals_value) + "': expected key=value";
        return false;
    }
    const std::string key(key_equals_value.substr(0, eq));
    // Decides just the warning; the value is stored either way. A key that came from the
    // environment alone does not count as known.
    const bool known = file_keys_.count(key) ||
                       std::any_of(std::begin(numeric_settings), std::end(numeric_settings),
                                   [&](const NumericSetting& n) { return n.key == key; }) ||
                       std::find(std::begin(flag_settings), std::end(flag_settings), key) != std::end(flag_settings);
    // insert reports true the first time a key is added, which limits the warning to once per key.
    if (!known && warned_keys_.insert(key).second)
        log::warning("--set " + key + ": no such setting; nothing reads it");
    set(key, std::string(key_equals_value.substr(eq + 1)));
    return true;
}

// Leaves file_keys_ alone, so setting a key here does not make it known to apply_override.
void Settings::set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

bool Settings::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string Settings::get_string(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::get_int(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string& text = it->second;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one integer. "12ms" stops at 'm' before the end, "99999999999"
    // overflows int, and a leading space or '+' is refused by from_chars; each gives the fallback.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        // The warning leaves out the value of a secret setting, since this line goes to the log
        // unmasked.
        log::warning("setting " + it->first + ": expected an integer" +
                     (is_secret(key) ? std::string() : ", got '" + text + "'"));
        return fallback;
    }
    return value;
}

// The default comes from the table, not the caller. For sheet_timeout_ms, "50" parses but lies
// below 100, so the result is 10000; a missing or unparsable value gets the same 10000 through
// get_int. A key outside the table logs an error and yields 0.
int Settings::get_number(std::string_view key) const {
    const auto range = std::find_if(std::begin(numeric_settings), std::end(numeric_settings),
                                    [&](const NumericSetting& n) { return n.key == key; });
    if (range == std::end(numeric_settings)) {
        log::error("setting " + std::string(key) + ": not a numeric setting");
        return 0;
    }
    const int value = get_int(key, range->fallback);
    if (value >= range->min && value <= range->max) return value;
    log::warning("setting " + std::string(key) + ": " + std::to_string(value) + " is outside " +
                 std::to_string(range->min) + " to " + std::to_string(range->max) + "; using " +
                 std::to_string(range->fallback));
    return range->fallback;
}

bool Settings::get_bool(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Lower-casing first lets "Yes" or "TRUE" match; surrounding spaces are not trimmed, so "
    // true" gives the fallback.
    const std::string word = lower(it->second);
    if (word == "true" || word == "yes" || word == "on" || word == "1") return true;
    if (word == "false" || word == "no" || word == "off" || word == "0") return false;
    log::warning("setting " + it->first + ": expected a bool" +
                 (is_secret(key) ? std::string() : ", got '" + it->second + "'"));
    return fallback;
}

// The suffixes are compared in lower case. A new setting from the environment is stored
// lower-cased, so ESCAPE_SET_MAPS_KEY becomes maps_key and counts as secret without being listed.
bool Settings::is_secret(std::string_view key) const {
    return ends_with(key, "_key") || ends_with(key, "_secret") || ends_with(key, "_token") ||
           listed_secrets_.find(key) != listed_secrets_.end();
}

namespace {
// A secret this short could stand anywhere in a line by chance, so it is masked only where it is a
// whole value: after '=' or ':' up to the end of the value ('&', '#', a space, a quote or the end).
bool whole_value_at(std::string_view text, size_t i, size_t n) {
    // The test for i == 0 must come first, as text[i - 1] would otherwise read before the start.
    // The caller has already matched n characters at i, so i + n is at most the text's size.
    if (i == 0 || (text[i - 1] != '=' && text[i - 1] != ':')) return false;
    if (i + n == text.size()) return true;
    const char next = text[i + n];
    return next == '&' || next == '#' || next == ' ' || next == '"' || next == '\'' || next == ';';
}
}  // namespace

std::string Settings::mask_secrets(std::string_view text) const {
    std::vector<std::string> patterns;
    for (const auto& [key, value] : values_) {
        // An empty value must stay out of the patterns: it would match after a '=' at the end of a
        // value and advance by nothing, so the loop below would not end.
        if (!is_secret(key) || value.empty()) continue;
        patterns.push_back(value);
        // Keys travel in query strings percent-encoded; mask that spelling too.
        std::string encoded = percent_encode(value);
        if (encoded != value) patterns.push_back(std::move(encoded));
    }
    if (patterns.empty()) return std::string(text);
    // Longest first, so a secret that contains another is masked whole.
    std::sort(patterns.begin(), patterns.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });

    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // With the secret "ab", "key=ab&x=about" becomes "key=***&x=about": the second "ab" is
        // followed by 'o', so it is no whole value. Near the end of the text substr returns fewer
        // characters, which simply fail to match. With "abcd" and "abcdef" both secret, the order
        // of the patterns turns "k=abcdef" into "k=***" and not "k=***ef".
        auto hit = std::find_if(patterns.begin(), patterns.end(), [&](const std::string& p) {
            return text.substr(i, p.size()) == p && (p.size() >= min_masked_length || whole_value_at(text, i, p.size()));
        });
        if (hit != patterns.end()) {
            out += "***";
            // Continues behind the secret in the input, so the inserted stars are not searched
            // again.
            i += hit->size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace platform
