// SaveGame, LoadGame and ResetData on real files: the round trip, a damaged save at start-up,
// a failed write, and a new game's reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/Global.hpp"
#include "platform/log.hpp"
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
                      DamagedCase{"garbage_without_backup", "not a save", std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SaveTest, AMissingSaveIsNotRestoredFromABackup) {
    testing_support::write_save(file(".bak"), played_record(42));
    platform::log::Capture log;
    GameRun run(dir.path());
    run.start();
    EXPECT_TRUE(log.contains("save file not exist"));
    EXPECT_EQ(Global::save_data(), SaveRecord::fresh());
    EXPECT_EQ(testing_support::read_save(file()), SaveRecord::fresh());
}

TEST_F(SaveTest, AFailedWriteIsLoggedAndKeepsTheOldSave) {
    GameRun run(dir.path());
    run.start();
    Global::Coins = 5;
    run.global().SaveGame();
    // A folder where the backup goes makes the write fail before the save is replaced.
    fs::remove(file(".bak"));
    fs::create_directories(file(".bak") / "in_the_way");

    platform::log::Capture log;
    Global::Coins = 6;
    run.global().SaveGame();
    EXPECT_TRUE(log.contains(platform::log::Level::error, "Escape.txt: not saved: "));
    EXPECT_EQ(testing_support::read_save(file())->Coins, 5);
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
