#pragma once
// Sound output: clips loaded from WAV, one player per named sound, and the devices that play
// them. The game only ever sees AudioDevice and SoundPlayer; the desktop build hands it an
// SdlAudioDevice, the web build a WebAudioDevice, headless runs and tests a RecordingAudioDevice.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Decoded PCM, interleaved by channel.
struct SoundClip {
    std::string name;  // where it came from (file path), for messages
    int rate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double duration() const { return rate > 0 ? double(frames()) / rate : 0.0; }
};

// Reads a 16-bit PCM WAV (mono or stereo). Throws std::runtime_error naming the file and the
// fault for anything else: not RIFF/WAVE, another encoding, chunks running past the end.
std::shared_ptr<const SoundClip> load_wav(const std::string& path);
// The same from bytes already in memory; `name` is used in messages.
std::shared_ptr<const SoundClip> parse_wav(std::span<const uint8_t> bytes, const std::string& name);

struct MixFormat {
    int rate = 48000;
    int channels = 2;  // 1 or 2
};

// Pitch is a playback-rate factor; it is kept above this floor so a voice always ends.
inline constexpr float min_pitch = 0.01f;

// One sound being played by the mixer.
struct Voice {
    std::shared_ptr<const SoundClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool active = false;
    double position = 0.0;  // in clip frames
};

// Writes `out.size() / format.channels` frames of the mix of the active voices into `out`
// (interleaved floats, clamped to [-1, 1]) and advances them. Clips are resampled to the output
// rate times their pitch by linear interpolation; a voice that runs off its clip's end wraps
// when looping and goes inactive otherwise. While paused the output is silence and no voice
// moves, so resuming carries on where the pause began.
void mix_voices(std::span<Voice> voices, std::span<float> out, MixFormat format, bool paused);

class AudioDevice;

// The player of one named sound. Settings are read when play() is called.
class SoundPlayer {
public:
    ~SoundPlayer();  // stops the sound; must go before the device that made it
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    const std::string& name() const { return name_; }

    std::shared_ptr<const SoundClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback-rate factor
    bool loop = false;

    void play();  // (re)starts from the beginning
    void stop();
    bool is_playing() const;

private:
    friend class AudioDevice;
    SoundPlayer(AudioDevice& device, size_t slot, std::string name);

    AudioDevice& device_;
    size_t slot_;
    std::string name_;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    std::unique_ptr<SoundPlayer> create_player(std::string name);

    // Where each play() and stop() the game asks of a player is printed as a JSON line, in order
    // with the host calls ({"sound": "play", "name": N, "loop": B}, {"sound": "stop", "name": N}).
    // Null (the default): nowhere.
    void set_effect_output(std::ostream* out) { effects_ = out; }

    // The global pause: while set nothing is heard and playing sounds hold their place.
    virtual void set_paused(bool paused) = 0;
    virtual bool paused() const = 0;
    virtual MixFormat format() const = 0;

protected:
    friend class SoundPlayer;
    // Each player owns one slot number, reused after the player goes.
    virtual void start(size_t slot, const SoundPlayer& player) = 0;
    virtual void stop(size_t slot, const SoundPlayer& player) = 0;
    virtual bool playing(size_t slot) const = 0;
    virtual void release(size_t slot) = 0;  // the player is gone; stops its sound

private:
    void release_player(size_t slot);

    std::vector<bool> slot_used_;
    std::ostream* effects_ = nullptr;
};

// Plays through SDL's default output with the mixer above (sdl_audio_device.cpp, desktop builds
// only). When no output can be opened it logs one warning and stays silent: players then never
// report playing.
class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(MixFormat format = {});
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool is_open() const { return device_ != 0; }

    void set_paused(bool paused) override;
    bool paused() const override;
    MixFormat format() const override { return format_; }

protected:
    void start(size_t slot, const SoundPlayer& player) override;
    void stop(size_t slot, const SoundPlayer& player) override;
    bool playing(size_t slot) const override;
    void release(size_t slot) override;

private:
    static void callback(void* self, uint8_t* stream, int len);

    // Holds the audio thread off the voices while the frame thread changes them.
    class Lock {
    public:
        explicit Lock(uint32_t device);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        uint32_t device_;
    };

    MixFormat format_;
    uint32_t device_ = 0;  // 0 while silent
    bool subsystem_ = false;
    bool paused_ = false;
    std::vector<Voice> voices_;  // by player slot
};

struct AudioEvent {
    std::string player;  // empty for pause and resume
    std::string action;  // "play", "stop", "pause", "resume"
    std::string clip;    // the player's clip name, "" without a clip
    float volume = 0.0f;
    float pitch = 0.0f;
    bool loop = false;

    bool operator==(const AudioEvent&) const = default;
};

// Plays nothing and records what was asked. Time is virtual: a sound plays from play() until
// stop() or until its clip has run for its length at its pitch, as advance() moves the clock;
// looped sounds keep playing. The pause holds that clock for every sound.
class RecordingAudioDevice final : public AudioDevice {
public:
    explicit RecordingAudioDevice(MixFormat format = {}) : format_(format) {}

    void advance(double seconds);

    const std::vector<AudioEvent>& events() const { return events_; }
    void clear_events() { events_.clear(); }
    // Names of the players sounding now, in slot order.
    std::vector<std::string> playing_names() const;

    void set_paused(bool paused) override;
    bool paused() const override { return paused_; }
    MixFormat format() const override { return format_; }

protected:
    void start(size_t slot, const SoundPlayer& player) override;
    void stop(size_t slot, const SoundPlayer& player) override;
    bool playing(size_t slot) const override;
    void release(size_t slot) override;

private:
    struct Track {
        std::string name;
        bool active = false;
        bool loop = false;
        double remaining = 0.0;  // seconds of clip left at its pitch
    };

    MixFormat format_;
    bool paused_ = false;
    std::vector<AudioEvent> events_;
    std::vector<Track> tracks_;  // by player slot
};

}  // namespace platform
