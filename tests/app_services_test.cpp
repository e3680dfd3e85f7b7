/*
 * Checks the services a game asks of its host: platform name, opening addresses, random numbers,
 * quitting, vibration, and hooks for screenshots and sprites. Tests that open addresses in process
 * use a recording opener, which keeps accepted addresses in a list; the SystemOpener fixture
 * instead starts a real child process, with PATH pointing at a folder that holds a fake xdg-open
 * or nothing. Refusals and failures are checked twice, by return value and by captured log lines,
 * so a capture has to exist before the call it observes.
 */
#include "runtime/app_services.hpp"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "runtime/log.hpp"
#include "runtime/settings.hpp"

namespace {

using platform::AppServices;
using platform::RecordingUrlOpener;
using platform::RunningPlatform;
using platform::Settings;
namespace fs = std::filesystem;

// Services over a recording opener that the test can read.
struct Recorded {
    Recorded() {
        auto opener = std::make_unique<RecordingUrlOpener>();
        // The raw pointer is taken before ownership moves into the services; it is valid as long
        // as they keep the opener.
        recorder = opener.get();
        services = std::make_unique<AppServices>(settings, std::move(opener));
    }
    // Declared before services, which are built from it, so it is also destroyed after them.
    Settings settings;
    RecordingUrlOpener* recorder;
    std::unique_ptr<AppServices> services;
};

TEST(RunningPlatform, NamesRoundTrip) {
    for (RunningPlatform p : {RunningPlatform::android, RunningPlatform::web, RunningPlatform::ios, RunningPlatform::other}) {
        RunningPlatform parsed = RunningPlatform::other;
        // The starting value must differ from the expected one; otherwise a parser that reported
        // success without writing its result would pass.
        if (p == RunningPlatform::other) parsed = RunningPlatform::android;
        ASSERT_TRUE(platform::parse_running_platform(platform::running_platform_name(p), parsed));
        EXPECT_EQ(parsed, p);
    }
    // A failed parse must leave the caller's value alone. Names match exactly: a capital letter or
    // a trailing space is enough to fail.
    RunningPlatform untouched = RunningPlatform::ios;
    for (const char* bad : {"", "Android", "webgl", "android "}) {
        EXPECT_FALSE(platform::parse_running_platform(bad, untouched)) << bad;
        EXPECT_EQ(untouched, RunningPlatform::ios);
    }
}

TEST(AppServices, StartsAsAndroidWithThePackageIdentifierSetting) {
    Settings settings;
    settings.set("package_identifier", "com.k3m.rooms");
    AppServices services(settings, std::make_unique<RecordingUrlOpener>());
    EXPECT_EQ(services.platform(), RunningPlatform::android);
    EXPECT_EQ(services.package_identifier(), "com.k3m.rooms");
}

TEST(AppServices, OpenUrlRefusesAddressesTheSystemMustNotSee) {
    struct Row {
        std::string url;
        bool opened;
    };
    // The scheme is compared without regard to case, and control characters are refused even after
    // a good scheme. The explicit length 21 keeps the zero byte that follows the 20 characters of
    // the address; without it the string would end there and be accepted.
    const Row rows[] = {
        {"https://example.com/watch?v=abc", true},
        {"http://example.com/", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"market://details?id=com.example.escape", true},
        {"", false},
        {"https://example.com/\nrm -rf /", false},
        {"https://example.com/\r", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"example.com", false},
    };
    Recorded r;
    platform::log::Capture capture;
    std::vector<std::string> expected;
    for (const Row& row : rows) {
        EXPECT_EQ(r.services->open_url(row.url), row.opened) << row.url;
        if (row.opened) expected.push_back(row.url);
    }
    // Compares text and order, so an accepted address must arrive unchanged, capitals included.
    EXPECT_EQ(r.recorder->opened(), expected);
    // One error per refusal: 14 rows less 4 opened makes 10.
    EXPECT_EQ(capture.count(platform::log::Level::error), std::size(rows) - expected.size());
    // The line break is logged as an escape, which keeps an address from starting a log line of
    // its own.
    EXPECT_TRUE(capture.contains(platform::log::Level::error, "refused 'https://example.com/\\x0arm -rf /'"));
    EXPECT_EQ(capture.count(platform::log::Level::info), 0u) << "the recording opener prints nothing itself";
}

// The real opener, with xdg-open replaced by a script on PATH that records its arguments.
class SystemOpener : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("system_opener_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "bin");
        if (const char* path = std::getenv("PATH")) old_path_ = path;
        // PATH is replaced, not extended, so an xdg-open installed on the machine cannot be found.
        // This is also why the fake calls mv by its full path.
        setenv("PATH", (dir_ / "bin").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        fs::remove_all(dir_);
    }

    void install_fake_xdg_open() {
        auto script = dir_ / "bin" / "xdg-open";
        // Writes the argument count, then one argument per line, to a temporary name and renames
        // it. The reader waits for the final name and so cannot see a half-written file.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir_ / "args.tmp").string()
                              << "'\n/bin/mv '" << (dir_ / "args.tmp").string() << "' '" << (dir_ / "args").string()
                              << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    // Reaps children until the fake has written its arguments (or no child is left).
    std::string recorded_args() {
        // Each pass blocks until a child exits. With no child left, waitpid fails and the loop
        // ends; a file that is still absent then reads as an empty string, and the test fails
        // instead of hanging.
        while (!fs::exists(dir_ / "args"))
            if (waitpid(-1, nullptr, 0) < 0) break;
        std::ifstream in(dir_ / "args");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    std::string old_path_;
};

TEST_F(SystemOpener, PassesTheAddressAsOneArgumentWithoutAShell) {
    install_fake_xdg_open();
    Settings settings;
    AppServices services(settings, std::make_unique<platform::SystemUrlOpener>());
    // Full of characters a shell would act on. The recorded count of 1 and the unchanged text show
    // that none was interpreted.
    const std::string url = "https://example.com/?a=1&b=$(touch pwned)`id`;echo 'x' \"y\"";
    platform::log::Capture capture;
    ASSERT_TRUE(services.open_url(url));
    EXPECT_EQ(recorded_args(), "1\n" + url + "\n");
    EXPECT_TRUE(capture.contains(platform::log::Level::info, "open_url: " + url));
}

TEST_F(SystemOpener, MissingProgramIsAnError) {
    Settings settings;
    AppServices services(settings, std::make_unique<platform::SystemUrlOpener>());
    platform::log::Capture capture;
    // The bin folder is empty here, so starting the program fails, and that failure must reach the
    // caller as false.
    EXPECT_FALSE(services.open_url("https://example.com/"));
    EXPECT_TRUE(capture.contains(platform::log::Level::error, "cannot start xdg-open"));
}

TEST(AppServices, RandomIntStaysInRange) {
    struct Row {
        int min, max_exclusive;
    };
    // The range from INT_MIN to INT_MAX is 4294967295 wide, which overflows int; the width below
    // is therefore computed in 64 bits.
    const Row rows[] = {{0, 10}, {-5, 5}, {7, 8}, {0, 3}, {INT_MIN, INT_MAX}, {-100, -90}};
    Recorded r;
    r.services->seed(12345);
    for (const Row& row : rows) {
        std::set<int> seen;
        // With at most 10 values, 2000 draws miss one with negligible chance, and the fixed seed
        // makes the outcome the same on each run.
        for (int i = 0; i < 2000; ++i) {
            int v = r.services->random_int(row.min, row.max_exclusive);
            ASSERT_GE(v, row.min);
            ASSERT_LT(v, row.max_exclusive);
            seen.insert(v);
        }
        if (std::int64_t(row.max_exclusive) - row.min <= 10) {
            EXPECT_EQ(seen.size(), size_t(row.max_exclusive - row.min)) << "every value of a small range shows up";
        }
    }
}

TEST(AppServices, RandomIntEmptyRangeGivesMin) {
    Recorded r;
    EXPECT_EQ(r.services->random_int(4, 4), 4);
    EXPECT_EQ(r.services->random_int(4, -2), 4);
}

TEST(AppServices, RandomIntIsReproducibleForASeed) {
    Recorded a, b;
    a.services->seed(7);
    b.services->seed(7);
    std::vector<int> first, second;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.services->random_int(0, 1000));
        second.push_back(b.services->random_int(0, 1000));
    }
    EXPECT_EQ(first, second);
    // The engine's output is fixed by the standard and the mapping is ours, so the values are the
    // same on every standard library: the first mt19937 output for seed 5489 is 3499211612.
    Recorded c;
    c.services->seed(5489);
    // 612 is the remainder of 3499211612 divided by 1000. Scaling the output to the range instead
    // would give 814, so this pins the mapping as well as the engine.
    EXPECT_EQ(c.services->random_int(0, 1000), 612);
}

TEST(AppServices, QuitAndVibrate) {
    Recorded r;
    platform::log::Capture capture;
    EXPECT_FALSE(r.services->quit_requested());
    r.services->quit();
    EXPECT_TRUE(r.services->quit_requested());
    r.services->vibrate();
    r.services->vibrate();
    EXPECT_EQ(r.services->vibration_count(), 2);
    EXPECT_EQ(capture.count(platform::log::Level::trace), 2u);
}

TEST(AppServices, HooksAreDelegatedToAndMissingHooksFail) {
    Recorded r;
    {
        // Scoped so that the three errors, one for each missing hook, are counted before any hook
        // is set.
        platform::log::Capture capture;
        EXPECT_FALSE(r.services->capture_screen("SomeLevel"));
        EXPECT_EQ(r.services->load_sprite("art/icon.png"), 0u);
        EXPECT_FALSE(r.services->unload_sprite(3));
        EXPECT_EQ(capture.count(platform::log::Level::error), 3u);
    }
    std::vector<std::string> calls;
    r.services->capture_hook = [&](const std::string& path) {
        calls.push_back("capture " + path);
        return true;
    };
    r.services->load_sprite_hook = [&](const std::string& path) {
        calls.push_back("load " + path);
        // Any handle but 0 would do, as 0 is what a failed load returned above.
        return platform::SpriteHandle(9);
    };
    r.services->unload_sprite_hook = [&](platform::SpriteHandle h) {
        calls.push_back("unload " + std::to_string(h));
        return true;
    };
    EXPECT_TRUE(r.services->capture_screen("SomeLevel"));
    EXPECT_EQ(r.services->load_sprite("art/icon.png"), 9u);
    EXPECT_TRUE(r.services->unload_sprite(9));
    EXPECT_EQ(calls, (std::vector<std::string>{"capture SomeLevel", "load art/icon.png", "unload 9"}));
}

}  // namespace
