#pragma once
// The save file in the data folder and what happens when it is damaged.
//
// Beside "<name>" live "<name>.bak", the previous good copy that every write keeps, and
// "<name>.bad" (then "<name>.bad.1", ".bad.2", ... when that is taken), whatever stood in the
// way: a save that could not be read, or anything at the save's or the backup's name that is not
// a regular file (a folder, a link, a FIFO, a device), moved aside for inspection and never
// opened. A new game deletes the save and the backup, so a backup without a save means that a
// rewrite was interrupted (killed, disk full) and the backup is the progress to resume.
//
// "<name>.sum" guards both against silent change (a flipped bit still decodes as a valid record):
// one line with the CRC-32 of the save being written and of what the backup holds, and a CRC-32
// of those two. Each write replaces it before the save is replaced, so at every instant the save
// and the backup each match one of its two values. A save or backup that decodes but matches
// neither is damaged; a missing sum file, or one that fails its own check, checks nothing.
#include <optional>
#include <string>
#include <vector>

#include "runtime/data_folder.hpp"
#include "formats/save_codec.hpp"

namespace core {

class SaveFile {
public:
    // Largest save the loader reads; the longest inventory the codec accepts fits well inside.
    static constexpr size_t max_bytes = 1 << 20;
    // Numbered names tried for a file moved aside, after "<name>.bad" itself.
    static constexpr int max_damaged_number = 99;

    SaveFile(platform::DataFolder& folder, std::string name);

    const std::string& name() const { return name_; }
    std::string backup_name() const { return name_ + ".bak"; }
    std::string damaged_name() const { return name_ + ".bad"; }
    std::string checksum_name() const { return name_ + ".sum"; }

    // Something to resume: anything at the save's name, or a backup.
    bool exists() const;

    enum class Source {
        save,    // the save itself
        backup,  // the save was damaged or missing; this is the backup
        fresh,   // the save was damaged and no backup could be read: the initial state
    };
    struct Loaded {
        Source source;
        platform::SaveRecord record;
    };
    // Empty when there is neither a save nor a backup. A save that cannot be read, or that the
    // checksum file does not vouch for while the backup is, is moved aside with the reason
    // logged as an error; the backup (or the initial state) is returned instead, and the caller
    // should write a new save from it. When no file matches the checksum file, the save (else
    // the backup) that decodes is returned with an error logged: nothing readable is thrown away.
    std::optional<Loaded> load();

    // Replaces the save atomically, keeping the current one as the backup; whatever is not a
    // regular file at either name is moved aside first. A failure is logged and leaves the old
    // save in place.
    bool write(const platform::SaveRecord& record);

    // Deletes the backup, then the save (a kill in between leaves the old game, not a stale
    // backup); false (and nothing deleted) when neither exists.
    bool remove();

    // Temporary files that a killed process left behind a write.
    void remove_leftovers();

private:
    struct Read {
        std::optional<platform::SaveRecord> record;
        bool missing = false;
        bool changed = false;  // decodes, but matches no checksum
        std::optional<platform::SaveRecord> unvouched;  // what it decodes to when changed
        std::string error;
    };
    // A record that does not match `sums` (when there are any) is an error.
    Read read(const std::string& file, const std::vector<uint32_t>& sums) const;
    // The two checksums of the sum file; none when it is missing or fails its own check.
    std::vector<uint32_t> accepted_sums() const;
    // The sum file's content for a write of `bytes` that leaves `backup` as the backup.
    std::string sum_line(const std::vector<uint8_t>& bytes, const std::string& backup) const;
    std::string path_text(const std::string& file) const;
    // Renames `file` to the first free damaged name; that name, or empty (logged) on failure.
    std::string move_aside(const std::string& file);
    // Logs why `file` is unusable and moves it aside; false when it stays in the way.
    bool set_aside(const std::string& file, const std::string& reason);
    // The backup when it matches; else the changed save or backup (the checksum chooses between
    // the two files, it never throws away the last record that decodes); else a new game.
    Loaded from_backup(const std::vector<uint32_t>& sums, const Read& save);

    platform::DataFolder& folder_;
    std::string name_;
    // False while the file at the save's name is a damaged one that could not be moved aside:
    // backing it up would replace the good backup with it.
    bool current_is_good_ = true;
};

}  // namespace core
