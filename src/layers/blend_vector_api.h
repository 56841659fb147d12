// Entry points of the vector span loops (blend_vector.h), one per instruction set.
#pragma once

#include <cstdint>

namespace orv::blend_vector {

// How far ahead, in bytes, the span loops ask for the planes' next lines. The hardware's
// stream prefetch alone leaves the arithmetic waiting on memory for a large part of a
// whole-image merge; asked for early, the loads overlap the arithmetic of the lines before.
inline constexpr std::uintptr_t kPrefetchAhead = 1024;

// Asks for the cache line `bytes` past p, for reading or (write) for writing. The address is
// formed as a number, as it may lie past the end of the plane; a prefetch never faults.
template <bool Write = false>
[[gnu::always_inline]] inline void PrefetchAhead(const void* p, std::uintptr_t bytes) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + bytes), Write ? 1 : 0);
}

struct VectorSpan {
    int kind;
    const std::uint16_t* source;
    std::uint16_t* destination;
    int pixels;
    std::uint32_t opacity;  // 0..256
    bool keepAlpha;
    bool opaqueDestination;  // every destination alpha is 0xFFFF and stays so
    const std::uint16_t* mask = nullptr;  // the layer mask's pixels, or null for none
};

// Composite the leading pixels of the span and return how many were done: a multiple of the
// vector width, or 0 for a kind these loops do not cover (with a layer mask, every kind but 30
// and 31). The rest is left to the caller.
int CompositeSpanAvx2(const VectorSpan& span);
int CompositeSpanSse2(const VectorSpan& span);
// The loop for this CPU.
int CompositeSpanVector(const VectorSpan& span);

}  // namespace orv::blend_vector
