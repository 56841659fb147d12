/*
 * Keeps the switches in plain file-local globals: setters write them, hooks read them, and the
 * SIMD pair sets simd::detail::activeLevel directly.
 */
#include "kit/test_hooks.h"

namespace orv::kit {

namespace {
int failCountdown = 0;
int cacheRowLimit = 0;
bool generalDabPathOnly = false;
}  // namespace

void FailAllocationAfter(int n) { failCountdown = n; }
void LimitCacheRowsForTests(int rows) { cacheRowLimit = rows; }
void UseGeneralDabPathOnly(bool on) { generalDabPathOnly = on; }

bool SetSimdLevelForTests(simd::Level level) {
    if (!simd::CpuRuns(level)) return false;
    simd::detail::activeLevel = level;
    return true;
}
void ResetSimdLevel() { simd::detail::activeLevel = simd::CpuLevel(); }

namespace hooks {
// Set to 2, it returns false, then true; the count then rests at 0 and later calls give false.
bool AllocationFailsNow() { return failCountdown > 0 && --failCountdown == 0; }
int CacheRowLimit() { return cacheRowLimit; }
bool GeneralDabPathOnly() { return generalDabPathOnly; }
}  // namespace hooks

}  // namespace orv::kit
