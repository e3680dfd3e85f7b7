/*
 * Replaces files so that an interrupted write leaves the old or the new content under the target's
 * name, and reads and classifies files. write_file_atomic fills a temporary file, optionally
 * renews the backup, runs the caller's hook and only then renames the temporary file over the
 * target. The temporary file sits in the target's folder because rename cannot cross file systems.
 * The helpers pass failures along in errno until failure() turns them into text.
 */
#include "formats/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads errno, so call it before any cleanup that could overwrite the value.
std::string failure(const std::string& path, const char* step) {
    return path + ": " + step + ": " + std::strerror(errno);
}

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Runs op on fresh names "<base>.tmp.<pid>.<n>" until one is not taken; op returns false and
// leaves errno set on failure. The name used is left in name.
template <typename Op>
bool with_unique_name(const std::string& base, std::string& name, Op op) {
    // Each Op type gets its own counter, so two callers can reach the same name. Op must therefore
    // create the file exclusively and fail with EEXIST, which moves on to the next number.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
        if (op(name)) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

bool write_all(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may accept only part of the data, so each round continues after the bytes already
        // taken.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of zero sets no errno; EIO gives the caller's message a meaningful cause.
            if (n == 0) errno = EIO;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Writes bytes into a new temporary file beside base and closes it; its name goes to temp.
bool write_temp(const std::string& base, std::span<const uint8_t> bytes, bool sync,
                std::string& temp, std::string& error) {
    int fd = -1;
    if (!with_unique_name(base, temp, [&](const std::string& name) {
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd >= 0;
        })) {
        error = failure(base, "create temporary file");
        return false;
    }
    const char* step = nullptr;
    if (!write_all(fd, bytes))
        step = "write";
    else if (sync && ::fsync(fd) != 0)
        step = "sync";
    // close can overwrite errno, so the cause of the first failed step is kept. A failing close
    // counts too, as some file systems report a lost write only there.
    int saved = errno;
    if (::close(fd) != 0 && !step) {
        step = "close";
        saved = errno;
    }
    if (step) {
        errno = saved;
        error = failure(temp, step);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// File systems without hard links (the browser's in-memory one, some removable media).
bool no_hard_links(int err) {
    return err == EPERM || err == EMLINK || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS ||
           err == EXDEV;
}

// Makes "<target>.bak" the current content of target, replacing the old backup in one rename.
bool keep_backup_of(const std::string& target, bool sync, std::string& error) {
    const std::string backup = target + ".bak";
    std::string temp;
    // A hard link gives the current content a second name without copying it. When the target's
    // name later moves to the new file, the backup still refers to the old one.
    bool linked = with_unique_name(backup, temp, [&](const std::string& name) {
        return ::link(target.c_str(), name.c_str()) == 0;
    });
    if (!linked) {
        if (errno == ENOENT) return true;  // no save yet, nothing to keep
        if (!no_hard_links(errno)) {
            error = failure(target, "link backup");
            return false;
        }
        // Without hard links the content is copied instead. A target that vanished in the meantime
        // counts as nothing to keep.
        ReadResult current = read_file(target, SIZE_MAX);
        if (current.status == ReadResult::Status::missing) return true;
        if (current.status != ReadResult::Status::ok) {
            error = current.error;
            return false;
        }
        if (!write_temp(backup, current.bytes, sync, temp, error)) return false;
    }
    if (::rename(temp.c_str(), backup.c_str()) != 0) {
        error = failure(backup, "replace backup");
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// A rename changes the folder's entries, not the file, so syncing the file alone does not make the
// new name survive a power loss.
bool sync_folder(const fs::path& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        error = failure(folder.string(), "sync folder");
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

bool write_file_atomic(const fs::path& target, std::span<const uint8_t> bytes, bool keep_backup,
                       bool sync, std::string* error, const std::function<bool(std::string&)>& before_replace) {
    const std::string name = target.string();
    std::string temp, reason;
    if (!write_temp(name, bytes, sync, temp, reason)) {
        set_error(error, reason);
        return false;
    }
    // The order matters: the new content is complete before the backup is touched, and the hook
    // runs after the backup and before the replacement. A failure here leaves the target as it
    // was, though the backup may already hold the target's current content.
    if ((keep_backup && !keep_backup_of(name, sync, reason)) || (before_replace && !before_replace(reason))) {
        ::unlink(temp.c_str());
        set_error(error, reason);
        return false;
    }
    if (::rename(temp.c_str(), name.c_str()) != 0) {
        set_error(error, failure(name, "replace"));
        ::unlink(temp.c_str());
        return false;
    }
    fs::path folder = target.parent_path();
    // False here does not mean the old content remains: the target is already replaced, and the
    // error text says so. A bare file name has an empty parent, hence ".".
    if (sync && !sync_folder(folder.empty() ? fs::path(".") : folder, reason)) {
        set_error(error, "replaced, but " + reason);
        return false;
    }
    return true;
}

void remove_stale_temp_files(const fs::path& target) {
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string name = target.filename().string();
    // These match the names with_unique_name builds, for example "save.tmp.12.0" and
    // "save.bak.tmp.12.1". The process id is not looked at, so call this only while no write to
    // the target is running.
    const std::string prefixes[] = {name + ".tmp.", name + ".bak.tmp."};
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        for (const std::string& prefix : prefixes)
            if (file.starts_with(prefix)) fs::remove(entry.path(), ec);
    }
}

ReadResult read_file(const fs::path& path, size_t max_bytes) {
    ReadResult result;
    const std::string name = path.string();
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // never wait on a pipe
    if (fd < 0) {
        if (errno == ENOENT) result.status = ReadResult::Status::missing;
        result.error = failure(name, "open");
        return result;
    }
    struct stat info {};
    // Asking the open descriptor rather than the path makes sure the file examined is the one read
    // below.
    if (::fstat(fd, &info) != 0) {
        result.error = failure(name, "stat");
    } else if (!S_ISREG(info.st_mode)) {
        result.error = name + ": not a regular file";
    } else if (uint64_t(info.st_size) > max_bytes) {
        result.error = name + ": " + std::to_string(info.st_size) + " bytes, over the limit of " +
                       std::to_string(max_bytes);
    } else {
        // The size is a hint only: the file may grow while it is read.
        result.bytes.reserve(size_t(info.st_size));
        uint8_t chunk[16384];
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = failure(name, "read");
                break;
            }
            if (n == 0) {
                result.status = ReadResult::Status::ok;
                break;
            }
            // The bytes held never exceed max_bytes, so the subtraction cannot wrap. With a limit
            // of 10 and 8 held, 2 more fit and 3 are refused.
            if (size_t(n) > max_bytes - result.bytes.size()) {
                result.error = name + ": over the limit of " + std::to_string(max_bytes) + " bytes";
                break;
            }
            result.bytes.insert(result.bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    // A read that failed midway must not pass off its first part as the content.
    if (result.status != ReadResult::Status::ok) result.bytes.clear();
    return result;
}

// lstat does not follow links, so a symbolic link is reported as one even when it points to a
// regular file or to nothing.
FileKind file_kind(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a parent in the path is not a folder, so nothing can exist at this
        // name. Other errors, such as a denied permission, count as odd because something may be
        // there.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return {FileKind::odd, std::string("unreadable (") + std::strerror(errno) + ")"};
    }
    if (S_ISREG(info.st_mode)) return {FileKind::regular, "a file"};
    if (S_ISDIR(info.st_mode)) return {FileKind::odd, "a folder"};
    if (S_ISLNK(info.st_mode)) return {FileKind::odd, "a symbolic link"};
    if (S_ISFIFO(info.st_mode)) return {FileKind::odd, "a FIFO"};
    if (S_ISSOCK(info.st_mode)) return {FileKind::odd, "a socket"};
    return {FileKind::odd, "a device file"};
}

}  // namespace platform
