/*
 * Finds the C# compiler and runtime, compiles the reference program into a temporary folder and
 * runs it as a child process with its output captured. A successfully built object owns that
 * folder and deletes it when destroyed, so files in it must be read before then. Compiling and
 * running share one launcher, which reports failures through the exit status instead of throwing.
 */
#include "support/mono_reference.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <sstream>

extern char** environ;

namespace testing_support {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry means the current directory by POSIX convention.
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Runs a program (no shell) and collects its standard output.
ReferenceOutcome run_program(const std::vector<std::string>& args) {
    ReferenceOutcome result;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    // The child has no use for the read end; its standard output is already the write end.
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path and does not search PATH, which is why callers pass full
    // paths.
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    char buffer[4096];
    // Reading comes before waiting: a child that fills the pipe would block for ever if nobody
    // drained it. End of file is seen only because the parent has closed its own write end.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, size_t(n));
    ::close(pipe_fds[0]);
    // With no child started, pid is meaningless and must not be waited for; status stays -1.
    if (spawned != 0) return result;
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

}  // namespace

std::unique_ptr<MonoReference> MonoReference::build(std::string& why, bool& missing) {
    std::optional<fs::path> mcs = find_program("mcs"), mono = find_program("mono");
    missing = !mcs || !mono;
    if (missing) {
        why = "mcs and mono (Debian packages mono-mcs and mono-runtime) are not on the PATH";
        return nullptr;
    }
    // mkdtemp overwrites the six X's in place, so it needs this writable string, which afterwards
    // holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "escape_mono_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why = "no folder for the reference program";
        return nullptr;
    }
    // The constructor is private, so make_unique can't be used. Once dir_ is set, an early return
    // also removes the folder through the destructor.
    std::unique_ptr<MonoReference> reference(new MonoReference);
    reference->mono_ = *mono;
    reference->dir_ = pattern;
    // The assembly is named after the output file; this one matches the library we write.
    reference->exe_ = reference->dir_ / "Assembly-CSharp.exe";
    if (run_program({mcs->string(), "-nologo", "-out:" + reference->exe_.string(),
                     std::string(ESCAPE_TEST_DATA) + "/mono/savedata.cs"})
            .status != 0) {
        why = "mcs could not compile the reference program";
        return nullptr;
    }
    return reference;
}

MonoReference::~MonoReference() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

ReferenceOutcome MonoReference::run(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {mono_.string(), exe_.string()};
    all.insert(all.end(), args.begin(), args.end());
    return run_program(all);
}

}  // namespace testing_support
