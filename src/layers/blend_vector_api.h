// Entry points of the vector span loops (blend_vector.h), one per instruction set.
#pragma once

#include <cstdint>

namespace orv::blend_vector {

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
int CompositeSpanAvx2(const VectorSpan& span);
int CompositeSpanSse2(const VectorSpan& span);
// The loop for this CPU.
int CompositeSpanVector(const VectorSpan& span);

}  // namespace orv::blend_vector
