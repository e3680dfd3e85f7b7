/*
 * Checks sound output from the arithmetic of single samples up to the reading of files. Mixing is
 * tested on buffers worked out by hand, play time on a recording device whose clock moves only
 * when a test advances it, and real output through SDL with a dummy or a nonexistent driver. Those
 * parts take their clips from memory, mostly at 1000 frames a second so that frames read as
 * milliseconds. The WAV tests build files byte by byte, write them to a temporary folder and load
 * them back. A device is declared before its players in each test, so the players are destroyed
 * first.
 */
#include "runtime/audio.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

#include "runtime/log.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Samples are interleaved, so a stereo clip needs two values for each frame. An empty vector is
// allowed and gives a clip of no length.
std::shared_ptr<const SoundClip> make_clip(std::vector<int16_t> samples, int channels = 1, int rate = 1000,
                                           std::string name = "clip") {
    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    clip->rate = rate;
    clip->channels = channels;
    clip->samples = std::move(samples);
    return clip;
}

// ---- Mixer --------------------------------------------------------------------------------

constexpr int16_t half = 16384;    // 0.5 of full scale
constexpr int16_t quarter = 8192;  // 0.25

// One voice mixed once into one buffer. Positions count clip frames, not output frames or seconds.
struct MixCase {
    const char* name;
    std::vector<int16_t> samples;
    int clip_channels;
    int clip_rate;
    float volume;
    float pitch;
    bool loop;
    MixFormat format;
    size_t out_frames;
    bool paused;
    std::vector<float> expected;  // interleaved output
    bool active_after;
    double position_after;
};

// A voice moves on by pitch times clip rate over output rate per output frame, and reads between
// frames are interpolated. With a clip rate of 500 into 1000 the step is 0.5: {half, 0} is read at
// 0, 0.5, 1 and 1.5, giving 0.5, 0.25, 0 and 0, and then the clip is over. In a loop the read at
// 1.5 blends the last frame with the first, giving 0.25 again, and six steps of 0.5 end at 3,
// which wraps to 1. Volume 3 counts as 1 before it is applied; clamping just the result would give
// 1.0, not 0.5.
const MixCase mix_cases[] = {
    {"volume scales", {half, -half, quarter}, 1, 1000, 0.5f, 1, false, {1000, 1}, 3, false,
     {0.25f, -0.25f, 0.125f}, false, 3},
    {"volume above one is held at one", {half}, 1, 1000, 3.0f, 1, false, {1000, 1}, 1, false, {0.5f}, false, 1},
    {"mono clip feeds both sides", {half, quarter}, 1, 1000, 1, 1, false, {1000, 2}, 3, false,
     {0.5f, 0.5f, 0.25f, 0.25f, 0, 0}, false, 2},
    {"stereo clip keeps its sides", {half, -half, quarter, -quarter}, 2, 1000, 1, 1, false, {1000, 2}, 2, false,
     {0.5f, -0.5f, 0.25f, -0.25f}, false, 2},
    {"stereo clip into mono is folded", {half, 0, quarter, quarter}, 2, 1000, 1, 1, false, {1000, 1}, 2, false,
     {0.25f, 0.25f}, false, 2},
    {"pitch 2 halves the length", {half, half, half, half, half, half, half, half}, 1, 1000, 1, 2, false,
     {1000, 1}, 8, false, {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0}, false, 8},
    {"pitch 0.5 interpolates and holds the last sample", {0, half, 0, -half}, 1, 1000, 1, 0.5f, false, {1000, 1},
     8, false, {0, 0.25f, 0.5f, 0.25f, 0, -0.25f, -0.5f, -0.5f}, false, 4},
    {"clip rate is converted to the output rate", {half, 0}, 1, 500, 1, 1, false, {1000, 1}, 5, false,
     {0.5f, 0.25f, 0, 0, 0}, false, 2},
    {"loop wraps to the start", {half, quarter, 0}, 1, 1000, 1, 1, true, {1000, 1}, 7, false,
     {0.5f, 0.25f, 0, 0.5f, 0.25f, 0, 0.5f}, true, 1},
    {"loop interpolates across the wrap", {half, 0}, 1, 1000, 1, 0.5f, true, {1000, 1}, 6, false,
     {0.5f, 0.25f, 0, 0.25f, 0.5f, 0.25f}, true, 1},
    {"pause gives silence and holds the place", {half, half, half}, 1, 1000, 1, 1, false, {1000, 2}, 2, true,
     {0, 0, 0, 0}, true, 0},
};

class MixTest : public ::testing::TestWithParam<MixCase> {};

TEST_P(MixTest, WritesExpectedSamples) {
    const MixCase& c = GetParam();
    // The voice starts active and at frame 0.
    std::vector<Voice> voices{Voice{make_clip(c.samples, c.clip_channels, c.clip_rate), c.volume, c.pitch, c.loop,
                                    true, 0.0}};
    // Old contents of the buffer must not leak into the mix.
    std::vector<float> out(c.out_frames * size_t(c.format.channels), 9.0f);
    mix_voices(voices, out, c.format, c.paused);
    // Guards the loop below, which indexes both vectors by the size of one.
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.expected[i], 1e-4) << "sample " << i;
    EXPECT_EQ(voices[0].active, c.active_after);
    // The position is compared only while the voice is active; once it has ended, there is no
    // place to resume from.
    if (c.active_after) {
        EXPECT_NEAR(voices[0].position, c.position_after, 1e-9);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "pitch 2 halves the
// length" becomes pitch_2_halves_the_length. Two case names that differ in punctuation alone would
// collide.
INSTANTIATE_TEST_SUITE_P(Audio, MixTest, ::testing::ValuesIn(mix_cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Clamping is applied to the finished sum, so loud voices can still be brought back into range by
// others of opposite sign.
TEST(AudioMix, VoicesAddUpAndTheSumIsClampedToFullScale) {
    std::vector<Voice> voices{
        Voice{make_clip({half, half}), 1, 1, false, true, 0.0},
        Voice{make_clip({half, -quarter}), 1, 1, false, true, 0.0},
        Voice{make_clip({half, half}), 1, 1, false, false, 0.0},  // inactive: not heard
        Voice{make_clip({half, half}), 1, 1, false, true, 0.0},
    };
    std::vector<float> out(2);
    mix_voices(voices, out, {1000, 1}, false);
    EXPECT_FLOAT_EQ(out[0], 1.0f);   // 1.5 held at full scale
    // Were the inactive voice heard, this would come to 1.25 and be held at 1.
    EXPECT_FLOAT_EQ(out[1], 0.75f);  // 0.5 - 0.25 + 0.5
}

TEST(AudioMix, VoiceWithoutClipGoesQuiet) {
    // Two ways to have nothing to play, a null clip and a clip of no frames. Both voices loop, so
    // wrapping at a length of zero has to be handled too.
    std::vector<Voice> voices{Voice{nullptr, 1, 1, true, true, 0.0}, Voice{make_clip({}), 1, 1, true, true, 0.0}};
    // Starts at full scale so that the silence is seen to be written, not left over.
    std::vector<float> out(4, 1.0f);
    mix_voices(voices, out, {1000, 2}, false);
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
    EXPECT_FALSE(voices[0].active);
    EXPECT_FALSE(voices[1].active);
}

TEST(AudioMix, PausedVoiceResumesWhereItStopped) {
    std::vector<Voice> voices{Voice{make_clip({half, quarter, 0, -quarter}), 1, 1, false, true, 0.0}};
    std::vector<float> out(2);
    mix_voices(voices, out, {1000, 1}, false);
    // The paused call must not move the position. If it did, these two frames would use up the
    // rest of the clip and the last call would give 0 and 0 instead of frames 2 and 3.
    mix_voices(voices, out, {1000, 1}, true);
    mix_voices(voices, out, {1000, 1}, false);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], -0.25f);
}

// ---- Recording device ---------------------------------------------------------------------

// One second of clip at rate 1000.
std::shared_ptr<const SoundClip> one_second_clip() {
    return make_clip(std::vector<int16_t>(1000, half), 1, 1000, "sounds/one.wav");
}

struct PlayTimeCase {
    const char* name;
    float pitch;
    bool loop;
    std::vector<std::pair<double, bool>> steps;  // advance by, then expect playing
};

const PlayTimeCase play_time_cases[] = {
    {"plays for the clip's length", 1, false, {{0.0, true}, {0.5, true}, {0.49, true}, {0.01, false}}},
    {"pitch 2 plays half as long", 2, false, {{0.49, true}, {0.01, false}}},
    {"pitch 0.5 plays twice as long", 0.5f, false, {{1.99, true}, {0.01, false}}},
    {"looped keeps playing", 1, true, {{0.99, true}, {100.0, true}}},
};

class RecordingPlayTime : public ::testing::TestWithParam<PlayTimeCase> {};

TEST_P(RecordingPlayTime, EndsWhenTheClipHasRunAtItsPitch) {
    const PlayTimeCase& c = GetParam();
    RecordingAudioDevice device;
    auto player = device.create_player("snd");
    player->clip = one_second_clip();
    player->pitch = c.pitch;
    player->loop = c.loop;
    player->play();
    double at = 0;
    for (const auto& [step, playing] : c.steps) {
        device.advance(step);
        // The running sum serves the failure message; the device keeps its own time.
        at += step;
        EXPECT_EQ(player->is_playing(), playing) << "at " << at << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Audio, RecordingPlayTime, ::testing::ValuesIn(play_time_cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Sixty steps of 1/60 need not add up to exactly 1 in floating point, yet the clip has to end on
// frame 60, not one frame early or late.
TEST(RecordingAudio, FrameStepsEndTheClipOnTheFrameItRunsOut) {
    RecordingAudioDevice device;
    auto player = device.create_player("snd");
    player->clip = one_second_clip();
    player->play();
    for (int frame = 1; frame <= 60; ++frame) {
        device.advance(1.0 / 60);
        EXPECT_EQ(player->is_playing(), frame < 60) << "frame " << frame;
    }
}

TEST(RecordingAudio, RecordsPlayAndStopWithTheSettings) {
    RecordingAudioDevice device;
    auto music = device.create_player("Bg_snd");
    music->clip = one_second_clip();
    music->volume = 0.4f;
    music->loop = true;
    // This player gets no clip, so its events carry an empty clip name; its pitch is still
    // recorded.
    auto click = device.create_player("Clk_snd");
    click->pitch = 1.21f;

    music->play();
    click->play();
    music->stop();
    click->stop();  // recorded though it never sounded

    const std::vector<AudioEvent> expected{
        {"Bg_snd", "play", "sounds/one.wav", 0.4f, 1.0f, true},
        {"Clk_snd", "play", "", 1.0f, 1.21f, false},
        {"Bg_snd", "stop", "sounds/one.wav", 0.4f, 1.0f, true},
        {"Clk_snd", "stop", "", 1.0f, 1.21f, false},
    };
    EXPECT_EQ(device.events(), expected);
    device.clear_events();
    EXPECT_TRUE(device.events().empty());
}

TEST(RecordingAudio, PlayWithoutClipIsRecordedButSilent) {
    RecordingAudioDevice device;
    auto player = device.create_player("snd");
    // Looping must not make a player without a clip count as playing.
    player->loop = true;
    player->play();
    EXPECT_FALSE(player->is_playing());
    ASSERT_EQ(device.events().size(), 1u);
    EXPECT_EQ(device.events()[0].action, "play");
}

TEST(RecordingAudio, PlayRestartsFromTheBeginning) {
    RecordingAudioDevice device;
    auto player = device.create_player("snd");
    player->clip = one_second_clip();
    player->play();
    // Without a restart the clip would end 0.2 s into the next advance. Started over, it is at 0.5
    // s after that advance and ends after the one that follows.
    device.advance(0.8);
    player->play();
    device.advance(0.5);
    EXPECT_TRUE(player->is_playing());
    device.advance(0.5);
    EXPECT_FALSE(player->is_playing());
}

TEST(RecordingAudio, PauseHoldsTheClockAndIsRecordedOnChange) {
    RecordingAudioDevice device;
    auto player = device.create_player("snd");
    player->clip = one_second_clip();
    player->play();
    // Drops the play event so that just the pause and resume events are left to compare.
    device.clear_events();

    device.set_paused(true);
    // A repeated call changes nothing and must add no second event; the same holds for the resume
    // below.
    device.set_paused(true);
    EXPECT_TRUE(device.paused());
    device.advance(5.0);
    // A paused player still counts as playing, although five times its length has gone by.
    EXPECT_TRUE(player->is_playing());
    device.set_paused(false);
    device.set_paused(false);
    // The full second is still left to run, which shows that none of the paused time was counted.
    device.advance(1.0);
    EXPECT_FALSE(player->is_playing());

    // Pause and resume concern the whole device, so their events have no player name, no clip and
    // zero settings.
    const std::vector<AudioEvent> expected{{"", "pause", "", 0, 0, false}, {"", "resume", "", 0, 0, false}};
    EXPECT_EQ(device.events(), expected);
}

TEST(RecordingAudio, DestroyedPlayerStopsAndItsSlotStartsFresh) {
    RecordingAudioDevice device;
    auto music = device.create_player("Bg_snd");
    auto click = device.create_player("Clk_snd");
    music->clip = one_second_clip();
    music->loop = true;
    click->clip = one_second_clip();
    music->play();
    click->play();
    // Names come in the order the players were created, and the comparison depends on it.
    EXPECT_EQ(device.playing_names(), (std::vector<std::string>{"Bg_snd", "Clk_snd"}));

    // Destroying the player is what stops the sound; stop() is not called.
    music.reset();
    EXPECT_EQ(device.playing_names(), std::vector<std::string>{"Clk_snd"});
    auto door = device.create_player("Dooropen_snd");  // takes the freed slot
    // The slot last held a looping, playing sound, so any state left in it would make the new
    // player count as playing.
    EXPECT_FALSE(door->is_playing());
    EXPECT_TRUE(click->is_playing());
}

// ---- SDL output ---------------------------------------------------------------------------

// Chooses SDL's audio driver for one test.
class AudioDriver {
public:
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once setenv changes the variable.
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        // A variable that was unset is removed again, not set to an empty string, which SDL could
        // read differently; the optional keeps the two apart.
        if (old_) setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> old_;
};

TEST(SdlAudio, OpensTheDummyDriverAndPlays) {
    // The dummy driver takes samples without a sound card. SDL reads the variable when its audio
    // starts, so this must be declared before the device.
    AudioDriver driver("dummy");
    log::Capture capture;
    SdlAudioDevice device;
    ASSERT_TRUE(device.is_open());
    EXPECT_EQ(capture.count(log::Level::warning), 0u);
    EXPECT_EQ(device.format().rate, 48000);
    EXPECT_EQ(device.format().channels, 2);

    auto player = device.create_player("Bg_snd");
    player->clip = one_second_clip();
    // Looping keeps the player going however fast the driver draws samples, so the checks below do
    // not depend on timing.
    player->loop = true;
    player->play();
    EXPECT_TRUE(player->is_playing());
    device.set_paused(true);
    EXPECT_TRUE(device.paused());
    // Pausing the device does not end its sounds, the same rule as on the recording device.
    EXPECT_TRUE(player->is_playing());
    player->stop();
    EXPECT_FALSE(player->is_playing());
}

TEST(SdlAudio, WithoutAnOutputWarnsOnceAndStaysSilent) {
    // SDL has no driver of this name, so opening fails on any machine, with or without a sound
    // card.
    AudioDriver driver("no_such_driver");
    log::Capture capture;
    SdlAudioDevice device;
    EXPECT_FALSE(device.is_open());
    EXPECT_EQ(capture.count(log::Level::warning), 1u);
    EXPECT_TRUE(capture.contains(log::Level::warning, "audio: no sound output"));

    auto player = device.create_player("Bg_snd");
    player->clip = one_second_clip();
    // Playing without an output must do no harm, and the player does not count as playing even
    // though it has a clip.
    player->play();
    EXPECT_FALSE(player->is_playing());
    device.set_paused(true);
    // The paused state is kept even when there is no output to pause.
    EXPECT_TRUE(device.paused());
}

// ---- WAV files ----------------------------------------------------------------------------

struct WavFormat {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
};

void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// The low half goes first, so 1000 is written as the bytes e8 03 00 00.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}

// RIFF chunks start at even offsets. The size field leaves out the pad byte, so a body of three
// bytes is written with size 3 but takes up 12 bytes with its header.
void put_chunk(std::vector<uint8_t>& b, const char* id, const std::vector<uint8_t>& body) {
    b.insert(b.end(), id, id + 4);
    put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
}

std::vector<uint8_t> fmt_body(const WavFormat& f) {
    std::vector<uint8_t> b;
    put16(b, f.tag);
    put16(b, f.channels);
    put32(b, f.rate);
    // Byte rate and frame size are derived, so they stay consistent with the other fields: 44100
    // frames of 16-bit stereo give 176400 bytes a second and 4 bytes a frame.
    put32(b, f.rate * f.channels * f.bits / 8);
    put16(b, uint16_t(f.channels * f.bits / 8));
    put16(b, f.bits);
    return b;
}

std::vector<uint8_t> data_body(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b;
    // The cast keeps the bit pattern of negative samples: -1 becomes ffff.
    for (int16_t s : samples) put16(b, uint16_t(s));
    return b;
}

// RIFF header around chunks given as (id, body).
std::vector<uint8_t> riff(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> body;
    for (const auto& [id, bytes] : chunks) put_chunk(body, id, bytes);
    std::vector<uint8_t> b{'R', 'I', 'F', 'F'};
    // The size counts the WAVE word as well as the chunks, but not the 8 bytes of RIFF header
    // before it.
    put32(b, uint32_t(body.size() + 4));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The layout is fixed: the fmt size stands at byte 16, the data size at byte 40 and the samples
// start at byte 44. The refusal cases patch bytes at these offsets, so a chunk added here would
// break them.
std::vector<uint8_t> wav(const WavFormat& f, const std::vector<int16_t>& samples) {
    return riff({{"fmt ", fmt_body(f)}, {"data", data_body(samples)}});
}

// Overwrites four bytes in place, low byte first. There is no bounds check, so at + 3 must lie
// inside the buffer.
void set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("escape_wav_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Every call replaces the same file, so a path returned earlier then leads to the newer bytes.
    // The temporary stream closes the file before the path is returned.
    std::string write(const std::vector<uint8_t>& bytes) {
        const std::string path = (dir_ / "sound.wav").string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    fs::path dir_;
};

TEST_F(WavFiles, ReadsMonoAndStereoPcm) {
    // Zero, both signs and both ends of the 16-bit range show up errors in sign or byte order. Six
    // values make whole frames in mono and in stereo.
    const std::vector<int16_t> samples{0, 1, -1, 32767, -32768, 1234};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int channels;
        int rate;
    };
    const Case cases[] = {
        {"mono", wav({1, 1, 22050, 16}, samples), 1, 22050},
        {"stereo", wav({1, 2, 44100, 16}, samples), 2, 44100},
        // Other chunks, odd-sized ones with their pad byte included, are skipped.
        {"with odd list chunk", riff({{"fmt ", fmt_body({1, 1, 8000, 16})}, {"LIST", {1, 2, 3}},
                                      {"data", data_body(samples)}}), 1, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = load_wav(write(c.bytes));
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->rate, c.rate);
        EXPECT_EQ(clip->samples, samples);
        // Duration counts frames, not samples: the six stereo values are three frames, so 3 /
        // 44100 s.
        EXPECT_DOUBLE_EQ(clip->duration(), double(samples.size()) / c.channels / c.rate);
    }
}

TEST_F(WavFiles, RefusesWhatItCannotReadWithTheReason) {
    // Sixteen samples make a data chunk of 32 bytes.
    const std::vector<int16_t> samples(16, 100);
    struct Case {
        const char* name;
        // A function, so the bytes are built when the case runs. The lambdas hold samples by
        // reference, which works because samples outlives the list.
        std::function<std::vector<uint8_t>()> bytes;
        const char* reason;
    };
    // Each file breaks one rule, so the reason found is the one meant. Cutting 7 bytes leaves 25
    // of the 32 that the data chunk claims, and 0x7fffffff is the 2147483647 in the message. The
    // float and 8-bit cases keep 16-bit data, since the format alone is enough to refuse them.
    const Case cases[] = {
        {"empty", [] { return std::vector<uint8_t>{}; }, "too short for a WAV header"},
        {"not riff", [&] { auto b = wav({}, samples); b[0] = 'X'; return b; }, "not a RIFF/WAVE file"},
        {"truncated", [&] { auto b = wav({}, samples); b.resize(b.size() - 7); return b; }, "truncated"},
        {"data size beyond file", [&] { auto b = wav({}, samples); set32(b, 40, 0x7fffffff); return b; },
         "chunk 'data' of 2147483647 bytes runs past the end"},
        {"fmt size beyond file", [&] { auto b = wav({}, samples); set32(b, 16, 1000); return b; },
         "chunk 'fmt ' of 1000 bytes runs past the end"},
        {"float samples", [&] { return wav({3, 1, 8000, 32}, samples); }, "format tag 3"},
        {"8-bit samples", [&] { return wav({1, 1, 8000, 8}, samples); }, "8 bits"},
        {"three channels", [&] { return wav({1, 3, 8000, 16}, samples); }, "channel count 3"},
        {"no data chunk", [&] { return riff({{"fmt ", fmt_body({})}}); }, "no data chunk"},
        {"no fmt chunk", [&] { return riff({{"LIST", {0, 0}}}); }, "no fmt chunk"},
        {"data before fmt", [&] { return riff({{"data", data_body(samples)}, {"fmt ", fmt_body({})}}); },
         "data chunk comes before the fmt chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write(c.bytes());
        try {
            load_wav(path);
            // Reached only if nothing was thrown. ADD_FAILURE, unlike FAIL, does not return, so
            // the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // The message has to name the file as well as the reason, or a bad sound among many
            // could not be found.
            EXPECT_NE(message.find(path), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

TEST_F(WavFiles, MissingFileNamesThePath) {
    const std::string path = (dir_ / "absent.wav").string();
    // EXPECT_THROW checks only the type of the exception, so the inner handler compares the text.
    EXPECT_THROW(
        {
            try {
                load_wav(path);
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), path + ": cannot open");
                // Rethrown so that EXPECT_THROW sees it; swallowed here, it would count as nothing
                // thrown.
                throw;
            }
        },
        std::runtime_error);
}

}  // namespace
}  // namespace platform
