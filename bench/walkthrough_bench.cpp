// The shipped game run by the escape binary headless: from the process start to the title screen,
// and the whole solving walkthrough (title to completion page), which draws no frame. The game
// saves after every change and each save syncs the file and its folder, so the walkthrough is
// timed twice: with the save folder on the temporary folder's disk, and in memory (/dev/shm),
// which leaves the disk's sync time out. Each reports the process's peak resident memory
// (peak_rss_MB, the largest over its runs).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path content = ESCAPE_CONTENT_DIR;

// Runs escape headless with `script` on a fresh save folder under `base`, its output dropped;
// false when it fails. `peak_kb` grows to the run's peak resident memory.
bool run_headless(const fs::path& base, const fs::path& script, long& peak_kb) {
    const fs::path save = base / "escape-bench-save";
    fs::remove_all(save);
    std::vector<std::string> args{ESCAPE_BINARY, "--headless", "--content", content.string(), "--save-dir",
                                  save.string(), "--script", script.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    peak_kb = std::max(peak_kb, long(usage.ru_maxrss));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void report_peak(benchmark::State& state, long peak_kb) {
    state.counters["peak_rss_MB"] = double(peak_kb) / 1024.0;
}

void BM_ProcessStartToTitle(benchmark::State& state) {
    const fs::path script = fs::temp_directory_path() / "escape-bench-title.txt";
    std::ofstream(script) << "expect /Title active\n";
    long peak_kb = 0;
    for (auto _ : state)
        if (!run_headless(fs::temp_directory_path(), script, peak_kb)) {
            state.SkipWithError("escape did not show the title");
            return;
        }
    report_peak(state, peak_kb);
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
    long peak_kb = 0;
    for (auto _ : state)
        if (!run_headless(base, script, peak_kb)) {
            state.SkipWithError("the walkthrough did not reach its end");
            return;
        }
    report_peak(state, peak_kb);
}
BENCHMARK(BM_SolvingWalkthrough)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
