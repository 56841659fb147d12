// The kit's row-parallel executor for whole-picture operations.
//
// ParallelFor splits a range of rows (or columns, or tiles) into contiguous blocks and runs
// them on worker threads that live only inside the call: they are created there and joined
// before it returns, so nothing is left running between calls and the library can be loaded
// and unloaded by any host. The calling thread takes a block itself.
//
// Bit-identical results for any thread count are the caller's side of the contract: the work
// done for an index must not depend on which block it falls in (per-row arithmetic, exact
// integer running sums restarted at a block's first row, or floating-point state restarted at
// fixed boundaries that do not depend on the block size).
//
// Thread count: SetThreadCount(n) when n > 0; otherwise the environment setting ORV_THREADS
// (a positive integer) when present; otherwise the machine's cores.
#pragma once

#include <functional>

namespace orv::kit {

// Threads a whole-picture operation may use from now on; n <= 0 returns to the default
// (ORV_THREADS or the cores). Values above kMaxThreads are held there.
void SetThreadCount(int n);
// The count in force, at least 1.
int ThreadCount();

inline constexpr int kMaxThreads = 256;

// Calls body(begin, end) over disjoint blocks covering [0, count), each at least minBlock
// long (except a shorter last one), on up to ThreadCount() threads. An exception thrown by a
// block (std::bad_alloc) is rethrown here after every thread has been joined; blocks not yet
// started are then skipped.
void ParallelFor(int count, int minBlock, const std::function<void(int begin, int end)>& body);

}  // namespace orv::kit
