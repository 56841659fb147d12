// The instruction-set levels the kernels are built for, and the one the library runs at.
//
// The processor is asked once, at load, what it runs; every kernel then takes the build of
// the level it was set to (kernel.h). Tests may lower the level (kit/test_hooks.h) so that
// every build runs on any machine.
#pragma once

namespace orv::simd {

// x86 climbs Scalar < Sse2 < Sse41 < Avx2; Arm has Scalar < Neon. Scalar is plain C++ for the
// compiler's baseline and runs everywhere.
enum class Level : int { Scalar = 0, Sse2 = 1, Sse41 = 2, Avx2 = 3, Neon = 4 };
inline constexpr int kLevelCount = 5;

// The same numbers for the preprocessor: each ops_*.h defines ORV_SIMD_TARGET as one of them.
#define ORV_SIMD_SCALAR 0
#define ORV_SIMD_SSE2 1
#define ORV_SIMD_SSE41 2
#define ORV_SIMD_AVX2 3
#define ORV_SIMD_NEON 4

// The compilers this tree builds with target x86 with __i386__ or __x86_64__ set; where one
// does, every x86 level's files are built with that level's flags (CMakeLists.txt), so the
// kernels of every x86 level are there to choose from.
#if defined(__i386__) || defined(__x86_64__)
#  define ORV_SIMD_BUILDS_X86 1
#else
#  define ORV_SIMD_BUILDS_X86 0
#endif
#if defined(__ARM_NEON)
#  define ORV_SIMD_BUILDS_NEON 1
#else
#  define ORV_SIMD_BUILDS_NEON 0
#endif

// The level below `level` whose build a kernel without one of its own takes; Scalar for Scalar.
// Always a lower number.
constexpr Level Below(Level level) {
    switch (level) {
    case Level::Avx2: return Level::Sse41;
    case Level::Sse41: return Level::Sse2;
    default: return Level::Scalar;
    }
}

// "scalar", "SSE2", "SSE4.1", "AVX2", "NEON".
const char* LevelName(Level level);

// The highest level this processor runs (asked once, at load).
Level CpuLevel();

// Whether this processor runs `level`: Scalar, or a level of its own family up to CpuLevel.
bool CpuRuns(Level level);

namespace detail {
// The level kernels run at: CpuLevel, or lower while a test holds it down. Read on every
// kernel call, so it is a plain variable rather than a query.
extern Level activeLevel;
}  // namespace detail

inline Level ActiveLevel() { return detail::activeLevel; }

}  // namespace orv::simd
