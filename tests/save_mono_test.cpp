// The save format against the reference .NET serializer (Mono): it reads what we write, we read
// what it writes, and for the same record both write the same bytes.
#include "formats/atomic_file.hpp"
#include "formats/save_codec.hpp"
#include "save_stream.hpp"
#include "support/mono_reference.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using platform::SaveRecord;

// One NAME=VALUE per field, as the reference program takes and prints them.
std::vector<std::string> fields_of(const SaveRecord& r) {
    // Writes the length, a colon and the set indexes: 25 entries with 0 and 24 set give "25:0,24",
    // and a table with none set gives "25:". A trailing colon in s means no index has been added
    // yet, so no comma goes in front.
    auto table = [](const std::vector<uint8_t>& t) {
        std::string s = std::to_string(t.size()) + ":";
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i]) s += (s.back() == ':' ? "" : ",") + std::to_string(i);
        return s;
    };
    // An empty inventory leaves this empty and yields "inv_arr=" with nothing after it.
    std::string list;
    for (int32_t n : r.inv_arr) list += (list.empty() ? "" : ",") + std::to_string(n);
    auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    return {"hit_arr=" + table(r.hit_arr),
            "obj_eff_arr1=" + table(r.obj_eff_arr1),
            "obj_arr=" + table(r.obj_arr),
            "seen_arr=" + table(r.seen_arr),
            "code_arr=" + table(r.code_arr),
            "door_arr=" + table(r.door_arr),
            "book_arr=" + table(r.book_arr),
            "inv_arr=" + list,
            "resume=" + flag(r.resume),
            "Coins=" + std::to_string(r.Coins),
            "progress_count=" + std::to_string(r.progress_count),
            "video_activated=" + flag(r.video_activated),
            "area_activated=" + flag(r.area_activated),
            "book_activated=" + flag(r.book_activated)};
}

// The tests compare this with the reference's whole output, so the order of fields in fields_of
// and the newline after the last one both count.
std::string lines_of(const SaveRecord& r) {
    std::string s;
    for (const std::string& f : fields_of(r)) s += f + "\n";
    return s;
}

// Builds a record that depends only on its arguments. The seed must not be negative: -2, for one,
// would make the hit_arr step zero and the loop endless. Large seeds must also keep seed * 1000
// and seed * i within int32_t; the largest used, 2101 with 300 entries, does.
SaveRecord record_with_inventory(size_t size, int32_t seed) {
    SaveRecord r = SaveRecord::fresh();
    for (size_t i = 0; i < r.hit_arr.size(); i += size_t(seed % 5 + 2)) r.hit_arr[i] = 1;
    r.obj_eff_arr1[314] = 1;
    r.obj_arr[0] = 1;
    r.seen_arr[size_t(seed) % 315] = 1;
    r.code_arr[100] = r.code_arr[101] = 1;
    r.door_arr[7] = 1;
    r.book_arr[24] = r.book_arr[0] = 1;
    r.inv_arr.clear();
    // Each fourth entry, from the first on, is zero, and the rest mix signs while they are small.
    // Size 5 with seed 8 gives 0, -42, -34, -26, 0.
    for (size_t i = 0; i < size; ++i) r.inv_arr.push_back(i % 4 == 0 ? 0 : seed * int32_t(i) - 50);
    r.resume = true;
    r.Coins = -seed;
    r.progress_count = seed * 1000;
    r.video_activated = false;
    r.area_activated = true;
    r.book_activated = seed % 2 == 0;
    return r;
}

// The reference program is built once for the suite and shared through static members. The tests
// write into its directory and reuse some file names there, each round overwriting the last.
class MonoSave : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* skip = std::getenv("ESCAPE_NO_MONO");
        skip_ = skip && std::string(skip) == "1";
        program_ = testing_support::MonoReference::build(why_, missing_);
    }
    static void TearDownTestSuite() { program_.reset(); }
    void SetUp() override {
        // Skipping takes both conditions: with the tools installed the tests run even under
        // ESCAPE_NO_MONO=1, and without the variable missing tools are a failure, so lost coverage
        // doesn't go unnoticed.
        if (missing_ && skip_) GTEST_SKIP() << "mcs or mono missing; skipped because ESCAPE_NO_MONO=1";
        // Stops before program_ is dereferenced when the build gave nothing.
        ASSERT_TRUE(program_) << why_ << (missing_ ? "; set ESCAPE_NO_MONO=1 to skip this test" : "");
        dir_ = program_->dir();
    }

    static testing_support::ReferenceOutcome reference(const std::vector<std::string>& args) {
        return program_->run(args);
    }
    // Returns the bytes the reference wrote for r. It returns a value, so its checks can't be
    // fatal; after a failed run the caller goes on with whatever was read.
    static std::vector<uint8_t> written_by_reference(const SaveRecord& r, const std::string& name) {
        fs::path file = dir_ / name;
        std::vector<std::string> args = {"write", file.string()};
        for (const std::string& f : fields_of(r)) args.push_back(f);
        auto w = reference(args);
        EXPECT_EQ(w.status, 0) << "the reference writer failed";
        auto bytes = platform::read_file(file, 1 << 20);
        EXPECT_EQ(bytes.status, platform::ReadResult::Status::ok) << bytes.error;
        return bytes.bytes;
    }

    static inline bool skip_ = false, missing_ = false;
    static inline std::string why_;
    static inline std::unique_ptr<testing_support::MonoReference> program_;
    static inline fs::path dir_;
};

TEST_F(MonoSave, ReferenceReadsWhatWeWrite) {
    // No entries, the fresh record's five, and two longer lists. The seed follows the size, so the
    // other fields change between rounds too.
    for (size_t size : {0u, 5u, 12u, 37u}) {
        SCOPED_TRACE("inventory of " + std::to_string(size));
        SaveRecord r = record_with_inventory(size, int32_t(size) + 3);
        fs::path file = dir_ / ("ours_" + std::to_string(size) + ".txt");
        std::string error;
        ASSERT_TRUE(platform::write_file_atomic(file, platform::encode_save(r), false, false, &error)) << error;
        auto out = reference({"read", file.string()});
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.out, lines_of(r));
    }
}

TEST_F(MonoSave, WeReadWhatReferenceWrites) {
    for (size_t size : {0u, 5u, 9u, 37u, 300u}) {
        SCOPED_TRACE("inventory of " + std::to_string(size));
        SaveRecord r = record_with_inventory(size, int32_t(size) * 7 + 1);
        auto decoded = platform::decode_save(written_by_reference(r, "theirs.txt"));
        // Must be fatal, since the next line dereferences the record.
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, r);
    }
}

// The other layouts that our reader takes are streams the reference reads too.
TEST_F(MonoSave, ReferenceReadsTheOtherLayouts) {
    for (const save_stream::Variant& v : save_stream::valid_layouts()) {
        SCOPED_TRACE(v.name);
        // The inventory length comes from the variant while the seed stays 11, so apart from that
        // list the record is the same for each layout.
        SaveRecord r = record_with_inventory(v.inventory, 11);
        fs::path file = dir_ / "layout.txt";
        std::string error;
        ASSERT_TRUE(platform::write_file_atomic(file, save_stream::build(r, v.layout).bytes, false, false, &error))
            << error;
        auto out = reference({"read", file.string()});
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.out, lines_of(r));
    }
}

TEST_F(MonoSave, SameRecordSameBytes) {
    // Stricter than reading each other's files, which would also pass if the two writers laid out
    // the same record differently. The inventory sizes 5, 1 and 37 differ, so the trace tells
    // which record failed.
    for (const SaveRecord& r : {SaveRecord::fresh(), record_with_inventory(1, 2), record_with_inventory(37, 5)}) {
        SCOPED_TRACE(r.inv_arr.size());
        EXPECT_EQ(platform::encode_save(r), written_by_reference(r, "same.txt"));
    }
}

}  // namespace
