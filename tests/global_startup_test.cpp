// The game manager's start-up: layout scale, save loaded or written fresh, testing coins, the
// title shown, and the variants by running platform and package build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "support/game_fixture.hpp"

using core::Global;
using platform::RunningPlatform;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::TempDir;

namespace {

// Holds only the directory. Each test creates its own GameRun, since save files, setup and log
// capture must be in place before start-up runs.
struct StartupTest : ::testing::Test {
    TempDir dir;
    // The name follows the skeleton scene's game_name; the last test in this file shows the file
    // changing with it.
    std::filesystem::path save() const { return dir.path() / "Escape.txt"; }
};

TEST_F(StartupTest, WithoutASaveFileTheInitialStateIsWritten) {
    // Capturing begins before the game is created, so messages from start-up itself are included.
    platform::log::Capture log;
    GameRun run(dir.path());
    run.start();
    EXPECT_TRUE(log.contains("save file not exist"));
    EXPECT_FALSE(log.contains("load game"));

    const auto saved = testing_support::read_save(save());
    // Asserted before the dereference, so a missing or unreadable save ends the test here.
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, platform::SaveRecord::fresh());
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Global::Coins, 0);
    // The streamed text is evaluated only when the check fails, and then at least one error line
    // exists, so front() has something to return. It shows the first line captured, which need not
    // be the error.
    EXPECT_EQ(log.count(platform::log::Level::error), 0u) << log.lines().front().text;
}

// Puts distinctive values into several fields so a lost or swapped one shows up. The inventory has
// seven entries where a new game has five, so a saved list must come back at its own length.
TEST_F(StartupTest, ASaveFileIsLoadedAndItsUnlocksShown) {
    platform::SaveRecord record = platform::SaveRecord::fresh();
    record.obj_arr[12] = 1;
    record.code_arr[3] = 1;
    record.book_arr[24] = 1;
    record.inv_arr = {0, 0, 12, 7, 0, 0, 9};
    record.resume = true;
    record.Coins = 37;
    record.progress_count = 4;
    record.video_activated = true;
    testing_support::write_save(save(), record);

    platform::log::Capture log;
    GameRun run(dir.path());
    run.start();
    EXPECT_TRUE(log.contains("load game"));
    EXPECT_FALSE(log.contains("save file not exist"));
    // Collects the running state into a record again and compares it whole, so every field that
    // takes part in record equality is covered, not just those spot-checked below.
    EXPECT_EQ(Global::save_data(), record);
    EXPECT_TRUE(Global::obj_arr[12]);
    EXPECT_TRUE(Global::book_arr[24]);
    EXPECT_EQ(run.text("/Left_Menu/Coins/coin_txt"), "37");
    // Only the unlocked feature swaps its price for its icon.
    EXPECT_FALSE(run.active("/Left_Menu/Video_Btn/coin"));
    EXPECT_TRUE(run.active("/Left_Menu/Video_Btn/i_con"));
    EXPECT_TRUE(run.active("/Left_Menu/Book/coin"));
    EXPECT_FALSE(run.active("/Left_Menu/Book/i_con"));
}

TEST_F(StartupTest, TestingBuildStartsWithAThousandCoinsWhateverWasSaved) {
    // -1 stands for no save file at all; 0 and 37 are amounts in an existing one. All three must
    // end at 1000.
    for (const int saved_coins : {-1, 0, 37}) {
        SCOPED_TRACE(saved_coins);
        // A fresh directory for each round, as the save written by one round would otherwise be
        // loaded by the next.
        TempDir run_dir;
        if (saved_coins >= 0) {
            platform::SaveRecord record = platform::SaveRecord::fresh();
            record.Coins = saved_coins;
            testing_support::write_save(run_dir.path() / "Escape.txt", record);
        }
        GameRun run(run_dir.path(), GameSetup{.testing = true});
        run.start();
        EXPECT_EQ(Global::Coins, 1000);
        EXPECT_EQ(run.text("/Left_Menu/Coins/coin_txt"), "1000");
        // The granted coins are also written back, so a file that held 37 holds 1000 after
        // start-up.
        EXPECT_EQ(testing_support::read_save(run_dir.path() / "Escape.txt")->Coins, 1000);
        EXPECT_TRUE(run.active("/Title/Test_Btn"));
    }
}

TEST_F(StartupTest, OutsideTestingBuildsTheTestButtonStaysHidden) {
    GameRun run(dir.path());
    run.start();
    EXPECT_FALSE(run.active("/Title/Test_Btn"));
}

// The expected factors equal the screen's aspect ratio divided by that of 1600x720. For 1920x1080
// this is 1.778 / 2.222 = 0.8, and for 3200x720 it is 4.444 / 2.222 = 2.
TEST_F(StartupTest, LayoutScaleFollowsTheScreen) {
    struct Case {
        platform::ScreenSize screen;
        float fit;
    };
    for (const Case& c : {Case{{1600, 720}, 1.0f}, Case{{1920, 1080}, 0.8f}, Case{{3200, 720}, 2.0f}}) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        TempDir run_dir;
        GameRun run(run_dir.path(), GameSetup{.screen = c.screen});
        run.start();
        EXPECT_FLOAT_EQ(Global::screen_fit, c.fit);
        // The root is scaled by a hundredth of the factor in x and y, so 0.8 becomes 0.008, while
        // z is set to exactly zero.
        const platform::Vec3 scale = run.world.root().local_scale;
        EXPECT_FLOAT_EQ(scale.x, c.fit * 0.01f);
        EXPECT_FLOAT_EQ(scale.y, c.fit * 0.01f);
        EXPECT_EQ(scale.z, 0.0f);
    }
}

// Checked right after start without stepping a frame, so start-up alone has to hide the game parts
// and show the title.
TEST_F(StartupTest, TheTitleIsShownOverAHiddenGame) {
    GameRun run(dir.path());
    run.start();
    EXPECT_EQ(Global::ibox_pos, (platform::Vec3{6.5f, -2.5f, 0}));
    EXPECT_FALSE(run.active("/Box"));
    EXPECT_FALSE(run.active("/inventory"));
    EXPECT_FALSE(run.active("/black"));
    EXPECT_TRUE(run.active("/Title"));
    EXPECT_FALSE(run.active("/Left_Menu"));
    EXPECT_EQ(run.text("/Title/version"), "Current version 0.1.1");
}

// The variants by running platform and package build.
struct VariantCase {
    const char* what;
    RunningPlatform platform;
    bool package_build;
    // The web_logo flag covers two objects, Web_logo and Android_link, which are shown or hidden
    // together.
    bool home, android, web_logo;  // active after start-up
    bool video_activated;
    std::string coin_label;
    // The complete list in call order, so an extra, missing or reordered host call fails the case.
    std::vector<platform::HostCall> host_calls;
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.what; }

class PlatformVariant : public ::testing::TestWithParam<VariantCase> {};

// In the table, Home follows the package build flag, the two inventory links follow the platform
// and are hidden only on Android, and the video feature starts unlocked only off Android and
// outside package builds.
TEST_P(PlatformVariant, SideMenuInventoryAndHost) {
    const VariantCase& c = GetParam();
    TempDir dir;
    platform::log::Capture log;
    GameRun run(dir.path(), GameSetup{.platform = c.platform, .package_build = c.package_build});
    run.start();
    EXPECT_EQ(run.active("/Left_Menu/Home"), c.home);
    EXPECT_EQ(run.active("/Left_Menu/Android"), c.android);
    EXPECT_EQ(run.active("/inventory/Web_logo"), c.web_logo);
    EXPECT_EQ(run.active("/inventory/Android_link"), c.web_logo);
    EXPECT_EQ(Global::video_activated, c.video_activated);
    EXPECT_EQ(run.text("/Left_Menu/Coins/coin_txt"), c.coin_label);
    EXPECT_EQ(run.host.calls(), c.host_calls);
    EXPECT_EQ(log.contains("gd...playing"), c.platform == RunningPlatform::web);
    // Package builds keep the black fade; a scene without it is reported.
    EXPECT_EQ(Global::Black_mc.get(), c.package_build ? &run.at("/black_mc") : nullptr);
}

// The host calls start-up can make, in the order they occur: flush the save, show the ad, ask for
// the coins. The first two belong to the web platform, the third to package builds, so the web
// portal case has all three.
const platform::HostCall sync{"SyncFiles", {}};
const platform::HostCall first_ad{"gd_ad_fun", {}};
const platform::HostCall get_coins{"send_message_fun", {"Room_Quest_1", "get_coins", "coin"}};

// The labels become test names unchanged, so each must be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Variants, PlatformVariant,
    ::testing::Values(
        VariantCase{"android_app", RunningPlatform::android, false, false, false, false, false, "0", {}},
        // The fresh save is flushed by the page; the start-up ad follows.
        VariantCase{"web_page", RunningPlatform::web, false, false, true, true, true, "0", {sync, first_ad}},
        VariantCase{"web_portal", RunningPlatform::web, true, true, false, true, false, "", {sync, first_ad, get_coins}},
        VariantCase{"android_in_portal", RunningPlatform::android, true, true, false, false, false, "", {get_coins}},
        VariantCase{"other_platform", RunningPlatform::other, false, false, true, true, true, "0", {}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(StartupPackageBuild, MissingBlackFadeIsReported) {
    TempDir dir;
    auto scene = testing_support::build_game_scene();
    // Renamed before the scene is handed over, because the manager looks the object up during
    // start-up. The failure is logged and leaves Black_mc empty, while start-up itself still
    // completes.
    scene->find("black_mc")->set_name("black_mc_renamed");
    platform::log::Capture log;
    GameRun run(dir.path(), GameSetup{.package_build = true});
    run.start(std::move(scene));
    EXPECT_TRUE(log.contains(platform::log::Level::error, "black_mc...missing"));
    EXPECT_FALSE(Global::Black_mc);
}

TEST(StartupSave, WebBuildFlushesEachSaveOnceAndAndroidNever) {
    for (const RunningPlatform p : {RunningPlatform::web, RunningPlatform::android}) {
        TempDir dir;
        GameRun run(dir.path(), GameSetup{.platform = p});
        run.start();
        // Start-up writes the fresh save and flushes it, giving one call on the web. Two more
        // saves bring the count to three, one flush per save; on Android it stays at zero
        // throughout.
        const size_t at_start = run.host.count("SyncFiles");
        run.global().SaveGame();
        run.global().SaveGame();
        EXPECT_EQ(run.host.count("SyncFiles"), p == RunningPlatform::web ? at_start + 2 : 0u);
        EXPECT_EQ(at_start, p == RunningPlatform::web ? 1u : 0u);
    }
}

// Plants a leftover of each kind, one from writing the save and one from writing its backup, with
// different endings. Both must be gone once start-up returns.
TEST(StartupSave, LeftoverTemporaryFilesAreRemoved) {
    TempDir dir;
    testing_support::write_save(dir.path() / "Escape.txt", platform::SaveRecord::fresh());
    testing_support::write_bytes(dir.path() / "Escape.txt.tmp.Ab12Cd", "half a save");
    testing_support::write_bytes(dir.path() / "Escape.txt.bak.tmp.Ef34Gh", "half a backup");
    GameRun run(dir.path());
    run.start();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Escape.txt.tmp.Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Escape.txt.bak.tmp.Ef34Gh"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Escape.txt"));
}

TEST(StartupSave, TheSaveIsNamedAfterTheGame) {
    TempDir dir;
    auto scene = testing_support::build_game_scene();
    // Set before start-up, which builds the file name from game_name plus ".txt". The second check
    // makes sure no file appears under the default name as well.
    scene->get<Global>()->game_name = "Lighthouse";
    GameRun run(dir.path());
    run.start(std::move(scene));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Lighthouse.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Escape.txt"));
}

}  // namespace
