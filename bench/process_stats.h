// What another process on this machine has used, read from /proc: its CPU time and its
// resident memory. The load benchmarks run their server as a process of its own and sample
// it from outside, as an operator's tools would.
// Threads: any; nothing here holds state.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace bench {

/// The CPU seconds (user + system, every thread) that `pid` has used so far; 0 when it
/// cannot be read.
double CpuSeconds(pid_t pid);

/// The resident memory of `pid` in bytes (VmRSS); 0 when it cannot be read.
std::size_t ResidentBytes(pid_t pid);

}  // namespace bench
