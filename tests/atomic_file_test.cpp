// Atomic file replacement on a real folder: the backup, failures that must leave the old file
// alone, and processes killed at random instants in the middle of saving.
#include "formats/atomic_file.hpp"

#include "core/save_file.hpp"
#include "runtime/data_folder.hpp"
#include "formats/save_codec.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place with a unique ending, so it needs this
        // writable string, which then holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "escape_atomic_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        target_ = dir_ / "Escape.txt";
    }
    void TearDown() override {
        // Cleanup must not throw, so a failed removal is ignored.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

    static std::string content(const fs::path& p) {
        auto r = platform::read_file(p, 1 << 20);
        // A failed read marks the test as failed but does not stop it; the comparison in the
        // caller then runs on whatever bytes came back.
        EXPECT_EQ(r.status, platform::ReadResult::Status::ok) << r.error;
        return std::string(r.bytes.begin(), r.bytes.end());
    }

    // Names in the folder other than the save and its backup.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            if (n != "Escape.txt" && n != "Escape.txt.bak" && n != "Escape.txt.sum") names.push_back(n);
        }
        return names;
    }

    fs::path dir_;
    fs::path target_;
};

TEST_F(AtomicFile, ReplacesAndKeepsThePreviousCopy) {
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync ? "synced" : "not synced");
        // Removing a file that does not exist is no error, so the first round passes here too. The
        // second round needs both files gone, because its first write must find nothing to back
        // up.
        fs::remove(target_);
        fs::remove(target_.string() + ".bak");
        std::string error;
        ASSERT_TRUE(platform::write_file_atomic(target_, text("first"), true, sync, &error)) << error;
        EXPECT_EQ(content(target_), "first");
        EXPECT_FALSE(fs::exists(target_.string() + ".bak"));
        ASSERT_TRUE(platform::write_file_atomic(target_, text("second"), true, sync, &error)) << error;
        ASSERT_TRUE(platform::write_file_atomic(target_, text("third!"), true, sync, &error)) << error;
        EXPECT_EQ(content(target_), "third!");
        // After three writes the backup holds the second text: each save pushes the one before it
        // into .bak, and "first" is gone.
        EXPECT_EQ(content(target_.string() + ".bak"), "second");
        // The backup is its own file, not a name for the new one.
        EXPECT_EQ(fs::hard_link_count(target_), 1u);
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(AtomicFile, WithoutBackupLeavesTheOldBackupAlone) {
    std::string error;
    ASSERT_TRUE(platform::write_file_atomic(target_, text("a"), true, false, &error)) << error;
    ASSERT_TRUE(platform::write_file_atomic(target_, text("b"), true, false, &error)) << error;
    // With keep_backup false, "b" is replaced without being kept, and the backup still holds "a"
    // from the second write.
    ASSERT_TRUE(platform::write_file_atomic(target_, text("c"), false, false, &error)) << error;
    EXPECT_EQ(content(target_), "c");
    EXPECT_EQ(content(target_.string() + ".bak"), "a");
}

struct Failure {
    const char* name;
    const char* target;  // inside the test folder
    bool old_save;       // a save exists before
    // Runs after the optional old save is written and puts the obstacle in place.
    std::function<void(const fs::path& target)> setup;
    bool keep_backup;
    // Part of the error text, which shows that the write failed at the intended step and not
    // earlier for some other reason.
    const char* reason;
};

TEST_F(AtomicFile, FailedWriteLeavesTheOldSave) {
    const auto nothing = [](const fs::path&) {};
    // The same folder at the target fails at different steps: without a backup the final replace
    // is what fails, while with one the backup step already rejects it as not a regular file.
    const Failure failures[] = {
        {"folder missing", "gone/Escape.txt", false, nothing, true, "create temporary file"},
        {"target is a folder", "Escape.txt", false,
         [](const fs::path& t) { fs::create_directories(t / "x"); }, false, ": replace: "},
        {"target is a folder, with backup", "Escape.txt", false,
         [](const fs::path& t) { fs::create_directories(t / "x"); }, true, "not a regular file"},
        {"backup is a folder", "Escape.txt", true,
         [](const fs::path& t) { fs::create_directories(t.string() + ".bak/x"); }, true,
         "replace backup"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        // Each row starts from an empty folder, so one row's obstacle cannot affect the next.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::path target = dir_ / f.target;
        if (f.old_save) {
            // Written without a backup, which leaves the .bak name free for the row that puts a
            // folder there.
            ASSERT_TRUE(platform::write_file_atomic(target, text("old"), false, false, nullptr));
        }
        f.setup(target);
        std::string error;
        EXPECT_FALSE(platform::write_file_atomic(target, text("new content"), f.keep_backup, true, &error));
        EXPECT_NE(error.find(f.reason), std::string::npos) << error;
        if (f.old_save) {
            EXPECT_EQ(content(target), "old");
        }
        EXPECT_TRUE(leftovers().empty());
    }
}

// A file size limit makes the second write of the temporary file fail part way through.
TEST_F(AtomicFile, ShortWriteIsCaughtAndCleanedUp) {
    ASSERT_TRUE(platform::write_file_atomic(target_, text("old"), true, false, nullptr));
    // The size limit cannot easily be undone and would affect the whole test program, so it is set
    // in a child process.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is 100 bytes and the content 1000, so the file can take the first part before
        // writing fails. With SIGXFSZ ignored, crossing the limit gives an error from write
        // instead of killing the child. The child leaves through _exit, which skips the fixture's
        // TearDown, so the folder is still there for the parent to inspect.
        rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        bool ok = platform::write_file_atomic(target_, Bytes(1000, 'x'), true, true, &error);
        ::_exit(ok ? 1 : error.find(": write: File too large") == std::string::npos ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write succeeded, 2: another reason was given";
    EXPECT_EQ(content(target_), "old");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicFile, ReadsWithinTheLimitOnly) {
    ASSERT_TRUE(platform::write_file_atomic(target_, text("12345"), false, false, nullptr));
    // The limit is inclusive: five bytes pass a limit of 5. With a limit of 4 the read fails and
    // returns no bytes at all, not the first four.
    auto exact = platform::read_file(target_, 5);
    EXPECT_EQ(exact.status, platform::ReadResult::Status::ok) << exact.error;
    EXPECT_EQ(exact.bytes, text("12345"));
    auto over = platform::read_file(target_, 4);
    EXPECT_EQ(over.status, platform::ReadResult::Status::error);
    EXPECT_TRUE(over.bytes.empty());
    EXPECT_NE(over.error.find("over the limit of 4"), std::string::npos) << over.error;
    auto missing = platform::read_file(dir_ / "none.txt", 100);
    // A missing file has a status of its own, so callers can tell "no save yet" from a save that
    // cannot be read.
    EXPECT_EQ(missing.status, platform::ReadResult::Status::missing);
    auto folder = platform::read_file(dir_, 100);
    EXPECT_EQ(folder.status, platform::ReadResult::Status::error);
    EXPECT_NE(folder.error.find("not a regular file"), std::string::npos) << folder.error;
}

TEST_F(AtomicFile, RemovesOnlyItsOwnStaleTemporaryFiles) {
    // Two names belong to this target's temporary files, one for the save and one for its backup.
    // Escape.txt.tmpl looks similar but lacks the dot after tmp, and the Other.txt file belongs to
    // a different save; both must stay.
    for (const char* name : {"Escape.txt", "Escape.txt.bak", "Escape.txt.tmp.12.0", "Escape.txt.bak.tmp.12.1",
                             "Other.txt.tmp.1.0", "Escape.txt.tmpl"})
        std::ofstream(dir_ / name) << "x";
    platform::remove_stale_temp_files(target_);
    std::vector<std::string> left = leftovers();
    // Directory iteration has no fixed order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Escape.txt.tmpl", "Other.txt.tmp.1.0"}));
    EXPECT_TRUE(fs::exists(target_));
}

// The record a saving process writes for its n-th save.
platform::SaveRecord numbered_record(int32_t n) {
    platform::SaveRecord r = platform::SaveRecord::fresh();
    // All the changed fields follow from n, so the expected record can be rebuilt from Coins
    // alone, and a mixture of two saves would not compare equal.
    r.Coins = n;
    r.progress_count = n * 3;
    r.hit_arr[size_t(n) % r.hit_arr.size()] = 1;
    // The list length changes with n, from 0 to 39 entries, so consecutive saves differ in size as
    // well as content. For n = 41 it holds a single 41, and progress_count is 123.
    r.inv_arr.assign(size_t(n) % 40, n);
    return r;
}

// A process that saves the game again and again, as the game does (core::SaveFile), is killed at
// random instants. After every kill the save must load as the save itself and hold a whole
// record, never older than the last one seen, and the backup the one before it (or the same,
// when the kill fell between replacing the backup and the save). Both must match the checksum
// file: the save loads as the save, and with the save gone the backup loads as the backup.
TEST_F(AtomicFile, SurvivesKillsAtAnyInstant) {
    constexpr int kills = 250;
    platform::DataFolder folder(dir_);
    ASSERT_TRUE(core::SaveFile(folder, "Escape.txt").write(numbered_record(0)));
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay_us(0, 2000);
    int32_t last = 0;
    int interrupted = 0;
    for (int k = 0; k < kills; ++k) {
        // The child reports its first finished save, so every round makes progress however
        // slow the machine is; the kill then falls at a random instant of the saves after it.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            core::SaveFile save(folder, "Escape.txt");
            for (int32_t n = last + 1;; ++n) {
                if (!save.write(numbered_record(n))) ::_exit(3);
                if (n == last + 1 && ::write(ready[1], "x", 1) != 1) ::_exit(4);
            }
        }
        ::close(ready[1]);
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the saving process stopped before its first save";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself: " << status;

        std::optional<core::SaveFile::Loaded> save = core::SaveFile(folder, "Escape.txt").load();
        ASSERT_TRUE(save && save->source == core::SaveFile::Source::save) << "after kill " << k;
        int32_t n = save->record.Coins;
        ASSERT_GE(n, last) << "after kill " << k;
        ASSERT_EQ(save->record, numbered_record(n)) << "after kill " << k;
        auto backup = platform::read_file(target_.string() + ".bak", 1 << 20);
        if (backup.status != platform::ReadResult::Status::missing) {
            auto old = platform::decode_save(backup.bytes);
            ASSERT_TRUE(old.record) << "backup after kill " << k << ": " << old.error;
            EXPECT_TRUE(old.record->Coins == n - 1 || old.record->Coins == n)
                << "backup " << old.record->Coins << " beside save " << n;
        }
        if (backup.status != platform::ReadResult::Status::missing) {
            ASSERT_TRUE(fs::exists(dir_ / "Escape.txt.sum"));
            fs::rename(target_, dir_ / "aside");
            std::optional<core::SaveFile::Loaded> kept = core::SaveFile(folder, "Escape.txt").load();
            fs::rename(dir_ / "aside", target_);
            ASSERT_TRUE(kept && kept->source == core::SaveFile::Source::backup) << "backup after kill " << k;
        }
        if (!leftovers().empty()) ++interrupted;
        last = n;
    }
    EXPECT_GE(last, kills);
    EXPECT_GT(interrupted, 0) << "no kill fell inside a save";
    core::SaveFile(folder, "Escape.txt").remove_leftovers();
    EXPECT_TRUE(leftovers().empty());
}

}  // namespace
