/*
 * Checks how a data folder turns file names into paths and what it answers when files are looked
 * up, read and deleted. The name tests only compare text and touch no disk. The others work on
 * real files below a temporary folder that is emptied before and after each test. A folder comes
 * into being through path_of or ensure_created, not through the constructor, so tests that place
 * files in it call one of these first.
 */
#include "runtime/data_folder.hpp"

#include <fstream>

#include <gtest/gtest.h>

namespace {

using platform::DataFolder;
namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so different tests of this fixture do not
        // share a folder even when they run at the same time.
        base_ = fs::path(::testing::TempDir()) /
                ("data_folder_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted earlier run may have left; removing a path that does not exist is
        // no error.
        fs::remove_all(base_);
        fs::create_directories(base_);
    }
    void TearDown() override { fs::remove_all(base_); }

    // Binary mode keeps zero bytes and line ends as given. The parent folder must already exist,
    // since a stream creates none. The temporary stream is closed at the end of the statement, so
    // the file is complete on return.
    static void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    fs::path base_;
};

TEST(DataFolderNames, OnlyPlainNamesInsideTheFolder) {
    struct Row {
        // A std::string and not a char pointer, because one row holds a zero byte. Its length of
        // 11 is given explicitly; read as a C string it would end at "Escape", a valid name.
        std::string name;
        bool valid;
    };
    const Row rows[] = {
        {"Escape.txt", true},
        {"Escape.txt.bak", true},
        {".hidden", true},
        {"name with spaces", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../Escape.txt", false},
        {"a..b", false},
        {"sub/Escape.txt", false},
        {"/etc/passwd", false},
        {"dir\\file", false},
        {std::string("Escape\0.txt", 11), false},
    };
    for (const Row& row : rows) EXPECT_EQ(DataFolder::valid_name(row.name), row.valid) << row.name;
}

// An absolute xdg path wins. A relative, empty or unset one falls back to .local/share under home,
// and without a home there is no folder. A bad game name gives none even when both paths are good.
TEST(DataFolderNames, UserFolderFollowsTheXdgRules) {
    struct Row {
        const char* game;
        const char* xdg;
        const char* home;
        const char* expected;  // null: no folder
    };
    const Row rows[] = {
        {"escape", "/data", "/home/u", "/data/escape"},
        {"escape", "relative/data", "/home/u", "/home/u/.local/share/escape"},
        {"escape", "", "/home/u", "/home/u/.local/share/escape"},
        {"escape", nullptr, "/home/u", "/home/u/.local/share/escape"},
        {"escape", nullptr, nullptr, nullptr},
        {"escape", nullptr, "", nullptr},
        {"../escape", "/data", "/home/u", nullptr},
    };
    for (const Row& row : rows) {
        auto folder = DataFolder::user_folder(row.game, row.xdg, row.home);
        if (row.expected) {
            // Null pointers are replaced by text because streaming a null char pointer is
            // undefined.
            ASSERT_TRUE(folder.has_value()) << row.game << " " << (row.xdg ? row.xdg : "(unset)");
            EXPECT_EQ(*folder, fs::path(row.expected));
        } else {
            EXPECT_FALSE(folder.has_value()) << row.game << " " << (row.home ? row.home : "(unset)");
        }
    }
}

TEST_F(DataFolderTest, CreatedOnFirstUseThenFilesRoundTrip) {
    // Neither level exists yet, so the first use has to create the parent as well.
    DataFolder folder(base_ / "nested" / "escape");
    EXPECT_FALSE(folder.exists("Escape.txt"));
    EXPECT_FALSE(fs::exists(folder.root())) << "constructing must not create the folder";

    fs::path file;
    std::string error;
    // This call creates the folder but not the file, which is written below through the returned
    // path.
    ASSERT_TRUE(folder.path_of("Escape.txt", file, error)) << error;
    EXPECT_TRUE(fs::is_directory(folder.root()));
    EXPECT_EQ(file, folder.root() / "Escape.txt");

    // Nine bytes with a zero in the middle: a read that stopped at the zero would return only
    // four.
    put(file, std::string("save\0data", 9));
    EXPECT_TRUE(folder.exists("Escape.txt"));
    platform::ReadResult read = folder.read("Escape.txt", 1024);
    ASSERT_EQ(read.status, platform::ReadResult::Status::ok) << read.error;
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), std::string("save\0data", 9));

    ASSERT_TRUE(folder.remove("Escape.txt", error)) << error;
    EXPECT_FALSE(folder.exists("Escape.txt"));
    EXPECT_TRUE(folder.remove("Escape.txt", error)) << "deleting a missing file succeeds";
    EXPECT_EQ(folder.read("Escape.txt", 1024).status, platform::ReadResult::Status::missing);
}

// A plain file stands where the parent folder would have to be, so creation fails whatever rights
// the test runs with.
TEST_F(DataFolderTest, FolderThatCannotBeCreatedGivesTheReason) {
    put(base_ / "plain_file", "x");
    DataFolder folder(base_ / "plain_file" / "escape");
    fs::path file;
    std::string error;
    EXPECT_FALSE(folder.path_of("Escape.txt", file, error));
    EXPECT_NE(error.find("cannot create the data folder"), std::string::npos) << error;
}

TEST_F(DataFolderTest, BadNamesNeverReachFilesOutsideTheFolder) {
    DataFolder folder(base_ / "escape");
    std::string error;
    ASSERT_TRUE(folder.ensure_created(error)) << error;
    // Both targets really exist, so a refusal below can only come from the name and not from a
    // missing file.
    put(base_ / "outside.txt", "keep me");
    fs::create_directories(folder.root() / "sub");
    put(folder.root() / "sub" / "inner.txt", "keep me too");

    for (std::string_view name : {"../outside.txt", "sub/inner.txt", "..", ""}) {
        EXPECT_FALSE(folder.exists(name)) << name;
        platform::ReadResult read = folder.read(name, 1024);
        // A bad name is an error and not "missing", and deleting it fails, whereas deleting an
        // absent file with a good name succeeds.
        EXPECT_EQ(read.status, platform::ReadResult::Status::error) << name;
        EXPECT_NE(read.error.find("not a plain file name"), std::string::npos) << read.error;
        EXPECT_FALSE(folder.remove(name, error)) << name;
        fs::path file;
        EXPECT_FALSE(folder.path_of(name, file, error)) << name;
    }
    EXPECT_TRUE(fs::exists(base_ / "outside.txt"));
    EXPECT_TRUE(fs::exists(folder.root() / "sub" / "inner.txt"));
}

// The two answers differ on purpose: exists is false because this is no file, but read reports an
// error and not "missing", so a caller can tell a blocked name from a first start.
TEST_F(DataFolderTest, FolderWithTheSaveNameIsNotAFile) {
    DataFolder folder(base_);
    fs::create_directories(base_ / "Escape.txt");
    EXPECT_FALSE(folder.exists("Escape.txt"));
    platform::ReadResult read = folder.read("Escape.txt", 1024);
    EXPECT_EQ(read.status, platform::ReadResult::Status::error);
}

}  // namespace
