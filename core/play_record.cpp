/*
 * Loads and saves three figures as one small JSON object, and formats a play time for display.
 * Loading has no failure result: a missing file gives zeros without a message, an unreadable one
 * gives zeros with a warning, and a bad field falls back to zero alone while the others are kept.
 * Saving logs a failure and returns false.
 */
#include "core/play_record.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "formats/atomic_file.hpp"
#include "runtime/log.hpp"

namespace core {

namespace {
// The file holds three numbers; anything much larger is not ours.
constexpr size_t max_bytes = 4096;
// A hundred years of play: anything beyond is a damaged file.
constexpr double max_seconds = 100.0 * 365 * 24 * 3600;
constexpr int max_count = 1000000;

// A missing key, a non-integer such as 2.0 and a value outside 0 to max_count all give 0. Nothing
// is clamped: 1000001 reads as 0, not 1000000.
int count_in(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return 0;
    const long long v = it->get<long long>();
    return v < 0 || v > max_count ? 0 : int(v);
}
}  // namespace

std::string PlayRecord::file_name(const std::string& game_name) { return game_name + ".play.json"; }

PlayRecord PlayRecord::load(platform::DataFolder& folder, const std::string& name) {
    PlayRecord record;
    std::filesystem::path path;
    std::string error;
    if (!folder.exists(name) || !folder.path_of(name, path, error)) return record;
    const platform::ReadResult read = platform::read_file(path, max_bytes);
    // With exceptions turned off, malformed text parses to a discarded value, and a failed read
    // gives null; neither is an object, so the one test below catches both.
    const nlohmann::json j = read.status == platform::ReadResult::Status::ok
                                 ? nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false)
                                 : nlohmann::json();
    if (!j.is_object()) {
        platform::log::warning(name + ": unreadable; time played and counts start at zero");
        return record;
    }
    if (const auto it = j.find("seconds"); it != j.end() && it->is_number()) {
        const double s = it->get<double>();
        if (std::isfinite(s) && s >= 0 && s <= max_seconds) record.seconds = s;
    }
    record.skipped = count_in(j, "skipped");
    record.hints = count_in(j, "hints");
    return record;
}

bool PlayRecord::save(platform::DataFolder& folder, const std::string& name) const {
    std::filesystem::path path;
    std::string error;
    if (folder.path_of(name, path, error)) {
        // Seconds are kept to the millisecond: 12.34567 is written as 12.346.
        const std::string text = nlohmann::json{{"seconds", std::round(seconds * 1000) / 1000}, {"skipped", skipped},
                                                {"hints", hints}}
                                     .dump();
        const std::vector<uint8_t> bytes(text.begin(), text.end());
        if (platform::write_file_atomic(path, bytes, false, false, &error)) return true;
    }
    platform::log::error(name + ": not saved: " + error);
    return false;
}

// The fraction is cut off, and a negative or non-finite time gives "0:00". For 3725.9 the total is
// 3725, so h = 1, m = 62 % 60 = 2 and s = 5.
std::string PlayRecord::clock_text(double seconds) {
    const long long total = std::isfinite(seconds) && seconds > 0 ? (long long)(seconds) : 0;
    const long long h = total / 3600, m = total / 60 % 60, s = total % 60;
    auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}

}  // namespace core
