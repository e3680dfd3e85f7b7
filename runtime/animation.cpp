/*
 * Loads keyframe clips from JSON and plays them on objects found from the component's own game
 * object. parse_clip turns text into a checked clip, and load_clip keeps the result for each path.
 * The component fetches its clip on first use; play() then resolves the track paths into targets_,
 * on_update advances the clock, and sample() writes the values. Tracks and targets are paired by
 * index.
 */
#include "runtime/animation.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "runtime/asset_cache.hpp"
#include "runtime/log.hpp"
#include "runtime/registry_json.hpp"
#include "runtime/renderer.hpp"
#include "runtime/ui_image.hpp"
#include "runtime/world.hpp"

namespace platform {

namespace {

using json = nlohmann::json;

// Compared with the file size before the file is read; 16u << 20 is 16 * 1,048,576 = 16,777,216
// bytes.
constexpr std::uintmax_t max_clip_bytes = 16u << 20;
constexpr int max_clip_depth = 32;
// The clock is a sum of frame steps: "30 frames of 1/60 s" must reach a 0.5 s clip's end.
constexpr float end_slack = 1e-6f;

// Links a property name in a clip file to what it drives and the axes it may write: "local_scale"
// and "local_scale.y" share a property and differ in the mask.
struct PropertyName {
    std::string_view name;
    ClipProperty property;
    uint8_t axes;  // 7: a value of three numbers; one bit: one number for that axis
};

// The masks are bits: 1 for x, 2 for y, 4 for z. The last three properties use 1 because their
// single value travels in x, where sample() reads it.
constexpr PropertyName property_names[] = {
    {"local_position", ClipProperty::local_position, 7}, {"local_position.x", ClipProperty::local_position, 1},
    {"local_position.y", ClipProperty::local_position, 2}, {"local_position.z", ClipProperty::local_position, 4},
    {"local_scale", ClipProperty::local_scale, 7},       {"local_scale.x", ClipProperty::local_scale, 1},
    {"local_scale.y", ClipProperty::local_scale, 2},     {"local_scale.z", ClipProperty::local_scale, 4},
    {"local_euler", ClipProperty::local_euler, 7},       {"local_euler.x", ClipProperty::local_euler, 1},
    {"local_euler.y", ClipProperty::local_euler, 2},     {"local_euler.z", ClipProperty::local_euler, 4},
    {"opacity", ClipProperty::opacity, 1},               {"fill_amount", ClipProperty::fill_amount, 1},
    {"active", ClipProperty::active, 1},
};

// Kept apart from the JSON library's exceptions so that its catch block can give its own message.
struct TooDeep {};

// Refuses names outside the list, so a misspelt optional key such as "lenght" is reported instead
// of ignored. Callers have already made sure that obj is an object.
std::string check_keys(const json& obj, std::initializer_list<std::string_view> allowed) {
    for (auto& [key, value] : obj.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) return "unknown key \"" + key + "\"";
    return {};
}

// The type test comes first because get<double>() throws on a string, list or object.
bool finite_number(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// One key's value for `track`; "" when it fits, else the fault.
std::string read_value(const json& v, ClipTrack& track, Vec3& out) {
    // Needs property and axes to be set already, which read_track does before it reads the keys. A
    // switch is stored as 1 or 0 in x.
    if (track.property == ClipProperty::active) {
        if (!v.is_boolean()) return "expected true or false";
        out.x = v.get<bool>() ? 1.0f : 0.0f;
        return {};
    }
    if (track.axes == 7) {
        if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), finite_number)) return "expected 3 numbers";
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return {};
    }
    if (!finite_number(v)) return "expected a number";
    const float f = v.get<float>();
    // The number lands on the axis its mask names: for "local_euler.z", mask 4, a value of 90
    // gives (0, 0, 90).
    out = {track.axes == 1 ? f : 0, track.axes == 2 ? f : 0, track.axes == 4 ? f : 0};
    return {};
}

// Reads one track; "" when it is well formed, else the fault with the element that has it.
std::string read_track(const json& t, ClipTrack& track) {
    // Faults begin with ":" or "." so that parse_clip can join them to the element, as in
    // "tracks[2]" + ".keys[0].value: missing".
    if (!t.is_object()) return ": expected an object";
    if (std::string bad = check_keys(t, {"path", "property", "keys"}); !bad.empty()) return ": " + bad;
    if (t.contains("path")) {
        if (!t["path"].is_string()) return ".path: expected a string";
        track.path = t["path"].get<std::string>();
    }
    if (!t.contains("property") || !t["property"].is_string()) return ".property: expected a property name";
    const std::string name = t["property"].get<std::string>();
    auto known = std::find_if(std::begin(property_names), std::end(property_names),
                              [&](const PropertyName& p) { return p.name == name; });
    if (known == std::end(property_names)) return ".property: unknown property \"" + name + "\"";
    track.property = known->property;
    track.axes = known->axes;
    // An empty list is refused because sample() and parse_clip() use front() and back() without a
    // test.
    if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) return ".keys: expected a list of at least one key";
    const json& keys = t["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = ".keys[" + std::to_string(i) + "]";
        const json& k = keys[i];
        if (!k.is_object()) return at + ": expected an object with \"time\" and \"value\"";
        if (std::string bad = check_keys(k, {"time", "value"}); !bad.empty()) return at + ": " + bad;
        if (!k.contains("time") || !finite_number(k["time"]) || k["time"].get<double>() < 0)
            return at + ".time: expected a number of seconds, 0 or more";
        if (!k.contains("value")) return at + ".value: missing";
        ClipKey key;
        key.time = k["time"].get<float>();
        // Equal times are allowed and make a jump: inside a track, keys at 1 s with values 0 and 5
        // lead up to 0 and give 5 from 1 s on.
        if (!track.keys.empty() && key.time < track.keys.back().time) return at + ".time: keys must be in time order";
        if (std::string bad = read_value(k["value"], track, key.value); !bad.empty()) return at + ".value: " + bad;
        track.keys.push_back(key);
    }
    return {};
}

}  // namespace

Vec3 ClipTrack::sample(float t) const {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The returns above leave t strictly between the first and last times, so this finds a key and
    // has one before it. The key found is later than t and the one before is not, so the division
    // below is never by zero.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
    const ClipKey& a = *(next - 1);
    // A switch has no halfway state, so it holds the earlier key's value until the next key's
    // time.
    if (property == ClipProperty::active) return a.value;
    // Linear between the two keys: from 0 at 0 s to 10 at 2 s, t = 0.5 gives f = 0.25 and the
    // value 2.5.
    const float f = (t - a.time) / (next->time - a.time);
    return a.value + (next->value - a.value) * f;
}

// Stops at the first fault and returns no clip with it, so a half-read clip is never handed on.
ClipLoad parse_clip(std::string_view text, std::string_view source) {
    const std::string file(source);
    auto fail = [&](const std::string& why) { return ClipLoad{nullptr, file + ": " + why}; };
    json doc;
    try {
        doc = json::parse(text, [](int depth, json::parse_event_t, json&) {
            // Throwing from the callback ends the parse at the first event deeper than the limit,
            // before the rest of the text is read.
            if (depth > max_clip_depth) throw TooDeep{};
            return true;
        });
    } catch (const json::exception& e) {  // parse errors and out-of-range numbers
        return fail(std::string("not valid JSON: ") + e.what());
    } catch (const TooDeep&) {
        return fail("nested deeper than " + std::to_string(max_clip_depth) + " levels");
    }
    if (!doc.is_object()) return fail("expected an object with \"tracks\"");
    if (std::string bad = check_keys(doc, {"length", "tracks"}); !bad.empty()) return fail(bad);
    auto clip = std::make_shared<Clip>();
    if (!doc.contains("tracks") || !doc["tracks"].is_array()) return fail("tracks: expected a list");
    const json& tracks = doc["tracks"];
    for (size_t i = 0; i < tracks.size(); ++i) {
        ClipTrack track;
        if (std::string bad = read_track(tracks[i], track); !bad.empty())
            return fail("tracks[" + std::to_string(i) + "]" + bad);
        // Keys are in time order, so the last one ends the track and the latest end becomes the
        // clip's length.
        clip->length = std::max(clip->length, track.keys.back().time);
        clip->tracks.push_back(std::move(track));
    }
    // A given length wins even when it is shorter: with the last key at 2 s and a length of 1.5,
    // playback ends at 1.5 s.
    if (doc.contains("length")) {
        const json& len = doc["length"];
        if (!finite_number(len) || len.get<double>() < 0) return fail("length: expected a number of seconds, 0 or more");
        clip->length = len.get<float>();
    }
    return ClipLoad{std::move(clip), {}};
}

// The returned reference stays valid as the cache grows, because unordered_map does not move its
// elements and nothing is erased here.
const ClipLoad& load_clip(const std::filesystem::path& file) {
    // Clips are content: they do not change while the game runs, so faults are cached too.
    static std::unordered_map<std::string, ClipLoad> cache;
    // Normalised so that "a/../b.json" and "b.json" share one entry.
    const std::string key = file.lexically_normal().string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    ClipLoad result;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        result.error = key + ": no such file";
    } else if (const auto size = std::filesystem::file_size(file, ec); ec || size > max_clip_bytes) {
        result.error = key + (ec ? ": cannot read (" + ec.message() + ")" : ": larger than 16 MiB");
    } else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The stream fails here if the file could not be opened; an empty file gets through and is
        // reported by the parser instead.
        result = in ? parse_clip(text.str(), key) : ClipLoad{nullptr, key + ": cannot read"};
    }
    return cache.emplace(key, std::move(result)).first->second;
}

// ---- component ---------------------------------------------------------------------------

Animation::Animation(const Animation& other)
    : ComponentOf(other), clip(other.clip), play_automatically(other.play_automatically), loop(other.loop) {}

// Loads on first use and again when the path has changed. reported_ makes a failure stick, so a
// missing clip is logged once for its path and not on each call.
const Clip* Animation::loaded() const {
    if (clip.path != loaded_path_ || (!clip_ && !reported_)) {
        loaded_path_ = clip.path;
        clip_.reset();
        reported_ = true;
        if (clip.path.empty()) {
            log::warning(game_object().path() + ": Animation has no clip");
        } else {
            World* w = world();
            // With a world the path is taken from the content root; without one it is used as
            // given.
            const ClipLoad& r = load_clip(w ? w->services().assets->content_root() / clip.path : std::filesystem::path(clip.path));
            clip_ = r.clip;
            if (!clip_) log::error(game_object().path() + ": Animation: " + r.error);
        }
    }
    return clip_.get();
}

// Gives 0 for a clip that could not be loaded as well as for one without duration. The call may
// itself load the clip and log its fault.
float Animation::clip_length() const {
    const Clip* c = loaded();
    return c ? c->length : 0.0f;
}

// Starts from 0 even when already playing, and looks the targets up again, so changes to the
// object tree since the last play are picked up.
void Animation::play() {
    const Clip* c = loaded();
    if (!c) return;
    GameObject& self = game_object();
    targets_.clear();
    for (const ClipTrack& track : c->tracks) {
        GameObject* g = self.find(track.path);
        if (!g) {
            log::warning(self.path() + ": Animation " + clip.path + ": no object at \"" + track.path + "\"");
        } else if (track.property == ClipProperty::opacity && !g->get<Renderer>()) {
            log::warning(self.path() + ": Animation " + clip.path + ": " + g->path() + " has no renderer to fade");
            g = nullptr;
        } else if (track.property == ClipProperty::fill_amount && !g->get<UiImage>()) {
            log::warning(self.path() + ": Animation " + clip.path + ": " + g->path() + " has no UI image to fill");
            g = nullptr;
        }
        // Null is stored too: leaving it out would shift the later tracks onto the wrong objects.
        targets_.emplace_back(g);
    }
    time_ = 0;
    // A clip of length 0 has its values written once below and is not advanced, which also keeps a
    // zero divisor out of fmod in on_update.
    playing_ = c->length > 0;
    played_frame_ = world() ? world()->frame_count() : 0;
    sample(0);
}

// The objects keep the values last written. There is no resuming, since play() sets the clock back
// to 0.
void Animation::stop() { playing_ = false; }

void Animation::on_enabled() {
    if (play_automatically) play();
}

void Animation::on_disabled() { playing_ = false; }

void Animation::on_update() {
    World* w = world();
    // A play() made during this step shows its first frame now and advances from the next.
    if (!playing_ || !w || w->frame_count() == played_frame_) return;
    const float length = clip_->length;
    time_ += w->delta_time();
    if (time_ >= length - end_slack) {
        if (loop) {
            // Carries the overshoot into the next round: with length 0.5 and time_ at 0.52, it
            // goes on from 0.02.
            time_ = std::fmod(time_, length);
            // A clock just short of the length passes the end test, but fmod leaves it unchanged;
            // it is set to 0 so the new round starts at the beginning.
            if (time_ >= length - end_slack) time_ = 0;
        } else {
            // Set back to the exact length so that the final sample does not read past it.
            time_ = length;
            playing_ = false;
        }
    }
    sample(time_);
}

void Animation::sample(float t) {
    // Held here: an active track's hooks may play this animation again, replacing clip_.
    const std::shared_ptr<const Clip> keep = clip_;
    const Clip& c = *keep;
    // The size of targets_ is tested on each step because, unlike the clip, it is not held: a hook
    // that calls play() rebuilds it during this loop.
    for (size_t i = 0; i < c.tracks.size() && i < targets_.size(); ++i) {
        GameObject* g = targets_[i].get();
        if (!g) continue;
        const ClipTrack& track = c.tracks[i];
        const Vec3 v = track.sample(t);
        // Only the masked axes are written, so one track for local_position.x and another for
        // local_position.y can move the same object without undoing each other.
        auto blend = [&](Vec3& into) {
            if (track.axes & 1) into.x = v.x;
            if (track.axes & 2) into.y = v.y;
            if (track.axes & 4) into.z = v.z;
        };
        switch (track.property) {
            case ClipProperty::local_position: blend(g->local_position); break;
            case ClipProperty::local_scale: blend(g->local_scale); break;
            case ClipProperty::local_euler: blend(g->local_euler); break;
            case ClipProperty::opacity:
                // The renderer is looked up again because it may have gone since play() tested for
                // it.
                if (auto* r = g->get<Renderer>()) r->color.a = v.x;
                break;
            case ClipProperty::fill_amount:
                if (auto* img = g->get<UiImage>()) img->fill_amount = v.x;
                break;
            case ClipProperty::active:
                // Called only on a change, so a switch that holds its value does not call
                // set_active on every frame.
                if (g->active_self() != (v.x != 0)) g->set_active(v.x != 0);
                break;
        }
    }
}

void Animation::describe(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("play_automatically", &Animation::play_automatically)
        .field("loop", &Animation::loop)
        .method("play", &Animation::play)
        .method("stop", &Animation::stop);
}

}  // namespace platform
