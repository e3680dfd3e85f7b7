// The headless front-end: script commands on a small world, and the escape binary's exit codes,
// screenshots and output on the shipped game.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "app/script_runner.hpp"
#include "runtime/collider.hpp"
#include "formats/image.hpp"
#include "runtime/registry.hpp"
#include "support/escape_process.hpp"

namespace fs = std::filesystem;
using namespace platform;
using testing_support::ProcessResult;
using testing_support::run_escape;

namespace {

// Counts pointer events and takes calls by name.
class Target : public ComponentOf<Target> {
public:
    int downs = 0, ups = 0, value = 0;
    std::string text;
    void on_pointer_down() override { ++downs; }
    void on_pointer_up() override { ++ups; }
    void set_value(int v) { value = v; }
    void set_text(const std::string& t) { text = t; }
    // Only methods listed here can be reached by the `call` command. The argument's type comes
    // from the signature: 42 is turned into an int, hello is passed on as text.
    static void describe(TypeBuilder<Target>& t) { t.method("set_value", &Target::set_value).method("set_text", &Target::set_text); }
};

const bool registered = [] {
    // This name, not the class name, appears in the messages of `call`, as in
    // "HeadlessTarget.set_value takes int".
    registry().add<Target>("HeadlessTarget");
    return true;
}();

// Builds a small world with two clickable objects and one inactive one, and gives the runner hooks
// that record what it asks for, so a test can check a script's effect without the real game.
struct RunnerTest : ::testing::Test {
    RunnerTest() {
        auto root = std::make_shared<GameObject>("root");
        // Scales the tree so that a and b sit at -3 and 3 world units and their 100-wide boxes are
        // 1 unit across, well clear of each other.
        root->local_scale = {0.01f, 0.01f, 1};
        auto& a = root->add_child("a");
        a.local_position = {-300, 0, 0};
        a.add<BoxCollider>().size = {100, 100};
        // Not owned: the component lives in the tree that the world holds for the whole test.
        target_a = &a.add<Target>();
        auto& b = root->add_child("b");
        b.local_position = {300, 0, 0};
        b.add<BoxCollider>().size = {100, 100};
        target_b = &b.add<Target>();
        root->add_child("hidden").set_active(false);
        world.set_root(root);
        // The runner advances time only by asking for frames here, so the counter tells how many a
        // script took. Tests may replace the hook after construction, and then frames no longer
        // counts.
        hooks.step = [this] {
            world.step(app::ScriptRunner::frame);
            ++frames;
        };
        // Returning true reports the picture as written; only its name is kept.
        hooks.screenshot = [this](const std::string& name) {
            shots.push_back(name);
            return true;
        };
        // A fixed text, so that the output of `state` can be compared exactly.
        hooks.state = [] { return std::string("{\"x\":1}"); };
        // Reports that nothing is pending, so no script in these tests waits for a request.
        hooks.requests_in_flight = [] { return false; };
        hooks.wait_for_requests = [] {};
    }
    // Plays the script with a fresh runner, so no error or position carries over from an earlier
    // call. The name t.txt is what error messages put before the line number. The error is copied
    // out because the runner is gone on return.
    bool run(const std::string& script) {
        std::vector<std::string> lines;
        std::istringstream in(script);
        // getline drops the line end and still returns a last line without one, so "wait 0.2" is a
        // complete script.
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        app::ScriptRunner runner(world, hooks, out);
        const bool ok = runner.run(lines, "t.txt");
        error = runner.error();
        return ok;
    }
    World world;
    app::ScriptHooks hooks;
    std::ostringstream out;
    std::string error;
    Target* target_a;
    Target* target_b;
    int frames = 0;
    std::vector<std::string> shots;
};

// The script also pins down two uses of #: "#0" and "/#1/" name a child by its position, while "#
// comment" and "#comment" start a comment. Paths may be a bare name, as in "call b", or start from
// the root, as in "call /b".
TEST_F(RunnerTest, CommandsDriveTheWorld) {
    ASSERT_TRUE(run("# comment\n"
                    "click a\n"
                    "wait 0.5   # half a second\n"
                    "#comment right at the start\n"
                    "expect #0 active # the child at position 0 is a\n"
                    "expect /#1/ active\n"
                    "drag a b\n"
                    "call /b set_value 42\n"
                    "call b set_text hello\n"
                    "state\n"
                    "screenshot one\n"
                    "expect a active\n"
                    "expect hidden inactive\n"))
        << error;
    // One press from the click and one from the start of the drag.
    EXPECT_EQ(target_a->downs, 2);
    EXPECT_EQ(target_a->ups, 2);  // the drag's release goes to the pressed object
    EXPECT_EQ(target_b->downs, 0);
    EXPECT_EQ(target_b->value, 42);
    EXPECT_EQ(target_b->text, "hello");
    EXPECT_EQ(out.str(), "{\"x\":1}\n");
    EXPECT_EQ(shots, std::vector<std::string>{"one"});
    // The wait of 0.5 s takes 30 frames of 1/60 s. The bound is a minimum, since the exact number
    // of frames that the pointer commands use is left open.
    EXPECT_GE(frames, 2 + 30);
}

TEST_F(RunnerTest, WaitAdvancesTheVirtualClockExactly) {
    ASSERT_TRUE(run("wait 0.2"));
    // 0.2 s at 60 frames a second. Rounding in the frame length must not add a thirteenth frame or
    // drop the twelfth.
    EXPECT_EQ(frames, 12);
    EXPECT_NEAR(world.time(), 0.2, 1e-6);
}

TEST_F(RunnerTest, HoldKeepsTheKeyDownForItsTime) {
    int held = 0;
    // Replaces the fixture's hook to look at the key after each frame; a held key adds 1.
    hooks.step = [&] {
        world.step(app::ScriptRunner::frame);
        held += world.input().key_held(Key::left);
    };
    ASSERT_TRUE(run("hold Left 0.5"));
    // 0.5 s is 30 frames, each of which must see the key down. The check after it makes sure the
    // key is let go at the end.
    EXPECT_EQ(held, 30);
    EXPECT_FALSE(world.input().key_held(Key::left));
}

TEST_F(RunnerTest, StoppedHookEndsTheRunWithinALine) {
    // The wait alone would take 60 frames. It has to end at the fifth, so the runner must ask this
    // hook between frames and not only between lines.
    hooks.stopped = [this] { return frames >= 5; };
    EXPECT_FALSE(run("wait 1\nclick a\n"));
    // Names the line that was being played. The click on the next line is never reached, so a gets
    // no press.
    EXPECT_EQ(error, "t.txt:1: stopped before the script ended");
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(target_a->downs, 0);
}

struct BadLine {
    const char* line;
    // Without the "t.txt:2: " prefix, which the test adds.
    const char* message;
};

// RunnerTest is a plain fixture, so the parameter has to come from WithParamInterface instead of
// TestWithParam.
class RunnerErrors : public RunnerTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(RunnerErrors, NameTheLineAndTheFault) {
    EXPECT_FALSE(run(std::string("wait 0\n") + GetParam().line));
    EXPECT_EQ(error, std::string("t.txt:2: ") + GetParam().message);
}

// The messages are compared whole, so rewording one, or adding a key or pad button to the lists
// they print, means changing its row here. The rows cover paths that name nothing or an inactive
// object, failed expectations, unknown names, arguments that are missing, surplus or of the wrong
// type, and values out of range, such as 2 for a stick axis that ends at 1.
INSTANTIATE_TEST_SUITE_P(
    Table, RunnerErrors,
    ::testing::Values(BadLine{"click nowhere", "no object at nowhere"},
                      BadLine{"click hidden", "hidden is not active"},
                      BadLine{"expect a inactive", "expected a to be inactive"},
                      BadLine{"expect hidden active", "expected hidden to be active"},
                      BadLine{"expect a visible", "expect takes PATH active|inactive"},
                      BadLine{"call a nothing", "no component on a has a method nothing"},
                      BadLine{"call a set_value ten", "HeadlessTarget.set_value takes int, not ten"},
                      BadLine{"call a set_value", "HeadlessTarget.set_value takes int"},
                      BadLine{"key Home", "unknown key Home (Escape, Left, Right, Up, Down, Tab, Shift+Tab, Enter, Space, PageUp, PageDown)"},
                      BadLine{"wait soon", "wait takes SECONDS"},
                      BadLine{"screenshot ../x", "screenshot NAME is a plain file name"},
                      BadLine{"jump a", "unknown command jump"},
                      BadLine{"click", "click takes PATH"},
                      BadLine{"move a b", "move takes PATH"},
                      BadLine{"drag a", "drag takes PATH PATH"},
                      BadLine{"release a", "release takes nothing"},
                      BadLine{"settle now", "settle takes nothing"},
                      BadLine{"state now", "state takes nothing"},
                      BadLine{"hold Left", "hold takes NAME SECONDS"},
                      BadLine{"hold Left soon", "hold takes NAME SECONDS"},
                      BadLine{"stick 0 2", "stick takes X Y, each from -1 to 1"},
                      BadLine{"stick 0", "stick takes X Y, each from -1 to 1"},
                      BadLine{"pad Start", "unknown pad button Start (A, B, Up, Down, Left, Right, LeftShoulder, RightShoulder)"},
                      BadLine{"call a", "call takes PATH METHOD [ARG]"},
                      BadLine{"call a set_value 1 2", "call takes PATH METHOD [ARG]"}));

// Played without a pointer: presses become focus moves, keys a controller's buttons, and what
// has no such form is refused; every other line is written out as it stands.
TEST_F(RunnerTest, LinesPlayedWithoutAPointer) {
    // A line can play and still write nothing: "release" has no counterpart without a pointer. A
    // key may change its form, as Escape becomes "pad B" for a controller. An unknown command is
    // the one refused line that is still copied to the output, since it is not recognised as
    // something to translate.
    const struct {
        app::FocusInput input;
        const char* line;
        const char* error;    // empty: the line plays
        const char* written;  // the translated script
    } cases[] = {
        {app::FocusInput::keys, "wait 0.1 # soon", "", "wait 0.1 # soon\n"},
        {app::FocusInput::keys, "release", "", ""},
        {app::FocusInput::keys, "key Left", "", "key Left\n"},
        {app::FocusInput::pad, "key Escape", "", "pad B\n"},
        {app::FocusInput::pad, "hold Left 1", "no controller button for hold Left 1", ""},
        {app::FocusInput::keys, "move a", "move has no form without a pointer", ""},
        {app::FocusInput::pad, "flick a b", "flick has no form without a pointer", ""},
        {app::FocusInput::keys, "click", "click takes PATH", ""},
        {app::FocusInput::keys, "drag a", "drag takes PATH PATH", ""},
        {app::FocusInput::keys, "jump a", "unknown command jump", "jump a\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream written;
        app::ScriptRunner runner(world, hooks, out);
        // From here on the runner also writes the translated form of each line it is given to this
        // stream.
        runner.translate(c.input, written);
        // An empty expected error means that the line must succeed.
        EXPECT_EQ(runner.run_line(c.line), *c.error == '\0');
        // A line run on its own has no script name or number, so the message comes without the
        // "t.txt:1: " prefix.
        EXPECT_EQ(runner.error(), c.error);
        EXPECT_EQ(written.str(), c.written);
    }
}

// ---- the binary ----------------------------------------------------------------------------

struct BinaryTest : ::testing::Test {
    void SetUp() override {
        // The process id and the test's name keep the folders apart when several tests run at once
        // in separate processes.
        dir = fs::temp_directory_path() / ("escape-headless-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run with the same process id may have left, so each test starts
        // with an empty save folder.
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
    }
    // Runs after a failed ASSERT too, so the folder is removed either way.
    void TearDown() override { fs::remove_all(dir); }
    // Writes the text to s.txt and returns its path. A second call in the same test replaces the
    // first script, so each one has to be played before the next is written. The temporary stream
    // is closed at the end of its statement, so the file is complete when the path is handed out.
    std::string script(const std::string& text) {
        const fs::path p = dir / "s.txt";
        std::ofstream(p) << text;
        return p.string();
    }
    // Options shared by the runs of the binary. Saves and pictures go to the test's own folder, so
    // runs leave nothing behind and do not read a player's saves.
    std::string common() const {
        return "--headless --strict --content " + std::string(ESCAPE_CONTENT_DIR) + " --save-dir " + (dir / "save").string() +
               " --screenshots " + dir.string();
    }
    fs::path dir;
};

// Status 0 means the script played to its end, 1 that something failed while loading or playing,
// and 2 that the command line was refused. A missing scene gives 1 because the option itself is
// well formed and only its file cannot be loaded.
TEST_F(BinaryTest, ExitCodes) {
    EXPECT_EQ(run_escape(common() + " --script " + script("wait 0.1\n")).code, 0);
    EXPECT_EQ(run_escape(common() + " --script " + script("expect /Title inactive\n")).code, 1);
    EXPECT_EQ(run_escape(common() + " --script " + script("click no_such_thing\n")).code, 1);
    EXPECT_EQ(run_escape(common() + " --no-such-flag").code, 2);
    EXPECT_EQ(run_escape(common() + " --platform dreamcast").code, 2);
    EXPECT_EQ(run_escape(common() + " --scene missing.json").code, 1);
    const ProcessResult help = run_escape("--help");
    EXPECT_EQ(help.code, 0);
    for (const char* flag : {"--headless", "--scene", "--content", "--save-dir", "--script", "--screenshots", "--platform",
                             "--set", "--log-level", "--seed", "--screen"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}

// A script must be a regular file of at most 16 MiB with lines of at most 4096 bytes: anything
// else is refused before the game starts, with exit status 2 and the reason, never read
// without end (a device), waited on (a FIFO) or taken as an empty script (a folder).
TEST_F(BinaryTest, ScriptsThatAreNoBoundedFileAreRefused) {
    // The cases share one folder and run in order, so each uses file names of its own, and
    // none.txt must not be created by another case.
    struct Case {
        const char* name;
        // A function instead of a ready path, because the file has to be created in the test's
        // folder just before its run.
        std::function<std::string(const fs::path& dir)> make;  // the path to pass
        int code;
        const char* message;  // in standard error; nullptr: nothing asked
    } cases[] = {
        {"a folder", [](const fs::path& d) { fs::create_directories(d / "scripts"); return (d / "scripts").string(); },
         2, "a folder, not a file"},
        {"a FIFO", [](const fs::path& d) { ::mkfifo((d / "fifo").c_str(), 0600); return (d / "fifo").string(); }, 2,
         "not a regular file"},
        {"an endless device", [](const fs::path&) { return std::string("/dev/urandom"); }, 2, "not a regular file"},
        {"missing", [](const fs::path& d) { return (d / "none.txt").string(); }, 2, "No such file or directory"},
        {"over 16 MiB", [](const fs::path& d) {
             const fs::path p = d / "big.txt";
             std::ofstream(p) << "wait 0.1\n";
             // Extends the file to 16777216 + 1 bytes, one over the limit, without writing the
             // content out.
             fs::resize_file(p, (16u << 20) + 1);
             return p.string();
         }, 2, "over the limit of 16777216"},
        {"a line over 4096 bytes", [](const fs::path& d) {
             const fs::path p = d / "long.txt";
             // The long line comes second, so the expected message also checks the line number.
             // The 4097 bytes do not include the line end.
             std::ofstream(p) << "wait 0.1\n" << std::string(4097, 'x') << "\n";
             return p.string();
         }, 2, "long.txt:2: a line of 4097 bytes, over the limit of 4096"},
        {"a line of 4096 bytes", [](const fs::path& d) {
             const fs::path p = d / "edge.txt";
             // "wait 0.1 #" is 10 bytes, and 4086 more make exactly 4096, the longest line
             // allowed. The filler is a comment, so the line still plays.
             std::ofstream(p) << "wait 0.1 #" << std::string(4086, 'x') << "\n";
             return p.string();
         }, 0, nullptr},
        {"a link to a script", [](const fs::path& d) {
             std::ofstream(d / "real.txt") << "wait 0.1\n";
             // The link itself is no regular file but leads to one, and that is enough to be
             // accepted.
             fs::create_symlink(d / "real.txt", d / "link.txt");
             return (d / "link.txt").string();
         }, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path errors = dir / "stderr.txt";
        const ProcessResult r = run_escape(common() + " --script " + c.make(dir), errors.string());
        EXPECT_EQ(r.code, c.code);
        // The cases that succeed set no message, and for them standard error is not looked at.
        if (c.message) {
            std::ifstream in(errors);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
}

// Plays from the title into the room, takes one picture before the click on door2 and one 3.2 s of
// game time after it, then compares single pixels.
TEST_F(BinaryTest, ScreenshotShowsTheRoomAndAClickedDrawer) {
    const ProcessResult r = run_escape(common() + " --script " +
                                       script("click /Title/Play_Page/Play\nwait 0.5\nclick /Title/inst/start\nwait 1.0\n"
                                              "screenshot closed\nclick /Bg1/door2\nwait 3.2\nscreenshot open\n"));
    // Stops here when the run failed, since the pictures may then be missing.
    ASSERT_EQ(r.code, 0) << r.out;
    auto closed = load_png(dir / "closed.png");
    auto open = load_png(dir / "open.png");
    auto room = load_png(fs::path(ESCAPE_CONTENT_DIR) / "art/rooms/room1.png");
    // Loading gives an empty result on failure, so all three must be checked before the pixels are
    // read.
    ASSERT_TRUE(closed && open && room);
    // The command line sets no --screen, so this is the default picture size.
    ASSERT_EQ(closed->width, 1600);
    ASSERT_EQ(closed->height, 720);
    // Reads red, green and blue of one pixel and leaves out alpha. Rows follow each other at 4
    // bytes a pixel, so in a picture 1600 wide, (640, 200) starts at byte (200 * 1600 + 640) * 4 =
    // 1282560. The position must lie inside the picture.
    auto px = [](const Image& img, int x, int y) {
        const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Each channel may differ by up to 3, so 100 matches 103 but not 104. This leaves room for
    // small rounding differences in drawing.
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > 3) return false;
        return true;
    };
    // A bare patch of workshop wall is the room picture itself, before and after the click.
    const std::array<int, 3> wall = px(*room, 640, 200);
    EXPECT_TRUE(near(px(*closed, 640, 200), wall));
    EXPECT_TRUE(near(px(*open, 640, 200), wall));
    // The drawer front slides away from the left end of its opening.
    EXPECT_FALSE(near(px(*closed, 350, 485), px(*open, 350, 485)));
}

}  // namespace

namespace {

// The desktop front-end opens a real window (under a virtual X server) and runs its frames.
TEST(DesktopWindow, OpensDrawsAndQuits) {
    // `command -v` fails when the tool is not installed. The test is then skipped, not failed, as
    // the machine has no virtual display to offer.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path save = fs::temp_directory_path() / ("escape-desktop-" + std::to_string(::getpid()));
    fs::create_directories(save);
    // --frames 30 ends the program by itself; without a limit, the call below would wait for a
    // window that nobody closes.
    const std::string cmd = testing_support::in_virtual_display(save) + std::string(ESCAPE_BINARY) +
                            " --frames 30 --content " + ESCAPE_CONTENT_DIR + " --save-dir " + save.string() +
                            " >/dev/null 2>&1";
    // system returns the shell's wait status, and 0 means that the command ended normally with
    // exit code 0.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    // Reached even when the check above fails, because EXPECT_EQ does not leave the test.
    fs::remove_all(save);
}

}  // namespace
