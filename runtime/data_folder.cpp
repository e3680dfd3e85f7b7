/*
 * Keeps a game's files in one flat folder, reached by plain names only. Each operation checks the
 * name before it touches the disk, and the folder itself is made only when path_of() first hands
 * out a path, so looking and reading create nothing. Problems come back as false, a status or an
 * error text.
 */
#include "runtime/data_folder.hpp"

#include <cstdlib>
#include <system_error>


namespace platform {

namespace {
constexpr const char* no_folder = "there is no data folder";
}  // namespace

// An absolute XDG_DATA_HOME wins, then HOME: "demo" with HOME=/home/u gives
// /home/u/.local/share/demo. Unset and empty variables are treated alike, and with neither usable
// there is no folder.
std::optional<std::filesystem::path> DataFolder::user_folder(std::string_view game, const char* xdg_data_home,
                                                             const char* home) {
    if (!valid_name(game)) return std::nullopt;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    if (xdg_data_home && *xdg_data_home && std::filesystem::path(xdg_data_home).is_absolute())
        return std::filesystem::path(xdg_data_home) / game;
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / game;
    return std::nullopt;
}

std::optional<std::filesystem::path> DataFolder::user_folder(std::string_view game) {
    return user_folder(game, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool DataFolder::valid_name(std::string_view name) {
    if (name.empty() || name == ".") return false;
    // Refuses two dots anywhere, so "a..b" is turned down as well as "..".
    if (name.find("..") != std::string_view::npos) return false;
    // The length 3 is spelled out because the set contains a NUL, which would otherwise end the
    // string early.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

// The root is empty here, and an empty root joined with a name is a path in the working directory.
// Methods that use root_ must therefore test none_ first.
DataFolder DataFolder::none() {
    DataFolder folder({});
    folder.none_ = true;
    return folder;
}

// Success is remembered and not checked again; a failure is not, so the next call tries once more.
bool DataFolder::ensure_created(std::string& error) {
    if (created_) return true;
    if (none_) {
        error = no_folder;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    if (ec) {
        error = root_.string() + ": cannot create the data folder: " + ec.message();
        return false;
    }
    // Only a path that really resolves to a directory may set created_, whatever the call above
    // reported.
    if (!std::filesystem::is_directory(root_, ec)) {
        error = root_.string() + ": not a folder";
        return false;
    }
    created_ = true;
    return true;
}

bool DataFolder::checked_name(std::string_view name, std::string& error) const {
    if (valid_name(name)) return true;
    error = "'" + std::string(name) + "': not a plain file name in the data folder";
    return false;
}

bool DataFolder::path_of(std::string_view name, std::filesystem::path& out, std::string& error) {
    // The name comes first, so a bad one does not cause the folder to be made.
    if (!checked_name(name, error) || !ensure_created(error)) return false;
    out = root_ / name;
    return true;
}

bool DataFolder::exists(std::string_view name) const {
    if (none_ || !valid_name(name)) return false;
    // With an error code the query does not throw; a failed one simply gives false.
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / name, ec);
}

FileKind DataFolder::kind(std::string_view name) const {
    if (none_ || !valid_name(name)) return {};
    return file_kind(root_ / name);
}

// Sets the missing status only when there is no folder or no file; a bad name or an odd file gets
// just an error text. The kind is looked at first, so anything not a regular file is reported
// instead of being passed to read_file.
ReadResult DataFolder::read(std::string_view name, size_t max_bytes) const {
    ReadResult result;
    if (!checked_name(name, result.error)) return result;
    if (none_) {
        result.status = ReadResult::Status::missing;
        result.error = no_folder;
        return result;
    }
    const FileKind at = file_kind(root_ / name);
    if (at.kind == FileKind::missing) {
        result.status = ReadResult::Status::missing;
        result.error = (root_ / name).string() + ": missing";
        return result;
    }
    if (at.kind == FileKind::odd) {
        result.error = (root_ / name).string() + ": not a regular file (" + at.what + ")";
        return result;
    }
    return read_file(root_ / name, max_bytes);
}

bool DataFolder::rename(std::string_view from, std::string_view to, std::string& error) const {
    if (!checked_name(from, error) || !checked_name(to, error)) return false;
    if (none_) {
        error = no_folder;
        return false;
    }
    std::error_code ec;
    // An existing file called `to` is replaced. The folder is not created here, so a missing
    // `from` or root ends in the error below.
    std::filesystem::rename(root_ / from, root_ / to, ec);
    if (ec) {
        error = (root_ / from).string() + ": cannot move to " + std::string(to) + ": " + ec.message();
        return false;
    }
    return true;
}

bool DataFolder::remove(std::string_view name, std::string& error) const {
    if (!checked_name(name, error)) return false;
    // Nothing to delete counts as done. The same holds for an absent file, for which
    // filesystem::remove sets no error.
    if (none_) return true;
    std::error_code ec;
    std::filesystem::remove(root_ / name, ec);
    if (ec) {
        error = (root_ / name).string() + ": cannot delete: " + ec.message();
        return false;
    }
    return true;
}

void DataFolder::remove_stale_temp_files(std::string_view name) const {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function.
    if (!none_ && valid_name(name)) platform::remove_stale_temp_files(root_ / name);
}

}  // namespace platform
