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
//
// A kernel is written once, in a header, against Ops (ops_scalar.h says what each operation
// computes) or as a plain loop the compiler vectorises, with internal linkage throughout.
// Each level's build is a small file named after the level (foo_scalar.cpp, foo_sse2.cpp,
// foo_avx2.cpp): behind the feature macro it needs (`#if defined(__AVX2__)`), it includes its
// one ops header and the kernel's header and defines the entry point FooAvx2. Only those files
// get the level's flags (CMakeLists.txt). They call nothing with outside linkage but other
// entry points and intrinsics: an inline function or template built there with the level's
// instructions could be kept by the linker for every caller (abi.level_files_share_no_code).
#pragma once

#include "kit/simd/level.h"

// A build that exists only where the compiler targets x86 (its file is compiled with the
// level's flags there, and is empty elsewhere), and one that exists only where NEON does.
#if ORV_SIMD_BUILDS_X86
#  define ORV_SIMD_X86_BUILD(f) \
    { f, true }
#else
#  define ORV_SIMD_X86_BUILD(f) \
    {}
#endif
#if ORV_SIMD_BUILDS_NEON
#  define ORV_SIMD_NEON_BUILD(f) \
    { f, true }
#else
#  define ORV_SIMD_NEON_BUILD(f) \
    {}
#endif

namespace orv::simd {

// One level's build, if there is one. Whether it is there is said apart from the pointer: the
// address of a function defined elsewhere is no constant the table could compare with null.
template <class Fn>
struct Build {
    Fn function = nullptr;
    bool present = false;
};

template <class Fn>
struct Builds {
    Fn scalar = nullptr;
    Build<Fn> sse2{}, sse41{}, avx2{}, neon{};
};

template <class Fn>
class Kernel {
  public:
    constexpr explicit Kernel(const Builds<Fn>& builds) {
        const Build<Fn> own[kLevelCount] = {{builds.scalar, true}, builds.sse2, builds.sse41, builds.avx2, builds.neon};
        // In the order of the numbers, so that the level below is resolved first.
        for (int i = 0; i < kLevelCount; ++i)
            chosen_[i] = own[i].present ? own[i].function : chosen_[static_cast<int>(Below(static_cast<Level>(i)))];
    }

    // The build of the active level, or null where neither it nor a level below has one.
    Fn operator()() const noexcept { return chosen_[static_cast<int>(ActiveLevel())]; }

  private:
    Fn chosen_[kLevelCount] = {};
};

}  // namespace orv::simd
