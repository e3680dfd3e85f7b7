// synth_sound RECIPE.sound.json OUT.wav
//
// Renders a sound recipe into a 16-bit PCM WAV. The same recipe always gives the same bytes
// (noise is seeded). A bad recipe prints one line naming the faulty field and exits with 1.
//
// Recipe: a JSON object; unknown keys are errors everywhere.
//   rate         output rate in Hz, 8000..96000 (default 44100)
//   channels     1 or 2 (default 1)
//   tempo        beats per minute; when given, the times t, dur, step, start, length and
//                echo.delay are in beats, otherwise in seconds. Envelope times are always seconds
//   length       total length (a sound cut short fades over its last 10 ms); default: until the
//                last sound has died away
//   loop         true: the sound repeats every `length` (then required); whatever rings past the
//                end (releases, echoes, reverb) is folded into the head, so the end runs on into
//                the start without a click
//   seed         noise seed (default 1)
//   normalize    peak to scale the result to, 0.01..1 (default 0.9); false keeps the levels as
//                they are and clips anything past full scale, with a warning
//   instruments  { "name": instrument, ... } for tracks to refer to
//   tracks       [ track, ... ]
//   echo         { "delay" (required), "feedback" 0..0.95 (default 0.3), "mix" } repeats the mix
//   reverb       { "time" (required: seconds to fade by 60 dB), "mix", "damp" 0..0.99 (default 0.3) }
//                For both, `mix` is the level of the effect added to the dry sound (default 0.3).
//                The echo comes first, so the reverb smooths its repeats
//
// instrument: a layer, or an array of layers that all sound for each note. A layer:
//   wave         "sine", "triangle", "square", "saw" or "noise" (required)
//   gain         (default 1)
//   ratio        multiple of the note's frequency (default 1); detune: cents (default 0)
//   duty         pulse width of "square", 0.05..0.95 (default 0.5)
//   attack, decay, sustain (level 0..1), release: the envelope, in seconds
//                (defaults 0.005, 0, 1, 0.05). Decay and release fall along a cubic curve
//   sweep        frequency factor reached at the end of an exponential glide lasting
//                sweep_time seconds (default: the note's duration)
//   vibrato      { "rate" Hz, "depth" cents }
//   filter       { "type": "lowpass" | "highpass" | "bandpass", "cutoff" Hz, "to" Hz (the cutoff
//                glides there over the note's duration), "q" (default 0.707) }
//
// track:
//   instrument   a name from `instruments` or an instrument written in place (required)
//   gain         (default 1); pan: -1 left .. 1 right, stereo only (default 0)
//   notes        [ { "t", "dur" (required), "note", "gain", "pan" }, ... ]; a note is held for
//                `dur` from `t`, then its layers' releases follow
//   pattern      [ note or null (a rest), ... ]: one entry every `step`, starting at `start`
//                (default 0), each held for `dur` (default `step`), the whole `repeat` times
//
// note: a name such as "C4", "F#3" or "Bb2" (A4 = 440 Hz), a frequency in Hz, or an array of
// these sounding together. Without one a note sounds at 440 Hz (noise layers do not care).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
constexpr double pi = std::numbers::pi;

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- Reading the recipe, with the path of every value for messages ------------------------

std::string key_path(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string index_path(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

void check_keys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) throw RecipeError((path.empty() ? "recipe" : path) + ": must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }) ==
            allowed.end())
            throw RecipeError(key_path(path, key) + ": unknown key");
    }
}

std::string number_text(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", x);
    return text;
}

double number(const json& j, const std::string& path, const char* key, std::optional<double> fallback,
              double lo, double hi) {
    const std::string where = key_path(path, key);
    if (!j.contains(key)) {
        if (!fallback) throw RecipeError(where + ": missing");
        return *fallback;
    }
    const json& v = j.at(key);
    if (!v.is_number()) throw RecipeError(where + ": must be a number");
    const double x = v.get<double>();
    if (!(x >= lo && x <= hi))
        throw RecipeError(where + ": " + v.dump() + " is outside " + number_text(lo) + ".." + number_text(hi));
    return x;
}

double note_frequency(const json& v, const std::string& path) {
    if (v.is_number()) {
        const double f = v.get<double>();
        if (!(f > 0 && f <= 20000)) throw RecipeError(path + ": frequency " + v.dump() + " is outside 0..20000 Hz");
        return f;
    }
    if (!v.is_string()) throw RecipeError(path + ": a note is a name such as \"C4\" or a frequency in Hz");
    const std::string name = v.get<std::string>();
    static const std::map<char, int> steps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    size_t at = 0;
    const auto letter = name.empty() ? steps.end() : steps.find(name[0]);
    if (letter == steps.end()) throw RecipeError(path + ": unknown note name \"" + name + "\"");
    int semitone = letter->second;
    for (at = 1; at < name.size() && (name[at] == '#' || name[at] == 'b'); ++at) semitone += name[at] == '#' ? 1 : -1;
    int octave = 0;
    size_t used = 0;
    try {
        octave = std::stoi(name.substr(at), &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (at == name.size() || at + used != name.size() || octave < -1 || octave > 9)
        throw RecipeError(path + ": unknown note name \"" + name + "\"");
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A note entry: one frequency or a chord.
std::vector<double> note_frequencies(const json& v, const std::string& path) {
    if (!v.is_array()) return {note_frequency(v, path)};
    if (v.empty()) throw RecipeError(path + ": an empty chord");
    std::vector<double> out;
    for (size_t i = 0; i < v.size(); ++i) out.push_back(note_frequency(v[i], index_path(path, i)));
    return out;
}

enum class Wave { sine, triangle, square, saw, noise };
enum class FilterType { none, lowpass, highpass, bandpass };

struct Layer {
    Wave wave = Wave::sine;
    double gain = 1, ratio = 1, duty = 0.5;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
    double sweep = 1;
    std::optional<double> sweep_time;
    double vibrato_rate = 0, vibrato_depth = 0;
    FilterType filter = FilterType::none;
    double cutoff = 1000, cutoff_to = 1000, q = 0.707;
};

using Instrument = std::vector<Layer>;

Layer read_layer(const json& j, const std::string& path) {
    check_keys(j, path, {"wave", "gain", "ratio", "detune", "duty", "attack", "decay", "sustain", "release",
                         "sweep", "sweep_time", "vibrato", "filter"});
    Layer l;
    static const std::map<std::string, Wave> waves{
        {"sine", Wave::sine}, {"triangle", Wave::triangle}, {"square", Wave::square},
        {"saw", Wave::saw}, {"noise", Wave::noise}};
    if (!j.contains("wave")) throw RecipeError(key_path(path, "wave") + ": missing");
    const json& w = j.at("wave");
    const auto wave = w.is_string() ? waves.find(w.get<std::string>()) : waves.end();
    if (wave == waves.end())
        throw RecipeError(key_path(path, "wave") + ": " + w.dump() + " is not sine, triangle, square, saw or noise");
    l.wave = wave->second;
    l.gain = number(j, path, "gain", 1.0, 0, 16);
    l.ratio = number(j, path, "ratio", 1.0, 0.001, 64) * std::pow(2.0, number(j, path, "detune", 0.0, -2400, 2400) / 1200);
    l.duty = number(j, path, "duty", 0.5, 0.05, 0.95);
    l.attack = number(j, path, "attack", 0.005, 0, 60);
    l.decay = number(j, path, "decay", 0.0, 0, 60);
    l.sustain = number(j, path, "sustain", 1.0, 0, 1);
    l.release = number(j, path, "release", 0.05, 0, 60);
    l.sweep = number(j, path, "sweep", 1.0, 0.001, 1000);
    if (j.contains("sweep_time")) l.sweep_time = number(j, path, "sweep_time", std::nullopt, 0.0001, 60);
    if (j.contains("vibrato")) {
        const std::string vp = key_path(path, "vibrato");
        const json& v = j.at("vibrato");
        check_keys(v, vp, {"rate", "depth"});
        l.vibrato_rate = number(v, vp, "rate", std::nullopt, 0, 100);
        l.vibrato_depth = number(v, vp, "depth", std::nullopt, 0, 2400);
    }
    if (j.contains("filter")) {
        const std::string fp = key_path(path, "filter");
        const json& f = j.at("filter");
        check_keys(f, fp, {"type", "cutoff", "to", "q"});
        static const std::map<std::string, FilterType> types{
            {"lowpass", FilterType::lowpass}, {"highpass", FilterType::highpass}, {"bandpass", FilterType::bandpass}};
        const json type = f.value("type", json());
        const auto t = type.is_string() ? types.find(type.get<std::string>()) : types.end();
        if (t == types.end())
            throw RecipeError(key_path(fp, "type") + ": " + type.dump() + " is not lowpass, highpass or bandpass");
        l.filter = t->second;
        l.cutoff = number(f, fp, "cutoff", std::nullopt, 10, 40000);
        l.cutoff_to = number(f, fp, "to", l.cutoff, 10, 40000);
        l.q = number(f, fp, "q", 0.707, 0.1, 30);
    }
    return l;
}

Instrument read_instrument(const json& j, const std::string& path) {
    if (!j.is_array()) return {read_layer(j, path)};
    if (j.empty()) throw RecipeError(path + ": an instrument needs at least one layer");
    Instrument out;
    for (size_t i = 0; i < j.size(); ++i) out.push_back(read_layer(j[i], index_path(path, i)));
    return out;
}

struct Note {
    double start = 0, gate = 0;  // seconds
    std::vector<double> freqs;
    double gain = 1, pan = 0;
    size_t instrument = 0;
};

struct Echo {
    double delay = 0, feedback = 0, mix = 0;
};

struct Reverb {
    double time = 0, mix = 0, damp = 0.3;
};

struct Recipe {
    int rate = 44100;
    int channels = 1;
    std::optional<double> length;  // seconds
    bool loop = false;
    uint64_t seed = 1;
    std::optional<double> normalize = 0.9;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
    std::optional<Echo> echo;
    std::optional<Reverb> reverb;
};

constexpr double max_seconds = 600;

Recipe read_recipe(const json& j) {
    check_keys(j, "", {"rate", "channels", "tempo", "length", "loop", "seed", "normalize", "instruments",
                       "tracks", "echo", "reverb"});
    Recipe r;
    r.rate = int(number(j, "", "rate", 44100.0, 8000, 96000));
    if (j.contains("channels") && j["channels"] != 1 && j["channels"] != 2)
        throw RecipeError("channels: must be 1 or 2");
    r.channels = j.value("channels", 1);
    // Times given in beats turn into seconds here.
    const double beat = j.contains("tempo") ? 60.0 / number(j, "", "tempo", std::nullopt, 1, 1000) : 1.0;
    if (j.contains("length")) r.length = number(j, "", "length", std::nullopt, 0.001, max_seconds) * beat;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) throw RecipeError("loop: must be true or false");
        r.loop = j["loop"].get<bool>();
        if (r.loop && !r.length) throw RecipeError("loop: a loop needs a length");
    }
    r.seed = uint64_t(number(j, "", "seed", 1.0, 0, 4294967295.0));
    if (j.contains("normalize")) {
        if (j["normalize"] == false) r.normalize.reset();
        else r.normalize = number(j, "", "normalize", std::nullopt, 0.01, 1);
    }

    std::map<std::string, size_t> named;
    if (j.contains("instruments")) {
        const json& ins = j["instruments"];
        if (!ins.is_object()) throw RecipeError("instruments: must be an object of named instruments");
        for (const auto& [name, def] : ins.items()) {
            named[name] = r.instruments.size();
            r.instruments.push_back(read_instrument(def, key_path("instruments", name)));
        }
    }

    const json tracks = j.value("tracks", json::array());
    if (!tracks.is_array()) throw RecipeError("tracks: must be an array");
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const json& t = tracks[ti];
        const std::string tp = index_path("tracks", ti);
        check_keys(t, tp, {"instrument", "gain", "pan", "notes", "pattern", "step", "dur", "start", "repeat"});
        if (!t.contains("instrument")) throw RecipeError(key_path(tp, "instrument") + ": missing");
        size_t instrument = 0;
        const json& ij = t["instrument"];
        if (ij.is_string()) {
            const auto found = named.find(ij.get<std::string>());
            if (found == named.end()) throw RecipeError(key_path(tp, "instrument") + ": no instrument named " + ij.dump());
            instrument = found->second;
        } else {
            instrument = r.instruments.size();
            r.instruments.push_back(read_instrument(ij, key_path(tp, "instrument")));
        }
        const double gain = number(t, tp, "gain", 1.0, 0, 16);
        const double pan = number(t, tp, "pan", 0.0, -1, 1);

        if (t.contains("notes")) {
            const std::string np = key_path(tp, "notes");
            const json& notes = t["notes"];
            if (!notes.is_array()) throw RecipeError(np + ": must be an array");
            for (size_t ni = 0; ni < notes.size(); ++ni) {
                const json& n = notes[ni];
                const std::string p = index_path(np, ni);
                check_keys(n, p, {"t", "dur", "note", "gain", "pan"});
                r.notes.push_back({number(n, p, "t", 0.0, 0, max_seconds) * beat,
                                   number(n, p, "dur", std::nullopt, 0, max_seconds) * beat,
                                   n.contains("note") ? note_frequencies(n["note"], key_path(p, "note"))
                                                      : std::vector<double>{440.0},
                                   gain * number(n, p, "gain", 1.0, 0, 16), number(n, p, "pan", pan, -1, 1),
                                   instrument});
            }
        }
        if (t.contains("pattern")) {
            const std::string pp = key_path(tp, "pattern");
            const json& pattern = t["pattern"];
            if (!pattern.is_array()) throw RecipeError(pp + ": must be an array");
            const double step = number(t, tp, "step", std::nullopt, 0.0001, max_seconds) * beat;
            const double dur = number(t, tp, "dur", step / beat, 0, max_seconds) * beat;
            const double start = number(t, tp, "start", 0.0, 0, max_seconds) * beat;
            const int repeat = int(number(t, tp, "repeat", 1.0, 1, 10000));
            for (int rep = 0; rep < repeat; ++rep) {
                for (size_t k = 0; k < pattern.size(); ++k) {
                    if (pattern[k].is_null()) continue;
                    const double at = start + step * double(size_t(rep) * pattern.size() + k);
                    r.notes.push_back({at, dur, note_frequencies(pattern[k], index_path(pp, k)), gain, pan, instrument});
                }
            }
        } else {
            for (const char* key : {"step", "dur", "start", "repeat"})
                if (t.contains(key)) throw RecipeError(key_path(tp, key) + ": only used with a pattern");
        }
    }

    if (j.contains("echo")) {
        const json& e = j["echo"];
        check_keys(e, "echo", {"delay", "feedback", "mix"});
        r.echo = Echo{number(e, "echo", "delay", std::nullopt, 0.001, 10) * beat,
                      number(e, "echo", "feedback", 0.3, 0, 0.95), number(e, "echo", "mix", 0.3, 0, 4)};
    }
    if (j.contains("reverb")) {
        const json& v = j["reverb"];
        check_keys(v, "reverb", {"time", "mix", "damp"});
        r.reverb = Reverb{number(v, "reverb", "time", std::nullopt, 0.05, 30), number(v, "reverb", "mix", 0.3, 0, 4),
                          number(v, "reverb", "damp", 0.3, 0, 0.99)};
    }
    if (r.notes.empty() && !r.length) throw RecipeError("recipe: nothing to render (no notes and no length)");
    double end = r.length.value_or(0);
    for (const Note& n : r.notes) end = std::max(end, n.start + n.gate);
    if (end > max_seconds)
        throw RecipeError("recipe: lasts " + number_text(end) + " s, more than " + number_text(max_seconds));
    return r;
}

// ---- Sound generation ---------------------------------------------------------------------

// splitmix64: a good spread from small seeds, and a cheap white-noise source.
uint64_t mix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Softens the jumps of square and saw waves so high notes do not alias into buzz.
double poly_blep(double phase, double dt) {
    if (phase < dt) {
        const double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double envelope(const Layer& l, double t, double gate) {
    auto held = [&](double u) {
        if (u < l.attack) return u / l.attack;
        u -= l.attack;
        if (u < l.decay) {
            const double k = 1.0 - u / l.decay;
            return l.sustain + (1.0 - l.sustain) * k * k * k;
        }
        return l.sustain;
    };
    if (t < gate) return held(t);
    if (t >= gate + l.release) return 0.0;
    const double k = 1.0 - (t - gate) / l.release;
    return held(gate) * k * k * k;
}

// Topology-preserving state-variable filter: stays stable while its cutoff moves.
class Svf {
public:
    Svf(FilterType type, double q) : type_(type), k_(1.0 / q) {}

    double process(double x, double cutoff, double rate) {
        const double g = std::tan(pi * std::min(cutoff, 0.49 * rate) / rate);
        const double a1 = 1.0 / (1.0 + g * (g + k_));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (type_) {
            case FilterType::lowpass: return v2;
            case FilterType::highpass: return x - k_ * v1 - v2;
            case FilterType::bandpass: return v1;
            case FilterType::none: break;
        }
        return x;
    }

private:
    FilterType type_;
    double k_;
    double ic1_ = 0, ic2_ = 0;
};

// Adds one layer of one note at one frequency into `out`, which grows to hold it.
void render_layer(const Layer& l, double freq, double gate, double gain, uint64_t seed, double rate,
                  std::vector<double>& out) {
    const size_t count = size_t(std::ceil((gate + l.release) * rate)) + 1;
    if (out.size() < count) out.resize(count);
    const double base = freq * l.ratio;
    const double sweep_time = l.sweep_time.value_or(std::max(gate, 1e-4));
    Svf filter(l.filter, l.q);
    uint64_t noise = seed;
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        double f = base * std::pow(l.sweep, std::min(t / sweep_time, 1.0));
        if (l.vibrato_depth > 0) f *= std::pow(2.0, l.vibrato_depth / 1200 * std::sin(2 * pi * l.vibrato_rate * t));
        const double dt = std::min(f / rate, 0.5);
        double s = 0;
        switch (l.wave) {
            case Wave::sine: s = std::sin(2 * pi * phase); break;
            case Wave::triangle: s = phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4; break;
            case Wave::saw: s = 2 * phase - 1 - poly_blep(phase, dt); break;
            case Wave::square: {
                const double falling = std::fmod(phase + 1.0 - l.duty, 1.0);
                s = (phase < l.duty ? 1.0 : -1.0) + poly_blep(phase, dt) - poly_blep(falling, dt);
                break;
            }
            case Wave::noise:
                noise = mix64(noise);
                s = double(noise >> 11) / double(1ull << 52) - 1.0;
                break;
        }
        phase += dt;
        phase -= std::floor(phase);
        if (l.filter != FilterType::none) {
            const double progress = std::min(t / std::max(gate, 1e-4), 1.0);
            s = filter.process(s, l.cutoff * std::pow(l.cutoff_to / l.cutoff, progress), rate);
        }
        // The envelope comes last so every note starts and ends at exactly zero.
        out[i] += s * envelope(l, t, gate) * l.gain * gain;
    }
}

using Buffer = std::vector<std::vector<double>>;  // by channel

void grow(Buffer& b, size_t frames) {
    for (auto& c : b)
        if (c.size() < frames) c.resize(frames);
}

void apply_echo(Buffer& b, const Echo& e, double rate) {
    const size_t delay = std::max<size_t>(1, size_t(std::lround(e.delay * rate)));
    // Repeats follow the delay until they fall below -80 dB, for a minute at most.
    const double repeats = e.feedback > 0 ? std::ceil(std::log(1e-4) / std::log(e.feedback)) : 1;
    const size_t tail = std::min(size_t(repeats) * delay, size_t(60 * rate));
    for (auto& c : b) {
        c.resize(c.size() + tail);
        std::vector<double> wet(c.size());
        for (size_t i = delay; i < c.size(); ++i) wet[i] = c[i - delay] + e.feedback * wet[i - delay];
        for (size_t i = 0; i < c.size(); ++i) c[i] += e.mix * wet[i];
    }
}

// Parallel damped combs into allpasses; the right side uses longer lines for width.
void apply_reverb(Buffer& b, const Reverb& v, double rate) {
    static constexpr int comb_lengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int allpass_lengths[] = {556, 441, 341, 225};
    const size_t frames = b[0].size() + size_t(std::ceil(v.time * 1.5 * rate));
    grow(b, frames);
    std::vector<double> in(frames);
    for (const auto& c : b)
        for (size_t i = 0; i < frames; ++i) in[i] += c[i] / double(b.size());
    const double scale = rate / 44100.0;
    for (size_t ch = 0; ch < b.size(); ++ch) {
        const int spread = ch == 0 ? 0 : 23;
        std::vector<double> wet(frames);
        for (int length : comb_lengths) {
            const size_t d = size_t(std::lround((length + spread) * scale));
            const double g = std::pow(10.0, -3.0 * (double(d) / rate) / v.time);
            // Combs with more feedback ring louder; this keeps the wet level near the dry one.
            const double norm = std::sqrt(1 - g * g) / std::sqrt(double(std::size(comb_lengths)));
            std::vector<double> line(d);
            double low = 0;
            for (size_t i = 0; i < frames; ++i) {
                const double y = line[i % d];
                low = y * (1 - v.damp) + low * v.damp;
                line[i % d] = in[i] + g * low;
                wet[i] += y * norm;
            }
        }
        for (int length : allpass_lengths) {
            const size_t d = size_t(std::lround((length + spread) * scale));
            std::vector<double> line(d);
            for (size_t i = 0; i < frames; ++i) {
                const double delayed = line[i % d];
                const double x = wet[i];
                line[i % d] = x + 0.5 * delayed;
                wet[i] = delayed - 0.5 * line[i % d];
            }
        }
        for (size_t i = 0; i < frames; ++i) b[ch][i] += v.mix * wet[i];
    }
}

Buffer render(const Recipe& r) {
    const double rate = r.rate;
    Buffer out(size_t(r.channels));
    for (size_t ni = 0; ni < r.notes.size(); ++ni) {
        const Note& n = r.notes[ni];
        const size_t first = size_t(std::lround(n.start * rate));
        // Equal-power pan.
        const double angle = (n.pan + 1) * pi / 4;
        const double side[2] = {r.channels == 1 ? 1.0 : std::cos(angle), std::sin(angle)};
        std::vector<double> voice;
        const Instrument& ins = r.instruments[n.instrument];
        for (size_t fi = 0; fi < n.freqs.size(); ++fi)
            for (size_t li = 0; li < ins.size(); ++li)
                render_layer(ins[li], n.freqs[fi], n.gate, n.gain, mix64(r.seed ^ mix64(ni << 16 | fi << 8 | li)), rate,
                             voice);
        grow(out, first + voice.size());
        for (size_t ch = 0; ch < out.size(); ++ch)
            for (size_t i = 0; i < voice.size(); ++i) out[ch][first + i] += voice[i] * side[ch];
    }
    grow(out, r.length ? size_t(std::lround(*r.length * rate)) : 1);
    if (r.echo) apply_echo(out, *r.echo, rate);
    if (r.reverb) apply_reverb(out, *r.reverb, rate);

    if (r.length) {
        const size_t frames = size_t(std::lround(*r.length * rate));
        for (auto& c : out) {
            if (r.loop) {
                // Whatever rings past the end belongs to the start of the next pass.
                for (size_t i = frames; i < c.size(); ++i) c[i % frames] += c[i];
            } else if (c.size() > frames) {
                // Cut short: fade the last 10 ms rather than stop on a click.
                const size_t fade = std::min(frames, size_t(0.01 * rate));
                for (size_t i = 0; i < fade; ++i) c[frames - 1 - i] *= double(i) / double(fade);
            }
            c.resize(frames);
        }
    }
    return out;
}

// ---- Output -------------------------------------------------------------------------------

void put_u16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}

void put_u32(std::string& s, uint32_t v) {
    put_u16(s, uint16_t(v & 0xffff));
    put_u16(s, uint16_t(v >> 16));
}

// Scales, quantises and writes the WAV; returns how many samples had to be clipped.
size_t write_wav(const std::string& path, const Recipe& r, Buffer& b) {
    double peak = 0;
    for (const auto& c : b)
        for (double s : c) peak = std::max(peak, std::abs(s));
    const double gain = r.normalize && peak > 0 ? *r.normalize / peak : 1.0;
    size_t frames = b[0].size();
    if (!r.length) {
        // Drop the tail that would round to silence anyway.
        auto audible = [&](size_t i) {
            for (const auto& c : b)
                if (std::abs(c[i] * gain) * 32767 >= 0.5) return true;
            return false;
        };
        while (frames > 1 && !audible(frames - 1)) --frames;
    }
    const uint32_t channels = uint32_t(r.channels);
    const uint32_t data_bytes = uint32_t(frames * channels * 2);
    std::string out;
    out.reserve(44 + data_bytes);
    out += "RIFF";
    put_u32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);
    put_u16(out, uint16_t(channels));
    put_u32(out, uint32_t(r.rate));
    put_u32(out, uint32_t(r.rate) * channels * 2);
    put_u16(out, uint16_t(channels * 2));
    put_u16(out, 16);
    out += "data";
    put_u32(out, data_bytes);
    size_t clipped = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (const auto& c : b) {
            const double s = std::round(c[i] * gain * 32767);
            clipped += std::abs(s) > 32767;
            put_u16(out, uint16_t(int16_t(std::clamp(s, -32767.0, 32767.0))));
        }
    }
    std::ofstream f(path, std::ios::binary);
    if (!f || !f.write(out.data(), std::streamsize(out.size())))
        throw std::runtime_error("cannot write " + path);
    return clipped;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: synth_sound RECIPE.sound.json OUT.wav\n");
        return 1;
    }
    const std::string recipe_path = argv[1];
    try {
        std::ifstream in(recipe_path);
        if (!in) throw std::runtime_error("cannot open");
        json j;
        try {
            j = json::parse(in);
        } catch (const json::parse_error& e) {
            throw std::runtime_error(std::string("not valid JSON: ") + e.what());
        }
        const Recipe recipe = read_recipe(j);
        Buffer buffer = render(recipe);
        if (const size_t clipped = write_wav(argv[2], recipe, buffer))
            std::fprintf(stderr, "synth_sound: %s: warning: %zu samples clipped\n", recipe_path.c_str(), clipped);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "synth_sound: %s: %s\n", recipe_path.c_str(), e.what());
        return 1;
    }
    return 0;
}
