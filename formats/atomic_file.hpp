#pragma once
// Whole-file writes that a crash cannot tear, and bounded whole-file reads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Replaces target with bytes so that at every instant target holds either the old or the new
// content in full. Steps, in this order:
//   1. write a temporary file "<name>.tmp.<pid>.<n>" in the same folder, checking every write,
//      and sync it;
//   2. with keep_backup and an existing target: hard-link the target to "<name>.bak.tmp.<pid>.<n>"
//      (a synced copy where the file system has no hard links) and rename that over
//      "<name>.bak", so the backup too is always whole;
//   3. with before_replace: run it (a companion file that must name the new content before it
//      is in place, such as a checksum); its failure stops the write here;
//   4. rename the temporary file over target;
//   5. sync the folder, so the renames survive a power cut.
// sync = false leaves out the syncs of steps 1 and 5 (for measurements, and where a process kill
// rather than a power cut is the risk). On failure before step 4 the old target is untouched, no
// temporary file remains, and error (when given) says which step failed and why. A failure of
// step 5 also returns false: the new content is in place but may not be durable.
bool write_file_atomic(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                       bool keep_backup, bool sync, std::string* error,
                       const std::function<bool(std::string& error)>& before_replace = {});

// Removes temporary files that a process killed inside write_file_atomic left beside target.
void remove_stale_temp_files(const std::filesystem::path& target);

struct ReadResult {
    enum class Status { ok, missing, error };
    Status status = Status::error;
    std::vector<uint8_t> bytes;
    std::string error;  // status error: what failed, or that the file is over max_bytes
};

// Reads a whole file of at most max_bytes; a larger file is an error and is never loaded.
ReadResult read_file(const std::filesystem::path& path, size_t max_bytes);

// What lies at a path, looked at without following a link or opening anything (a FIFO must not
// block, a device must not be touched).
struct FileKind {
    enum Kind { missing, regular, odd };
    Kind kind = missing;
    std::string what;  // odd: "a folder", "a symbolic link", "a FIFO", "a device file", "a socket"
};
FileKind file_kind(const std::filesystem::path& path);

}  // namespace platform
