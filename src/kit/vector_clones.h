// The kit's hottest row loops are built twice on x86-64 with GCC, for AVX2 and for the
// baseline instruction set, and the loader picks the one the processor runs. Both do the same
// integer arithmetic, so results never depend on the processor.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#  define ORV_KIT_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#  define ORV_KIT_VECTOR_CLONES
#endif
