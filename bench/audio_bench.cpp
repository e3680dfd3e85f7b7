#include <benchmark/benchmark.h>

#include "runtime/audio.hpp"

namespace {

// The desktop callback's work: a full set of game sounds mixed into one 1024-frame stereo buffer.
void BM_MixVoices(benchmark::State& state) {
    auto clip = std::make_shared<platform::SoundClip>();
    clip->rate = 22050;
    clip->samples.resize(22050);
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = int16_t((i * 37) % 20000 - 10000);
    std::vector<platform::Voice> voices(size_t(state.range(0)));
    for (size_t i = 0; i < voices.size(); ++i)
        voices[i] = platform::Voice{clip, 0.5f, 0.8f + 0.05f * float(i), true, true, 0.0};
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        platform::mix_voices(voices, out, {48000, 2}, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(4)->Arg(11);

}  // namespace
