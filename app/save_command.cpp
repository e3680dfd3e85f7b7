/*
 * Reads a save file for inspection, or writes one from a progress text. Dump, check and export
 * share one path: the file is read and decoded into a record, and the command decides only how
 * that record is printed. Import goes the other way: the text becomes a record first, then the
 * scene is loaded for the save's name, then the target folder is settled, and the write comes
 * last. Each step of an import can stop it with a message, so a failure before the write leaves
 * the existing save as it was.
 */
#include "app/save_command.hpp"

#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/subcommand.hpp"
#include "core/Global.hpp"
#include "core/progress_text.hpp"
#include "core/save_file.hpp"
#include "formats/atomic_file.hpp"
#include "runtime/data_folder.hpp"
#include "formats/save_codec.hpp"
#include "runtime/scene_loader.hpp"

namespace app {

namespace {

// The codec refuses longer streams, so a larger file is never loaded.
constexpr size_t max_save_bytes = 16u << 20;

constexpr const char* usage_text =
    "usage: escape save dump FILE   print the save file as JSON\n"
    "       escape save check FILE  tell whether the save file is readable\n"
    "       escape save export FILE print the save file as a progress text\n"
    "       escape save import TEXT [--save-dir DIR] [--content DIR] [--scene FILE]\n"
    "                               replace the game's save by the progress in TEXT (- reads it\n"
    "                               from standard input); the old save is kept as its backup\n";

// Lists the indices of the nonzero entries rather than the entries themselves. A table {0, 1, 0,
// 1} becomes length 4 with set [1, 3]; an empty table gives length 0 and an empty list. The length
// is needed because trailing zeros would otherwise be lost.
nlohmann::ordered_json table_json(const std::vector<uint8_t>& table) {
    nlohmann::ordered_json set = nlohmann::ordered_json::array();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i]) set.push_back(i);
    return {{"length", table.size()}, {"set", std::move(set)}};
}

nlohmann::ordered_json record_json(const platform::SaveRecord& r) {
    // The ordered variant prints the keys in the order they are assigned here, where the plain
    // json type would sort them by name.
    nlohmann::ordered_json out;
    out["hit_arr"] = table_json(r.hit_arr);
    out["obj_eff_arr1"] = table_json(r.obj_eff_arr1);
    out["obj_arr"] = table_json(r.obj_arr);
    out["seen_arr"] = table_json(r.seen_arr);
    out["code_arr"] = table_json(r.code_arr);
    out["door_arr"] = table_json(r.door_arr);
    out["book_arr"] = table_json(r.book_arr);
    // The inventory is written entry by entry, not through table_json: its entries are object
    // numbers whose order counts, not flags.
    out["inv_arr"] = r.inv_arr;
    out["resume"] = r.resume;
    out["Coins"] = r.Coins;
    out["progress_count"] = r.progress_count;
    out["video_activated"] = r.video_activated;
    out["area_activated"] = r.area_activated;
    out["book_activated"] = r.book_activated;
    return out;
}

// Longest text read from standard input: far more than the largest save's text.
constexpr size_t max_text_bytes = 4u << 20;

std::optional<std::string> text_argument(const std::string& arg) {
    // Anything but a lone dash is itself the progress text, not the name of a file holding it.
    if (arg != "-") return arg;
    std::string text;
    char buffer[4096];
    // A read that meets the end of input before filling the buffer reports failure but still
    // leaves bytes in it, which gcount tells. Input of 5000 bytes comes as one full read of 4096
    // and a failed one with 904; the next try gets 0 and ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        text.append(buffer, size_t(std::cin.gcount()));
        // Checked after each block, so an endless input is given up at most one buffer past the
        // limit instead of filling memory.
        if (text.size() > max_text_bytes) {
            std::cerr << "escape save import: the text on standard input is too long\n";
            return std::nullopt;
        }
    }
    return text;
}

// The save's name comes from the scene, as the game names it.
int import_text(const Subcommand& self, int argc, char** argv) {
    // The words are program, save, import and TEXT, so the text is argv[3] and the flags begin at
    // index 4.
    if (argc < 4) return bad_usage(self, "import needs a progress text");
    Options options;
    std::string error;
    if (!parse_options(argc, argv, 4, options, error)) return bad_usage(self, error);
    const std::optional<std::string> text = text_argument(argv[3]);
    if (!text) return 1;
    // The text is decoded before the scene is loaded or a folder chosen, so a damaged one is
    // refused without touching the disk's save.
    const core::ImportedProgress imported = core::import_progress(*text);
    if (!imported.record) {
        std::cerr << "escape save import: the progress text was refused: " << imported.error
                  << "; nothing was changed\n";
        return 1;
    }
    const platform::LoadResult scene = platform::load_scene(options.content / options.scene, options.content);
    // The root is null when the scene did not load, and a loaded scene may lack the component;
    // both end in the same refusal below, after the loader's own errors.
    const core::Global* global = scene.root ? scene.root->get<core::Global>() : nullptr;
    if (!global) {
        for (const std::string& e : scene.errors) std::cerr << e << "\n";
        std::cerr << "escape save import: " << (options.content / options.scene).string()
                  << ": no game manager to name the save\n";
        return 1;
    }
    // A folder given by flag wins; the user's data folder is looked up only without one.
    std::optional<std::filesystem::path> folder = options.save_dir;
    if (!folder) folder = platform::DataFolder::user_folder("escape");
    if (!folder) {
        std::cerr << "escape save import: no data folder: set XDG_DATA_HOME or HOME, or pass --save-dir\n";
        return 1;
    }
    platform::DataFolder data(*folder);
    core::SaveFile save(data, global->save_name());
    // Asked before the write, because afterwards the file exists in either case and the message
    // could not tell a replacement from a first save.
    const bool replaced = save.exists();
    if (!save.write(*imported.record)) return 1;  // logged
    std::cout << (*folder / global->save_name()).string() << ": "
              << (replaced ? "replaced (the previous save is kept as " + save.backup_name() + ")" : "written")
              << "\n";
    return 0;
}

}  // namespace

std::optional<platform::SaveRecord> load_save_record(const std::string& file) {
    const platform::ReadResult read = platform::read_file(file, max_save_bytes);
    if (read.status == platform::ReadResult::Status::missing) {
        std::cerr << file << ": no such file\n";
        return std::nullopt;
    }
    // Covers each remaining status that is not ok, such as a file that cannot be read; the missing
    // file was given its own wording above.
    if (read.status != platform::ReadResult::Status::ok) {
        std::cerr << read.error << "\n";  // already starts with the file's name
        return std::nullopt;
    }
    platform::DecodeResult decoded = platform::decode_save(read.bytes);
    if (!decoded.record) std::cerr << file << ": " << decoded.error << "\n";
    // An undecodable file leaves the record empty, so the caller sees the same empty result as for
    // a missing file, with the reason already printed.
    return std::move(decoded.record);
}

namespace {

int run_save_command(const Subcommand& self, int argc, char** argv) {
    if (argc == 3 && (std::string(argv[2]) == "--help" || std::string(argv[2]) == "-h")) {
        std::cout << usage_text;
        return 0;
    }
    if (argc < 3) return bad_usage(self, "no sub-command given");
    const std::string command = argv[2];
    // Import leaves before the argument count checks below, since it accepts flags after its text
    // while the other commands take exactly one file.
    if (command == "import") return import_text(self, argc, argv);
    if (command != "dump" && command != "check" && command != "export")
        return bad_usage(self, "unknown sub-command " + command);
    if (argc < 4) return bad_usage(self, command + " needs a save file");
    if (argc > 4) return bad_usage(self, "one save file at a time");
    const std::string file = argv[3];

    // The reason for an empty record is already on standard error, so only the exit status is left
    // to give.
    const std::optional<platform::SaveRecord> record = load_save_record(file);
    if (!record) return 1;
    if (command == "dump")
        std::cout << record_json(*record).dump(2) << "\n";
    else if (command == "export")
        std::cout << core::export_progress(*record) << "\n";
    else
        std::cout << file << ": ok\n";
    return 0;
}

}  // namespace

constinit const Subcommand save_command{"save", "dump|check|export FILE | import TEXT [flags]",
                                        "look into a save file, or carry a game's progress as a text", usage_text,
                                        run_save_command};

}  // namespace app
