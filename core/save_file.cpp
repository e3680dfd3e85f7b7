#include "core/save_file.hpp"

#include "platform/atomic_file.hpp"
#include "platform/log.hpp"

namespace core {

using platform::FileKind;

SaveFile::SaveFile(platform::DataFolder* folder, std::string name) : folder_(folder), name_(std::move(name)) {}

bool SaveFile::exists() const {
    return folder_ && (folder_->kind(name_).kind != FileKind::missing ||
                       folder_->kind(backup_name()).kind != FileKind::missing);
}

std::string SaveFile::path_text(const std::string& file) const { return (folder_->root() / file).string(); }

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

std::optional<SaveFile::Loaded> SaveFile::load() {
    if (!folder_) return std::nullopt;
    Read save = read(name_);
    if (save.record) {
        current_is_good_ = true;
        return Loaded{Source::save, std::move(*save.record)};
    }
    if (save.missing) {
        if (folder_->kind(backup_name()).kind == FileKind::missing) return std::nullopt;
        platform::log::warning(path_text(name_) + ": missing beside its backup (an interrupted save)");
    } else {
        current_is_good_ = set_aside(name_, save.error);
    }
    return from_backup();
}

SaveFile::Loaded SaveFile::from_backup() {
    Read backup = read(backup_name());
    if (backup.record) {
        platform::log::warning("going on from " + backup_name());
        return Loaded{Source::backup, std::move(*backup.record)};
    }
    if (!backup.missing) {
        // A backup that is not a regular file would make every later write fail.
        if (folder_->kind(backup_name()).kind == FileKind::odd)
            set_aside(backup_name(), backup.error);
        else
            platform::log::error(path_text(backup_name()) + ": cannot be read: " + backup.error);
    }
    platform::log::warning("no readable " + backup_name() + "; going on from a new game");
    return Loaded{Source::fresh, platform::SaveRecord::fresh()};
}

bool SaveFile::set_aside(const std::string& file, const std::string& reason) {
    const std::string fault = path_text(file) + ": cannot be read: " + reason;
    const std::string kept = move_aside(file);
    platform::log::error(kept.empty() ? fault : fault + "; kept as " + kept);
    return !kept.empty();
}

std::string SaveFile::move_aside(const std::string& file) {
    std::string error;
    std::filesystem::path unused;
    if (folder_->path_of(file, unused, error)) {
        for (int number = 0; number <= max_damaged_number; ++number) {
            const std::string to = number == 0 ? damaged_name() : damaged_name() + "." + std::to_string(number);
            if (folder_->kind(to).kind != FileKind::missing) continue;
            if (folder_->rename(file, to, error)) return to;
            break;
        }
        if (error.empty()) error = path_text(file) + ": cannot move aside: every " + damaged_name() + " name is taken";
    }
    platform::log::error(error);
    return {};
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
    // Something other than a regular file at either name would be linked into the backup or make
    // the renames fail on every save.
    bool keep_backup = current_is_good_;
    for (const std::string& file : {name_, backup_name()}) {
        const FileKind at = folder_->kind(file);
        if (at.kind != FileKind::odd) continue;
        if (!set_aside(file, "not a regular file (" + at.what + ")") && file == name_) keep_backup = false;
    }
    const std::vector<uint8_t> bytes = platform::encode_save(record);
    if (!platform::write_file_atomic(target, bytes, keep_backup, true, &error)) {
        platform::log::error(target.string() + ": not saved: " + error);
        return false;
    }
    current_is_good_ = true;
    return true;
}

bool SaveFile::remove() {
    if (!exists()) return false;
    for (const std::string& file : {backup_name(), name_}) {
        std::string error;
        if (!folder_->remove(file, error)) platform::log::error(error);
    }
    return true;
}

void SaveFile::remove_leftovers() {
    if (folder_ && platform::DataFolder::valid_name(name_)) platform::remove_stale_temp_files(folder_->root() / name_);
}

}  // namespace core
