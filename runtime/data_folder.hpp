#pragma once
// The persistent data folder: where the save file and its companions live. Files are named by a
// bare file name; a name that could leave the folder (a path, "..") is refused, because part of it
// comes from scene data (the game's save name).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "formats/atomic_file.hpp"

namespace platform {

class DataFolder {
public:
    // $XDG_DATA_HOME/<game>/ when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/<game>/.
    // Nothing when neither applies or `game` is not a valid file name.
    static std::optional<std::filesystem::path> user_folder(std::string_view game, const char* xdg_data_home,
                                                            const char* home);
    // The same from the process environment.
    static std::optional<std::filesystem::path> user_folder(std::string_view game);

    // A non-empty name that is not "." and holds no '/', '\\', NUL or "..".
    static bool valid_name(std::string_view name);

    // The folder is created on first use, not here.
    explicit DataFolder(std::filesystem::path root);
    // No folder at all: every name is missing and every write is refused ("there is no data
    // folder"); deleting succeeds, there being nothing to delete.
    static DataFolder none();

    const std::filesystem::path& root() const { return root_; }

    // Creates the folder (and its parents) once; false with the reason when that fails.
    [[nodiscard]] bool ensure_created(std::string& error);

    // The full path of a file in the folder, creating the folder first; for writers that need a
    // path (temporary file, rename). False with the reason for a bad name or when creation fails.
    [[nodiscard]] bool path_of(std::string_view name, std::filesystem::path& out, std::string& error);

    // False for a bad name or a missing file.
    bool exists(std::string_view name) const;
    // What lies at the name, without following a link; a bad name is missing.
    FileKind kind(std::string_view name) const;
    // Whole content of the file (see read_file); a bad name is an error, never "missing". Only a
    // regular file is opened: anything else at the name (a FIFO, a link, a folder) is an error.
    ReadResult read(std::string_view name, size_t max_bytes) const;
    // Renames within the folder, replacing a file at `to`; false with the reason.
    [[nodiscard]] bool rename(std::string_view from, std::string_view to, std::string& error) const;
    // Deleting a missing file succeeds; false with the reason for a bad name or a failed removal.
    [[nodiscard]] bool remove(std::string_view name, std::string& error) const;
    // Removes what a writer of the file at `name` killed half-way left beside it (a bad name: nothing).
    void remove_stale_temp_files(std::string_view name) const;

private:
    bool checked_name(std::string_view name, std::string& error) const;

    std::filesystem::path root_;
    bool created_ = false;
    bool none_ = false;
};

}  // namespace platform
