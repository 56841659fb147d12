// Crop, quarter turns and mirrors. Turns walk the picture in square blocks so that the reads
// down a source column and the writes along a destination row both stay in cache.
#include "kit/geometry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kit/block_copy.h"
#include "kit/buffer.h"
#include "kit/geometry_turn.h"
#include "kit/simd/kernel.h"

namespace orv::kit {

namespace {

// Crop, Turn and both flips pass through this check before touching a pixel. A stride is compared
// by magnitude, so bottom-up pictures with negative rowBytes qualify, and a picture of one row may
// carry any stride because no second row is reached. The product is taken in long long so that a
// wide row cannot overflow int.
bool Usable(const ImageView& v) {
    return !v.empty() && v.bytesPerPixel >= 1 && v.bytesPerPixel <= 8 &&
        (v.height == 1 ||
         std::abs(static_cast<long long>(v.rowBytes)) >= static_cast<long long>(v.width) * v.bytesPerPixel);
}

// In pixels: at 8 bytes each, a full tile covers 32 source rows and 32 destination rows, 256 bytes
// of each.
constexpr int kTile = 32;

// 4-byte pixels have vector builds (geometry_turn.h); without one they take the tiles below.
constexpr simd::Kernel<void (*)(const turn::TurnPlanes&)> kTurnFourByte({
    .sse2 = ORV_SIMD_X86_BUILD(&turn::TurnFourByteSse2),
    .avx2 = ORV_SIMD_X86_BUILD(&turn::TurnFourByteAvx2),
});

// Clockwise: source (x, y) lands at (H - 1 - y, x). Counter-clockwise: at (y, W - 1 - x).
template <int Bytes>
void TurnTiles(const ImageView& s, const ImageView& d, QuarterTurn turn) {
    const int W = s.width, H = s.height;
    if constexpr (Bytes == 4) {
        if (const auto vector = kTurnFourByte()) {
            // The planes are described from the destination's side: rows is d.height, which equals
            // W, and columns is d.width, which equals H.
            vector({s.data, s.rowBytes, d.data, d.rowBytes, d.height, d.width, turn == QuarterTurn::Clockwise});
            return;
        }
    }
    for (int y0 = 0; y0 < H; y0 += kTile) {
        const int y1 = std::min(H, y0 + kTile);
        for (int x0 = 0; x0 < W; x0 += kTile) {
            const int x1 = std::min(W, x0 + kTile);
            for (int x = x0; x < x1; ++x) {
                // With W = 3 and H = 2, a clockwise turn sends source (0, 0) to (1, 0) and (0, 1)
                // to (0, 0), so out steps left as y rises. Counter-clockwise they go to (0, 2) and
                // (1, 2), so out steps right.
                if (turn == QuarterTurn::Clockwise) {
                    // Destination row x, columns H-1-y for y in y0..y1-1 (falling).
                    std::uint8_t* out = d.row(x) + static_cast<std::ptrdiff_t>(H - 1 - y0) * Bytes;
                    const std::uint8_t* in = s.row(y0) + static_cast<std::ptrdiff_t>(x) * Bytes;
                    for (int y = y0; y < y1; ++y, out -= Bytes, in += s.rowBytes) std::memcpy(out, in, Bytes);
                } else {
                    // Destination row W-1-x, columns y0..y1-1 (rising).
                    std::uint8_t* out = d.row(W - 1 - x) + static_cast<std::ptrdiff_t>(y0) * Bytes;
                    const std::uint8_t* in = s.row(y0) + static_cast<std::ptrdiff_t>(x) * Bytes;
                    for (int y = y0; y < y1; ++y, out += Bytes, in += s.rowBytes) std::memcpy(out, in, Bytes);
                }
            }
        }
    }
}

// Swaps pixels from both ends inwards. Width 5 exchanges 0 with 4 and 1 with 3 and leaves 2 alone;
// the strict a < b also keeps memcpy from being given the same pixel twice.
template <int Bytes>
void MirrorRow(std::uint8_t* row, int width) {
    std::uint8_t* a = row;
    std::uint8_t* b = row + static_cast<std::ptrdiff_t>(width - 1) * Bytes;
    for (; a < b; a += Bytes, b -= Bytes) {
        std::uint8_t t[Bytes];
        std::memcpy(t, a, Bytes);
        std::memcpy(a, b, Bytes);
        std::memcpy(b, t, Bytes);
    }
}

// Turns the run-time pixel size into a template argument, so the pixel loops copy a constant
// number of bytes. Outside 1..8 it returns false without calling f; the sizes here must stay in
// step with those Usable admits.
template <class F>
bool ByPixelSize(int bytes, F&& f) {
    switch (bytes) {
    case 1: f.template operator()<1>(); return true;
    case 2: f.template operator()<2>(); return true;
    case 3: f.template operator()<3>(); return true;
    case 4: f.template operator()<4>(); return true;
    case 5: f.template operator()<5>(); return true;
    case 6: f.template operator()<6>(); return true;
    case 7: f.template operator()<7>(); return true;
    case 8: f.template operator()<8>(); return true;
    default: return false;
    }
}

}  // namespace

bool RectInside(const PixelRect& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width && r.bottom <= height;
}

bool Crop(const ImageView& source, const ImageView& destination, const PixelRect& rect) {
    if (!Usable(source) || !Usable(destination) || source.bytesPerPixel != destination.bytesPerPixel) return false;
    // Has to precede the size comparison: once the edges are known to lie within the source, right
    // - left and bottom - top cannot overflow.
    if (!RectInside(rect, source.width, source.height)) return false;
    if (destination.width != rect.width() || destination.height != rect.height()) return false;
    CopyRect(destination, 0, 0, source, rect.left, rect.top, rect.width(), rect.height());
    return true;
}

bool Turn(const ImageView& source, const ImageView& destination, QuarterTurn turn) {
    if (!Usable(source) || !Usable(destination) || source.bytesPerPixel != destination.bytesPerPixel) return false;
    // A quarter turn exchanges the sides, so a 3 x 2 source needs a 2 x 3 destination.
    if (destination.width != source.height || destination.height != source.width) return false;
    return ByPixelSize(source.bytesPerPixel, [&]<int B>() { TurnTiles<B>(source, destination, turn); });
}

bool FlipHorizontal(const ImageView& picture) {
    if (!Usable(picture)) return false;
    return ByPixelSize(picture.bytesPerPixel, [&]<int B>() {
        for (int y = 0; y < picture.height; ++y) MirrorRow<B>(picture.row(y), picture.width);
    });
}

bool FlipVertical(const ImageView& picture) {
    if (!Usable(picture)) return false;
    // Pixel bytes only, so any padding between rows keeps its contents.
    const std::size_t bytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.bytesPerPixel);
    // Rows are exchanged through a small buffer that stays in the first-level cache.
    constexpr std::size_t kChunk = 4096;
    std::uint8_t chunk[kChunk];
    // With an odd height the middle row meets itself and is left as it is.
    for (int top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = picture.row(top);
        std::uint8_t* b = picture.row(bottom);
        for (std::size_t i = 0; i < bytes; i += kChunk) {
            // The last piece may be short: 1500 pixels of 3 bytes make 4500 bytes, moved as 4096
            // and then 404.
            const std::size_t n = std::min(kChunk, bytes - i);
            std::memcpy(chunk, a + i, n);
            std::memcpy(a + i, b + i, n);
            std::memcpy(b + i, chunk, n);
        }
    }
    return true;
}

}  // namespace orv::kit
