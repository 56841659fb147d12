// One kernel's builds, one per level, and the choice among them.
//
//     constexpr simd::Kernel<SpanFn> kSpan({.scalar = &SpanScalar,
//                                           .sse2 = ORV_SIMD_X86_BUILD(&SpanSse2),
//                                           .avx2 = ORV_SIMD_X86_BUILD(&SpanAvx2)});
//     kSpan()(args);  // the build of the active level
//
// The table is fixed when the library is compiled: a level without a build of its own takes
// the one of the level below (Below), so a call costs one read of the active level and one
// of the table. A kernel may have no scalar build (its caller then runs its plain loop when
// the choice is null).
#pragma once

#include "kit/simd/level.h"

// A build that exists only where the compiler targets x86 (its file is compiled with the
// level's flags there, and is empty elsewhere), and one that exists only where NEON does.
#if ORV_SIMD_BUILDS_X86
#  define ORV_SIMD_X86_BUILD(f) (f)
#else
#  define ORV_SIMD_X86_BUILD(f) nullptr
#endif
#if ORV_SIMD_BUILDS_NEON
#  define ORV_SIMD_NEON_BUILD(f) (f)
#else
#  define ORV_SIMD_NEON_BUILD(f) nullptr
#endif

namespace orv::simd {

template <class Fn>
struct Builds {
    Fn scalar = nullptr;
    Fn sse2 = nullptr;
    Fn sse41 = nullptr;
    Fn avx2 = nullptr;
    Fn neon = nullptr;
};

template <class Fn>
class Kernel {
  public:
    constexpr explicit Kernel(const Builds<Fn>& builds) {
        const Fn own[kLevelCount] = {builds.scalar, builds.sse2, builds.sse41, builds.avx2, builds.neon};
        // In the order of the numbers, so that the level below is resolved first.
        for (int i = 0; i < kLevelCount; ++i) {
            const Level level = static_cast<Level>(i);
            chosen_[i] = own[i] != nullptr || level == Level::Scalar ? own[i] : chosen_[static_cast<int>(Below(level))];
        }
    }

    // The build of the active level, or null where neither it nor a level below has one.
    Fn operator()() const noexcept { return chosen_[static_cast<int>(ActiveLevel())]; }
    // The build a call at `level` would take.
    Fn At(Level level) const noexcept { return chosen_[static_cast<int>(level)]; }

  private:
    Fn chosen_[kLevelCount] = {};
};

}  // namespace orv::simd
