// The vector operations in plain C++: eight 16-bit lanes in an array, the width of SSE2,
// each operation a loop over them. This is the scalar build of every kernel written against
// Ops, and the statement of what each operation computes; the other ops_*.h give exactly
// these results. Include it in one file per kernel family (a *_scalar.cpp), and no other
// ops_*.h with it.
//
// Lanes are numbered from the lowest address. A 32-bit lane k is the pair of 16-bit lanes
// 2k (low half) and 2k + 1, a 64-bit lane j the 32-bit lanes 2j (low half) and 2j + 1, as in
// an x86 register; a pixel is four 16-bit lanes R, G, B, A.
#pragma once

#if defined(ORV_SIMD_TARGET)
#  error "one ops_*.h per file"
#endif

#include <cstdint>

#include "kit/simd/level.h"

#define ORV_SIMD_TARGET ORV_SIMD_SCALAR

namespace orv::simd {
namespace {

struct Ops {
    static constexpr Level kLevel = Level::Scalar;
    static constexpr int kLanes = 8;
    struct V {
        std::uint16_t lane[kLanes];
    };

    // Builds a vector lane by lane from f(i).
    template <class F>
    static V Each(F&& f) {
        V r;
        for (int i = 0; i < kLanes; ++i) r.lane[i] = static_cast<std::uint16_t>(f(i));
        return r;
    }
    static std::uint32_t Lane32(const V& v, int k) { return v.lane[2 * k] | std::uint32_t{v.lane[2 * k + 1]} << 16; }
    static std::uint64_t Lane64(const V& v, int j) {
        return Lane32(v, 2 * j) | std::uint64_t{Lane32(v, 2 * j + 1)} << 32;
    }
    template <class F>  // f(k) gives 32-bit lane k
    static V Each32(F&& f) {
        V r;
        for (int k = 0; k < kLanes / 2; ++k) {
            const auto x = static_cast<std::uint32_t>(f(k));
            r.lane[2 * k] = static_cast<std::uint16_t>(x);
            r.lane[2 * k + 1] = static_cast<std::uint16_t>(x >> 16);
        }
        return r;
    }
    template <class F>  // f(j) gives 64-bit lane j
    static V Each64(F&& f) {
        return Each32([&](int k) { return static_cast<std::uint64_t>(f(k / 2)) >> (k % 2 * 32); });
    }
    static std::uint16_t Mask(bool c) { return c ? 0xFFFF : 0; }
    static std::int32_t Signed(std::uint16_t x) { return static_cast<std::int16_t>(x); }

    static V Load(const std::uint16_t* p) {
        return Each([&](int i) { return p[i]; });
    }
    static void Store(std::uint16_t* p, V v) {
        for (int i = 0; i < kLanes; ++i) p[i] = v.lane[i];
    }
    static V Splat(std::uint16_t v) {
        return Each([&](int) { return v; });
    }
    // Add, Sub, MulLo: modulo 2^16.
    static V Add(V a, V b) {
        return Each([&](int i) { return a.lane[i] + b.lane[i]; });
    }
    static V Sub(V a, V b) {
        return Each([&](int i) { return a.lane[i] - b.lane[i]; });
    }
    // Unsigned, held to 0..0xFFFF.
    static V AddSat(V a, V b) {
        return Each([&](int i) {
            const int s = a.lane[i] + b.lane[i];
            return s > 0xFFFF ? 0xFFFF : s;
        });
    }
    static V SubSat(V a, V b) {
        return Each([&](int i) { return a.lane[i] > b.lane[i] ? a.lane[i] - b.lane[i] : 0; });
    }
    // The high and the low half of the unsigned 32-bit product.
    static V MulHi(V a, V b) {
        return Each([&](int i) { return (std::uint32_t{a.lane[i]} * b.lane[i]) >> 16; });
    }
    static V MulLo(V a, V b) {
        return Each([&](int i) { return std::uint32_t{a.lane[i]} * b.lane[i]; });
    }
    // Logical shifts; from 16 places on, 0.
    template <int N>
    static V Shr(V a) {
        return Each([&](int i) { return N >= 16 ? 0 : a.lane[i] >> (N & 15); });
    }
    template <int N>
    static V Shl(V a) {
        return Each([&](int i) { return N >= 16 ? 0 : std::uint32_t{a.lane[i]} << (N & 15); });
    }
    static V And(V a, V b) {
        return Each([&](int i) { return a.lane[i] & b.lane[i]; });
    }
    static V Or(V a, V b) {
        return Each([&](int i) { return a.lane[i] | b.lane[i]; });
    }
    // b with the bits of mask cleared.
    static V AndNot(V mask, V b) {
        return Each([&](int i) { return ~mask.lane[i] & b.lane[i]; });
    }
    // Comparisons give whole lanes of ones (true) or zeros.
    static V Eq(V a, V b) {
        return Each([&](int i) { return Mask(a.lane[i] == b.lane[i]); });
    }
    static V GtSigned(V a, V b) {
        return Each([&](int i) { return Mask(Signed(a.lane[i]) > Signed(b.lane[i])); });
    }
    // The alpha lane of each pixel in all four of its lanes.
    static V AlphaOfEachPixel(V a) {
        return Each([&](int i) { return a.lane[i | 3]; });
    }
    // Ones in each pixel's alpha lane, zeros in its colour lanes.
    static V AlphaLanes() {
        return Each([&](int i) { return Mask(i % 4 == 3); });
    }
    // yes where mask is set, no elsewhere; masks are whole lanes.
    static V Select(V mask, V yes, V no) {
        return Each([&](int i) { return (mask.lane[i] & yes.lane[i]) | (~mask.lane[i] & no.lane[i]); });
    }
    // The alpha lane of each pixel from alpha, its colour lanes from colour.
    static V JoinAlpha(V alpha, V colour) {
        return Each([&](int i) { return i % 4 == 3 ? alpha.lane[i] : colour.lane[i]; });
    }
    static V Splat32(std::uint32_t v) {
        return Each32([&](int) { return v; });
    }
    static V Add32(V a, V b) {
        return Each32([&](int k) { return Lane32(a, k) + Lane32(b, k); });
    }
    // Each 32-bit lane: the sum of the signed products of its two 16-bit lanes (modulo 2^32).
    static V MulAddPairs(V a, V b) {
        return Each32([&](int k) {
            const std::int64_t lo = std::int64_t{Signed(a.lane[2 * k])} * Signed(b.lane[2 * k]);
            const std::int64_t hi = std::int64_t{Signed(a.lane[2 * k + 1])} * Signed(b.lane[2 * k + 1]);
            return static_cast<std::uint32_t>(static_cast<std::uint64_t>(lo + hi));
        });
    }
    // 32-bit lanes 0 1 2 3 become 1 0 3 2.
    static V SwapPairs32(V a) {
        return Each32([&](int k) { return Lane32(a, k ^ 1); });
    }
    // Each 64-bit lane: the unsigned product of the low 32-bit lanes of a and b there.
    static V MulEvenU32(V a, V b) {
        return Each64([&](int j) { return std::uint64_t{Lane32(a, 2 * j)} * Lane32(b, 2 * j); });
    }
    template <int N>
    static V Shr64(V a) {
        return Each64([&](int j) { return N >= 64 ? 0 : Lane64(a, j) >> (N & 63); });
    }
    // The first lane of each pixel in all four of its lanes.
    static V FirstOfEachPixel(V a) {
        return Each([&](int i) { return a.lane[i & ~3]; });
    }
    // The vector as kBytes unsigned bytes, byte 2i the low half of lane i and byte 2i + 1 its
    // high half.
    static constexpr int kBytes = 2 * kLanes;
    static std::uint8_t Byte(const V& v, int b) { return static_cast<std::uint8_t>(v.lane[b / 2] >> (b % 2 * 8)); }
    template <class F>  // f(b) gives byte b
    static V EachByte(F&& f) {
        return Each(
            [&](int i) { return static_cast<std::uint8_t>(f(2 * i)) | static_cast<std::uint8_t>(f(2 * i + 1)) << 8; });
    }
    static V LoadBytes(const std::uint8_t* p) {
        return EachByte([&](int b) { return p[b]; });
    }
    static void StoreBytes(std::uint8_t* p, V v) {
        for (int b = 0; b < kBytes; ++b) p[b] = Byte(v, b);
    }
    static V MinBytes(V a, V b) {
        return EachByte([&](int i) { return Byte(a, i) < Byte(b, i) ? Byte(a, i) : Byte(b, i); });
    }
    static V MaxBytes(V a, V b) {
        return EachByte([&](int i) { return Byte(a, i) > Byte(b, i) ? Byte(a, i) : Byte(b, i); });
    }
    // kLanes / 4 four-byte pixels, one from each of pixels[0..]: byte k of pixel i in lane
    // 4i + k.
    static V LoadPixels(const std::uint8_t* const* pixels) {
        return Each([&](int i) { return pixels[i / 4][i % 4]; });
    }
    // p[i] in each of the four lanes of pixel i (kLanes / 4 values).
    static V SpreadPerPixel(const std::uint16_t* p) {
        return Each([&](int i) { return p[i / 4]; });
    }
    // Each lane, signed, held to 0..255: kLanes bytes, as many as LoadPixels read.
    static void StoreSaturatedBytes(std::uint8_t* p, V v) {
        for (int i = 0; i < kLanes; ++i) {
            const std::int32_t x = Signed(v.lane[i]);
            p[i] = static_cast<std::uint8_t>(x < 0 ? 0 : x > 255 ? 255 : x);
        }
    }
};

}  // namespace
}  // namespace orv::simd
