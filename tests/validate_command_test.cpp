// `escape validate`: the exit status, the fault lines on standard error and the summary line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/case_name.hpp"
#include "support/game_fixture.hpp"

// Spawns the real program in a throwaway folder of scene files and compares its exit status and
// both output streams with expected text. Both tests go through run_escape, which turns one
// process run into an Outcome. The table-driven test writes three small scenes and varies the
// command line; the other edits one number in the shipped scene and computes the line and column
// that the fault must name. Scene paths on the command line are relative, so the child's working
// folder has to be the temporary one for the expected text to match.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The status stays -1 when the process could not be started or did not exit normally, and no test
// expects that value.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the front-end with `args` in `dir`, capturing both output streams.
Outcome run_escape(const fs::path& dir, std::vector<std::string> args) {
    // The pointers in argv point into these strings, so the program name goes in first and args
    // must not change afterwards.
    args.insert(args.begin(), ESCAPE_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Writing to files rather than pipes lets the child finish without anyone draining its output,
    // so the parent can wait first and read later.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so both output files are opened before the
    // child changes folder. The parent's own working folder stays as it was.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    Outcome run;
    pid_t pid = 0;
    // posix_spawn returns an error number, not -1, so zero is the one value that means there is a
    // child to wait for.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = testing_support::read_bytes(out);
    run.err = testing_support::read_bytes(err);
    return run;
}

struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;  // "" when nothing may be printed; else the start of what is printed
};

// GoogleTest finds this overload through the argument's namespace and prints the label in place of
// the raw bytes of the case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

// Root, a and b make the three objects of the expected summary line.
const char* good = R"({"name": "root", "children": [{"name": "a", "components": [{"type": "BoxCollider"}]}, {"name": "b"}]})";
// Holds three faults: a size that is no pair, a second child called a, and a number where active
// needs a bool. The first and last are errors and the repeated name is a warning, hence "2 errors,
// 1 warning".
const char* faulty = R"({"name": "root", "children": [{"name": "a", "components": [{"type": "BoxCollider", "size": 1}]},
    {"name": "a"}, {"name": "c", "active": 0}]})";
const char* warned = R"({"name": "root", "children": [{"name": "a"}, {"name": "a"}]})";

// Status 0 covers scenes with warnings too, 1 means errors in the scene or no such file, and 2 a
// wrong command line. Error lines are compared in order, so /c must come before /a.
const Case cases[] = {
    {"good scene", {"validate", "content/good.json"}, 0, "content/good.json: ok (3 objects)\n", ""},
    {"scene inside the content folder", {"validate", "good.json", "--content", "content"}, 0, "good.json: ok (3 objects)\n", ""},
    {"warnings only", {"validate", "content/warned.json"}, 0, "content/warned.json: ok (3 objects, 1 warning)\n",
     "warning: content/warned.json: /#1: name: \"a\" repeats an earlier sibling's name; paths reach only the first\n"},
    {"faults", {"validate", "--content=content", "content/faulty.json"}, 1, "content/faulty.json: 2 errors, 1 warning\n",
     "error: content/faulty.json: /c: active: expected a bool\n"
     "error: content/faulty.json: /a: BoxCollider.size: expected [x, y]\n"
     "warning: content/faulty.json: /#1: name: \"a\" repeats an earlier sibling's name; paths reach only the first\n"},
    {"missing scene", {"validate", "content/none.json"}, 1, "content/none.json: 1 error, 0 warnings\n",
     "error: content/none.json: no such file\n"},
    {"no scene", {"validate"}, 2, "", "escape validate: no scene file given\nusage:"},
    {"two scenes", {"validate", "a.json", "b.json"}, 2, "", "escape validate: one scene file at a time\n"},
    {"unknown flag", {"validate", "content/good.json", "--contents", "x"}, 2, "", "escape validate: unknown flag --contents\n"},
    {"content without folder", {"validate", "content/good.json", "--content"}, 2, "", "escape validate: --content needs a folder\n"},
};

class ValidateCommand : public ::testing::TestWithParam<Case> {};

TEST_P(ValidateCommand, ExitStatusAndLines) {
    std::string pattern = (fs::temp_directory_path() / "escape_validate_XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so pattern must be writable and holds the
    // real folder name from here on.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directories(dir / "content");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the child reads them.
    std::ofstream(dir / "content/good.json") << good;
    std::ofstream(dir / "content/faulty.json") << faulty;
    std::ofstream(dir / "content/warned.json") << warned;

    const Outcome run = run_escape(dir, GetParam().args);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, GetParam().out);
    // Command-line errors are matched by their beginning, which leaves room for usage text after
    // it. For the other statuses one extra line on standard error fails the case.
    if (GetParam().status == 2)
        EXPECT_EQ(run.err.substr(0, GetParam().err.size()), GetParam().err);
    else
        EXPECT_EQ(run.err, GetParam().err);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidateCommand, ::testing::ValuesIn(cases), testing_support::case_name<Case>);

// A number beyond range in the shipped scene: its fault line names the line and column where the
// number stands, and the object path.
TEST(ValidateShippedScene, NumbersBeyondRangeNameTheirPlace) {
    const std::string shipped = testing_support::read_bytes(std::string(ESCAPE_CONTENT_DIR) + "/scene.json");
    struct Change {
        const char* what;
        std::string from, to;  // the first `from` becomes `to`, whose number starts at its first digit
        std::string fault;
    };
    // 4294967296 is 2^32, one more than the largest unsigned 32-bit value, and 1e999 is far above
    // the largest double, about 1.8e308.
    const Change changes[] = {
        {"integer beyond 32 bits", "\"total_progress_count\": 46", "\"total_progress_count\": 4294967296",
         "/: Global.total_progress_count: expected a 32-bit integer"},
        {"number beyond a double", "0.01,", "1e999,", "/: number 1e999 is beyond the range of a double"},
    };
    std::string pattern = (fs::temp_directory_path() / "escape_validate_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        std::string text = shipped;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << "the shipped scene has no " << c.from;
        text.replace(at, c.from.size(), c.to);
        // For the first change the quoted key, colon and space take 24 characters, so the number
        // starts at at + 24; for 1e999 it starts at at itself.
        const size_t number = at + c.to.find_first_of("-0123456789");
        const size_t line = size_t(std::count(text.begin(), text.begin() + ptrdiff_t(number), '\n')) + 1;
        // With a newline at offset 99 and the number at 105 the column is 105 - 100 + 1 = 6. On
        // the first line rfind gives npos, and npos + 1 wraps to 0, so the formula still holds.
        const size_t column = number - (text.rfind('\n', number) + 1) + 1;
        std::ofstream(dir / "changed.json") << text;
        const Outcome run = run_escape(dir, {"validate", "changed.json", "--content", ESCAPE_CONTENT_DIR});
        EXPECT_EQ(run.status, 1);
        const std::string expected =
            "error: changed.json:" + std::to_string(line) + ":" + std::to_string(column) + ": " + c.fault + "\n";
        // Searching for the line, rather than comparing the whole stream, lets the shipped scene
        // produce other messages as well.
        EXPECT_NE(run.err.find(expected), std::string::npos) << "expected " << expected << "in:\n" << run.err;
    }
    fs::remove_all(dir);
}

}  // namespace
