#pragma once
// One-clip animation: keyframed tracks that drive the transform, opacity and active flag of an
// object and its descendants, played on scaled game time (time scale 0 freezes it).
//
// A clip is a JSON file in the content folder, for example "anims/door_open.clip.json":
//
//   {
//     "length": 1.0,
//     "tracks": [
//       { "path": "",       "property": "local_scale",
//         "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 0.5, "value": [0, 1, 1] } ] },
//       { "path": "panel",  "property": "opacity",
//         "keys": [ { "time": 0, "value": 1 }, { "time": 1, "value": 0 } ] },
//       { "path": "object", "property": "active",
//         "keys": [ { "time": 0, "value": false }, { "time": 0.5, "value": true } ] }
//     ]
//   }
//
// - "length" (seconds, >= 0) is optional; it defaults to the time of the latest key.
// - "path" is an object path relative to the animated object, as GameObject::find reads it;
//   "" (or no "path") is the animated object itself.
// - "property" is one of: local_position, local_scale, local_euler (degrees) with a value of
//   three numbers; local_position.x/.y/.z, local_scale.x/.y/.z, local_euler.x/.y/.z with one
//   number; opacity (color.a of the object's first Renderer) and fill_amount (its UiImage)
//   with one number; active with true or false.
// - "keys": at least one, each a "time" (>= 0, never decreasing along the list) and a "value".
//   Values between two keys are linear in time; active steps to each key's value at its time.
//   Before the first key a track holds the first value, after the last key the last value.
//
// The Animation component (scene type "Animation") plays one clip, found in the content folder
// of its world's asset cache (Services::assets; without one the path is used as it is). The
// clip is read when first needed (play(), clip_length()); a bad clip is reported once as an
// error and leaves the animation inert. play() starts from time 0 and shows that frame at once;
// a play() made during a step advances from the next step. It advances in on_update by the
// world's scaled frame time and at the end stops on the last frame or, with `loop`, wraps
// around. Disabling it stops it; with `play_automatically` it plays each time it is enabled.
// Track paths are looked up at play(); a path that finds no object, or an opacity or fill track
// on an object without a renderer or UI image, is reported as a warning and skipped.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace platform {

enum class ClipProperty : uint8_t { local_position, local_scale, local_euler, opacity, fill_amount, active };

struct ClipKey {
    float time = 0;
    Vec3 value{};  // one-number properties use x; active is x != 0
};

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::local_position;
    uint8_t axes = 7;  // bit 0: x, 1: y, 2: z (for the vector properties)
    std::vector<ClipKey> keys;

    // The track's value at time t (linear between keys; steps for active).
    Vec3 sample(float t) const;
};

struct Clip {
    float length = 0;
    std::vector<ClipTrack> tracks;
};

struct ClipLoad {
    std::shared_ptr<const Clip> clip;  // null when the file is bad
    std::string error;                 // why, naming the file and the faulty element
};

// Parses clip text; `source` names the file in error messages.
ClipLoad parse_clip(std::string_view text, std::string_view source);
// Reads and parses a clip file once; later calls with the same path return the cached result.
const ClipLoad& load_clip(const std::filesystem::path& file);

class Animation : public ComponentOf<Animation> {
public:
    ClipPath clip;
    bool play_automatically = true;
    bool loop = false;

    Animation() = default;
    // Copies the fields only: a copy resolves its own clip and tracks.
    Animation(const Animation& other);

    void play();
    void stop();  // values stay where they are
    bool is_playing() const { return playing_; }
    float time() const { return time_; }
    // Seconds; 0 when the clip is missing or bad.
    float clip_length() const;

    void on_enabled() override;
    void on_disabled() override;
    void on_update() override;

    static void describe(TypeBuilder<Animation>& t);

private:
    const Clip* loaded() const;
    void sample(float t);

    mutable std::shared_ptr<const Clip> clip_;
    mutable std::string loaded_path_;
    mutable bool reported_ = false;
    std::vector<Ref<GameObject>> targets_;  // per track, resolved at play()
    bool playing_ = false;
    float time_ = 0;
    uint64_t played_frame_ = 0;
};

}  // namespace platform
