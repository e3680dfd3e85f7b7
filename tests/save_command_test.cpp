// `escape save dump|check`, run in-process: the JSON read back against the record, and the
// exit status and the one reason line for each kind of bad file or bad usage.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "formats/save_codec.hpp"
#include "support/tool_command.hpp"

namespace fs = std::filesystem;
using platform::SaveRecord;
using Bytes = std::vector<uint8_t>;

namespace {

using Outcome = testing_support::ToolOutcome;
using testing_support::run_tool;

// Every table with its own entries set (first, last and inner ones), so a table printed under
// the wrong name or an index off by one shows.
SaveRecord sample_record() {
    SaveRecord r = SaveRecord::fresh();
    std::vector<uint8_t>* tables[] = {&r.hit_arr, &r.obj_eff_arr1, &r.obj_arr, &r.seen_arr,
                                      &r.code_arr, &r.door_arr, &r.book_arr};
    // Table t starts at index t and steps by 7 + t, which gives each of the seven tables its own
    // pattern. For book_arr, t is 6 and the step 13, so of its 25 entries 6 and 19 are set, and
    // table.back() adds 24.
    for (size_t t = 0; t < std::size(tables); ++t) {
        std::vector<uint8_t>& table = *tables[t];
        for (size_t i = t; i < table.size(); i += 7 + t) table[i] = 1;
        table.back() = 1;
    }
    // The loop starts door_arr at 5, so index 0 is set by hand to cover a first entry outside
    // hit_arr as well.
    r.door_arr[0] = 1;
    // Six entries where a fresh record has five, with zeros inside and at the end, a negative and
    // the largest int32_t: a dump that dropped zeros, assumed a fixed length or narrowed the
    // numbers would not compare equal.
    r.inv_arr = {12, 0, -3, 2147483647, 7, 0};
    r.resume = true;
    r.Coins = -250;
    r.progress_count = 41;
    r.video_activated = true;
    r.area_activated = false;
    r.book_activated = true;
    return r;
}

// Reads a table back from {"length": N, "set": [...]}, checking the set is sorted and in range.
std::vector<uint8_t> table_from(const nlohmann::json& j, const char* name) {
    // The checks here are EXPECT, since gtest's ASSERT macros need a function returning void.
    // Requiring exactly two keys makes an extra one fail too.
    EXPECT_EQ(j.size(), 2u) << name;
    std::vector<uint8_t> table(j.at("length").get<size_t>(), 0);
    // Starting at -1 lets index 0 pass the strict comparison, while a repeated index still fails
    // it.
    long previous = -1;
    for (const auto& index : j.at("set")) {
        const long i = index.get<long>();
        EXPECT_GT(i, previous) << name << ": set not sorted or repeats";
        EXPECT_LT(size_t(i), table.size()) << name;
        // EXPECT only records a failure and goes on, so this skip is what keeps a bad index from
        // writing outside the table. A negative one becomes huge as size_t and is caught as well.
        // previous stays as it was: for 3, 2, 5 only the 2 is reported.
        if (i <= previous || size_t(i) >= table.size()) continue;
        table[size_t(i)] = 1;
        previous = i;
    }
    return table;
}

// Rebuilds the record purely from the printed names, so two tables printed under each other's
// names come back swapped and the comparison with the original fails. A missing key makes at()
// throw, which gtest reports as a failure of the test.
SaveRecord record_from(const nlohmann::json& j) {
    SaveRecord r;
    r.hit_arr = table_from(j.at("hit_arr"), "hit_arr");
    r.obj_eff_arr1 = table_from(j.at("obj_eff_arr1"), "obj_eff_arr1");
    r.obj_arr = table_from(j.at("obj_arr"), "obj_arr");
    r.seen_arr = table_from(j.at("seen_arr"), "seen_arr");
    r.code_arr = table_from(j.at("code_arr"), "code_arr");
    r.door_arr = table_from(j.at("door_arr"), "door_arr");
    r.book_arr = table_from(j.at("book_arr"), "book_arr");
    r.inv_arr = j.at("inv_arr").get<std::vector<int32_t>>();
    r.resume = j.at("resume").get<bool>();
    r.Coins = j.at("Coins").get<int32_t>();
    r.progress_count = j.at("progress_count").get<int32_t>();
    r.video_activated = j.at("video_activated").get<bool>();
    r.area_activated = j.at("area_activated").get<bool>();
    r.book_activated = j.at("book_activated").get<bool>();
    return r;
}

// Gives each test its own temporary directory, so tests that use the same file name, such as
// Escape.dat, cannot see each other's files.
class SaveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "escape_save_command_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern holds the real directory name only
        // after this call succeeds.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string write(const std::string& name, const Bytes& bytes) {
        const fs::path p = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Empty bytes still create the file,
        // with length zero.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p.string();
    }

    fs::path dir_;
};

TEST_F(SaveCommand, DumpPrintsEveryFieldByName) {
    const SaveRecord record = sample_record();
    const std::string file = write("Escape.dat", platform::encode_save(record));

    const Outcome o = run_tool({"save", "dump", file});
    // Fatal on purpose: parsing the output of a failed run would throw and hide the message in
    // o.err.
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const nlohmann::json j = nlohmann::json::parse(o.out);  // one object, nothing else
    ASSERT_TRUE(j.is_object());
    // Seven tables, the inventory list, two numbers and four flags make 14. record_from never
    // looks at keys it doesn't know, so this count is what catches an extra field.
    EXPECT_EQ(j.size(), 14u);
    EXPECT_EQ(record_from(j), record);
    // Looping over a JSON object visits its values, so table_from alone would also accept a set
    // printed as an object.
    EXPECT_TRUE(j.at("hit_arr").at("set").is_array());
    EXPECT_EQ(j.at("book_arr").at("length"), 25);
}

TEST_F(SaveCommand, DumpOfAFreshSaveHasEmptySets) {
    const std::string file = write("Escape.dat", platform::encode_save(SaveRecord::fresh()));
    const Outcome o = run_tool({"save", "dump", file});
    ASSERT_EQ(o.status, 0) << o.err;
    const nlohmann::json j = nlohmann::json::parse(o.out);
    // An empty set must still be printed as [] with the full length beside it. JSON objects
    // compare by content, so key order and spacing in the output don't matter here.
    EXPECT_EQ(j.at("door_arr"), nlohmann::json::parse(R"({"length": 315, "set": []})"));
    EXPECT_EQ(j.at("inv_arr"), nlohmann::json::parse("[0, 0, 0, 0, 0]"));
    EXPECT_EQ(record_from(j), SaveRecord::fresh());
}

TEST_F(SaveCommand, CheckAcceptsAValidSave) {
    const std::string file = write("Escape.dat", platform::encode_save(sample_record()));
    const Outcome o = run_tool({"save", "check", file});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, file + ": ok\n");
    EXPECT_EQ(o.err, "");
}

// Each bad file, through both sub-commands: status 1, nothing on standard output, one line on
// standard error naming the file and the reason.
TEST_F(SaveCommand, RefusesBadFilesWithTheReason) {
    const Bytes valid = platform::encode_save(sample_record());
    const Bytes truncated(valid.begin(), valid.begin() + long(valid.size() / 2));
    Bytes noise(600);
    std::mt19937 rng(7);
    // The fixed seed gives the same 600 bytes on each run, so a failure can be reproduced.
    for (uint8_t& b : noise) b = uint8_t(rng());
    Bytes flipped = valid;
    flipped[0] ^= 0xff;  // the header record's type

    const std::string oversized = (dir_ / "huge.dat").string();
    std::ofstream(oversized).put('\0');
    // resize_file needs an existing file, hence the single byte put there first. The new length is
    // 16777217 bytes, one more than 16 MiB.
    fs::resize_file(oversized, (16u << 20) + 1);  // sparse: costs no disk
    fs::create_directory(dir_ / "folder.dat");

    struct Case {
        const char* what;
        std::string file;
        std::string reason;  // the whole line after "FILE: "; when empty, a part of it:
        std::string contains;
    };
    // The expected reasons come from decode_save on the same bytes, so the codec's wording can
    // change without touching this table; what is tested is that the tool passes the reason on
    // unchanged. The write calls run while the array is built, so the files exist before the loop
    // starts.
    const Case cases[] = {
        {"missing file", (dir_ / "none.dat").string(), "no such file\n", ""},
        {"empty file", write("empty.dat", {}), platform::decode_save(Bytes{}).error + "\n", ""},
        {"truncated save", write("half.dat", truncated), platform::decode_save(truncated).error + "\n", ""},
        {"random bytes", write("noise.dat", noise), platform::decode_save(noise).error + "\n", ""},
        {"damaged header", write("flipped.dat", flipped), platform::decode_save(flipped).error + "\n", ""},
        {"over the size cap", oversized, "", "over the limit"},
        {"a folder", (dir_ / "folder.dat").string(), "", "not a regular file"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"dump", "check"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + command);
            const Outcome o = run_tool({"save", command, c.file});
            EXPECT_EQ(o.status, 1);
            EXPECT_EQ(o.out, "");
            // Fatal because the substr below skips the file name and the two characters of ": ",
            // and would throw if o.err were shorter than that.
            ASSERT_TRUE(o.err.starts_with(c.file + ": ")) << o.err;
            EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
            EXPECT_TRUE(o.err.ends_with("\n"));
            if (c.reason.empty()) {
                EXPECT_NE(o.err.find(c.contains), std::string::npos) << o.err;
            } else {
                EXPECT_EQ(o.err.substr(c.file.size() + 2), c.reason);
            }
        }
    }
}

// Status 2 marks wrong arguments, apart from the 1 given for a bad file. The file passed here is a
// valid save, so only the arguments can be at fault: no sub-command, no FILE, an unknown
// sub-command, one FILE too many.
TEST_F(SaveCommand, BadUsageExitsTwoWithTheUsage) {
    const std::string file = write("Escape.dat", platform::encode_save(SaveRecord::fresh()));
    const std::vector<std::vector<std::string>> cases = {
        {"save"},
        {"save", "dump"},
        {"save", "check"},
        {"save", "load", file},
        {"save", "check", file, file},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome o = run_tool(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.starts_with("escape save: ")) << o.err;
        EXPECT_NE(o.err.find("usage: escape save dump FILE"), std::string::npos) << o.err;
    }
}

}  // namespace
