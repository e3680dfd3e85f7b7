// SaveGame, LoadGame and ResetData on real files: the round trip, a damaged save at start-up,
// a failed write, and a new game's reset.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "support/fsync_fault.hpp"
#include "support/game_fixture.hpp"

using core::Global;
using platform::SaveRecord;
using testing_support::GameRun;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A record that differs from a new game in every field.
SaveRecord played_record(int coins) {
    SaveRecord r = SaveRecord::fresh();
    r.hit_arr[1] = r.obj_eff_arr1[2] = r.obj_arr[3] = r.seen_arr[4] = r.code_arr[5] = r.door_arr[314] = 1;
    r.book_arr[0] = 1;
    r.inv_arr = {0, 4, 0, 8, 15, 16, 23};
    r.resume = true;
    r.Coins = coins;
    r.progress_count = 9;
    r.video_activated = r.area_activated = r.book_activated = true;
    return r;
}

struct SaveTest : ::testing::Test {
    TempDir dir;
    fs::path file(const char* suffix = "") const { return dir.path() / (std::string("Escape.txt") + suffix); }
};

TEST_F(SaveTest, SaveThenLoadRestoresEveryField) {
    GameRun run(dir.path());
    run.start();
    const SaveRecord played = played_record(55);
    Global::apply_save_data(played);
    run.global().SaveGame();
    EXPECT_EQ(testing_support::read_save(file()), played);

    Global::reset_class_state();
    ASSERT_NE(Global::save_data(), played);
    platform::log::Capture log;
    run.global().LoadGame();
    EXPECT_EQ(Global::save_data(), played);
    EXPECT_EQ(Global::inv_arr.size(), 7u);
    EXPECT_TRUE(Global::door_arr[314]);
    EXPECT_EQ(log.count(platform::log::Level::error), 0u);
}

TEST_F(SaveTest, EverySaveKeepsThePreviousOneAsBackup) {
    GameRun run(dir.path());
    run.start();  // writes the new game's save
    Global::Coins = 5;
    run.global().SaveGame();
    Global::Coins = 6;
    run.global().SaveGame();
    EXPECT_EQ(testing_support::read_save(file())->Coins, 6);
    EXPECT_EQ(testing_support::read_save(file(".bak"))->Coins, 5);
}

// A save that cannot be read at start-up: kept as .bad, the game goes on from the backup when
// that reads, else from a new game, and a valid save is written at once.
struct DamagedCase {
    const char* what;
    std::string save;                    // bytes of the damaged save
    std::optional<std::string> backup;   // bytes of the backup; none: no backup file
    bool from_backup;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.what; }

std::string bytes_of(const SaveRecord& r) {
    const std::vector<uint8_t> b = platform::encode_save(r);
    return std::string(b.begin(), b.end());
}

SaveRecord long_inventory(size_t entries) {
    SaveRecord r = played_record(1);
    r.inv_arr.assign(entries, 0);
    return r;
}

std::string truncated(const SaveRecord& r) {
    std::string b = bytes_of(r);
    return b.substr(0, b.size() / 2);
}

class DamagedSave : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSave, IsKeptAsideAndTheGameGoesOn) {
    const DamagedCase& c = GetParam();
    TempDir dir;
    const fs::path save = dir.path() / "Escape.txt";
    testing_support::write_bytes(save, c.save);
    if (c.backup) testing_support::write_bytes(dir.path() / "Escape.txt.bak", *c.backup);

    platform::log::Capture log;
    GameRun run(dir.path());
    run.start();

    const SaveRecord expected = c.from_backup ? played_record(42) : SaveRecord::fresh();
    EXPECT_EQ(Global::save_data(), expected);
    EXPECT_EQ(testing_support::read_bytes(dir.path() / "Escape.txt.bad"), c.save);
    EXPECT_EQ(testing_support::read_save(save), expected);
    EXPECT_TRUE(log.contains(platform::log::Level::error, "Escape.txt: cannot be read: "));
    EXPECT_TRUE(log.contains("load game"));
    // The backup is never replaced by the damaged file.
    if (c.backup) {
        EXPECT_EQ(testing_support::read_bytes(dir.path() / "Escape.txt.bak"), *c.backup);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSave,
    ::testing::Values(DamagedCase{"garbage_with_good_backup", "not a save at all", bytes_of(played_record(42)), true},
                      DamagedCase{"truncated_with_good_backup", truncated(played_record(7)), bytes_of(played_record(42)), true},
                      DamagedCase{"empty_with_good_backup", "", bytes_of(played_record(42)), true},
                      DamagedCase{"garbage_with_damaged_backup", "not a save", truncated(played_record(42)), false},
                      DamagedCase{"garbage_without_backup", "not a save", std::nullopt, false},
                      DamagedCase{"inventory_past_the_strip_with_good_backup", bytes_of(long_inventory(65536)),
                                  bytes_of(played_record(42)), true}),
    [](const auto& info) { return std::string(info.param.what); });

// The first save after a damaged one is interrupted: no save file is left, only the backup. The
// next start resumes the backup, like a damaged save, and never starts a new game over it.
struct InterruptedCase {
    const char* what;
    testing_support::SyncFault fault;
};

class InterruptedRewrite : public ::testing::TestWithParam<InterruptedCase> {};

TEST_P(InterruptedRewrite, TheNextStartResumesTheBackup) {
    TempDir dir;
    const fs::path save = dir.path() / "Escape.txt", backup = dir.path() / "Escape.txt.bak";
    testing_support::write_bytes(save, "not a save at all");
    testing_support::write_save(backup, played_record(42));

    if (GetParam().fault == testing_support::SyncFault::kill) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            GameRun run(dir.path());
            testing_support::fault_at_sync(1, testing_support::SyncFault::kill);
            run.start();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the first save was not interrupted";
    } else {
        platform::log::Capture log;
        GameRun run(dir.path());
        testing_support::fault_at_sync(1, GetParam().fault);
        run.start();
        EXPECT_TRUE(log.contains(platform::log::Level::error, "Escape.txt: not saved: "));
    }
    ASSERT_FALSE(fs::exists(save));
    ASSERT_EQ(testing_support::read_bytes(dir.path() / "Escape.txt.bad"), "not a save at all");

    platform::log::Capture log;
    GameRun run(dir.path());
    run.start();
    EXPECT_TRUE(log.contains(platform::log::Level::warning, "Escape.txt: missing beside its backup"));
    EXPECT_TRUE(log.contains(platform::log::Level::warning, "going on from Escape.txt.bak"));
    EXPECT_FALSE(log.contains("save file not exist"));
    EXPECT_EQ(Global::save_data(), played_record(42));
    EXPECT_TRUE(Global::resume);  // the title offers Resume
    EXPECT_EQ(testing_support::read_save(save), played_record(42));
    EXPECT_EQ(testing_support::read_save(backup), played_record(42));
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptedRewrite,
                         ::testing::Values(InterruptedCase{"killed_at_the_first_sync", testing_support::SyncFault::kill},
                                           InterruptedCase{"disk_full", testing_support::SyncFault::disk_full}),
                         [](const auto& info) { return std::string(info.param.what); });

// Things other than a regular file at the save's or the backup's name. Each maker returns false
// when this machine cannot make that kind (a device node needs privileges).
struct OddKind {
    const char* what;  // as the log line names it
    std::function<bool(const fs::path&)> make;
};

const OddKind odd_kinds[] = {
    {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
    {"dangling_link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere", p); return true; }},
    {"link_to_folder",
     [](const fs::path& p) {
         fs::create_directories(p.parent_path() / "elsewhere");
         fs::create_symlink(p.parent_path() / "elsewhere", p);
         return true;
     }},
    {"folder",
     [](const fs::path& p) {
         fs::create_directories(p / "inside");
         return true;
     }},
    {"device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0; }},
    {"socket",
     [](const fs::path& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string name = p.string();
         if (fd < 0 || name.size() >= sizeof address.sun_path) return false;
         name.copy(address.sun_path, name.size());
         const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
         ::close(fd);
         return made;
     }},
};

mode_t kind_at(const fs::path& p) {
    struct stat info {};
    return ::lstat(p.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

struct OddPlace {
    const char* what;
    const char* odd;                   // the name the odd file has
    std::optional<SaveRecord> save;    // the save beside it, when the odd file is the backup
    std::optional<SaveRecord> backup;  // the backup beside it, when the odd file is the save
    SaveRecord resumed;
};

// Built when used: records made during static start-up would come before the codec's own tables.
std::vector<OddPlace> odd_places() {
    return {
    {"save_beside_a_good_backup", "Escape.txt", std::nullopt, played_record(42), played_record(42)},
    {"save_without_backup", "Escape.txt", std::nullopt, std::nullopt, SaveRecord::fresh()},
    {"backup_beside_a_good_save", "Escape.txt.bak", played_record(7), std::nullopt, played_record(7)},
    {"backup_without_save", "Escape.txt.bak", std::nullopt, std::nullopt, SaveRecord::fresh()},
    };
}

// Never opened (a FIFO would block the start), moved aside as .bad, and the game saves again.
TEST(OddFiles, AreMovedAsideAndTheGameSaves) {
    for (const OddPlace& place : odd_places()) {
        for (const OddKind& kind : odd_kinds) {
            SCOPED_TRACE(std::string(place.what) + " / " + kind.what);
            TempDir dir;
            const fs::path save = dir.path() / "Escape.txt", backup = dir.path() / "Escape.txt.bak";
            if (!kind.make(dir.path() / place.odd)) {
                ADD_FAILURE() << "cannot make a " << kind.what << " here";
                continue;
            }
            const mode_t odd_mode = kind_at(dir.path() / place.odd);
            if (place.save) testing_support::write_save(save, *place.save);
            if (place.backup) testing_support::write_save(backup, *place.backup);

            platform::log::Capture log;
            GameRun run(dir.path());
            run.start();
            Global::Coins += 1;
            run.global().SaveGame();

            EXPECT_TRUE(log.contains(platform::log::Level::error,
                                     std::string(place.odd) + ": cannot be read: "));
            EXPECT_TRUE(log.contains(platform::log::Level::error, "not a regular file ("));
            EXPECT_EQ(kind_at(dir.path() / "Escape.txt.bad"), odd_mode);
            SaveRecord now = place.resumed;
            now.Coins += 1;
            EXPECT_EQ(testing_support::read_save(save), now);
            EXPECT_EQ(kind_at(save), S_IFREG);
            // The backup is a regular file holding a good earlier state, never the odd file.
            EXPECT_EQ(kind_at(backup), S_IFREG);
            EXPECT_TRUE(testing_support::read_save(backup).has_value());
            if (place.backup) {
                EXPECT_EQ(testing_support::read_save(backup), *place.backup);
            }
        }
    }
}

// A folder that appears at either name while the game runs is moved aside at the next save,
// with a number when a .bad is already there, and that save and the ones after it succeed.
TEST_F(SaveTest, AFolderInTheWayIsMovedAsideWithANumber) {
    testing_support::write_bytes(file(".bad"), "an older damaged save");
    GameRun run(dir.path());
    run.start();
    fs::remove(file());
    fs::create_directories(file() / "inside");
    platform::log::Capture log;
    Global::Coins = 5;
    run.global().SaveGame();
    EXPECT_TRUE(log.contains(platform::log::Level::error, "Escape.txt: cannot be read: not a regular file (a folder); kept as Escape.txt.bad.1"));
    EXPECT_EQ(testing_support::read_save(file())->Coins, 5);

    fs::remove(file(".bak"));
    fs::create_directories(file(".bak") / "inside");
    Global::Coins = 6;
    run.global().SaveGame();
    Global::Coins = 7;
    run.global().SaveGame();
    EXPECT_TRUE(fs::is_directory(file(".bad.1") / "inside"));
    EXPECT_TRUE(fs::is_directory(file(".bad.2") / "inside"));
    EXPECT_EQ(testing_support::read_bytes(file(".bad")), "an older damaged save");
    EXPECT_EQ(testing_support::read_save(file())->Coins, 7);
    EXPECT_EQ(testing_support::read_save(file(".bak"))->Coins, 6);
}

// A flipped bit in a coin count still decodes as a valid record; the checksum file beside the save
// catches it, and the game goes on from the backup. Without a checksum file, or with one that
// fails its own check, nothing is checked.
TEST_F(SaveTest, TheChecksumCatchesASilentlyChangedSave) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& sum)> sum;  // what becomes of the checksum file
        bool caught;
    } cases[] = {
        {"checksum in place", [](const fs::path&) {}, true},
        {"no checksum file", [](const fs::path& sum) { fs::remove(sum); }, false},
        {"checksum file damaged", [](const fs::path& sum) { testing_support::write_bytes(sum, "0000 not a sum\n"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path save = dir.path() / "Escape.txt";
        {
            GameRun run(dir.path());
            run.start();
            Global::Coins = 1000;
            run.global().SaveGame();
            Global::Coins = 708529245;
            run.global().SaveGame();
        }
        // 708529245 (0x2a3b4c5d) becomes 708529247: one bit of the Int32 member value.
        std::string bytes = testing_support::read_bytes(save);
        const std::string coins("\x5d\x4c\x3b\x2a", 4);
        const size_t at = bytes.find(coins);
        ASSERT_NE(at, std::string::npos);
        bytes[at] ^= 0x02;
        testing_support::write_bytes(save, bytes);
        ASSERT_EQ(testing_support::read_save(save)->Coins, 708529247);
        c.sum(dir.path() / "Escape.txt.sum");

        platform::log::Capture log;
        GameRun run(dir.path());
        run.start();
        EXPECT_EQ(Global::Coins, c.caught ? 1000 : 708529247);
        EXPECT_EQ(log.contains(platform::log::Level::error, "Escape.txt: cannot be read: does not match Escape.txt.sum"),
                  c.caught);
        EXPECT_EQ(fs::exists(dir.path() / "Escape.txt.bad"), c.caught);
        // The record's own bytes are what the codec writes: the check lives beside it.
        EXPECT_EQ(testing_support::read_bytes(save), bytes_of(Global::save_data()));
    }
}

TEST_F(SaveTest, LoadingWithoutASaveKeepsTheState) {
    GameRun run(dir.path());
    run.start();
    fs::remove(file());
    Global::Coins = 77;
    platform::log::Capture log;
    run.global().LoadGame();
    EXPECT_TRUE(log.contains("There is no save data!"));
    EXPECT_EQ(Global::Coins, 77);
}

TEST_F(SaveTest, ResetClearsTheGameButKeepsCoinsAndUnlocks) {
    testing_support::write_save(file(), played_record(30));
    GameRun run(dir.path());
    run.start();
    run.global().SaveGame();  // now there is a backup too
    ASSERT_TRUE(fs::exists(file(".bak")));

    platform::log::Capture log;
    run.global().ResetData();
    EXPECT_TRUE(log.contains("Data reset complete!"));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(file(".bak")));

    SaveRecord expected = SaveRecord::fresh();
    expected.book_arr[0] = 1;
    expected.Coins = 30;
    expected.video_activated = expected.area_activated = expected.book_activated = true;
    EXPECT_EQ(Global::save_data(), expected);

    // Until the next save there is nothing to load.
    log.clear();
    run.global().LoadGame();
    EXPECT_TRUE(log.contains("There is no save data!"));
    EXPECT_EQ(Global::save_data(), expected);
}

TEST_F(SaveTest, ResetWithoutASaveChangesNothing) {
    GameRun run(dir.path());
    run.start();
    fs::remove(file());
    Global::apply_save_data(played_record(3));
    platform::log::Capture log;
    run.global().ResetData();
    EXPECT_FALSE(log.contains("Data reset complete!"));
    EXPECT_EQ(Global::save_data(), played_record(3));
}

}  // namespace
