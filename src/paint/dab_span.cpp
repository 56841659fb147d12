/*
 * Lays colour over a row of RGBA64 pixels by per-pixel coverage, using either one source for the
 * whole row or a carried colour for each pixel. Both scalar loops tint the destination, composite
 * over it, then write the channels that erase and alpha lock allow. The public functions take a
 * build from their kernel, but BlendSpan first checks that its weights suit the vector build.
 */
#include "paint/dab_span.h"

#include "kit/simd/kernel.h"
#include "paint/dab_pixel.h"

namespace orv::dab {

namespace span_builds {

// The unnamed last parameter is the holes hint, which affects speed only and has no use here.
void CompositeSpanScalar(const std::uint32_t* cov, std::uint16_t* p, int count, const MixPixel& S, bool erase,
                         bool alphaLock, bool) {
    const MixResult M{S.R, S.G, S.B, S.A};
    for (int k = 0; k < count; ++k, p += 4) {
        const std::uint32_t a = cov[k];
        // Needed for correctness, not just speed: Composite adds 1 to each colour channel, so zero
        // coverage would still brighten the pixel.
        if (a == 0) continue;
        const MixPixel D = TintDestination(MixPixel{p[0], p[1], p[2], p[3]}, S, a);
        const MixPixel o = Composite(M, D, a);
        if (erase) {
            p[3] = static_cast<std::uint16_t>(o.A);
            continue;
        }
        p[0] = static_cast<std::uint16_t>(o.R);
        p[1] = static_cast<std::uint16_t>(o.G);
        p[2] = static_cast<std::uint16_t>(o.B);
        if (!alphaLock) p[3] = static_cast<std::uint16_t>(o.A);
    }
}

void BlendSpanScalar(const std::uint32_t* cov, std::uint16_t* p, std::uint16_t* carried, int count,
                     const BlendSpanSettings& s) {
    for (int k = 0; k < count; ++k, p += 4, carried += 4) {
        std::uint32_t a = cov[k];
        if (a == 0) continue;
        MixPixel S{carried[0], carried[1], carried[2], carried[3]};
        if (s.imageBrush && S.A < 0xFFFF) {
            // The carried alpha moves into the coverage and is then set opaque, so that it doesn't
            // count twice: a = 0x8000 with alpha 0x8000 becomes 0x4000.
            a = (a * S.A) >> 16;
            S.A = 0xFFFF;
            // Coverage that rounds down to nothing stays at 1, so the pixel is still composited
            // and remixed.
            if (a == 0) a = 1;
        }
        if (s.primaryStrength != 0) {
            // With strength 64 and inverse 192, a carried 1000 and a tool colour of 2000 give
            // (192000 + 128000) >> 8 = 1250. The mask wraps larger results instead of limiting
            // them.
            S.R = PrimaryMix(S.R, s.primaryInverse, s.P[0]) & 0xFFFF;
            S.G = PrimaryMix(S.G, s.primaryInverse, s.P[1]) & 0xFFFF;
            S.B = PrimaryMix(S.B, s.primaryInverse, s.P[2]) & 0xFFFF;
            S.A = PrimaryMix(S.A, s.primaryInverse, s.P[3]) & 0xFFFF;
        }
        const MixPixel D = TintDestination(MixPixel{p[0], p[1], p[2], p[3]}, S, a);
        // A source alpha of 0 makes the composite lower the pixel's alpha: 0xFFFF at a = 0x8000
        // drops to 0x7FFF. The remix below sees this 0 as well.
        if (s.erase) S.A = 0;
        const MixPixel o = Composite(MixResult{S.R, S.G, S.B, S.A}, D, a);
        if (s.remix) {
            // Takes up the tinted destination from before the composite, not the painted result.
            // It must come before the erase branch, whose continue would otherwise skip it.
            const MixPixel r = Remix(D, S, s.blendStrength, s.blendInverse);
            carried[0] = static_cast<std::uint16_t>(r.R);
            carried[1] = static_cast<std::uint16_t>(r.G);
            carried[2] = static_cast<std::uint16_t>(r.B);
            carried[3] = static_cast<std::uint16_t>(r.A);
        }
        if (s.erase) {
            p[3] = static_cast<std::uint16_t>(o.A);
            continue;
        }
        p[0] = static_cast<std::uint16_t>(o.R);
        p[1] = static_cast<std::uint16_t>(o.G);
        p[2] = static_cast<std::uint16_t>(o.B);
        if (!s.alphaLock) p[3] = static_cast<std::uint16_t>(o.A);
    }
}

}  // namespace span_builds

namespace {

constexpr simd::Kernel<decltype(&span_builds::CompositeSpanScalar)> kCompositeSpan({
    .scalar = &span_builds::CompositeSpanScalar,
    .sse2 = ORV_SIMD_X86_BUILD(&span_builds::CompositeSpanSse2),
    .sse41 = ORV_SIMD_X86_BUILD(&span_builds::CompositeSpanSse41),
    .avx2 = ORV_SIMD_X86_BUILD(&span_builds::CompositeSpanAvx2),
});
constexpr simd::Kernel<decltype(&span_builds::BlendSpanScalar)> kBlendSpan({
    .scalar = &span_builds::BlendSpanScalar,
    .sse41 = ORV_SIMD_X86_BUILD(&span_builds::BlendSpanSse41),
});

}  // namespace

void CompositeSpan(const std::uint32_t* cov, std::uint16_t* pixels, int count, const MixPixel& S, bool erase,
                   bool alphaLock, bool holes) {
    kCompositeSpan()(cov, pixels, count, S, erase, alphaLock, holes);
}

// The blend weights are tested even when remix is off, so settings that leave them at their
// default 0 go to the scalar loop, which accepts any weights.
void BlendSpan(const std::uint32_t* cov, std::uint16_t* pixels, std::uint16_t* carried, int count,
               const BlendSpanSettings& b) {
    // The vector kernel's weights must sum to 256 exactly.
    const bool weighted = b.blendStrength >= 1 && b.blendStrength <= 256 && b.blendStrength + b.blendInverse == 256 &&
        (b.primaryStrength == 0 ||
         (b.primaryStrength >= 1 && b.primaryStrength <= 256 && b.primaryStrength + b.primaryInverse == 256));
    (weighted ? kBlendSpan() : &span_builds::BlendSpanScalar)(cov, pixels, carried, count, b);
}

}  // namespace orv::dab
