#pragma once
// Plays through the page's WebAudio: each clip becomes an AudioBuffer once (the one the page
// decoded for the clip's file, when it has one), each playing sound a buffer source with its
// own gain. The page starts sound after the player's first gesture.
#include "runtime/audio.hpp"
#include "backends/web/handle_table.hpp"

namespace platform {

class WebAudioDevice final : public AudioDevice {
public:
    WebAudioDevice();

    void set_paused(bool paused) override;
    bool paused() const override { return paused_; }
    // The browser mixes; this is only what the device reports.
    MixFormat format() const override { return {}; }

protected:
    void start(size_t slot, const SoundPlayer& player) override;
    void stop(size_t slot, const SoundPlayer& player) override;
    bool playing(size_t slot) const override;
    void release(size_t slot) override;

private:
    bool paused_ = false;
    HandleTable<SoundClip> clips_;
};

}  // namespace platform
