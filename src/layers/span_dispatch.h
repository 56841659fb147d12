// Helpers for the per-kind span loops of the compositor and the view: one function per blend
// kind, each built twice (AVX2 and the baseline x86-64 set) and chosen at load time by the
// CPU, so the same source vectorises wide where it can and still runs everywhere. Both builds
// do the same integer and double arithmetic (no fused multiply-add), so results never
// depend on the CPU.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#  define ORV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#  define ORV_VECTOR_CLONES
#endif

// X(k) for every blend kind 0..36.
#define ORV_FOR_EACH_BLEND_KIND(X)                                                                                     \
  X(0)                                                                                                                 \
  X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) X(20) X(21) \
      X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31) X(32) X(33) X(34) X(35) X(36)
