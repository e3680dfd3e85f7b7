/*
 * Passes the audio layer's slot calls on to the page, which is addressed by slot number and clip
 * number. clips_ gives out the clip numbers, so samples cross over only when a clip is new to the
 * table.
 */
#include "backends/web/web_audio_device.hpp"

#include <algorithm>

#include "backends/web/js_calls.hpp"

namespace platform {

WebAudioDevice::WebAudioDevice() : clips_(&escape_js_audio_clip_drop) {}

void WebAudioDevice::set_paused(bool paused) {
    paused_ = paused;
    escape_js_audio_pause(paused ? 1 : 0);
}

void WebAudioDevice::start(size_t slot, const SoundPlayer& player) {
    if (!player.clip) {
        escape_js_audio_stop(int(slot));
        return;
    }
    clips_.drop_dead();
    bool fresh = false;
    const uint32_t id = clips_.id_for(player.clip, fresh);
    const SoundClip& clip = *player.clip;
    // Has to come before the start below, which names the clip by number alone.
    if (fresh) escape_js_audio_clip(id, clip.name.c_str(), clip.rate, clip.channels, int(clip.frames()), clip.samples.data());
    // A volume of 1.5 is sent as 1, and a pitch below min_pitch as min_pitch.
    escape_js_audio_start(int(slot), id, std::clamp(player.volume, 0.0f, 1.0f), std::max(player.pitch, min_pitch),
                          player.loop ? 1 : 0);
}

void WebAudioDevice::stop(size_t slot, const SoundPlayer&) { escape_js_audio_stop(int(slot)); }

bool WebAudioDevice::playing(size_t slot) const { return escape_js_audio_playing(int(slot)) != 0; }

void WebAudioDevice::release(size_t slot) { escape_js_audio_stop(int(slot)); }

}  // namespace platform
