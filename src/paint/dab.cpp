#include "paint/dab.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kit/test_hooks.h"
#include "layers/layer_table.h"
#include "mask/mask_ops.h"
#include "paint/dab_pixel.h"
#include "paint/dab_runs.h"
#include "paint/dab_span.h"
#include "paint/mix_modes.h"
#include "paint/tip.h"
#include "paint/tool_settings.h"

namespace orv {

void WidenDirtyRect(EngineState& s, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    l = std::max<std::int64_t>(l, 0);
    r = std::min<std::int64_t>(r, s.ImageWidth - 1);
    t = std::max<std::int64_t>(t, 0);
    b = std::min<std::int64_t>(b, s.ImageHeight - 1);
    Rect& d = s.undo.DirtyRect;
    d.X0 = static_cast<int>(std::min<std::int64_t>(d.X0, l));
    d.Y0 = static_cast<int>(std::min<std::int64_t>(d.Y0, t));
    d.X1 = static_cast<int>(std::max<std::int64_t>(d.X1, r));
    d.Y1 = static_cast<int>(std::max<std::int64_t>(d.Y1, b));
}

std::uint16_t* PaintTargetPlane(EngineState& s) {
    if (s.PaintLayer.HasPlane()) return PlaneCoversImage(s, s.PaintLayer) ? s.PaintLayer.Pixels.data() : nullptr;
    LayerSlot* slot = CurrentImageSlot(s);
    return slot != nullptr ? slot->Pixels.data() : nullptr;
}

namespace {

using dab::LeadingRun;
using dab::Limit16;
using dab::TrailingRun;
using dab::WriteFullRun;

// Sequential reads from a variation table, from a position set at each row's start. A read
// past the end continues at the start; a table that is not there gives 0.
struct TableReader {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;

    void Start(std::size_t p) { position = size != 0 ? p % size : 0; }
    int Next() {
        if (size == 0) return 0;
        const int v = data[position];
        if (++position == size) position = 0;
        return v;
    }
};

// The clipped square of a dab and how its rows and columns map to the tip.
struct DabGeometry {
    int left = 0, top = 0, right = 0, bottom = 0;  // image pixels, right and bottom one past
    int firstColumn = 0;                           // c0: tip column of the first image column
    int firstRow = 0;                              // i0: ScaleTable index of the first image row
};

DabGeometry Geometry(EngineState& s, int x, int y) {
    const ToolSettings& t = s.tool;
    const std::int64_t n = t.ScaleSize;
    const std::int64_t half = n / 2;
    std::int64_t left = static_cast<std::int64_t>(x) - half, top = static_cast<std::int64_t>(y) - half;
    std::int64_t right = left + n, bottom = top + n;
    DabGeometry g;
    if (left < 0) {
        if (right > 0) g.firstColumn = t.ScaleTable[static_cast<std::size_t>(-left)];
        left = 0;
    }
    if (top < 0) {
        // Only rows inside the image are walked, so i0 is used only when it is below n.
        g.firstRow = bottom > 0 ? static_cast<int>(-top) : 0;
        top = 0;
    }
    right = std::min<std::int64_t>(right, s.ImageWidth);
    bottom = std::min<std::int64_t>(bottom, s.ImageHeight);
    WidenDirtyRect(s, left, top, right, bottom);
    // Ranges that are empty stay empty after clamping into int.
    g.left = static_cast<int>(std::min<std::int64_t>(left, s.ImageWidth));
    g.top = static_cast<int>(std::min<std::int64_t>(top, s.ImageHeight));
    g.right = static_cast<int>(std::max<std::int64_t>(right, g.left));
    g.bottom = static_cast<int>(std::max<std::int64_t>(bottom, g.top));
    return g;
}

void RepickGrit(EngineState& s) {
    ToolSettings& t = s.tool;
    if (t.DrawingLengthLeft >= 1) return;
    int k;
    do k = Draw(s.random) % kGritMapCount;
    while (k == s.tip.GritInUse.map);
    const int oy = Draw(s.random) % 25;
    const int ox = Draw(s.random) % 25;
    s.tip.GritInUse = GritCursor{k, static_cast<std::size_t>(oy) * ToolSide(s) + static_cast<std::size_t>(ox)};
    t.DrawingLengthLeft = t.DrawingLength;
}

// Everything a dab's pixels read, resolved once per dab.
struct DabContext {
    std::size_t side = 0;      // s
    std::size_t tipCells = 0;  // s * s: tip positions that exist
    int imageWidth = 0;
    int size = 0, halfSize = 0;  // Size, hT
    const std::uint16_t* tip = nullptr;
    const std::uint8_t* grit = nullptr;  // map start plus offset, or none when the test is off
    int density = 0;
    int alpha = 0, alphaScale = 0;
    const std::uint8_t* texture = nullptr;
    const std::uint16_t* mask = nullptr;  // none when the mask is not active
    bool solid = false;
    bool erase = false;
    bool alphaLock = false;
    bool imageBrush = false;
    bool remix = false;
    float rotateSin = 0, rotateCos = 0;
    MixPixel Q;              // the dab colour
    std::int64_t P[4] = {};  // BlendPrimaryColorStrength * Q, or 0
    int primaryStrength = 0, primaryInverse = 0;
    std::uint32_t blendStrength = 0, blendInverse = 0;
    int pixColorVary = 0, pixLumVary = 0;
    int mixMode = 0;
    MixFunction mix = nullptr;
    MixParameters mixParameters;
    std::uint16_t* target = nullptr;
    std::uint16_t* blend = nullptr;
    TableReader colorTable, lumTable;
    dab::BlendSpanSettings blendSettings;
};

// Coverage of a dab pixel from the tip, the tool opacity, the texture and the mask; 0 when
// the pixel is skipped.
inline std::uint32_t Coverage(const DabContext& c, std::size_t idx, std::size_t imageIndex) {
    if (idx >= c.tipCells) return 0;
    if (c.grit != nullptr && c.grit[idx] > c.density) return 0;
    std::uint32_t a = dab::ApplyToolAlpha(c.tip[idx], c.alpha, c.alphaScale);
    if (c.texture != nullptr) a = dab::ApplyTexture(a, c.texture[imageIndex]);
    if (c.mask != nullptr) a = dab::ApplyMask(a, c.mask[imageIndex]);
    if (a == 0) return 0;
    return c.solid ? 0xFFFFu : a;
}

template <bool kRotate>
inline std::size_t TipIndex(const DabContext& c, int tr, int tc) {
    if constexpr (kRotate) {
        const double dx = tc - c.halfSize, dy = tr - c.halfSize;
        const double u = std::trunc(dx * c.rotateCos - dy * c.rotateSin) + c.halfSize;
        const double v = std::trunc(dx * c.rotateSin + dy * c.rotateCos) + c.halfSize;
        if (u >= 0 && u < c.size && v >= 0 && v < c.size)
            return static_cast<std::size_t>(v) * c.side + static_cast<std::size_t>(u);
    }
    return static_cast<std::size_t>(tr) * c.side + static_cast<std::size_t>(tc);
}

// One row of a dab. kBlend: the source comes from the blend buffer; kNormal: mix mode 32.
template <bool kBlend, bool kRotate, bool kNormal>
void PaintRow(DabContext& c, RandomState& random, const int* scale, int tr, int py, int left, int right, int c0) {
    const std::size_t rowStart = static_cast<std::size_t>(py) * static_cast<std::size_t>(c.imageWidth);
    std::uint16_t* out = c.target + rowStart * 4;
    for (int px = left; px < right; ++px) {
        const int tc = c0 + scale[px - left];
        const std::size_t idx = TipIndex<kRotate>(c, tr, tc);
        std::uint32_t a = Coverage(c, idx, rowStart + static_cast<std::size_t>(px));
        if (a == 0) continue;

        MixPixel S;
        if constexpr (kBlend) {
            const std::uint16_t* b = c.blend + idx * 4;
            S = {b[0], b[1], b[2], b[3]};
            if (c.imageBrush && S.A < 0xFFFF) {
                a = (a * S.A) >> 16;
                S.A = 0xFFFF;
                if (a == 0) a = 1;
            }
            if (c.pixColorVary > 0) {
                const std::int64_t d = dab::VaryOffset(c.pixColorVary, c.colorTable.Next());
                S.R = Limit16(S.R + d);
                S.G = Limit16(S.G + d);
                S.B = Limit16(S.B + d);
            }
            if (c.pixLumVary > 0) {
                const int lb = c.lumTable.Next();
                S.R = dab::LumVary(S.R, c.pixLumVary, lb);
                S.G = dab::LumVary(S.G, c.pixLumVary, lb);
                S.B = dab::LumVary(S.B, c.pixLumVary, lb);
            }
            if (c.primaryStrength != 0) {
                S.R = dab::PrimaryMix(S.R, c.primaryInverse, c.P[0]) & 0xFFFF;
                S.G = dab::PrimaryMix(S.G, c.primaryInverse, c.P[1]) & 0xFFFF;
                S.B = dab::PrimaryMix(S.B, c.primaryInverse, c.P[2]) & 0xFFFF;
                S.A = dab::PrimaryMix(S.A, c.primaryInverse, c.P[3]) & 0xFFFF;
            }
        } else {
            S = c.Q;
            if (c.pixColorVary > 0) {
                const std::int64_t d = dab::VaryOffset(c.pixColorVary, Draw(random));
                S.R = Limit16(c.Q.R + d);
                S.G = Limit16(c.Q.G + d);
                S.B = Limit16(c.Q.B + d);
                S.A = Limit16(c.Q.A + d);
            }
            if (c.pixLumVary > 0) {
                const int lb = c.lumTable.Next();
                S.R = dab::LumVary(S.R, c.pixLumVary, lb);
                S.G = dab::LumVary(S.G, c.pixLumVary, lb);
                S.B = dab::LumVary(S.B, c.pixLumVary, lb);
            }
        }

        std::uint16_t* p = out + static_cast<std::size_t>(px) * 4;
        const MixPixel D = dab::TintDestination(MixPixel{p[0], p[1], p[2], p[3]}, S, a);
        if (c.erase) S.A = 0;
        MixResult M;
        if constexpr (kNormal)
            M = {S.R, S.G, S.B, S.A};
        else
            M = c.mix(D, S, c.mixParameters);
        const MixPixel o = dab::Composite(M, D, a);
        if constexpr (kBlend) {
            if (c.remix) {
                const MixPixel r = dab::Remix(D, S, c.blendStrength, c.blendInverse);
                std::uint16_t* b = c.blend + idx * 4;
                b[0] = static_cast<std::uint16_t>(r.R);
                b[1] = static_cast<std::uint16_t>(r.G);
                b[2] = static_cast<std::uint16_t>(r.B);
                b[3] = static_cast<std::uint16_t>(r.A);
            }
        }
        if (c.erase) {
            p[3] = static_cast<std::uint16_t>(o.A);
        } else {
            p[0] = static_cast<std::uint16_t>(o.R);
            p[1] = static_cast<std::uint16_t>(o.G);
            p[2] = static_cast<std::uint16_t>(o.B);
            if (!c.alphaLock) p[3] = static_cast<std::uint16_t>(o.A);
        }
    }
}

// A soft row's fully covered run shorter than this is painted with the pixels around it.
constexpr int kShortestFullRun = 32;

constexpr int kPrefetchRows = 4;

void PrefetchRow(const DabContext& c, int py, int left, int right) {
    const std::size_t rowStart = static_cast<std::size_t>(py) * static_cast<std::size_t>(c.imageWidth);
    const char* pixels = reinterpret_cast<const char*>(c.target + (rowStart + static_cast<std::size_t>(left)) * 4);
    const char* pixelsEnd = reinterpret_cast<const char*>(c.target + (rowStart + static_cast<std::size_t>(right)) * 4);
    for (const char* p = pixels; p < pixelsEnd; p += 64) __builtin_prefetch(p, 1);
    // A prefetch that misses the page tables may be dropped; one load per row makes sure
    // that the row's page is walked ahead of its pixels.
    if (pixels < pixelsEnd) asm volatile("" : : "r"(*reinterpret_cast<const volatile char*>(pixels)));
    if (c.mask != nullptr) {
        const char* m = reinterpret_cast<const char*>(c.mask + rowStart + static_cast<std::size_t>(left));
        const char* mEnd = reinterpret_cast<const char*>(c.mask + rowStart + static_cast<std::size_t>(right));
        for (const char* p = m; p < mEnd; p += 64) __builtin_prefetch(p, 0);
        if (m < mEnd) asm volatile("" : : "r"(*reinterpret_cast<const volatile char*>(m)));
    }
}

// The leading bytes of v[0..n) that are full (255), eight at a time.
inline int LeadingFullBytes(const std::uint8_t* v, int n) {
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t w;
        std::memcpy(&w, v + k, sizeof w);
        if (w != ~std::uint64_t{0}) break;
    }
    while (k < n && v[k] == 0xFF) ++k;
    return k;
}

// The fast row (see dab_span.h): coverage for the row's span of non-zero tip values, then
// one composite pass, from the tool colour or (blend) from the carried colours. `identity` when
// ScaleTable maps every column to itself.
void PaintFastRow(DabContext& c, const int* scale, int tr, int py, int left, int right, int c0, bool identity,
                  bool blend) {
    const int count = right - left;
    if (count <= 0) return;
    const std::size_t rowStart = static_cast<std::size_t>(py) * static_cast<std::size_t>(c.imageWidth);
    std::uint16_t* row = c.target + (rowStart + static_cast<std::size_t>(left)) * 4;
    MixPixel S = c.Q;
    if (c.erase) S.A = 0;
    std::uint32_t cov[kMaxToolSize];
    if (!identity) {
        for (int k = 0; k < count; ++k)
            cov[k] = Coverage(c, static_cast<std::size_t>(tr) * c.side + static_cast<std::size_t>(c0 + scale[k]),
                              rowStart + static_cast<std::size_t>(left + k));
        if (blend) {
            dab::BlendSpan(cov, row,
                           c.blend + (static_cast<std::size_t>(tr) * c.side + static_cast<std::size_t>(c0)) * 4, count,
                           c.blendSettings);
            return;
        }
        dab::CompositeSpan(cov, row, count, S, c.erase, c.alphaLock, c.grit != nullptr);
        return;
    }
    // tr < Size and c0 + count <= Size: the whole row lies inside the tip plane.
    const std::size_t base = static_cast<std::size_t>(tr) * c.side + static_cast<std::size_t>(c0);
    const std::uint16_t* tip = c.tip + base;
    // A short row's runs from its bits, a longer one's by scans.
    const bool shortRow = count <= 64;
    std::uint64_t fullBits = 0;
    int k0 = count, k1 = count;
    if (shortRow) {
        std::uint64_t nonzero;
        dab::RowBits(tip, count, nonzero, fullBits);
        if (nonzero != 0) {
            k0 = std::countr_zero(nonzero);
            k1 = 64 - std::countl_zero(nonzero);
        }
    } else {
        k0 = LeadingRun(tip, count, 0);
        k1 = count - TrailingRun(tip + k0, count - k0, 0);
    }
    const std::uint8_t* grit = c.grit != nullptr ? c.grit + base : nullptr;
    const std::uint8_t* texture = c.texture != nullptr ? c.texture + rowStart + left : nullptr;
    const std::uint16_t* mask = c.mask != nullptr ? c.mask + rowStart + left : nullptr;

    // Coverage and composite for the pixels [from, to) of the span. One simple loop per
    // factor, so that each runs vectorised.
    auto paint = [&](int from, int to) {
        const int n = to - from;
        if (n <= 0) return;
        std::uint32_t* out = cov + from;
        const std::uint16_t* tipSpan = tip + from;
        if (c.alpha < 100) {
            const std::uint32_t alphaScale = static_cast<std::uint32_t>(c.alphaScale);
            for (int k = 0; k < n; ++k) out[k] = (tipSpan[k] * alphaScale) >> 7;
        } else {
            for (int k = 0; k < n; ++k) out[k] = tipSpan[k];
        }
        if (texture != nullptr)
            for (int k = 0; k < n; ++k) out[k] = dab::ApplyTexture(out[k], texture[from + k]);
        // An open mask (all full) changes nothing: most spans lie under one.
        if (mask != nullptr && LeadingRun(mask + from, n, 0xFFFF) != n)
            for (int k = 0; k < n; ++k) out[k] = dab::ApplyMask(out[k], mask[from + k]);
        if (grit != nullptr) {
            // As a mask, not a choice: grit passes and stops from value to value, and a
            // branch per value would be mispredicted often.
            const int density = c.density;
            for (int k = 0; k < n; ++k) out[k] &= 0u - static_cast<std::uint32_t>(grit[from + k] <= density);
        }
        if (c.solid)
            for (int k = 0; k < n; ++k) out[k] = out[k] != 0 ? 0xFFFFu : 0u;
        std::uint16_t* pixels = row + static_cast<std::size_t>(from) * 4;
        if (blend) {
            // Only unscaled dabs come here: the carried colours of the row are contiguous.
            dab::BlendSpan(out, pixels, c.blend + (base + static_cast<std::size_t>(from)) * 4, n, c.blendSettings);
            return;
        }
        dab::CompositeSpan(out, pixels, n, S, c.erase, c.alphaLock, grit != nullptr);
    };

    // Where the tool opacity keeps every value (full, or its scale 128), the pixels whose
    // tip, mask and texture values are all full are fully covered: a hard tip's whole span, a
    // soft tip's inner part, under an open mask. The run through the span's middle, where a
    // disc has it, is written as it is, the rest of the span painted around it. (Grit leaves
    // holes: not there.)
    const int middle = k0 + (k1 - k0) / 2;
    if (!blend && grit == nullptr && (c.alpha >= 100 || c.alphaScale == 128) && k1 > k0 && tip[middle] == 0xFFFF) {
        // The run of full values through the middle: below it the values before k0 are 0, above
        // it those from k1 on, so neither bound needs a test of its own.
        int f0, full;
        if (shortRow) {
            const std::uint64_t below = (std::uint64_t{1} << middle) - 1;
            const std::uint64_t notFullBelow = ~fullBits & below, notFullAbove = ~fullBits & ~below;
            f0 = notFullBelow != 0 ? 64 - std::countl_zero(notFullBelow) : 0;
            full = (notFullAbove != 0 ? std::min(std::countr_zero(notFullAbove), k1) : k1) - f0;
        } else {
            f0 = middle - TrailingRun(tip + k0, middle - k0, 0xFFFF);
            full = middle - f0 + LeadingRun(tip + middle, k1 - middle, 0xFFFF);
        }
        // Between partly covered pixels (a soft tip), a short run costs more as a write of its
        // own (a call, the check of the mask under it, and a second short span around it) than
        // as part of one composite pass over the span, which stores registers of full
        // coverage as they are.
        const bool partsAround = f0 > k0 || f0 + full < k1;
        if (partsAround && full < kShortestFullRun) full = 0;
        if (full > 0 && mask != nullptr) full = LeadingRun(mask + f0, full, 0xFFFF);
        if (full > 0 && texture != nullptr) full = LeadingFullBytes(texture + f0, full);
        if (full > 0) {
            paint(k0, f0);
            WriteFullRun(row + static_cast<std::size_t>(f0) * 4, full, S, c.erase, c.alphaLock);
            paint(f0 + full, k1);
            return;
        }
    }
    paint(k0, k1);
}

using RowPainter = void (*)(DabContext&, RandomState&, const int*, int, int, int, int, int);

template <bool kBlend, bool kRotate>
RowPainter ChooseMix(bool normal) {
    return normal ? PaintRow<kBlend, kRotate, true> : PaintRow<kBlend, kRotate, false>;
}

RowPainter ChooseRowPainter(bool blend, bool rotate, bool normal) {
    if (blend) return rotate ? ChooseMix<true, true>(normal) : ChooseMix<true, false>(normal);
    return rotate ? ChooseMix<false, true>(normal) : ChooseMix<false, false>(normal);
}

TableReader Reader(const RandomByteArray& table) {
    return TableReader{table.data.data(), table.data.present() ? table.data.size() : 0, 0};
}

const std::uint8_t* GritInUse(const EngineState& s) {
    const GritCursor& g = s.tip.GritInUse;
    if (s.tool.GritSize == 0 || g.map < 0 || g.map >= kGritMapCount) return nullptr;
    return s.tip.GritMaps[static_cast<std::size_t>(g.map)].data() + g.offset;
}

void MaskDab(EngineState& s, int x, int y) {
    const ToolSettings& t = s.tool;
    const std::uint32_t grey = (static_cast<std::uint32_t>(t.Color.R) + t.Color.G + t.Color.B) / 3;
    const std::uint32_t target = GreyToMask(grey);
    RepickGrit(s);
    const DabGeometry g = Geometry(s, x, y);
    const std::size_t side = ToolSide(s);
    const std::uint16_t* tip = s.tip.TipPlane.data();
    const std::uint8_t* grit = GritInUse(s);
    std::uint16_t* mask = s.mask.MaskPlane.data();
    const int* scale = t.ScaleTable.data();
    for (int py = g.top; py < g.bottom; ++py) {
        const int tr = scale[g.firstRow + py - g.top];
        std::uint16_t* row = mask + static_cast<std::size_t>(py) * static_cast<std::size_t>(s.ImageWidth);
        for (int px = g.left; px < g.right; ++px) {
            const std::size_t idx =
                static_cast<std::size_t>(tr) * side + static_cast<std::size_t>(g.firstColumn + scale[px - g.left]);
            if (idx >= side * side) continue;
            if (grit != nullptr && grit[idx] > t.Density) continue;
            const std::uint32_t a = dab::ApplyToolAlpha(tip[idx], t.Alpha, t.AlphaScale);
            if (a == 0) continue;
            row[px] = static_cast<std::uint16_t>(dab::MaskBlend(row[px], a, target));
        }
    }
}

void ColourDab(EngineState& s, std::uint16_t* target, int x, int y) {
    ToolSettings& t = s.tool;
    DabContext c;
    // 2. The dab colour.
    c.Q = {t.Color.R, t.Color.G, t.Color.B, t.Color.A};
    if (t.ColorVary > 0) {
        const std::int64_t d = dab::VaryOffset(t.ColorVary, Draw(s.random));
        c.Q = {Limit16(c.Q.R + d), Limit16(c.Q.G + d), Limit16(c.Q.B + d), Limit16(c.Q.A + d)};
    }
    if (t.EraseModeOn != 0) c.Q = {0xFFFF, 0xFFFF, 0xFFFF, 0};
    // 3. The grit re-pick, 4. the primary colour products.
    RepickGrit(s);
    if (t.BlendPrimaryColorStrength > 0) {
        const std::int64_t k = t.BlendPrimaryColorStrength;
        c.P[0] = k * c.Q.R;
        c.P[1] = k * c.Q.G;
        c.P[2] = k * c.Q.B;
        c.P[3] = k * c.Q.A;
    }
    // 5. Geometry.
    const DabGeometry g = Geometry(s, x, y);

    c.side = ToolSide(s);
    c.tipCells = c.side * c.side;
    c.imageWidth = s.ImageWidth;
    c.size = t.Size;
    c.halfSize = t.Size / 2;
    c.tip = s.tip.TipPlane.data();
    c.grit = GritInUse(s);
    c.density = t.Density;
    c.alpha = t.Alpha;
    c.alphaScale = t.AlphaScale;
    c.texture = s.tip.Texture.present() && s.tip.Texture.size() >= s.ImagePixels() ? s.tip.Texture.data() : nullptr;
    c.mask = s.mask.MaskActive != 0 && MaskReady(s) ? s.mask.MaskPlane.data() : nullptr;
    c.solid = t.SolidBrushMode != 0;
    c.erase = t.EraseModeOn != 0;
    c.alphaLock = s.layers.CurrentSlot != nullptr && s.layers.CurrentSlot->AlphaLock != 0;
    c.imageBrush = t.ImageBrushMode != 0;
    c.rotateSin = t.RotateSin;
    c.rotateCos = t.RotateCos;
    c.primaryStrength = t.BlendPrimaryColorStrength;
    c.primaryInverse = t.PrimaryInverse;
    c.blendStrength = static_cast<std::uint32_t>(t.BlendStrength);
    c.blendInverse = static_cast<std::uint32_t>(t.BlendInverse);
    c.pixColorVary = t.PixColorVary;
    c.pixLumVary = t.PixLumVary;
    c.mixMode = t.MixMode;
    c.mix = MixFunctionOf(t.MixMode);
    c.mixParameters = MixParameters{static_cast<std::uint32_t>(t.MixAmount), static_cast<std::uint32_t>(t.MixInverse),
                                    t.MixShift, t.ColorBanks.data()};
    c.target = target;
    c.blend = s.BlendBuffer.Pixels.data();
    c.colorTable = Reader(t.ColorVaryTable);
    c.lumTable = Reader(t.LumVaryTable);

    const bool blend = t.BlendStrength != 0 && t.TempDisableBlend == 0;
    c.remix = blend && t.BlendRemix != 0;
    const bool rotate = t.RotateBrushMode == 1;
    const RowPainter paint = ChooseRowPainter(blend, rotate, c.mix == mix::Normal);
    const int* scale = t.ScaleTable.data();
    // The fast row needs coverage within 0..0xFFFF, which an opacity scale outside 0..128
    // would break, and nothing drawn or read per pixel.
    const bool boundedCoverage = t.Alpha >= 100 || (t.AlphaScale >= 0 && t.AlphaScale <= 128);
    const bool identity = t.ScaleSize == t.Size;
    const bool fast = !kit::hooks::GeneralDabPathOnly() && !rotate && c.mix == mix::Normal && t.PixColorVary <= 0 &&
        t.PixLumVary <= 0 && boundedCoverage && (!blend || identity);
    c.blendSettings.imageBrush = c.imageBrush;
    c.blendSettings.primaryStrength = c.primaryStrength;
    c.blendSettings.primaryInverse = c.primaryInverse;
    for (int ch = 0; ch < 4; ++ch) c.blendSettings.P[ch] = c.P[ch];
    c.blendSettings.remix = c.remix;
    c.blendSettings.blendStrength = c.blendStrength;
    c.blendSettings.blendInverse = c.blendInverse;
    c.blendSettings.erase = c.erase;
    c.blendSettings.alphaLock = c.alphaLock;
    // Rows of a large dab lie in other pages of the planes than the row before: ask for the
    // rows ahead early, so that the walk does not wait on memory row by row. For rows of 64
    // pixels or fewer the requests cost more than they save.
    const bool prefetch = g.right - g.left > 64;
    for (int py = g.top; py < g.bottom; ++py) {
        if (prefetch && py + kPrefetchRows < g.bottom) PrefetchRow(c, py + kPrefetchRows, g.left, g.right);
        if (fast) {
            PaintFastRow(c, scale, scale[g.firstRow + py - g.top], py, g.left, g.right, g.firstColumn, identity, blend);
            continue;
        }
        // 6. The row's variation read positions.
        if (t.PixColorVary > 0) c.colorTable.Start(static_cast<std::size_t>(Draw(s.random)) % c.side);
        if (t.PixLumVary > 0) c.lumTable.Start(static_cast<std::size_t>(Draw(s.random)) % c.side);
        paint(c, s.random, scale, scale[g.firstRow + py - g.top], py, g.left, g.right, g.firstColumn);
    }
}

}  // namespace

void DrawDabGrit(EngineState& s, int x, int y) {
    ToolSettings& t = s.tool;
    if (s.ImageExists && ToolBuffersReady(s) && t.ScaleSize <= t.Size) {
        if (t.MaskMakerOn != 0) {
            if (MaskReady(s)) MaskDab(s, x, y);
        } else if (std::uint16_t* target = PaintTargetPlane(s)) {
            ColourDab(s, target, x, y);
        }
    }
    ClearOneShotSwitches(t);
}

}  // namespace orv
