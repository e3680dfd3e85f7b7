#pragma once
// Faults at the sync that makes a write durable: a disk that turns out to be full, or a process
// killed there. The test program itself provides fsync, so the real writer code meets the fault.
namespace testing_support {

enum class SyncFault {
    none,
    disk_full,  // the sync fails with ENOSPC
    kill,       // the process is killed by SIGKILL (use in a forked child)
};

// The `nth` fsync from now on (1 = the next) meets `fault`; the ones before and after sync.
void fault_at_sync(int nth, SyncFault fault);

// How many fsync calls the process made.
int syncs_so_far();

}  // namespace testing_support
