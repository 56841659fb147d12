// The one question to the processor: which levels it runs.
#include "kit/simd/level.h"

namespace orv::simd {

namespace {

Level AskProcessor() {
#if ORV_SIMD_BUILDS_X86 && defined(__GNUC__)
    // Runs before main, from a static initialiser, so the feature table is filled first. The
    // AVX2 test also checks that the system saves the wide registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return Level::Avx2;
    if (__builtin_cpu_supports("sse4.1")) return Level::Sse41;
    if (__builtin_cpu_supports("sse2")) return Level::Sse2;
    return Level::Scalar;
#elif ORV_SIMD_BUILDS_NEON
    return Level::Neon;  // part of the baseline wherever the compiler assumes it
#else
    return Level::Scalar;
#endif
}

const Level cpuLevel = AskProcessor();

constexpr bool IsX86(Level level) { return level == Level::Sse2 || level == Level::Sse41 || level == Level::Avx2; }

}  // namespace

namespace detail {
// Scalar until the initialiser above has run, which is always safe.
Level activeLevel = cpuLevel;
}  // namespace detail

const char* LevelName(Level level) {
    switch (level) {
    case Level::Scalar: return "scalar";
    case Level::Sse2: return "SSE2";
    case Level::Sse41: return "SSE4.1";
    case Level::Avx2: return "AVX2";
    case Level::Neon: return "NEON";
    }
    return "unknown";
}

Level CpuLevel() { return cpuLevel; }

bool CpuRuns(Level level) {
    if (level == Level::Scalar || level == cpuLevel) return true;
    return IsX86(level) && IsX86(cpuLevel) && static_cast<int>(level) < static_cast<int>(cpuLevel);
}

}  // namespace orv::simd
