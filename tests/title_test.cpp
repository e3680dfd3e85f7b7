// The title screen: what Play and Resume keep of a saved game, the Resume offer and the
// new-game alert, the completion score drawn at set-up, the cursor, and the screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Global.hpp"
#include "core/Title.hpp"
#include "runtime/log.hpp"
#include "support/case_name.hpp"
#include "support/game_fixture.hpp"
#include "support/menu_fixture.hpp"

using core::Global;
using core::Title;
using platform::RunningPlatform;
using platform::SaveRecord;
using testing_support::call_title;
using testing_support::case_name;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

// A game under way: every flag table, the inventory and progress differ from a new game, with
// coins, a bought clue and the three unlocks.
SaveRecord game_under_way() {
    SaveRecord r = SaveRecord::fresh();
    r.hit_arr[1] = r.obj_eff_arr1[2] = r.obj_arr[3] = r.seen_arr[4] = r.code_arr[5] = r.door_arr[314] = 1;
    r.book_arr[7] = 1;
    r.inv_arr = {0, 0, 0, 0, 0, 12, 31};
    r.resume = true;
    r.Coins = 55;
    r.progress_count = 6;
    r.video_activated = r.area_activated = r.book_activated = true;
    return r;
}

struct TitleTest : ::testing::Test {
    TempDir dir;
    fs::path save_file() const { return dir.path() / "Escape.txt"; }
    // A run over the menu scene; with `saved`, that save is there at start-up.
    void start(GameRun& run, const SaveRecord* saved = nullptr) {
        if (saved) testing_support::write_save(save_file(), *saved);
        run.start(testing_support::build_menu_scene());
        run.step();
    }
};

// ---- Play and Resume -----------------------------------------------------------------------

struct EnterCase {
    const char* what;
    const char* method;
    RunningPlatform platform;
    bool resets;
    size_t page_ads;  // interstitials the web page was asked for, start-up included
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.what; }

const EnterCase enter_cases[] = {
    {"play on Android", "play_fun", RunningPlatform::android, true, 0},
    {"resume on Android", "resume_fun", RunningPlatform::android, false, 0},
    {"play on the web page", "play_fun", RunningPlatform::web, true, 2},
    {"resume on the web page", "resume_fun", RunningPlatform::web, false, 2},
};

struct EnterGame : TitleTest, ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterGame, ShowsRoomOneAndKeepsOrClearsTheGame) {
    const EnterCase& c = GetParam();
    GameRun run(dir.path(), GameSetup{.platform = c.platform});
    const SaveRecord saved = game_under_way();
    start(run, &saved);
    ASSERT_TRUE(run.active("Title"));
    ASSERT_FALSE(run.active("Bg1"));
    ASSERT_FALSE(run.active("Left_Menu"));

    platform::log::Capture log;
    call_title(run, c.method);
    run.step();

    for (const char* shown : {"Bg1", "black", "inventory", "inventory/Boxes", "Left_Menu"}) EXPECT_TRUE(run.active(shown)) << shown;
    EXPECT_FALSE(run.active("Title"));
    EXPECT_EQ(run.audio_log().back(), "play Bg_snd");
    EXPECT_EQ(run.host.count("gd_ad_fun"), c.page_ads);

    // Coins, bought clues and unlocks carry over into a new game; nothing else does.
    SaveRecord expected = saved;
    if (c.resets) {
        SaveRecord cleared = SaveRecord::fresh();
        cleared.book_arr = saved.book_arr;
        cleared.Coins = saved.Coins;
        cleared.video_activated = cleared.area_activated = cleared.book_activated = true;
        expected = cleared;
    }
    EXPECT_EQ(Global::save_data(), expected);
    EXPECT_EQ(log.contains(platform::log::Level::info, "Data reset complete!"), c.resets);
    // A reset deletes the save; the next save (a room shown) writes the new game.
    EXPECT_EQ(fs::exists(save_file()), !c.resets);
    if (!c.resets) {
        EXPECT_EQ(testing_support::read_save(save_file()), saved);
    }
}

INSTANTIATE_TEST_SUITE_P(Title, EnterGame, ::testing::ValuesIn(enter_cases), case_name<EnterCase>);

// ---- the Resume offer and the new-game alert ------------------------------------------------

struct OfferCase {
    const char* what;
    bool saved_resume;  // the save's `resume`; no save at all when `has_save` is false
    bool has_save;
    bool resume_offered;
    // What inst_fun shows on each press: the alert first while a game is under way, then the
    // instructions page.
    std::vector<const char*> inst_shows;
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.what; }

const OfferCase offer_cases[] = {
    {"game under way", true, true, true, {"Title/Play_Page/Alert", "Title/inst"}},
    {"saved before any room was shown", false, true, false, {"Title/inst"}},
    {"first start", false, false, false, {"Title/inst"}},
};

struct ResumeOffer : TitleTest, ::testing::WithParamInterface<OfferCase> {};

TEST_P(ResumeOffer, FollowsTheSavedGameAndGatesTheInstructions) {
    const OfferCase& c = GetParam();
    GameRun run(dir.path());
    SaveRecord saved = SaveRecord::fresh();
    saved.resume = c.saved_resume;
    start(run, c.has_save ? &saved : nullptr);

    EXPECT_EQ(run.active("Title/Play_Page/Resume"), c.resume_offered);
    EXPECT_EQ(Title::alert_display, !c.resume_offered);

    for (const char* shown : c.inst_shows) {
        ASSERT_FALSE(run.active(shown));
        call_title(run, "inst_fun");
        EXPECT_TRUE(run.active(shown)) << shown;
    }
    // The instructions page replaces the play page.
    EXPECT_FALSE(run.active("Title/Play_Page"));
    EXPECT_TRUE(Title::alert_display);
}

INSTANTIATE_TEST_SUITE_P(Title, ResumeOffer, ::testing::ValuesIn(offer_cases), case_name<OfferCase>);

TEST_F(TitleTest, CancellingTheAlertKeepsThePlayPage) {
    GameRun run(dir.path());
    const SaveRecord saved = game_under_way();
    start(run, &saved);
    call_title(run, "inst_fun");
    ASSERT_TRUE(run.active("Title/Play_Page/Alert"));
    call_title(run, "alert_cancel_fun");
    EXPECT_FALSE(run.active("Title/Play_Page/Alert"));
    EXPECT_TRUE(run.active("Title/Play_Page"));
    EXPECT_FALSE(run.active("Title/inst"));
    // Warned once: the next request goes to the instructions.
    call_title(run, "inst_fun");
    EXPECT_TRUE(run.active("Title/inst"));
}

// ---- set-up: score, cursor, title art ---------------------------------------------------------

TEST_F(TitleTest, SetUpDrawsTheScoreFromTheDevicesRandomNumbers) {
    for (std::uint32_t seed : {1u, 7u, 2024u}) {
        TempDir here;
        GameRun run(here.path());
        run.app.seed(seed);
        run.start(testing_support::build_menu_scene());

        platform::Settings none;
        platform::AppServices same_device(none, std::make_unique<platform::RecordingUrlOpener>());
        same_device.seed(seed);
        EXPECT_EQ(Global::Score, same_device.random_int(5000, 15000)) << "seed " << seed;
        EXPECT_GE(Global::Score, 5000);
        EXPECT_LT(Global::Score, 15000);
    }
}

TEST_F(TitleTest, SetUpShowsTheFirstCursorAndReleasesTheTitleArt) {
    GameRun run(dir.path());
    std::vector<std::string> sprites;
    run.app.load_sprite_hook = [&](const std::string& path) {
        sprites.push_back("load " + path);
        return platform::SpriteHandle(42);
    };
    run.app.unload_sprite_hook = [&](platform::SpriteHandle h) {
        sprites.push_back("unload " + std::to_string(h));
        return true;
    };
    platform::log::Capture log;
    start(run);
    EXPECT_EQ(sprites, (std::vector<std::string>{"load screen_bg", "unload 42"}));
    EXPECT_EQ(run.app.cursor().image_path, "cursors/normal.png");
    EXPECT_EQ(run.app.cursor().hot_spot, (platform::Vec2{3, 5}));
    EXPECT_EQ(log.count(platform::log::Level::error), 0u);
}

// ---- the screenshot --------------------------------------------------------------------------

TEST_F(TitleTest, PressingTheTitleSavesAScreenshotNamedSomeLevelInTheDataFolder) {
    GameRun run(dir.path());
    std::vector<std::string> captured;
    run.app.capture_hook = [&](const std::string& path) {
        captured.push_back(path);
        testing_support::write_bytes(path, "png");
        return true;
    };
    start(run);

    run.world.input().pointer_pressed({800, 360});
    run.step();
    run.world.input().pointer_released({800, 360});
    run.step();

    ASSERT_EQ(captured.size(), 1u);
    EXPECT_EQ(fs::path(captured[0]), dir.path() / "SomeLevel");
    EXPECT_TRUE(fs::exists(dir.path() / "SomeLevel"));
}

TEST_F(TitleTest, AScreenshotWithoutAScreenIsLoggedAndTheGameGoesOn) {
    GameRun run(dir.path());
    start(run);
    platform::log::Capture log;
    call_title(run, "MouseDown");
    EXPECT_TRUE(log.contains(platform::log::Level::error, "capture_screen: no screen to capture"));
    EXPECT_TRUE(run.active("Title"));
}

}  // namespace
