#pragma once
// The demo scene's one script: a clicked object bounces and plays its sound.
#include <memory>
#include <string>

#include "platform/audio.hpp"
#include "platform/registry.hpp"

namespace app {

class DemoBounce : public platform::ComponentOf<DemoBounce> {
public:
    platform::SoundPath sound;
    float punch = 1.25f;
    int clicks = 0;

    DemoBounce() = default;
    DemoBounce(const DemoBounce& other) : ComponentOf(other), sound(other.sound), punch(other.punch) {}

    void on_created() override;
    void on_pointer_up() override;

    static void describe(platform::TypeBuilder<DemoBounce>& t) {
        t.field("sound", &DemoBounce::sound).field("punch", &DemoBounce::punch);
    }

private:
    std::unique_ptr<platform::SoundPlayer> player_;
};

}  // namespace app
