/*
 * Turns WAV bytes into clips, mixes playing voices into a float buffer, and links players to the
 * device that sounds them. A player's play() writes its JSON line and then passes itself to the
 * device's start() with its slot number; the recording device copies what it needs from the player
 * at that moment. The slot number is all that ties a player to the device's per-slot state, so a
 * dying player hands it back, and the device must still exist then. The recording device takes the
 * same calls as a real one but only logs them and counts down the seconds each sound has left.
 */
#include "runtime/audio.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "runtime/json_line.hpp"


namespace platform {

// ---- WAV ----------------------------------------------------------------------------------

namespace {

[[noreturn]] void wav_fail(const std::string& name, const std::string& why) {
    throw std::runtime_error(name + ": " + why);
}

// Builds the value byte by byte, low byte first, so neither the host's byte order nor alignment
// matters: 0x44 0xAC gives 0xAC44, which is 44100. There is no bounds check here; the caller must
// have made sure that at + 1 lies inside.
uint16_t read_u16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

uint32_t read_u32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

bool tag_is(std::span<const uint8_t> b, size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

}  // namespace

std::shared_ptr<const SoundClip> parse_wav(std::span<const uint8_t> bytes, const std::string& name) {
    const size_t size = bytes.size();
    if (size < 12) wav_fail(name, "too short for a WAV header (" + std::to_string(size) + " bytes)");
    if (!tag_is(bytes, 0, "RIFF") || !tag_is(bytes, 8, "WAVE")) wav_fail(name, "not a RIFF/WAVE file");
    // The size field leaves out the 8 bytes of the tag and of the field itself. The sum is taken
    // in 64 bits because a field close to 4 GiB would wrap in 32.
    const uint64_t riff_end = uint64_t(read_u32(bytes, 4)) + 8;
    if (riff_end > size)
        wav_fail(name, "truncated: the RIFF header declares " + std::to_string(riff_end) +
                           " bytes but the file has " + std::to_string(size));

    auto clip = std::make_shared<SoundClip>();
    clip->name = name;
    bool have_fmt = false;
    bool have_data = false;
    size_t pos = 12;
    // Walks the chunks up to the first data chunk; ids other than fmt and data are stepped over.
    // Fewer than 8 bytes left cannot hold a chunk header, so they end the walk without an error.
    while (!have_data && pos + 8 <= riff_end) {
        const std::string id(reinterpret_cast<const char*>(bytes.data() + pos), 4);
        const uint64_t chunk_size = read_u32(bytes, pos + 4);
        const size_t body = pos + 8;
        // Must come before the body is read: the unchecked read_u16 and read_u32 calls below rely
        // on the whole chunk lying inside the bytes.
        if (body + chunk_size > riff_end)
            wav_fail(name, "chunk '" + id + "' of " + std::to_string(chunk_size) +
                               " bytes runs past the end of the file");
        if (id == "fmt ") {
            if (chunk_size < 16) wav_fail(name, "fmt chunk too short");
            const uint16_t tag = read_u16(bytes, body);
            const uint16_t channels = read_u16(bytes, body + 2);
            const uint32_t rate = read_u32(bytes, body + 4);
            const uint16_t block = read_u16(bytes, body + 12);
            const uint16_t bits = read_u16(bytes, body + 14);
            if (tag != 1)
                wav_fail(name, "unsupported encoding (format tag " + std::to_string(tag) +
                                   "); only 16-bit PCM is read");
            if (bits != 16)
                wav_fail(name, "unsupported sample size of " + std::to_string(bits) +
                                   " bits; only 16-bit PCM is read");
            if (channels != 1 && channels != 2)
                wav_fail(name, "unsupported channel count " + std::to_string(channels) +
                                   "; only mono and stereo are read");
            if (rate == 0 || rate > 384000) wav_fail(name, "bad sample rate " + std::to_string(rate));
            // A frame is 2 bytes for mono and 4 for stereo. The data loop reads samples back to
            // back, so any padding between frames would be taken for sound.
            if (block != channels * 2) wav_fail(name, "bad block alignment " + std::to_string(block));
            clip->channels = channels;
            clip->rate = int(rate);
            have_fmt = true;
        } else if (id == "data") {
            if (!have_fmt) wav_fail(name, "data chunk comes before the fmt chunk");
            // A partial last frame is dropped.
            const size_t count = size_t(chunk_size) / 2 / size_t(clip->channels) * size_t(clip->channels);
            // A stereo chunk of 11 bytes gives 11 / 2 = 5 samples, then 5 / 2 * 2 = 4, which is
            // two whole frames. The mixer indexes by frame times channel and needs this multiple.
            clip->samples.resize(count);
            for (size_t i = 0; i < count; ++i) clip->samples[i] = int16_t(read_u16(bytes, body + 2 * i));
            have_data = true;
        }
        // Chunks start at even offsets, and the pad byte after an odd one is not counted in its
        // size: a 5-byte chunk moves pos on by 6 from its body.
        pos = body + size_t(chunk_size) + (chunk_size & 1);
    }
    if (!have_fmt) wav_fail(name, "no fmt chunk");
    if (!have_data) wav_fail(name, "no data chunk");
    return clip;
}

std::shared_ptr<const SoundClip> load_wav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) wav_fail(path, "cannot open");
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) wav_fail(path, "read error");
    return parse_wav(bytes, path);
}

// ---- Mixer --------------------------------------------------------------------------------

void mix_voices(std::span<Voice> voices, std::span<float> out, MixFormat format, bool paused) {
    // Voices are added onto this buffer, so it has to start at zero; it also makes the early
    // return below give silence.
    std::fill(out.begin(), out.end(), 0.0f);
    if (paused || format.channels < 1 || format.rate <= 0) return;
    const size_t out_channels = size_t(format.channels);
    const size_t out_frames = out.size() / out_channels;

    for (Voice& v : voices) {
        if (!v.active) continue;
        // Nothing to play ends the voice instead of skipping it, so it does not count as active
        // for ever. It also guarantees frames > 0 for the indexing and the fmod below.
        if (!v.clip || v.clip->frames() == 0 || v.clip->rate <= 0) {
            v.active = false;
            continue;
        }
        const SoundClip& clip = *v.clip;
        const size_t frames = clip.frames();
        const size_t in_channels = size_t(clip.channels);
        // Clip frames to move per output frame: a 44100 Hz clip at pitch 1 into 48000 Hz gives
        // 0.91875. The floor keeps the step above zero for a pitch of zero or less.
        const double step = double(std::max(v.pitch, min_pitch)) * clip.rate / format.rate;
        const float gain = std::clamp(v.volume, 0.0f, 1.0f) / 32768.0f;
        // A stereo clip into a mono output is folded to the mean of its two sides.
        const bool fold = out_channels == 1 && in_channels == 2;

        for (size_t f = 0; f < out_frames; ++f) {
            const size_t i = size_t(v.position);
            const float t = float(v.position - double(i));
            // The last frame has no successor. A loop blends towards frame 0 so the seam is
            // smooth, while a one-shot holds its last value. With 4 frames and position 3.5, a
            // loop mixes frames 3 and 0 half and half.
            const size_t j = i + 1 < frames ? i + 1 : (v.loop ? 0 : i);
            auto at = [&](size_t channel) {
                const float a = clip.samples[i * in_channels + channel];
                const float b = clip.samples[j * in_channels + channel];
                return a + (b - a) * t;
            };
            for (size_t c = 0; c < out_channels; ++c) {
                // The min sends a mono clip's single channel to both sides of a stereo output;
                // stereo to stereo keeps left and right apart.
                const float s = fold ? 0.5f * (at(0) + at(1)) : at(std::min(c, in_channels - 1));
                out[f * out_channels + c] += s * gain;
            }
            v.position += step;
            if (v.position >= double(frames)) {
                if (!v.loop) {
                    v.active = false;
                    break;
                }
                // Keeps the overshoot instead of restarting at 0, so a loop does not drift in
                // time. It also copes with a step longer than the clip: position 9.5 in 4 frames
                // becomes 1.5.
                v.position = std::fmod(v.position, double(frames));
            }
        }
    }
    // Clamping waits until every voice is in, so that opposite peaks can cancel before the limit
    // cuts them.
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

// ---- Players and the device base ----------------------------------------------------------

SoundPlayer::SoundPlayer(AudioDevice& device, size_t slot, std::string name)
    : device_(device), slot_(slot), name_(std::move(name)) {}

SoundPlayer::~SoundPlayer() { device_.release_player(slot_); }

// The line goes out before the device is asked, and whether or not there is a clip to hear.
void SoundPlayer::play() {
    write_json_line(device_.effects_, {{"sound", "play"}, {"name", name_}, {"loop", loop}});
    device_.start(slot_, *this);
}

void SoundPlayer::stop() {
    write_json_line(device_.effects_, {{"sound", "stop"}, {"name", name_}});
    device_.stop(slot_, *this);
}
bool SoundPlayer::is_playing() const { return device_.playing(slot_); }

// Reuses the lowest free slot before growing, so per-slot arrays stay short: with slots 0 and 2
// taken, the next player gets 1. The slot is computed before push_back, which invalidates the
// iterator. Plain new is used because the constructor is private and make_unique could not reach
// it.
std::unique_ptr<SoundPlayer> AudioDevice::create_player(std::string name) {
    const auto free = std::find(slot_used_.begin(), slot_used_.end(), false);
    const size_t slot = size_t(free - slot_used_.begin());
    if (free == slot_used_.end()) slot_used_.push_back(true);
    else *free = true;
    return std::unique_ptr<SoundPlayer>(new SoundPlayer(*this, slot, std::move(name)));
}

void AudioDevice::release_player(size_t slot) {
    // Clears the device's state for this slot, so the next player given the number does not
    // inherit a running sound.
    release(slot);
    slot_used_[slot] = false;
}

// ---- Recording device ---------------------------------------------------------------------

void RecordingAudioDevice::advance(double seconds) {
    // A negative step would lengthen the time remaining, so it is ignored along with zero.
    if (paused_ || seconds <= 0) return;
    for (Track& t : tracks_) {
        if (!t.active || t.loop) continue;
        t.remaining -= seconds;
        // Frame steps of 1/60 s add up with rounding; a hair left over is the end.
        if (t.remaining <= 1e-9) t.active = false;
    }
}

std::vector<std::string> RecordingAudioDevice::playing_names() const {
    std::vector<std::string> names;
    for (const Track& t : tracks_)
        if (t.active) names.push_back(t.name);
    return names;
}

void RecordingAudioDevice::set_paused(bool paused) {
    // Only real changes are recorded; setting the same state twice leaves one event.
    if (paused == paused_) return;
    paused_ = paused;
    events_.push_back({"", paused ? "pause" : "resume", "", 0.0f, 0.0f, false});
}

void RecordingAudioDevice::start(size_t slot, const SoundPlayer& player) {
    const auto& clip = player.clip;
    events_.push_back({player.name(), "play", clip ? clip->name : "", player.volume, player.pitch, player.loop});
    if (slot >= tracks_.size()) tracks_.resize(slot + 1);
    Track& t = tracks_[slot];
    t.name = player.name();
    t.loop = player.loop;
    // A missing or empty clip is still logged as played, but its track never becomes active.
    t.active = clip && clip->frames() > 0;
    // Uses the mixer's pitch floor: a 2 s clip lasts 1 s at pitch 2, and 200 s at pitch 0.
    t.remaining = t.active ? clip->duration() / std::max(player.pitch, min_pitch) : 0.0;
}

void RecordingAudioDevice::stop(size_t slot, const SoundPlayer& player) {
    const auto& clip = player.clip;
    events_.push_back({player.name(), "stop", clip ? clip->name : "", player.volume, player.pitch, player.loop});
    if (slot < tracks_.size()) tracks_[slot].active = false;
}

// tracks_ grows only in start(), so a slot past its end has not been played yet.
bool RecordingAudioDevice::playing(size_t slot) const { return slot < tracks_.size() && tracks_[slot].active; }

void RecordingAudioDevice::release(size_t slot) {
    if (slot < tracks_.size()) tracks_[slot] = Track{};
}

}  // namespace platform
