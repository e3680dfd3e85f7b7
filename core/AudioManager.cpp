#include "core/AudioManager.hpp"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "runtime/asset_cache.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/world.hpp"

namespace core {

namespace {

// Decoded clips by file, shared by every manager and kept for the run: a restarted scene and
// entries naming the same file do not decode it again. A file that fails is reported once.
std::shared_ptr<const platform::SoundClip> load_clip(const std::filesystem::path& file) {
    static std::unordered_map<std::string, std::shared_ptr<const platform::SoundClip>> cache;
    const std::string key = file.lexically_normal().string();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const platform::SoundClip> clip;
    try {
        clip = platform::load_wav(key);
    } catch (const std::runtime_error& e) {
        platform::log::error(e.what());
    }
    // A failed load is stored as a null clip too, so the next request for that file returns null
    // without another read or log line.
    return cache.emplace(key, std::move(clip)).first->second;
}

}  // namespace

AudioManager::AudioManager(const AudioManager& other) : ComponentOf(other), sounds(other.sounds) {
    // Clears the player handles that came with the copied entries, so the copy cannot drive the
    // original's players.
    for (Sound& s : sounds) s.source.reset();
}

void AudioManager::on_created() {
    const platform::Services& services = world()->services();
    const std::filesystem::path& root = services.assets->content_root();
    for (Sound& s : sounds) {
        s.source = services.audio->create_player(s.name);
        // A cache over no content folder has no clips to give.
        if (!s.clip.path.empty() && services.assets->has_content()) s.source->clip = load_clip(root / s.clip.path);
        s.source->volume = s.volume;
        s.source->pitch = s.pitch;
        s.source->loop = s.loop;
    }
}

Sound* AudioManager::entry(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    platform::log::warning("Sound:" + name + "not found!");
    return nullptr;
}

void AudioManager::Play_Sound(const std::string& name) {
    // An entry has no player before on_created or without a device, so both are checked.
    if (Sound* s = entry(name); s && s->source) s->source->play();
}

void AudioManager::Stop_Sound(const std::string& name) {
    if (Sound* s = entry(name); s && s->source) s->source->stop();
}

void AudioManager::describe(platform::TypeBuilder<AudioManager>& t) {
    t.field("sounds", &AudioManager::sounds)
        .method("Play_Sound", &AudioManager::Play_Sound)
        .method("Stop_Sound", &AudioManager::Stop_Sound);
}
void Sound::describe(platform::RecordBuilder<Sound>& r) {
    r.field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("volume", &Sound::volume)
        .field("pitch", &Sound::pitch)
        .field("loop", &Sound::loop);
}

}  // namespace core
