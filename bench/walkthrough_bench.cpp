// The shipped game run by the escape binary headless: from the process start to the title screen,
// and the whole solving walkthrough (title to completion page), which draws no frame. The game
// saves after every change and each save syncs the file and its folder, so the walkthrough is
// timed twice: with the save folder on the temporary folder's disk, and in memory (/dev/shm),
// which leaves the disk's sync time out.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

// Runs escape headless with `script` on a fresh save folder under `base`; false when it fails.
bool run_headless(const fs::path& base, const fs::path& script) {
    const fs::path save = base / "escape-bench-save";
    fs::remove_all(save);
    const std::string command = std::string(ESCAPE_BINARY) + " --headless --content " + content.string() +
                                " --save-dir " + save.string() + " --script " + script.string() + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

void BM_ProcessStartToTitle(benchmark::State& state) {
    const fs::path script = fs::temp_directory_path() / "escape-bench-title.txt";
    std::ofstream(script) << "expect /Title active\n";
    for (auto _ : state)
        if (!run_headless(fs::temp_directory_path(), script)) {
            state.SkipWithError("escape did not show the title");
            return;
        }
}
BENCHMARK(BM_ProcessStartToTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 0: saves on disk; 1: saves in memory.
void BM_SolvingWalkthrough(benchmark::State& state) {
    const fs::path base = state.range(0) == 0 ? fs::temp_directory_path() : fs::path("/dev/shm");
    if (!fs::is_directory(base)) {
        state.SkipWithError("no /dev/shm here");
        return;
    }
    state.SetLabel(state.range(0) == 0 ? "saves on disk" : "saves in memory");
    const fs::path script = content / "walkthrough" / "play.txt";
    for (auto _ : state)
        if (!run_headless(base, script)) {
            state.SkipWithError("the walkthrough did not reach its end");
            return;
        }
}
BENCHMARK(BM_SolvingWalkthrough)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
