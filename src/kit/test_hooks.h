// The switches that let tests reach paths a normal run does not take: failed allocations, a
// small resampling cache, the dab renderer's general path and a lowered SIMD level. Every
// global a test may set is here (test_hooks.cpp); nothing outside the tests sets one, and
// each is off until a test turns it on.
#pragma once

#include "kit/simd/level.h"

namespace orv::kit {

// The allocation `n` calls from now (through AllocateBytes) fails with std::bad_alloc
// (1 = the next one); 0 turns it off.
void FailAllocationAfter(int n);

// The resampler caches at most `rows` intermediate rows (0: no limit beyond its memory
// budget), so that tests reach the path for reductions with more taps than the cache holds.
void LimitCacheRowsForTests(int rows);

// The dab renderer paints every row by its general per-pixel path, never by the fast rows.
void UseGeneralDabPathOnly(bool on);

// Kernels run at `level` from now on; false, changing nothing, for a level this processor
// does not run (simd::CpuRuns). ResetSimdLevel goes back to the processor's own level.
bool SetSimdLevelForTests(simd::Level level);
void ResetSimdLevel();

// What the code the switches steer reads.
namespace hooks {
// Counts the allocation countdown down; true for the allocation that is to fail.
bool AllocationFailsNow();
int CacheRowLimit();  // 0: none
bool GeneralDabPathOnly();
}  // namespace hooks

}  // namespace orv::kit
