/*
 * Stands in for fsync, counting the calls and making one chosen call fail or kill the process. A
 * test arms the fault with fault_at_sync; count and fault are atomics, as syncs may come from
 * several threads.
 */
#include "support/fsync_fault.hpp"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> syncs{0};
std::atomic<int> fault_at{0};
std::atomic<testing_support::SyncFault> fault_kind{testing_support::SyncFault::none};

}  // namespace

namespace testing_support {

void fault_at_sync(int nth, SyncFault fault) {
    fault_kind = fault;
    // The target is an absolute count: after 3 syncs, nth 1 gives 4, the number the next call
    // gets.
    fault_at = syncs + nth;
}

int syncs_so_far() { return syncs; }

}  // namespace testing_support

// Replaces the C library's fsync for the whole test program.
extern "C" int fsync(int fd) {
    const int n = ++syncs;
    if (n == fault_at) {
        // The exchange disarms the fault as it is taken, so it strikes once.
        const testing_support::SyncFault fault = fault_kind.exchange(testing_support::SyncFault::none);
        if (fault == testing_support::SyncFault::kill) ::kill(::getpid(), SIGKILL);
        if (fault == testing_support::SyncFault::disk_full) {
            errno = ENOSPC;
            return -1;
        }
    }
    // The raw system call does the real sync; calling fsync here would recurse into this function.
    return int(::syscall(SYS_fsync, fd));
}
