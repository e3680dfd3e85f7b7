// The save format against the reference .NET serializer (Mono): it reads what we write, we read
// what it writes, and for the same record both write the same bytes.
#include "platform/atomic_file.hpp"
#include "platform/save_codec.hpp"
#include "save_stream.hpp"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using platform::SaveRecord;

// Looks through PATH in order and returns the first candidate that access() lets us execute. An
// empty part means the current directory, and an unset PATH gives nothing.
std::optional<fs::path> find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

struct Outcome {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
};

// Runs a program (no shell) and collects its standard output; standard error passes through.
Outcome run(const std::vector<std::string>& args) {
    // The child's output is read to its end before waitpid, so a child that writes more than the
    // pipe holds is not left blocked. Status stays -1 when the pipe or the spawn fails.
    Outcome result;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] has to be a path, such as find_program returns.
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    char buffer[4096];
    // The parent's write end is closed above; while it stayed open, read would never report the
    // end of the output.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, size_t(n));
    ::close(pipe_fds[0]);
    if (spawned != 0) return result;
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

// One NAME=VALUE per field, as the reference program takes and prints them.
std::vector<std::string> fields_of(const SaveRecord& r) {
    // Writes the length, a colon and the set indices: {0, 1, 0, 1} becomes "4:1,3", and four clear
    // entries become "4:". The last character tells whether a comma is due.
    auto table = [](const std::vector<uint8_t>& t) {
        std::string s = std::to_string(t.size()) + ":";
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i]) s += (s.back() == ':' ? "" : ",") + std::to_string(i);
        return s;
    };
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

// Joined in the order of fields_of and compared as one text with the reference program's output,
// so the order of the fields counts.
std::string lines_of(const SaveRecord& r) {
    std::string s;
    for (const std::string& f : fields_of(r)) s += f + "\n";
    return s;
}

// Builds a repeatable record from a size and a seed. The seed must not be negative: with -2 the
// step in the loop below would be 0 and the loop would not end.
SaveRecord record_with_inventory(size_t size, int32_t seed) {
    SaveRecord r = SaveRecord::fresh();
    for (size_t i = 0; i < r.hit_arr.size(); i += size_t(seed % 5 + 2)) r.hit_arr[i] = 1;
    r.obj_eff_arr1[314] = 1;
    r.obj_arr[0] = 1;
    r.seen_arr[size_t(seed) % 315] = 1;
    r.code_arr[100] = r.code_arr[101] = 1;
    r.door_arr[7] = 1;
    // 0 and 24 are the two ends of book_arr, which has 25 entries.
    r.book_arr[24] = r.book_arr[0] = 1;
    r.inv_arr.clear();
    // Every fourth item is 0 and the others vary with the seed: with seed 3 the list begins 0,
    // -47, -44, -41, 0, -35.
    for (size_t i = 0; i < size; ++i) r.inv_arr.push_back(i % 4 == 0 ? 0 : seed * int32_t(i) - 50);
    r.resume = true;
    r.Coins = -seed;
    r.progress_count = seed * 1000;
    r.video_activated = false;
    r.area_activated = true;
    r.book_activated = seed % 2 == 0;
    return r;
}

// The reference program is compiled once for the suite, and the tests then run it on files in one
// shared directory. The suite set-up reports no failure itself: it leaves its findings in the
// static fields, and SetUp turns them into a skip or a failure.
class MonoSave : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* skip = std::getenv("ESCAPE_NO_MONO");
        // Only the exact value 1 counts, and it matters only when a tool is missing; with both
        // present the tests run regardless.
        skip_ = skip && std::string(skip) == "1";
        mcs_ = find_program("mcs");
        mono_ = find_program("mono");
        if (!mcs_ || !mono_) return;
        std::string pattern = (fs::temp_directory_path() / "escape_mono_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        dir_ = pattern;
        // The assembly is named after the output file; this one matches the library we write.
        exe_ = dir_ / "Assembly-CSharp.exe";
        compiled_ = run({mcs_->string(), "-nologo", "-out:" + exe_.string(),
                         std::string(ESCAPE_TEST_DATA) + "/mono/savedata.cs"})
                        .status == 0;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // dir_ is empty when the suite set-up stopped early, and then there is nothing to remove.
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (!mcs_ || !mono_) {
            // GTEST_SKIP returns from SetUp, so the FAIL below is not reached.
            if (skip_) GTEST_SKIP() << "mcs or mono missing; skipped because ESCAPE_NO_MONO=1";
            FAIL() << "mcs and mono (Debian packages mono-mcs and mono-runtime) are needed for this "
                      "test; set ESCAPE_NO_MONO=1 to skip it";
        }
        // Also fails when the temporary directory could not be made, since compiled_ is then still
        // false.
        ASSERT_TRUE(compiled_) << "mcs could not compile the reference program";
    }

    // Runs the compiled program under mono; args start with its own command, read or write.
    static Outcome reference(std::vector<std::string> args) {
        args.insert(args.begin(), {mono_->string(), exe_.string()});
        return run(args);
    }
    static std::vector<uint8_t> written_by_reference(const SaveRecord& r, const std::string& name) {
        fs::path file = dir_ / name;
        std::vector<std::string> args = {"write", file.string()};
        for (const std::string& f : fields_of(r)) args.push_back(f);
        Outcome w = reference(args);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(w.status, 0) << "the reference writer failed";
        auto bytes = platform::read_file(file, 1 << 20);
        EXPECT_EQ(bytes.status, platform::ReadResult::Status::ok) << bytes.error;
        return bytes.bytes;
    }

    static inline bool skip_ = false;
    static inline std::optional<fs::path> mcs_, mono_;
    static inline fs::path dir_, exe_;
    static inline bool compiled_ = false;
};

TEST_F(MonoSave, ReferenceReadsWhatWeWrite) {
    // The seeds are 3, 8, 15 and 40, so book_activated, true for even seeds, is tried both ways.
    for (size_t size : {0u, 5u, 12u, 37u}) {
        SCOPED_TRACE("inventory of " + std::to_string(size));
        SaveRecord r = record_with_inventory(size, int32_t(size) + 3);
        fs::path file = dir_ / ("ours_" + std::to_string(size) + ".txt");
        std::string error;
        ASSERT_TRUE(platform::write_file_atomic(file, platform::encode_save(r), false, false, &error)) << error;
        Outcome out = reference({"read", file.string()});
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.out, lines_of(r));
    }
}

TEST_F(MonoSave, WeReadWhatReferenceWrites) {
    for (size_t size : {0u, 5u, 9u, 37u, 300u}) {
        SCOPED_TRACE("inventory of " + std::to_string(size));
        SaveRecord r = record_with_inventory(size, int32_t(size) * 7 + 1);
        auto decoded = platform::decode_save(written_by_reference(r, "theirs.txt"));
        ASSERT_TRUE(decoded.record) << decoded.error;
        EXPECT_EQ(*decoded.record, r);
    }
}

// The other layouts that our reader takes are streams the reference reads too.
TEST_F(MonoSave, ReferenceReadsTheOtherLayouts) {
    for (const save_stream::Variant& v : save_stream::valid_layouts()) {
        SCOPED_TRACE(v.name);
        // The seed stays at 11, so only the layout and the inventory size change, and the expected
        // text depends on the record alone.
        SaveRecord r = record_with_inventory(v.inventory, 11);
        fs::path file = dir_ / "layout.txt";
        std::string error;
        ASSERT_TRUE(platform::write_file_atomic(file, save_stream::build(r, v.layout).bytes, false, false, &error))
            << error;
        Outcome out = reference({"read", file.string()});
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.out, lines_of(r));
    }
}

TEST_F(MonoSave, SameRecordSameBytes) {
    for (const SaveRecord& r : {SaveRecord::fresh(), record_with_inventory(1, 2), record_with_inventory(37, 5)}) {
        SCOPED_TRACE(r.inv_arr.size());
        // Stricter than comparing fields: object ids, record kinds and the spare slots of the list
        // have to agree as well.
        EXPECT_EQ(platform::encode_save(r), written_by_reference(r, "same.txt"));
    }
}

}  // namespace
