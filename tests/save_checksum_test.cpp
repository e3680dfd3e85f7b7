// The checksum file beside the save: silent changes to the save or the backup are caught, and a
// write stopped at any of its syncs leaves files that the checksum still vouches for.
#include "core/save_file.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "runtime/data_folder.hpp"
#include "runtime/log.hpp"
#include "formats/save_codec.hpp"
#include "support/fsync_fault.hpp"
#include "support/game_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using core::SaveFile;
using testing_support::TempDir;

platform::SaveRecord record_with(int32_t coins) {
    platform::SaveRecord r = platform::SaveRecord::fresh();
    r.Coins = coins;
    r.progress_count = 7;
    r.hit_arr[3] = 1;
    r.inv_arr = {4, 9, 2};
    return r;
}

// One bit of every byte of one file is flipped in turn (each bit position in turn too), the
// others as the game left them after two saves (the save holds 2000 coins, the backup 1000).
// CRC-32 sees every one-bit change, so no flip ever passes unnoticed as the record that was
// saved: a file beside it is taken instead, and a flipped file that is the only copy left is
// played on (it is all the player has) with the fault logged.
struct FlipCase {
    const char* name;
    const char* file;             // the file whose bits are flipped
    bool save_missing;            // the save is gone (an interrupted rewrite)
    SaveFile::Source source;      // where every start goes on from
    int32_t coins;                // what it resumes; -1: the flipped record when it decodes
    bool aside;                   // the flipped file moved to Escape.txt.bad
};

const FlipCase flip_cases[] = {
    {"save", "Escape.txt", false, SaveFile::Source::backup, 1000, true},
    {"backup_without_save", "Escape.txt.bak", true, SaveFile::Source::backup, -1, false},
    {"backup_beside_a_sound_save", "Escape.txt.bak", false, SaveFile::Source::save, 2000, false},
    {"checksum_file", "Escape.txt.sum", false, SaveFile::Source::save, 2000, false},
};

// A new file rather than a truncated one, which the file system may flush on close: thousands
// of rewrites stay quick.
void replace(const fs::path& file, const std::string& bytes) {
    fs::remove(file);
    testing_support::write_bytes(file, bytes);
}

class FlippedBit : public ::testing::TestWithParam<FlipCase> {};

TEST_P(FlippedBit, NeverPassesAsTheSavedRecord) {
    const FlipCase& c = GetParam();
    TempDir dir;
    platform::DataFolder folder(dir.path());
    ASSERT_TRUE(SaveFile(folder, "Escape.txt").write(record_with(1000)));
    ASSERT_TRUE(SaveFile(folder, "Escape.txt").write(record_with(2000)));
    const fs::path flipped = dir.path() / c.file;
    const std::string bytes = testing_support::read_bytes(flipped);
    const std::string save = testing_support::read_bytes(dir.path() / "Escape.txt");
    ASSERT_FALSE(bytes.empty());
    const platform::SaveRecord fresh = platform::SaveRecord::fresh();

    for (size_t at = 0; at < bytes.size(); ++at) {
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string changed = bytes;
        changed[at] = char(changed[at] ^ (1 << (at % 8)));
        replace(flipped, changed);
        if (c.save_missing) fs::remove(dir.path() / "Escape.txt");

        platform::log::Capture log;
        const std::optional<SaveFile::Loaded> loaded = SaveFile(folder, "Escape.txt").load();
        ASSERT_TRUE(loaded);
        const std::optional<platform::SaveRecord> flipped_record =
            platform::decode_save(std::vector<uint8_t>(changed.begin(), changed.end())).record;
        if (c.coins >= 0) {
            ASSERT_EQ(loaded->source, c.source);
            ASSERT_EQ(loaded->record, record_with(c.coins));
        } else if (flipped_record) {
            ASSERT_EQ(loaded->source, c.source);
            ASSERT_EQ(loaded->record, *flipped_record);
            ASSERT_TRUE(log.contains(platform::log::Level::error,
                                     "Escape.txt.bak: does not match Escape.txt.sum (changed or damaged since it was saved); "
                                     "no file matches it, so the game goes on from this one"));
        } else {
            ASSERT_EQ(loaded->source, SaveFile::Source::fresh);
            ASSERT_EQ(loaded->record, fresh);
        }
        ASSERT_EQ(fs::exists(dir.path() / "Escape.txt.bad"), c.aside);
        if (c.aside) {
            EXPECT_EQ(testing_support::read_bytes(dir.path() / "Escape.txt.bad"), changed);
            fs::remove(dir.path() / "Escape.txt.bad");
        }
        if (std::string(c.file) == "Escape.txt.sum") {
            ASSERT_TRUE(log.contains(platform::log::Level::warning, "Escape.txt.sum: ignored: not a checksum line"));
        }
        replace(flipped, bytes);
        if (flipped.filename() != "Escape.txt" && !fs::exists(dir.path() / "Escape.txt")) replace(dir.path() / "Escape.txt", save);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBit, FlippedBit, ::testing::ValuesIn(flip_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another build (or an older one) saved twice without writing the checksum file: neither file
// matches its line any more, and the newer game, the save, is played on; the next save vouches
// for the files again.
TEST(SaveChecksum, ALineOlderThanBothFilesGoesOnFromTheSave) {
    TempDir dir;
    platform::DataFolder folder(dir.path());
    ASSERT_TRUE(SaveFile(folder, "Escape.txt").write(record_with(1000)));
    ASSERT_TRUE(SaveFile(folder, "Escape.txt").write(record_with(2000)));
    const auto bytes_of = [](const platform::SaveRecord& r) {
        const std::vector<uint8_t> b = platform::encode_save(r);
        return std::string(b.begin(), b.end());
    };
    replace(dir.path() / "Escape.txt.bak", bytes_of(record_with(3000)));
    replace(dir.path() / "Escape.txt", bytes_of(record_with(4000)));
    {
        platform::log::Capture log;
        SaveFile save(folder, "Escape.txt");
        const std::optional<SaveFile::Loaded> loaded = save.load();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->source, SaveFile::Source::save);
        EXPECT_EQ(loaded->record, record_with(4000));
        EXPECT_TRUE(log.contains(platform::log::Level::error,
                                 "Escape.txt: does not match Escape.txt.sum (changed or damaged since it was saved); "
                                 "no file matches it, so the game goes on from this one"));
        EXPECT_FALSE(fs::exists(dir.path() / "Escape.txt.bad"));
        ASSERT_TRUE(save.write(record_with(5000)));
    }
    platform::log::Capture log;
    const std::optional<SaveFile::Loaded> loaded = SaveFile(folder, "Escape.txt").load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->source, SaveFile::Source::save);
    EXPECT_EQ(loaded->record, record_with(5000));
    EXPECT_FALSE(log.contains(platform::log::Level::error, "Escape.txt"));
}

// What the checksum adds: a coin count with one bit flipped (2000 -> 2002) still decodes.
TEST(SaveChecksum, AFlippedCoinBitDecodesWithoutIt) {
    std::vector<uint8_t> bytes = platform::encode_save(record_with(2000));
    const uint8_t coins[] = {0xd0, 0x07, 0x00, 0x00};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(coins), std::end(coins));
    ASSERT_NE(at, bytes.end());
    *at ^= 0x02;
    const platform::DecodeResult decoded = platform::decode_save(bytes);
    ASSERT_TRUE(decoded.record) << decoded.error;
    EXPECT_EQ(decoded.record->Coins, 2002);
}

// A write that meets a full disk or a kill at any of its syncs (the save's temporary file, the
// checksum file's temporary file, the folder after each rename) leaves the save loading as
// itself, old or new, and the backup loading as itself once the save is gone.
TEST(SaveChecksum, AWriteStoppedAtAnySyncLeavesFilesItVouchesFor) {
    int syncs_per_write = 0;
    {
        TempDir dir;
        platform::DataFolder folder(dir.path());
        ASSERT_TRUE(SaveFile(folder, "Escape.txt").write(record_with(1)));
        const int before = testing_support::syncs_so_far();
        ASSERT_TRUE(SaveFile(folder, "Escape.txt").write(record_with(2)));
        syncs_per_write = testing_support::syncs_so_far() - before;
    }
    ASSERT_GE(syncs_per_write, 4);
    for (const testing_support::SyncFault fault : {testing_support::SyncFault::disk_full, testing_support::SyncFault::kill}) {
        for (int nth = 1; nth <= syncs_per_write; ++nth) {
            SCOPED_TRACE(std::string(fault == testing_support::SyncFault::kill ? "killed" : "disk full") + " at sync " +
                         std::to_string(nth));
            TempDir dir;
            platform::DataFolder folder(dir.path());
            ASSERT_TRUE(SaveFile(folder, "Escape.txt").write(record_with(1)));
            ASSERT_TRUE(SaveFile(folder, "Escape.txt").write(record_with(2)));
            if (fault == testing_support::SyncFault::kill) {
                const pid_t pid = ::fork();
                ASSERT_GE(pid, 0);
                if (pid == 0) {
                    testing_support::fault_at_sync(nth, fault);
                    SaveFile(folder, "Escape.txt").write(record_with(3));
                    ::_exit(0);
                }
                int status = 0;
                ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                ASSERT_TRUE(WIFSIGNALED(status)) << "the write was not killed";
            } else {
                platform::log::Capture log;
                testing_support::fault_at_sync(nth, fault);
                EXPECT_FALSE(SaveFile(folder, "Escape.txt").write(record_with(3)));
            }
            SaveFile(folder, "Escape.txt").remove_leftovers();

            platform::log::Capture log;
            const std::optional<SaveFile::Loaded> save = SaveFile(folder, "Escape.txt").load();
            ASSERT_TRUE(save);
            ASSERT_EQ(save->source, SaveFile::Source::save);
            EXPECT_TRUE(save->record == record_with(2) || save->record == record_with(3)) << save->record.Coins;
            fs::remove(dir.path() / "Escape.txt");
            const std::optional<SaveFile::Loaded> backup = SaveFile(folder, "Escape.txt").load();
            ASSERT_TRUE(backup);
            ASSERT_EQ(backup->source, SaveFile::Source::backup);
            EXPECT_TRUE(backup->record == record_with(1) || backup->record == record_with(2)) << backup->record.Coins;
            EXPECT_FALSE(log.contains(platform::log::Level::error, "does not match"));
        }
    }
}

}  // namespace
