// The sound table: players made from the scene's entries, play and stop by exact name, the
// fault line for unknown names, and what happens without an audio device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/AudioManager.hpp"
#include "core/register_types.hpp"
#include "runtime/asset_cache.hpp"
#include "runtime/audio.hpp"
#include "runtime/log.hpp"
#include "runtime/registry.hpp"
#include "runtime/scene_loader.hpp"
#include "runtime/world.hpp"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The initializer runs before main, so the component types are in the registry by the time a test
// loads a scene that names one.
const bool registered = [] {
    core::register_types(registry());
    return true;
}();

// 16-bit mono PCM at 1000 frames a second, so `frames` is the length in milliseconds.
void write_wav(const fs::path& file, uint32_t frames) {
    std::vector<uint8_t> b;
    auto put = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    // WAV numbers are little-endian, so the low byte is pushed first whatever the byte order of
    // the host.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
    // Two bytes a frame: 2000 frames give 4000 bytes of samples and a RIFF size of 4036.
    const uint32_t data = frames * 2;
    // The 36 counts what follows the size field before the samples: 4 bytes of WAVE, 24 of fmt
    // chunk and 8 of data header.
    put("RIFF"), put32(36 + data), put("WAVE");
    // The fields after the chunk size are PCM tag 1, one channel, 1000 frames a second, 2000 bytes
    // a second, 2 bytes a frame and 16 bits. The byte rate and frame size follow from the others,
    // so a change to one of those has to be carried through here.
    put("fmt "), put32(16), put16(1), put16(1), put32(1000), put32(2000), put16(2), put16(16);
    put("data"), put32(data);
    // The samples are a constant non-zero value; the tests look at lengths, events and playing
    // state, not at the waveform.
    b.resize(b.size() + data, 0x10);
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a loader can open it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A content folder of its own with three sounds and a scene whose "audio" object carries the
// sound table given to load().
struct AudioManagerTest : ::testing::Test {
    fs::path dir;
    AssetCache assets;
    RecordingAudioDevice audio;
    World world;  // after the device: players go before the device that made them

    void SetUp() override {
        // Process id and test name keep test processes that run side by side out of one another's
        // folders.
        dir = fs::temp_directory_path() /
              ("audio_manager_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder under the same process id.
        fs::remove_all(dir);
        write_wav(dir / "sounds/music.wav", 2000);
        write_wav(dir / "sounds/click.wav", 1000);
        write_wav(dir / "sounds/take.wav", 500);
        // A WAV header with nothing after it: the loader takes it, the decoder cannot.
        std::ofstream(dir / "sounds/broken.wav") << std::string("RIFF\x04\0\0\0WAVE", 12);
        assets.set_content_root(dir);
        world.services().assets = &assets;
        world.services().audio = &audio;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The device records a clip under its full normalized path, so expected names must be built
    // the same way to compare equal.
    std::string clip(const std::string& file) const { return (dir / "sounds" / file).lexically_normal().string(); }

    // Writes the scene, loads it and hands its root to the world, which has the players made by
    // the time this returns. The reference points into that world's scene, so it lasts only as
    // long as the root does. A load error is reported with EXPECT because the ASSERT macros need a
    // function that returns void.
    core::AudioManager& load(const std::string& sounds, World* into = nullptr) {
        World& w = into ? *into : world;
        std::ofstream(dir / "scene.json")
            << R"({"name": "root", "children": [{"name": "audio", "components": [{"type": "AudioManager", "sounds": )"
            << sounds << "}]}]}";
        LoadResult r = load_scene(dir / "scene.json", dir);
        EXPECT_TRUE(r.ok()) << (r.errors.empty() ? "" : r.errors[0]);
        w.set_root(r.root);
        return *w.find("audio")->get<core::AudioManager>();
    }

    // The shipped table's shape: looping music, two names that differ only in case, a duplicate.
    core::AudioManager& load_table(World* into = nullptr) {
        // Fields left out of an entry come out as volume 1, pitch 1 and no loop.
        return load(R"([
            {"name": "Bg_snd", "clip": "sounds/music.wav", "volume": 0.4, "loop": true},
            {"name": "Clk_snd", "clip": "sounds/click.wav", "pitch": 1.5},
            {"name": "clk_snd", "clip": "sounds/click.wav", "volume": 0.7, "pitch": 0.5},
            {"name": "objtake_snd", "clip": "sounds/take.wav"},
            {"name": "objtake_snd", "clip": "sounds/click.wav", "volume": 0.1}
        ])",
                    into);
    }
};

TEST_F(AudioManagerTest, MakesOnePlayerPerEntryWithItsClipAndSettings) {
    core::AudioManager& manager = load_table();
    // The loop below indexes expected by the table's size, so a different count has to end the
    // test here. Five also shows that the duplicate name keeps its own entry.
    ASSERT_EQ(manager.sounds.size(), 5u);
    struct Expected {
        const char* name;
        const char* file;
        float volume, pitch;
        bool loop;
    };
    const Expected expected[] = {
        {"Bg_snd", "music.wav", 0.4f, 1.0f, true},
        {"Clk_snd", "click.wav", 1.0f, 1.5f, false},
        {"clk_snd", "click.wav", 0.7f, 0.5f, false},
        {"objtake_snd", "take.wav", 1.0f, 1.0f, false},
        {"objtake_snd", "click.wav", 0.1f, 1.0f, false},
    };
    for (size_t i = 0; i < manager.sounds.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& player = manager.sounds[i].source;
        ASSERT_TRUE(player);
        EXPECT_EQ(player->name(), expected[i].name);
        ASSERT_TRUE(player->clip);
        EXPECT_EQ(player->clip->name, clip(expected[i].file));
        EXPECT_FLOAT_EQ(player->volume, expected[i].volume);
        EXPECT_FLOAT_EQ(player->pitch, expected[i].pitch);
        EXPECT_EQ(player->loop, expected[i].loop);
        EXPECT_FALSE(player->is_playing());
    }
    EXPECT_EQ(manager.sounds[0].source->clip->frames(), 2000u);
    // Entries naming one file share its decoded clip.
    EXPECT_EQ(manager.sounds[1].source->clip, manager.sounds[2].source->clip);
    // Making a player records nothing; events begin with play and stop.
    EXPECT_TRUE(audio.events().empty());
}

TEST_F(AudioManagerTest, PlaysAndStopsTheFirstEntryWithExactlyThatName) {
    struct Case {
        const char* label;
        const char* method;
        const char* name;
        std::vector<AudioEvent> events;
        const char* warning;  // "" for none
    };
    // The warning joins "Sound:", the name and "not found!" without spaces. The gap in the "stop
    // unknown" text is therefore the trailing space of the name asked for, which is also what
    // makes it miss "Bg_snd".
    const Case cases[] = {
        {"music", "Play_Sound", "Bg_snd", {{"Bg_snd", "play", "music.wav", 0.4f, 1.0f, true}}, ""},
        {"capital C", "Play_Sound", "Clk_snd", {{"Clk_snd", "play", "click.wav", 1.0f, 1.5f, false}}, ""},
        {"small c", "Play_Sound", "clk_snd", {{"clk_snd", "play", "click.wav", 0.7f, 0.5f, false}}, ""},
        {"first of two", "Play_Sound", "objtake_snd", {{"objtake_snd", "play", "take.wav", 1.0f, 1.0f, false}}, ""},
        {"stop", "Stop_Sound", "Bg_snd", {{"Bg_snd", "stop", "music.wav", 0.4f, 1.0f, true}}, ""},
        {"all capitals", "Play_Sound", "CLK_snd", {}, "Sound:CLK_sndnot found!"},
        {"stop unknown", "Stop_Sound", "Bg_snd ", {}, "Sound:Bg_snd not found!"},
        {"empty name", "Play_Sound", "", {}, "Sound:not found!"},
    };
    // One table serves the whole list, so events are cleared and a new log capture is opened for
    // each case; otherwise earlier output would count against later ones.
    core::AudioManager& manager = load_table();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        audio.clear_events();
        log::Capture capture;
        // By name, as the game manager and the page host reach it.
        ASSERT_TRUE(call_method(manager, c.method, Arg{std::string(c.name)}));
        std::vector<AudioEvent> expected = c.events;
        // The cases give bare file names; the recorded events hold full paths.
        for (AudioEvent& e : expected) e.clip = clip(e.clip);
        EXPECT_EQ(audio.events(), expected);
        if (*c.warning) {
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_EQ(capture.lines()[0].level, log::Level::warning);
            EXPECT_EQ(capture.lines()[0].text, c.warning);
        } else {
            EXPECT_TRUE(capture.lines().empty());
        }
    }
}

TEST_F(AudioManagerTest, PlayRestartsFromTheBeginningAndStopEndsTheSound) {
    core::AudioManager& manager = load_table();
    manager.Play_Sound("Clk_snd");  // 1 s of clip at pitch 1.5: 0.667 s
    // Without a restart the sound would be over at 0.667 s, before the 1.0 s reached by the second
    // advance. Restarted, it stands at 0.5 s there and ends once 0.2 s more brings it to 0.7 s.
    audio.advance(0.5);
    manager.Play_Sound("Clk_snd");
    audio.advance(0.5);
    EXPECT_EQ(audio.playing_names(), std::vector<std::string>{"Clk_snd"}) << "the second play starts over";
    audio.advance(0.2);
    EXPECT_TRUE(audio.playing_names().empty());

    manager.Play_Sound("Bg_snd");
    // Ten seconds are five rounds of the 2 s clip.
    audio.advance(10);
    EXPECT_EQ(audio.playing_names(), std::vector<std::string>{"Bg_snd"}) << "the music loops";
    manager.Stop_Sound("Bg_snd");
    EXPECT_TRUE(audio.playing_names().empty());
    manager.Stop_Sound("Bg_snd");  // stopping a silent sound is harmless
    EXPECT_TRUE(audio.playing_names().empty());
}

TEST_F(AudioManagerTest, AClipThatCannotBeReadIsReportedOnceAndItsEntryPlaysSilently) {
    // The capture must be open before load(), since the unreadable clip is reported while the
    // table is loading.
    log::Capture capture;
    core::AudioManager& manager = load(R"([
        {"name": "a", "clip": "sounds/broken.wav"},
        {"name": "b", "clip": "sounds/broken.wav"},
        {"name": "c", "clip": "sounds/take.wav"}
    ])");
    // Two entries name the broken file, yet one error is logged.
    ASSERT_EQ(capture.count(log::Level::error), 1u);
    EXPECT_NE(capture.lines()[0].text.find(clip("broken.wav")), std::string::npos) << capture.lines()[0].text;
    // Playing the entry without a usable clip must do no harm and leave the next sound audible.
    manager.Play_Sound("a");
    manager.Play_Sound("c");
    EXPECT_EQ(audio.playing_names(), std::vector<std::string>{"c"});
}

// A world no audio device was handed to plays through its own silent one: the table loads
// without a word, and a sound asked for never counts as playing.
TEST_F(AudioManagerTest, WithoutAnAudioDeviceLoadsQuietlyAndPlaysNothing) {
    World unwired;
    // Only the assets are handed over, so the clips still load and silence can come from nothing
    // but the missing device.
    unwired.services().assets = &assets;
    log::Capture capture;
    core::AudioManager& manager = load_table(&unwired);
    manager.Play_Sound("Bg_snd");
    ASSERT_TRUE(manager.sounds[0].source);
    EXPECT_FALSE(manager.sounds[0].source->is_playing());
    manager.Stop_Sound("Bg_snd");
    EXPECT_TRUE(capture.lines().empty());
    // The fixture's device belongs to the other world and must hear nothing of this one.
    EXPECT_TRUE(audio.events().empty());
}

TEST_F(AudioManagerTest, ACopyPlaysThroughPlayersOfItsOwnOnceCreated) {
    core::AudioManager& manager = load_table();
    GameObject& shelf = world.root().add_child("shelf");
    // An inactive parent holds back the creation of the copy, which gives the test a moment to
    // look at it before it has players.
    shelf.set_active(false);
    GameObject& copy_object = world.instantiate(*world.find("audio"), shelf);
    auto& copy = *copy_object.get<core::AudioManager>();
    EXPECT_FALSE(copy.sounds[0].source) << "no players before the copy is created";
    // Activating the parent creates the copy, and its players with it.
    shelf.set_active(true);
    ASSERT_TRUE(copy.sounds[0].source);
    EXPECT_NE(copy.sounds[0].source, manager.sounds[0].source);
    manager.Play_Sound("Bg_snd");
    // Both tables hold the same names, so a player shared between them would fall silent here.
    copy.Stop_Sound("Bg_snd");
    EXPECT_EQ(audio.playing_names(), std::vector<std::string>{"Bg_snd"}) << "the copy's stop leaves the original playing";
}

}  // namespace
