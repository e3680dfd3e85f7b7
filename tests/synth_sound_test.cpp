// Runs the sound synthesiser on small recipes and reads back what it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "runtime/audio.hpp"
#include "support/game_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using platform::SoundClip;

// The exit code stays -1 unless the command exits normally, so a run that was killed matches
// neither the 0 nor the 1 that tests expect.
struct SynthRun {
    int exit_code = -1;
    std::string errors;  // standard error
    std::string wav;     // output path
};

class SynthSound : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name together give each test its own directory, so tests running
        // in parallel processes cannot overwrite each other's files.
        dir_ = fs::temp_directory_path() /
               ("escape_synth_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    // This runs after failed assertions too, so no recipe, sound or error file outlives its test.
    void TearDown() override { fs::remove_all(dir_); }

    SynthRun synth(const std::string& recipe, const std::string& name = "sound") {
        const fs::path in = dir_ / (name + ".sound.json");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the recipe before the synthesiser opens it.
        std::ofstream(in) << recipe;
        return synth_file(in, name);
    }

    // Takes a recipe path as it stands, without creating the file, so a test can pass one that
    // does not exist. The sound and the captured errors go into the test directory under the given
    // name, and a second run with the same name replaces them.
    SynthRun synth_file(const fs::path& in, const std::string& name = "sound") {
        SynthRun run;
        run.wav = (dir_ / (name + ".wav")).string();
        const fs::path err = dir_ / (name + ".err");
        // The command goes through a shell, and the single quotes keep a path with spaces as one
        // argument.
        const std::string command = std::string("'") + SYNTH_SOUND_BINARY + "' '" + in.string() + "' '" + run.wav +
                                    "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status rather than an exit code, so it must be unpacked. A
        // binary the shell cannot find shows up as 127, not -1.
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = testing_support::read_bytes(err);
        return run;
    }

    std::shared_ptr<const SoundClip> synth_clip(const std::string& recipe) {
        const SynthRun run = synth(recipe);
        // ASSERT_EQ needs a function returning void, so this records the failure and still goes on
        // to load the file.
        EXPECT_EQ(run.exit_code, 0) << run.errors;
        return platform::load_wav(run.wav);
    }

    fs::path dir_;
};

// Looks at the samples of all channels together; a clip without samples gives 0.
int16_t peak(const SoundClip& clip) {
    int peak = 0;
    for (int16_t s : clip.samples) peak = std::max(peak, std::abs(int(s)));
    return int16_t(peak);
}

// Root mean square of one channel over count frames, which must be above zero. Samples are
// interleaved, so frame 2 of channel 1 in a stereo clip is sample 5.
double rms(const SoundClip& clip, size_t first, size_t count, int channel) {
    double sum = 0;
    for (size_t i = first; i < first + count; ++i) {
        const double s = clip.samples[i * size_t(clip.channels) + size_t(channel)];
        sum += s * s;
    }
    return std::sqrt(sum / double(count));
}

// Rising zero crossings per second over the middle of the clip.
double measured_frequency(const SoundClip& clip) {
    // Skips a tenth of a second at each end, 2205 samples at 22050. The clip must be mono, since
    // samples are indexed as frames, and longer than a fifth of a second. Starting above zero also
    // keeps i - 1 in range.
    const size_t from = size_t(clip.rate / 10), to = clip.frames() - size_t(clip.rate / 10);
    size_t first = 0, last = 0, cycles = 0;
    for (size_t i = from; i < to; ++i) {
        if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) {
            if (cycles++ == 0) first = i;
            last = i;
        }
    }
    // Crossings bound whole cycles, so there is one cycle fewer than crossings: at rate 22050,
    // crossings at 100, 150 and 200 make 2 cycles in 100 frames, or 441 Hz. At least two crossings
    // are needed.
    return double(cycles - 1) * clip.rate / double(last - first);
}

// A loop joins without a click when, read round from its end into its start, the first and second
// differences of the samples at the join are like those around it (a jump or a kink shows up
// there first), and the level just before the end matches the level just after the start.
void expect_seamless_loop(const SoundClip& clip) {
    const size_t n = clip.frames();
    const size_t window = size_t(clip.rate / 50);
    // Keeps the head and tail windows apart and n - window from wrapping below zero. A failure
    // leaves only this helper; the calling test carries on.
    ASSERT_GT(n, 2 * window);
    for (int c = 0; c < clip.channels; ++c) {
        SCOPED_TRACE("channel " + std::to_string(c));
        // The index wraps, so at(n) is the first frame again and the lambdas below can read
        // straight across the join.
        auto at = [&](size_t i) { return double(clip.samples[(i % n) * size_t(clip.channels) + size_t(c)]); };
        auto step = [&](size_t i) { return std::abs(at(i + 1) - at(i)); };
        // The second difference is zero on a straight line: 0, 10, 20 gives 0, while 0, 10, 0
        // gives 20.
        auto kink = [&](size_t i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
        double steps = 0, kinks = 0;
        for (size_t i = n - window; i < n + window; ++i) {
            steps += step(i);
            kinks += kink(i);
        }
        const double mean_step = steps / double(2 * window), mean_kink = kinks / double(2 * window);
        // Step n - 1 goes from the last frame to the first. The added 2 leaves room for rounding
        // to whole samples when the sound is quiet and the mean is near zero.
        EXPECT_LE(step(n - 1), 2 * mean_step + 2);
        // Two second differences span the join, one centred on the last frame and one on the
        // first, so both are checked.
        EXPECT_LE(kink(n - 1), 2 * mean_kink + 2);
        EXPECT_LE(kink(n), 2 * mean_kink + 2);
        const double head = rms(clip, 0, window, c), tail = rms(clip, n - window, window, c);
        EXPECT_GT(head, 0.0);
        // Allows less than a factor of two either way: 300 against 500 gives 0.74 and passes, 200
        // against 500 gives 1.32 and fails.
        EXPECT_LT(std::abs(std::log2(head / tail)), 1.0) << "head " << head << ", tail " << tail;
    }
}

TEST_F(SynthSound, NotesSoundAtTheirPitch) {
    // The note names carry their own JSON quotes, so the bare 1000 reaches the recipe as a number
    // and is taken as hertz.
    const std::pair<const char*, double> cases[] = {
        {"\"A4\"", 440.0}, {"\"C4\"", 261.63}, {"\"F#3\"", 185.0}, {"\"Bb2\"", 116.54}, {"\"G#7\"", 3322.44},
        {"1000", 1000.0},
    };
    for (const auto& [note, hz] : cases) {
        SCOPED_TRACE(note);
        const auto clip = synth_clip(R"({"rate": 22050, "tracks": [{"instrument": {"wave": "sine"},
            "notes": [{"t": 0, "dur": 1, "note": )" + std::string(note) + "}]}]}");
        // Half a percent is 2.2 Hz at A4, far less than the roughly 6 percent between neighbouring
        // semitones, so a note that is one semitone off fails.
        EXPECT_NEAR(measured_frequency(*clip), hz, hz * 0.005);
    }
}

TEST_F(SynthSound, WritesTheAskedRateChannelsAndLength) {
    const auto clip = synth_clip(R"({"rate": 22050, "channels": 2, "tempo": 120, "length": 3,
        "tracks": [{"instrument": {"wave": "saw"}, "pattern": ["C3", null, "G3"], "step": 0.5}]})");
    EXPECT_EQ(clip->rate, 22050);
    EXPECT_EQ(clip->channels, 2);
    // Frames are counted per channel, so the stereo clip has 33075 of them and twice as many
    // samples.
    EXPECT_EQ(clip->frames(), size_t(22050 * 1.5));  // 3 beats at 120 per minute
}

TEST_F(SynthSound, NormalizesToThePeakAsked) {
    const auto clip = synth_clip(R"({"normalize": 0.5,
        "tracks": [{"instrument": {"wave": "square"}, "notes": [{"t": 0, "dur": 0.2, "note": "A3"}]}]})");
    // Half of full scale is 16383.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(peak(*clip), 0.5 * 32767, 1);
}

TEST_F(SynthSound, WithoutNormalizingLoudSoundsClipWithAWarning) {
    const SynthRun run = synth(R"({"normalize": false,
        "tracks": [{"instrument": {"wave": "square"}, "gain": 4, "notes": [{"t": 0, "dur": 0.1}]}]})");
    // Clipping is only a warning: the run still succeeds and writes its file.
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.errors.find("warning:"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("samples clipped"), std::string::npos) << run.errors;
    EXPECT_EQ(peak(*platform::load_wav(run.wav)), 32767);
}

TEST_F(SynthSound, PanPlacesTheSoundInStereo) {
    const auto clip = synth_clip(R"({"channels": 2,
        "tracks": [{"instrument": {"wave": "sine"}, "pan": -1, "notes": [{"t": 0, "dur": 0.2}]}]})");
    EXPECT_GT(rms(*clip, 0, clip->frames(), 0), 1000.0);
    // With the pan fully left, the right channel may hold no more than a trace below one sample
    // unit.
    EXPECT_LT(rms(*clip, 0, clip->frames(), 1), 1.0);
}

TEST_F(SynthSound, NoiseIsTheSameEveryRunAndChangesWithTheSeed) {
    auto recipe = [](int seed) {
        return R"({"seed": )" + std::to_string(seed) +
               R"(, "tracks": [{"instrument": {"wave": "noise", "filter": {"type": "bandpass", "cutoff": 800, "to": 3000}},
                   "notes": [{"t": 0, "dur": 0.3}]}], "reverb": {"time": 0.5}})";
    };
    // All three runs write the same sound.wav, so each clip must own its samples before the next
    // run replaces the file.
    const auto a = synth_clip(recipe(3));
    const auto b = synth_clip(recipe(3));
    const auto c = synth_clip(recipe(4));
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(a->samples, c->samples);
}

TEST_F(SynthSound, LoopFoldsWhatRingsPastTheEndIntoTheStart) {
    // A note held across the end of a four-second loop, with echoes and reverb ringing on: a
    // render that just stopped at the end would start silent and end loud.
    const auto clip = synth_clip(R"({"rate": 22050, "length": 4, "loop": true,
        "tracks": [{"instrument": {"wave": "sine", "release": 0.3}, "notes": [{"t": 3.5, "dur": 1, "note": "A3"}]}],
        "echo": {"delay": 0.3, "feedback": 0.5}, "reverb": {"time": 1.5}})");
    // The note lasts until 4.5 and its release, echoes and reverb go on longer, yet the clip must
    // not grow beyond the four seconds asked.
    EXPECT_EQ(clip->frames(), size_t(4 * 22050));
    expect_seamless_loop(*clip);
}

TEST_F(SynthSound, ShippedSoundsLoadWithoutClipping) {
    const fs::path sounds = fs::path(ESCAPE_CONTENT_DIR) / "sounds";
    // Iterating over a missing directory would throw, so stop here with the path in the message.
    ASSERT_TRUE(fs::is_directory(sounds)) << sounds;
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(sounds)) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().string());
        const auto clip = platform::load_wav(entry.path().string());
        EXPECT_GT(clip->frames(), 0u);
        // Clipped samples sit at 32767, so a peak of exactly that value counts as clipping.
        EXPECT_LT(peak(*clip), 32767);
        ++count;
    }
    // Without this, a directory holding no .wav files would pass unchecked.
    EXPECT_GT(count, 0u);
}

TEST_F(SynthSound, ShippedMusicIsALongSeamlessLoop) {
    const auto clip = platform::load_wav((fs::path(ESCAPE_CONTENT_DIR) / "sounds" / "Bg_snd.wav").string());
    EXPECT_GE(clip->duration(), 30.0);
    expect_seamless_loop(*clip);
}

TEST_F(SynthSound, BadRecipesFailNamingTheFault) {
    // Each recipe is paired with text that must appear in the errors. Where the fault sits inside
    // the recipe, the text gives its path with indices from zero: the bad "E" in ["C4", "E"] is
    // note[1].
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {"[]", "recipe: must be an object"},
        {"{}", "nothing to render (no notes and no length)"},
        {R"({"length": 1, "lenght": 2})", "lenght: unknown key"},
        {R"({"rate": 1000, "length": 1})", "rate: 1000 is outside 8000..96000"},
        {R"({"channels": 3, "length": 1})", "channels: must be 1 or 2"},
        {R"({"loop": true})", "loop: a loop needs a length"},
        {R"({"tracks": [{"instrument": {"wave": "sqare"}, "notes": [{"dur": 1}]}]})",
         "tracks[0].instrument.wave: \"sqare\" is not sine, triangle, square, saw or noise"},
        {R"({"tracks": [{"instrument": "piano", "notes": [{"dur": 1}]}]})",
         "tracks[0].instrument: no instrument named \"piano\""},
        {R"({"tracks": [{"instrument": {"wave": "sine"}, "notes": [{"t": 0}]}]})", "tracks[0].notes[0].dur: missing"},
        {R"({"tracks": [{"instrument": {"wave": "sine"}, "notes": [{"dur": 1, "note": "H4"}]}]})",
         "tracks[0].notes[0].note: unknown note name \"H4\""},
        {R"({"tracks": [{"instrument": {"wave": "sine"}, "notes": [{"dur": 1, "note": ["C4", "E"]}]}]})",
         "tracks[0].notes[0].note[1]: unknown note name \"E\""},
        {R"({"tracks": [{"instrument": [{"wave": "sine"}, {"wave": "saw", "filter": {"type": "notch", "cutoff": 100}}],
             "notes": [{"dur": 1}]}]})",
         "tracks[0].instrument[1].filter.type: \"notch\" is not lowpass, highpass or bandpass"},
        {R"({"tracks": [{"instrument": {"wave": "sine"}, "step": 1, "notes": [{"dur": 1}]}]})",
         "tracks[0].step: only used with a pattern"},
        {R"({"length": 1, "echo": {"delay": 0.2, "feedback": 1.5}})", "echo.feedback: 1.5 is outside 0..0.95"},
    };
    for (const auto& [recipe, message] : cases) {
        SCOPED_TRACE(recipe);
        const SynthRun run = synth(recipe);
        // Exactly 1 tells a reported fault from a crash or from the shell's 127 for a missing
        // binary.
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.errors.find(message), std::string::npos) << run.errors;
        // A rejected recipe must leave no output. The cases share one output path, so a file left
        // by one would fail the later ones too.
        EXPECT_FALSE(fs::exists(run.wav));
    }
}

TEST_F(SynthSound, MissingRecipeFails) {
    // Calls synth_file directly, because synth would create the recipe first.
    const SynthRun run = synth_file(dir_ / "absent.sound.json");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find("absent.sound.json: cannot open"), std::string::npos) << run.errors;
}

}  // namespace
