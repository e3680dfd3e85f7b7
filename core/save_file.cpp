/*
 * Keeps one saved game in the data folder, with a backup and a set-aside damaged copy beside it.
 * Loading tries the save, then the backup, then falls back to a new game, and tells the caller
 * which one it got. Both loading and writing maintain current_is_good_, which write passes on to
 * the atomic file writer. Without a data folder, loading finds nothing and writing fails with a
 * log line.
 */
#include "core/save_file.hpp"

#include <filesystem>
#include <system_error>

#include "platform/atomic_file.hpp"
#include "platform/log.hpp"

namespace core {

SaveFile::SaveFile(platform::DataFolder* folder, std::string name) : folder_(folder), name_(std::move(name)) {}

bool SaveFile::exists() const { return folder_ && folder_->exists(name_); }

// Separates a missing file from an unreadable one: missing sets only that flag, while a read or
// decode failure fills error. The record is set only on success.
SaveFile::Read SaveFile::read(const std::string& file) const {
    Read out;
    const platform::ReadResult bytes = folder_->read(file, max_bytes);
    if (bytes.status == platform::ReadResult::Status::missing) {
        out.missing = true;
        return out;
    }
    if (bytes.status != platform::ReadResult::Status::ok) {
        out.error = bytes.error;
        return out;
    }
    platform::DecodeResult decoded = platform::decode_save(bytes.bytes);
    if (!decoded.record) {
        out.error = decoded.error;
        return out;
    }
    out.record = std::move(decoded.record);
    return out;
}

// An empty result means that no save exists, and the backup is not consulted then. A damaged save
// instead yields a record, from the backup or fresh.
std::optional<SaveFile::Loaded> SaveFile::load() {
    if (!folder_) return std::nullopt;
    Read save = read(name_);
    if (save.missing) return std::nullopt;
    if (save.record) {
        current_is_good_ = true;
        return Loaded{Source::save, std::move(*save.record)};
    }

    const std::string fault = (folder_->root() / name_).string() + ": cannot be read: " + save.error;
    // move_aside does its work inside this condition, so the damaged file is renamed before the
    // backup is read.
    platform::log::error(move_aside() ? fault + "; kept as " + damaged_name() : fault);

    Read backup = read(backup_name());
    if (backup.record) {
        platform::log::warning("going on from " + backup_name());
        return Loaded{Source::backup, std::move(*backup.record)};
    }
    if (!backup.missing)
        platform::log::error((folder_->root() / backup_name()).string() + ": cannot be read: " + backup.error);
    platform::log::warning("no readable " + backup_name() + "; going on from a new game");
    return Loaded{Source::fresh, platform::SaveRecord::fresh()};
}

bool SaveFile::move_aside() {
    std::filesystem::path from, to;
    std::string error;
    if (folder_->path_of(name_, from, error) && folder_->path_of(damaged_name(), to, error)) {
        std::error_code ec;
        // Renaming replaces an earlier damaged copy, so only the latest one is kept.
        std::filesystem::rename(from, to, ec);
        if (!ec) {
            current_is_good_ = true;
            return true;
        }
        error = from.string() + ": cannot move to " + damaged_name() + ": " + ec.message();
    }
    platform::log::error(error);
    // The unreadable file still sits under the save's name, so the next write must not treat it as
    // a good one.
    current_is_good_ = false;
    return false;
}

bool SaveFile::write(const platform::SaveRecord& record) {
    if (!folder_) {
        platform::log::error(name_ + ": not saved: there is no data folder");
        return false;
    }
    std::filesystem::path target;
    std::string error;
    if (!folder_->path_of(name_, target, error)) {
        platform::log::error(name_ + ": not saved: " + error);
        return false;
    }
    const std::vector<uint8_t> bytes = platform::encode_save(record);
    if (!platform::write_file_atomic(target, bytes, current_is_good_, true, &error)) {
        platform::log::error(target.string() + ": not saved: " + error);
        return false;
    }
    current_is_good_ = true;
    return true;
}

bool SaveFile::remove() {
    if (!exists()) return false;
    // The backup goes too; otherwise a later damaged save could bring the deleted game back.
    for (const std::string& file : {name_, backup_name()}) {
        std::string error;
        if (!folder_->remove(file, error)) platform::log::error(error);
    }
    return true;
}

void SaveFile::remove_leftovers() {
    // This path is joined directly instead of through path_of, so the name is checked first.
    if (folder_ && platform::DataFolder::valid_name(name_)) platform::remove_stale_temp_files(folder_->root() / name_);
}

}  // namespace core
