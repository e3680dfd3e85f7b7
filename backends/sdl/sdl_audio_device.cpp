// The desktop's sound output: SDL's default device fed by the shared mixer.
#include <SDL.h>

#include "runtime/audio.hpp"
#include "runtime/log.hpp"

namespace platform {

// Holds off the audio callback while the caller touches `voices_` or `paused_`. Device 0 means
// none was opened; there is no callback then and nothing to lock.
SdlAudioDevice::Lock::Lock(uint32_t device) : device_(device) {
    if (device_) SDL_LockAudioDevice(device_);
}

SdlAudioDevice::Lock::~Lock() {
    if (device_) SDL_UnlockAudioDevice(device_);
}

SdlAudioDevice::SdlAudioDevice(MixFormat format) : format_(format) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warning(std::string("audio: no sound output (") + SDL_GetError() + "), playing silently");
        return;
    }
    // Recorded before the device is opened, so the destructor shuts the subsystem down even if
    // opening fails.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = format.rate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(format.channels);
    want.samples = 1024;
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the mixer keeps one format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log::warning(std::string("audio: no sound output (") + SDL_GetError() + "), playing silently");
        return;
    }
    // SDL opens devices paused; this starts the callbacks.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing first ends the callbacks, which use this object's members.
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int len) {
    // SDL holds the device lock around this call.
    auto& device = *static_cast<SdlAudioDevice*>(self);
    // `len` counts bytes: 8192 bytes are 2048 floats, or 1024 frames in stereo.
    const std::span<float> out(reinterpret_cast<float*>(stream), size_t(len) / sizeof(float));
    mix_voices(device.voices_, out, device.format_, device.paused_);
}

// The device keeps running; the mixer is told of the pause at each callback.
void SdlAudioDevice::set_paused(bool paused) {
    Lock lock(device_);
    paused_ = paused;
}

bool SdlAudioDevice::paused() const { return paused_; }

void SdlAudioDevice::start(size_t slot, const SoundPlayer& player) {
    // With no device `voices_` stays empty, so `playing` answers false for every slot.
    if (!device_) return;
    Lock lock(device_);
    // Growing may move the voices in memory, so it must happen under the lock.
    if (slot >= voices_.size()) voices_.resize(slot + 1);
    // Replaces whatever the slot held; a player without a clip leaves it inactive.
    voices_[slot] = Voice{player.clip, player.volume, player.pitch, player.loop, player.clip != nullptr, 0.0};
}

void SdlAudioDevice::stop(size_t slot, const SoundPlayer&) {
    Lock lock(device_);
    if (slot < voices_.size()) voices_[slot].active = false;
}

bool SdlAudioDevice::playing(size_t slot) const {
    Lock lock(device_);
    return slot < voices_.size() && voices_[slot].active;
}

void SdlAudioDevice::release(size_t slot) {
    Lock lock(device_);
    // Clears the slot without erasing it, so the other slots keep their indexes.
    if (slot < voices_.size()) voices_[slot] = Voice{};
}

}  // namespace platform
