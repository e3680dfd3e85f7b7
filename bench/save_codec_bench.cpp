// Save record encode and decode, side by side with the reference .NET serializer on the same
// record, and the atomic file replacement with and without syncs.
#include "formats/atomic_file.hpp"
#include "formats/save_codec.hpp"
#include "support/mono_reference.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

namespace {

platform::SaveRecord typical_record() {
    platform::SaveRecord r = platform::SaveRecord::fresh();
    // Marks every third entry in both arrays. The bound is obj_arr's size, so hit_arr must be at
    // least as long.
    for (size_t i = 0; i < r.obj_arr.size(); i += 3) r.obj_arr[i] = r.hit_arr[i] = 1;
    r.inv_arr = {0, 0, 0, 0, 0, 17, 23, 41, 112};
    r.Coins = 120;
    r.progress_count = 64;
    r.resume = true;
    return r;
}

// Mean nanoseconds of one read and one write of the typical record by the reference serializer
// (Mono), measured once per run of the benchmarks; empty, with a note on stderr, without Mono.
struct ReferenceTimes {
    double read_ns = 0, write_ns = 0;
};

const std::optional<ReferenceTimes>& reference_times() {
    static const std::optional<ReferenceTimes> times = []() -> std::optional<ReferenceTimes> {
        std::string why;
        bool missing = false;
        auto program = testing_support::MonoReference::build(why, missing);
        std::string error;
        if (program) {
            std::filesystem::path file = program->dir() / "typical.txt";
            if (platform::write_file_atomic(file, platform::encode_save(typical_record()), false, false, &error)) {
                std::istringstream out(program->run({"time", file.string(), "20000"}).out);
                ReferenceTimes t;
                std::string read, write;
                if (out >> read >> t.read_ns >> write >> t.write_ns && read == "read" && write == "write")
                    return t;
                why = "the reference program printed no times";
            } else {
                why = error;
            }
        }
        std::fprintf(stderr, "no reference figures: %s\n", why.c_str());
        return std::nullopt;
    }();
    return times;
}

// Runs `work` in the benchmark's loop; with the reference's figures, adds reference_ns (its time
// for the same work) and x_reference (how many times faster this codec is, over the same loop).
template <class Work>
void against_reference(benchmark::State& state, double ReferenceTimes::*figure, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) work();
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    const std::optional<ReferenceTimes>& times = reference_times();
    if (!times || state.iterations() == 0) return;
    const double ns = (*times).*figure;
    state.counters["reference_ns"] = ns;
    state.counters["x_reference"] = ns / (spent.count() / double(state.iterations()));
}

void encode(benchmark::State& state) {
    platform::SaveRecord r = typical_record();
    against_reference(state, &ReferenceTimes::write_ns, [&] { benchmark::DoNotOptimize(platform::encode_save(r)); });
}
BENCHMARK(encode);

// The typical save as the game writes it, read by decode_save and by the general reader alone.
template <platform::DecodeResult (*read)(std::span<const uint8_t>)>
void decode_with(benchmark::State& state) {
    std::vector<uint8_t> bytes = platform::encode_save(typical_record());
    against_reference(state, &ReferenceTimes::read_ns, [&] {
        auto result = read(bytes);
        if (!result.record) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result);
    });
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(decode_with<platform::decode_save>)->Name("decode");
BENCHMARK(decode_with<platform::decode_save_any_layout>)->Name("decode_any_layout");

// Writes into a folder beside the working directory (a real disk, not a memory file system).
void write_atomic(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    // The process id keeps two runs started in the same directory from sharing a folder, and from
    // deleting each other's at the end.
    std::filesystem::path dir = std::filesystem::current_path() / ("save_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> bytes = platform::encode_save(typical_record());
    std::string error;
    // The file name stays the same, so every pass after the first replaces an existing file rather
    // than creating one.
    for (auto _ : state)
        if (!platform::write_file_atomic(dir / "Escape.txt", bytes, true, sync, &error))
            state.SkipWithError(error.c_str());
    std::filesystem::remove_all(dir);
}
BENCHMARK(write_atomic)->ArgName("sync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
