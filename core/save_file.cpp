/*
 * Keeps a game in a save file, a backup and a one-line checksum file holding the sums of the other
 * two. Loading takes the save if it decodes and matches a sum, then the backup, then a record that
 * decodes but matches no sum, and at last a new game. Writing replaces the save and, when the
 * current one is fit for it, keeps that as the backup. current_is_good_ joins the two: loading
 * sets it, and writing reads it so that a bad save does not replace a good backup.
 */
#include "core/save_file.hpp"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string_view>

#include "core/crc32.hpp"
#include "formats/atomic_file.hpp"
#include "runtime/log.hpp"

namespace core {

using platform::FileKind;

namespace {

std::span<const uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string hex(uint32_t value) {
    // Eight digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

// The checksum file's one line for these two sums.
std::string sum_text(uint32_t save, uint32_t backup) {
    const std::string sums = hex(save) + " " + hex(backup);
    return sums + " " + hex(crc32(as_bytes(sums))) + "\n";
}

}  // namespace

SaveFile::SaveFile(platform::DataFolder& folder, std::string name) : folder_(folder), name_(std::move(name)) {}

// Whatever occupies the save's or backup's name counts, even if it is not a regular file; a
// checksum file alone does not.
bool SaveFile::exists() const {
    return folder_.kind(name_).kind != FileKind::missing || folder_.kind(backup_name()).kind != FileKind::missing;
}

std::string SaveFile::path_text(const std::string& file) const { return (folder_.root() / file).string(); }

// Returns the two sums, or an empty list, which makes read skip the comparison; a lost or foreign
// checksum file therefore does not lock the player out of a save that decodes. The line's third
// number is the checksum of the first two as text, so an edited sum is noticed.
std::vector<uint32_t> SaveFile::accepted_sums() const {
    const platform::ReadResult file = folder_.read(checksum_name(), 64);
    if (file.status == platform::ReadResult::Status::missing) return {};
    const std::string text(file.bytes.begin(), file.bytes.end());
    unsigned save = 0, backup = 0;
    // Only the line as the game writes it, to the byte: the parse alone would take other spellings.
    if (file.status == platform::ReadResult::Status::ok && std::sscanf(text.c_str(), "%8x %8x", &save, &backup) == 2 &&
        text == sum_text(save, backup))
        return {save, backup};
    platform::log::warning(path_text(checksum_name()) + ": ignored: not a checksum line of this game");
    return {};
}

std::string SaveFile::sum_line(const std::vector<uint8_t>& bytes, const std::string& backup) const {
    const platform::ReadResult kept = folder_.read(backup, max_bytes);
    return sum_text(crc32(bytes), crc32(kept.bytes));
}

// Ends in one of four states: missing, unreadable with an error, decoded but matching no sum
// (unvouched), or accepted in record.
SaveFile::Read SaveFile::read(const std::string& file, const std::vector<uint32_t>& sums) const {
    Read out;
    const platform::ReadResult bytes = folder_.read(file, max_bytes);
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
    // Either sum will do for either file, so the previous save is also accepted under the main
    // name. The test comes after decoding so that a mismatching record is still at hand as a last
    // resort.
    if (!sums.empty() && std::find(sums.begin(), sums.end(), crc32(bytes.bytes)) == sums.end()) {
        out.error = "does not match " + checksum_name() + " (changed or damaged since it was saved)";
        out.changed = true;
        out.unvouched = std::move(decoded.record);
        return out;
    }
    out.record = std::move(decoded.record);
    return out;
}

// Null only when save and backup are both missing, which is a player without a game; every other
// case gives a record to play from.
std::optional<SaveFile::Loaded> SaveFile::load() {
    const std::vector<uint32_t> sums = accepted_sums();
    Read save = read(name_, sums);
    if (save.record) {
        current_is_good_ = true;
        return Loaded{Source::save, std::move(*save.record)};
    }
    if (save.missing) {
        if (folder_.kind(backup_name()).kind == FileKind::missing) return std::nullopt;
        platform::log::warning(path_text(name_) + ": missing beside its backup (an interrupted save)");
    }
    return from_backup(sums, save);
}

SaveFile::Loaded SaveFile::from_backup(const std::vector<uint32_t>& sums, const Read& save) {
    Read backup = read(backup_name(), sums);
    // Neither file matches: the checksum line is older than both (another build saved twice
    // without it), or it is the only copy left that changed. Either way the newest record that
    // decodes is the player's game.
    const auto unvouched = [&](Source source, const std::string& file, const Read& read) {
        platform::log::error(path_text(file) + ": " + read.error + "; no file matches it, so the game goes on from this one");
        return Loaded{source, *read.unvouched};
    };
    // A backup that was accepted goes before a newer save that matches no sum. Returning here
    // leaves the save under its own name.
    if (!backup.record && save.unvouched) return unvouched(Source::save, name_, save);
    // Once the bad save is moved away, nothing bad is left for the next write to keep as backup.
    // If the move fails the flag is false, and that write leaves the existing backup alone.
    if (!save.missing) current_is_good_ = set_aside(name_, save.error);
    if (backup.record) {
        platform::log::warning("going on from " + backup_name());
        return Loaded{Source::backup, std::move(*backup.record)};
    }
    if (backup.unvouched) return unvouched(Source::backup, backup_name(), backup);
    if (!backup.missing) {
        // A backup that is not a regular file would make every later write fail.
        if (folder_.kind(backup_name()).kind == FileKind::odd)
            set_aside(backup_name(), backup.error);
        else
            platform::log::error(path_text(backup_name()) + ": cannot be read: " + backup.error);
    }
    platform::log::warning("no readable " + backup_name() + "; going on from a new game");
    return Loaded{Source::fresh, platform::SaveRecord::fresh()};
}

// True when the file was moved, so its name is free again; the fault is logged either way.
bool SaveFile::set_aside(const std::string& file, const std::string& reason) {
    const std::string fault = path_text(file) + ": cannot be read: " + reason;
    const std::string kept = move_aside(file);
    platform::log::error(kept.empty() ? fault : fault + "; kept as " + kept);
    return !kept.empty();
}

// Takes the first free name, the plain damaged name and then ".1", ".2" up to max_damaged_number,
// so earlier damaged files are not overwritten. Returns the new name, or an empty string after
// logging why.
std::string SaveFile::move_aside(const std::string& file) {
    std::string error;
    std::filesystem::path unused;
    if (folder_.path_of(file, unused, error)) {
        for (int number = 0; number <= max_damaged_number; ++number) {
            const std::string to = number == 0 ? damaged_name() : damaged_name() + "." + std::to_string(number);
            if (folder_.kind(to).kind != FileKind::missing) continue;
            if (folder_.rename(file, to, error)) return to;
            // A failed rename ends the search; error then holds its reason. An empty error below
            // means that every name was taken.
            break;
        }
        if (error.empty()) error = path_text(file) + ": cannot move aside: every " + damaged_name() + " name is taken";
    }
    platform::log::error(error);
    return {};
}

bool SaveFile::write(const platform::SaveRecord& record) {
    std::filesystem::path target;
    std::string error;
    if (!folder_.path_of(name_, target, error)) {
        platform::log::error(name_ + ": not saved: " + error);
        return false;
    }
    // Something other than a regular file at either name would be linked into the backup or make
    // the renames fail on every save.
    bool keep_backup = current_is_good_;
    for (const std::string& file : {name_, backup_name(), checksum_name()}) {
        const FileKind at = folder_.kind(file);
        if (at.kind != FileKind::odd) continue;
        // Only a save that cannot be moved away rules out keeping a backup; the fault is logged
        // and the write still goes on.
        if (!set_aside(file, "not a regular file (" + at.what + ")") && file == name_) keep_backup = false;
    }
    const std::vector<uint8_t> bytes = platform::encode_save(record);
    // The backup after this write: the current save when it is kept, else the backup as it is.
    const bool current_kept = keep_backup && folder_.kind(name_).kind == FileKind::regular;
    // Must be computed before the write, while the file that will be the backup can still be read
    // under its present name.
    const std::string sums = sum_line(bytes, current_kept ? name_ : backup_name());
    std::filesystem::path sum_file;
    if (!folder_.path_of(checksum_name(), sum_file, error)) {
        platform::log::error(target.string() + ": not saved: " + error);
        return false;
    }
    // Handed to the save's own atomic write as a step, so that the sums change together with the
    // files they describe.
    const auto write_sums = [&](std::string& why) {
        return platform::write_file_atomic(sum_file, as_bytes(sums), false, true, &why);
    };
    if (!platform::write_file_atomic(target, bytes, keep_backup, true, &error, write_sums)) {
        platform::log::error(target.string() + ": not saved: " + error);
        return false;
    }
    // Set only after success: the file under the save's name is now one this code wrote, and the
    // next write may keep it as the backup.
    current_is_good_ = true;
    return true;
}

bool SaveFile::remove() {
    if (!exists()) return false;
    // The backup goes first. If the save went first and the removal stopped there, the next load
    // would take the remaining backup for an interrupted save and bring the old game back.
    for (const std::string& file : {backup_name(), name_, checksum_name()}) {
        std::string error;
        if (!folder_.remove(file, error)) platform::log::error(error);
    }
    return true;
}

// These are the two names written through write_file_atomic, so stale temporary files are cleared
// for both.
void SaveFile::remove_leftovers() {
    folder_.remove_stale_temp_files(name_);
    folder_.remove_stale_temp_files(checksum_name());
}

}  // namespace core
