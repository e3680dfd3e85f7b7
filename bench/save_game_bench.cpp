// The game's whole save: the record taken from the game manager's state, encoded, and written
// with the atomic replacement that keeps the backup (synced, as the game does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/Global.hpp"
#include "core/save_file.hpp"

namespace {

void BM_SaveGame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("escape-bench-savegame-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    platform::DataFolder folder(dir);
    core::SaveFile file(folder, "Escape.txt");
    core::Global::reset_class_state();
    core::Global::inv_arr = {0, 0, 0, 0, 0, 3, 7, 12};
    for (int i = 0; i < 40; ++i) core::Global::obj_arr.set(i * 7, true);
    for (auto _ : state) benchmark::DoNotOptimize(file.write(core::Global::save_data()));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond);

}  // namespace
