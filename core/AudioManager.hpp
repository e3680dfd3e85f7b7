#pragma once
// The sound table of the scene: one player per entry, made when the manager is created, and
// play / stop by exact name. The game manager gates requests before they get here.
#include <string>
#include <vector>

#include "core/Sound.hpp"
#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace core {

class AudioManager : public platform::ComponentOf<AudioManager> {
public:
    std::vector<Sound> sounds;  // searched in order; the first entry with the name wins

    AudioManager() = default;
    // A copy makes its own players when it is created.
    AudioManager(const AudioManager& other);

    void on_created() override;

    // Starts the entry's player from the beginning / stops it.
    void Play_Sound(const std::string& name);
    void Stop_Sound(const std::string& name);

    static void describe(platform::TypeBuilder<AudioManager>& t);

private:
    // The first entry named `name`, or null with the scene fault logged.
    Sound* entry(const std::string& name);
};

}  // namespace core
