// Entry points of the vector span loops (blend_vector.h): one per level, and the one that
// takes the active level's build (blend_vector.cpp).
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
};

// Composite the leading pixels of the span (no layer mask) and return how many were done: a
// multiple of the vector width, or 0 for a kind these loops do not cover. The rest is left to
// the caller.
int CompositeSpanVector(const VectorSpan& span);
int CompositeSpanScalar(const VectorSpan& span);
int CompositeSpanSse2(const VectorSpan& span);
int CompositeSpanAvx2(const VectorSpan& span);

// Copies the leading pixels of source to out with each alpha scaled by the grey of the mask
// pixel, as a merge through a layer mask reads them; returns how many (a multiple of the
// vector width), leaving the rest to the caller.
int MaskAlphasVector(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out);
int MaskAlphasScalar(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out);
int MaskAlphasSse2(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out);
int MaskAlphasAvx2(const std::uint16_t* source, const std::uint16_t* mask, int pixels, std::uint16_t* out);

}  // namespace orv::blend_vector
