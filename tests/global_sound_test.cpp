// Sound through the game manager: the gate (audio pause, effects switch, the music's
// exemption), the side menu's three modes, and the modes the web page host sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Global.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "support/game_fixture.hpp"

using core::Global;
using testing_support::GameRun;
using testing_support::GameSetup;
using testing_support::TempDir;
using Log = std::vector<std::string>;

namespace {

// A started game with default setup for each test. The directory is declared before the run
// because the run's initializer uses its path, and because members are destroyed in reverse order
// the directory outlives the run.
struct SoundTest : ::testing::Test {
    TempDir dir;
    GameRun run{dir.path()};
    void SetUp() override {
        run.start();
        run.step();
        // Start-up leaves its own audio events behind; dropping them here lets each test compare
        // the log with exactly what it caused.
        run.audio.clear_events();
    }
    // Goes through the method registry by name instead of calling Global directly, so the test
    // also fails if a method is not registered. A failed assertion leaves only this helper, and
    // the calling test carries on.
    void call(const char* method, const platform::Arg& arg) {
        ASSERT_TRUE(platform::call_method(run.global(), method, arg)) << method;
    }
    // Which mode child of the "Sound" button is active, as "100", "010", "001".
    std::string modes() {
        std::string out;
        for (const char* child : {"All", "Effects", "Silent"}) out += run.active(std::string("/Left_Menu/Sound/") + child) ? '1' : '0';
        return out;
    }
};

// The table amounts to one rule: a sound plays when audio is not paused and either effects are on
// or the sound is Bg_snd. With effects off and no pause, objtake_snd is dropped while Bg_snd
// plays; a pause blocks both.
TEST_F(SoundTest, RequestsAreGatedByPauseAndEffectsSwitch) {
    struct Case {
        bool paused, vfx;
        const char* name;
        bool plays;
    };
    const Case cases[] = {
        {false, true, "objtake_snd", true},  {false, false, "objtake_snd", false}, {false, false, "Bg_snd", true},
        {true, true, "objtake_snd", false},  {true, true, "Bg_snd", false},        {true, false, "Bg_snd", false},
        {false, true, "Bg_snd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.paused ? " paused" : "") + (c.vfx ? "" : " effects off"));
        run.audio.set_paused(c.paused);
        Global::vfx_sound = c.vfx;
        // Cleared after the pause and the switch are set, so the log holds nothing but the outcome
        // of the one Play_Sound call.
        run.audio.clear_events();
        call("Play_Sound", std::string(c.name));
        EXPECT_EQ(run.audio_log(), c.plays ? Log{std::string("play ") + c.name} : Log{});
    }
}

// Both gates are closed here and the stop still gets through, so a sound that began before a pause
// can be ended during it.
TEST_F(SoundTest, StoppingIsNeverGated) {
    run.audio.set_paused(true);
    Global::vfx_sound = false;
    run.audio.clear_events();
    call("Stop_Sound", std::string("objtake_snd"));
    EXPECT_EQ(run.audio_log(), Log{"stop objtake_snd"});
}

// Lookup is case-sensitive: the game has both clk_snd and Clk_snd, and CLK_snd matches neither.
TEST_F(SoundTest, UnknownNamesAreReportedAndPlayNothing) {
    platform::log::Capture log;
    call("Play_Sound", std::string("CLK_snd"));
    EXPECT_TRUE(log.contains(platform::log::Level::warning, "Sound:CLK_sndnot found!"));
    EXPECT_EQ(run.audio_log(), Log{});
}

TEST_F(SoundTest, SoundButtonCyclesThroughTheThreeModes) {
    struct Press {
        const char* modes;
        bool vfx;
        Log audio;
    };
    // The rows are consecutive presses, each starting from the mode the previous one left, so
    // their order matters. The fourth repeats the first to show the cycle wrapping round. Every
    // press stops the music first, and only the return to all sound plays it again.
    const Press presses[] = {
        {"010", true, {"stop Bg_snd"}},                 // effects only
        {"001", false, {"stop Bg_snd"}},                // silent
        {"100", true, {"stop Bg_snd", "play Bg_snd"}},  // all sound, the music from its start
        {"010", true, {"stop Bg_snd"}},
    };
    ASSERT_EQ(modes(), "100");
    for (const Press& p : presses) {
        SCOPED_TRACE(p.modes);
        run.audio.clear_events();
        run.global().sound_button_step();
        EXPECT_EQ(modes(), p.modes);
        EXPECT_EQ(Global::vfx_sound, p.vfx);
        EXPECT_EQ(run.audio_log(), p.audio);
    }
}

// The current mode is read from whichever child is active, not from a stored number. With All
// hidden, none is active, so the press finds no mode to advance from and changes neither the
// children nor the switch nor the audio.
TEST_F(SoundTest, SoundButtonWithNoModeShownDoesNothing) {
    run.at("/Left_Menu/Sound/All").set_active(false);
    Global::vfx_sound = false;
    run.global().sound_button_step();
    EXPECT_EQ(modes(), "000");
    EXPECT_FALSE(Global::vfx_sound);
    EXPECT_EQ(run.audio_log(), Log{});
}

TEST_F(SoundTest, EffectsSwitchFromTheHost) {
    // Each row is value, switch before, switch after. 0 and 1 start from the opposite setting so
    // the change shows; 2 starts off and -1 starts on, and both stay put, so other numbers are not
    // taken as true or false.
    for (const auto& [value, before, after] : {std::tuple{0, true, false}, std::tuple{1, false, true}, std::tuple{2, false, false},
                                               std::tuple{-1, true, true}}) {
        SCOPED_TRACE(value);
        Global::vfx_sound = before;
        call("game_vfx_control", value);
        EXPECT_EQ(Global::vfx_sound, after);
    }
}

struct HostModeCase {
    int value;
    const char* modes;  // "" when the button is left as it was
    // For modes 1 to 3 the starting value is the opposite of the expected one, so an assignment
    // that never happens is noticed. For 0 and 4 the two are equal.
    bool vfx_before, vfx;
    Log audio;
};

void PrintTo(const HostModeCase& c, std::ostream* os) { *os << "mode " << c.value; }

class HostSoundMode : public ::testing::TestWithParam<std::tuple<HostModeCase, bool>> {};

// Builds its own game instead of using SoundTest, because the package build flag comes from the
// parameter and has to be set before start-up.
TEST_P(HostSoundMode, SetsTheModeAndTellsThePortal) {
    const auto& [c, package_build] = GetParam();
    TempDir dir;
    GameRun run(dir.path(), GameSetup{.package_build = package_build});
    run.start();
    // Start from silent with two children shown, so "only" is visible.
    run.at("/Left_Menu/Sound/All").set_active(true);
    run.at("/Left_Menu/Sound/Silent").set_active(true);
    Global::vfx_sound = c.vfx_before;
    run.audio.clear_events();
    // A package build already messages the host during start-up, so those calls are dropped before
    // the mode is set.
    run.host.clear();

    ASSERT_TRUE(platform::call_method(run.global(), "game_music_control", c.value));
    std::string shown;
    for (const char* child : {"All", "Effects", "Silent"}) shown += run.active(std::string("/Left_Menu/Sound/") + child) ? '1' : '0';
    // A case that names no modes expects the prepared picture: All and Silent shown, Effects
    // hidden, which reads "101".
    EXPECT_EQ(shown, *c.modes ? c.modes : "101");
    EXPECT_EQ(Global::vfx_sound, c.vfx);
    EXPECT_EQ(Global::main_music_val, c.value);
    EXPECT_EQ(run.audio_log(), c.audio);
    // The portal gets the number as text, so mode 2 sends "2". Package builds report values 0 and
    // 4 as well, although these change no sound; other builds make no host call.
    const std::vector<platform::HostCall> told{{"send_message_fun", {"Room_Quest_1", "music", std::to_string(c.value)}}};
    EXPECT_EQ(run.host.calls(), package_build ? told : std::vector<platform::HostCall>{});
}

// Five cases times two build kinds make ten tests, with names like mode_3 and
// mode_3_package_build. A negative value would put a minus sign into the name, which GoogleTest
// rejects.
INSTANTIATE_TEST_SUITE_P(Modes, HostSoundMode,
                         ::testing::Combine(::testing::Values(HostModeCase{1, "100", false, true, {"stop Bg_snd", "play Bg_snd"}},
                                                              HostModeCase{2, "010", false, true, {"stop Bg_snd"}},
                                                              HostModeCase{3, "001", true, false, {"stop Bg_snd"}},
                                                              // Other values only note the value.
                                                              HostModeCase{0, "", false, false, {}},
                                                              HostModeCase{4, "", true, true, {}}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return "mode_" + std::to_string(std::get<0>(info.param).value) +
                                    (std::get<1>(info.param) ? "_package_build" : "");
                         });

}  // namespace
