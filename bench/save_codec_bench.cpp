// Save record encode and decode, and the atomic file replacement with and without syncs.
#include "platform/atomic_file.hpp"
#include "platform/save_codec.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>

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

void encode(benchmark::State& state) {
    platform::SaveRecord r = typical_record();
    for (auto _ : state) benchmark::DoNotOptimize(platform::encode_save(r));
}
BENCHMARK(encode);

void decode(benchmark::State& state) {
    // Encoded once before the loop, so the timing covers decoding alone.
    std::vector<uint8_t> bytes = platform::encode_save(typical_record());
    for (auto _ : state) {
        auto result = platform::decode_save(bytes);
        // Marks the run as failed, so the time of a decode that gave up early is not reported as a
        // result.
        if (!result.record) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(decode);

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
