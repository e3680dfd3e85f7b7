#pragma once
// One entry of the sound table: a named clip with the settings its player gets.
#include <memory>
#include <string>

#include "runtime/audio.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {

struct Sound {
    std::string name;  // the key; matched exactly ("Clk_snd" and "clk_snd" differ)
    platform::SoundPath clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // 0.1..3
    bool loop = false;
    // Made by the audio manager when it is created; never set by the scene.
    std::shared_ptr<platform::SoundPlayer> source;

    static void describe(platform::RecordBuilder<Sound>& r);
};

}  // namespace core
