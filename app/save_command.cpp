/*
 * Prints or checks one save file from the command line. run_save_command settles the sub-command
 * and argument count first; load then reads and decodes the file, and for dump record_json turns
 * the decoded record into JSON. Reasons for failure go to standard error where they are found, so
 * an empty result from load needs no further message and the caller only picks the exit code.
 */
#include "app/save_command.hpp"

#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/atomic_file.hpp"
#include "platform/save_codec.hpp"

namespace app {

namespace {

// The codec refuses longer streams, so a larger file is never loaded.
constexpr size_t max_save_bytes = 16u << 20;

constexpr const char* usage_text =
    "usage: escape save dump FILE   print the save file as JSON\n"
    "       escape save check FILE  tell whether the save file is readable\n";

int bad_usage(const std::string& why) {
    std::cerr << "escape save: " << why << "\n" << usage_text;
    return 2;
}

// The record in `file`, or empty with the reason printed as "FILE: reason".
std::optional<platform::SaveRecord> load(const std::string& file) {
    const platform::ReadResult read = platform::read_file(file, max_save_bytes);
    if (read.status == platform::ReadResult::Status::missing) {
        std::cerr << file << ": no such file\n";
        return std::nullopt;
    }
    if (read.status != platform::ReadResult::Status::ok) {
        std::cerr << read.error << "\n";  // already starts with the file's name
        return std::nullopt;
    }
    platform::DecodeResult decoded = platform::decode_save(read.bytes);
    if (!decoded.record) std::cerr << file << ": " << decoded.error << "\n";
    // An empty record is passed on as it is, so a failed decode needs no return of its own.
    return std::move(decoded.record);
}

// Stores the indices of the nonzero bytes: {0, 1, 0, 1} gives length 4 and set [1, 3]. The length
// is written too, since zeros at the end would otherwise leave no trace.
nlohmann::ordered_json table_json(const std::vector<uint8_t>& table) {
    nlohmann::ordered_json set = nlohmann::ordered_json::array();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i]) set.push_back(i);
    return {{"length", table.size()}, {"set", std::move(set)}};
}

// ordered_json keeps insertion order, so the order of these assignments is the order of the
// printed fields.
nlohmann::ordered_json record_json(const platform::SaveRecord& r) {
    nlohmann::ordered_json out;
    out["hit_arr"] = table_json(r.hit_arr);
    out["obj_eff_arr1"] = table_json(r.obj_eff_arr1);
    out["obj_arr"] = table_json(r.obj_arr);
    out["seen_arr"] = table_json(r.seen_arr);
    out["code_arr"] = table_json(r.code_arr);
    out["door_arr"] = table_json(r.door_arr);
    out["book_arr"] = table_json(r.book_arr);
    out["inv_arr"] = r.inv_arr;
    out["resume"] = r.resume;
    out["Coins"] = r.Coins;
    out["progress_count"] = r.progress_count;
    out["video_activated"] = r.video_activated;
    out["area_activated"] = r.area_activated;
    out["book_activated"] = r.book_activated;
    return out;
}

}  // namespace

int run_save_command(int argc, char** argv) {
    if (argc == 3 && (std::string(argv[2]) == "--help" || std::string(argv[2]) == "-h")) {
        std::cout << usage_text;
        return 0;
    }
    if (argc < 3) return bad_usage("no sub-command given");
    const std::string command = argv[2];
    // Checked before the file count, so `escape save foo` is reported as an unknown sub-command
    // and not as a missing file.
    if (command != "dump" && command != "check") return bad_usage("unknown sub-command " + command);
    if (argc < 4) return bad_usage(command + " needs a save file");
    if (argc > 4) return bad_usage("one save file at a time");
    const std::string file = argv[3];

    const std::optional<platform::SaveRecord> record = load(file);
    if (!record) return 1;
    if (command == "dump")
        std::cout << record_json(*record).dump(2) << "\n";
    else
        std::cout << file << ": ok\n";
    return 0;
}

}  // namespace app
