#pragma once
// The save file in the data folder and what happens when it is damaged.
//
// Beside "<name>" live "<name>.bak", the previous good copy that every write keeps, and
// "<name>.bad", a save that could not be read, moved aside for inspection. The backup is only a
// fallback for a damaged save: a missing save stays missing (a new game deletes both files), so
// load() reports "no save" whatever backup lies beside it.
#include <optional>
#include <string>

#include "platform/data_folder.hpp"
#include "platform/save_codec.hpp"

namespace core {

class SaveFile {
public:
    // Largest save the loader reads; the longest inventory the codec accepts fits well inside.
    static constexpr size_t max_bytes = 1 << 20;

    // Without a folder nothing exists and every write fails (logged).
    SaveFile(platform::DataFolder* folder, std::string name);

    const std::string& name() const { return name_; }
    std::string backup_name() const { return name_ + ".bak"; }
    std::string damaged_name() const { return name_ + ".bad"; }

    bool exists() const;

    enum class Source {
        save,    // the save itself
        backup,  // the save was damaged; this is the backup
        fresh,   // the save was damaged and no backup could be read: the initial state
    };
    struct Loaded {
        Source source;
        platform::SaveRecord record;
    };
    // Empty when there is no save. A save that cannot be read is moved to damaged_name() with
    // the reason logged as an error; the backup (or the initial state) is returned instead, and
    // the caller should write a new save from it.
    std::optional<Loaded> load();

    // Replaces the save atomically, keeping the current one as the backup. A failure is logged
    // and leaves the old save in place.
    bool write(const platform::SaveRecord& record);

    // Deletes the save and its backup; false (and nothing deleted) when there is no save.
    bool remove();

    // Temporary files that a killed process left behind a write.
    void remove_leftovers();

private:
    struct Read {
        std::optional<platform::SaveRecord> record;
        bool missing = false;
        std::string error;
    };
    Read read(const std::string& file) const;
    // Renames the save to damaged_name(); false (logged) when that fails.
    bool move_aside();

    platform::DataFolder* folder_;
    std::string name_;
    // False while the file at the save's name is a damaged one that could not be moved aside:
    // backing it up would replace the good backup with it.
    bool current_is_good_ = true;
};

}  // namespace core
