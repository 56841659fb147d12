// Metafile playback: the header of either kind frames the picture, which is stretched to the
// requested size; the records are then played onto an RGB24 canvas (metafile_wmf.cpp,
// metafile_emf.cpp, through the player of metafile_player.cpp).
#include "kit/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/image_read.h"
#include "kit/metafile_emf.h"
#include "kit/metafile_player.h"
#include "kit/metafile_wmf.h"

namespace orv::kit {

namespace {

using metafile::EmfFrame;
using metafile::Player;
using metafile::WmfFrame;

// Converts the physical size of a placeable WMF, its units divided by its units per inch, to
// pixels.
constexpr double kScreenDPI = 96.0;

// Written as a negated conjunction so that a NaN size fails too. 0.5 is the smallest side accepted
// and rounds up to 1. On false, *w and *h are left untouched.
bool OwnSize(double width, double height, const DecodeLimits& limits, int* w, int* h) {
    if (!(width >= 0.5 && height >= 0.5 && width <= limits.maxSide && height <= limits.maxSide)) return false;
    *w = std::max(1, static_cast<int>(std::lround(width)));
    *h = std::max(1, static_cast<int>(std::lround(height)));
    return true;
}

}  // namespace

std::optional<OwnedImage> RenderMetafile(Bytes file, int wantWidth, int wantHeight, std::uint32_t background,
                                         const DecodeLimits& limits) {
    const FileType type = GuessFileType(file);
    if (type != FileType::WMF && type != FileType::EMF) return std::nullopt;
    // One missing side is enough to drop the other: a request of 200 by 0 gives the metafile's own
    // size, not a width of 200.
    const bool own = wantWidth <= 0 || wantHeight <= 0;
    if (!own && (wantWidth > limits.maxSide || wantHeight > limits.maxSide)) return std::nullopt;

    WmfFrame wmf;
    EmfFrame emf;
    PointD windowOrg, windowExt;
    int width = wantWidth, height = wantHeight;
    if (type == FileType::WMF) {
        if (!metafile::ReadWmfHeader(file, &wmf)) return std::nullopt;
        // The window is looked up even for a placeable file, because the own size below falls back
        // on its extent when the box is empty or states no units per inch.
        const bool window = metafile::FindWmfWindow(file, wmf.recordsAt, &windowOrg, &windowExt);
        if (!wmf.placeable && !window) return std::nullopt;  // nothing says where the picture is
        if (own) {
            const bool box = wmf.placeable && wmf.unitsPerInch > 0 && wmf.right != wmf.left && wmf.bottom != wmf.top;
            // A box 2880 units wide at 1440 units per inch is 2 inches, so 192 pixels. The
            // absolute value allows for a box whose right edge lies left of its left edge.
            const double w =
                box ? std::abs(wmf.right - wmf.left) * kScreenDPI / wmf.unitsPerInch : std::abs(windowExt.x);
            const double h =
                box ? std::abs(wmf.bottom - wmf.top) * kScreenDPI / wmf.unitsPerInch : std::abs(windowExt.y);
            if (!OwnSize(w, h, limits, &width, &height)) return std::nullopt;
        }
    } else {
        if (!metafile::ReadEmfHeader(file, &emf)) return std::nullopt;
        if (own && !OwnSize(emf.right - emf.left, emf.bottom - emf.top, limits, &width, &height)) return std::nullopt;
    }

    OwnedImage canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.bytesPerPixel = 3;
    const std::size_t pixels = ElementCount(width, height);
    canvas.pixels = Buffer<std::uint8_t>::Allocate(ElementCount(pixels, 3));
    const Rgb bg = metafile::ColorRef(background);
    // The records may cover only part of the canvas, so every pixel gets the background before
    // anything is played.
    for (std::size_t i = 0; i < pixels; ++i) {
        canvas.pixels[3 * i] = bg.r;
        canvas.pixels[3 * i + 1] = bg.g;
        canvas.pixels[3 * i + 2] = bg.b;
    }

    // Generous for any real drawing, small enough that a file of a million full-picture records
    // cannot hold the reader for minutes.
    const std::uint64_t budget = 64 * static_cast<std::uint64_t>(pixels) + (std::uint64_t{1} << 26);
    // The budget grows with the canvas: 1000 by 1000 pixels give 64,000,000 + 67,108,864 =
    // 131,108,864. The player works on this canvas directly, so the canvas must outlive it.
    Player player(canvas, budget);
    if (type == FileType::WMF) {
        if (wmf.placeable) {
            player.frameOrigin = {wmf.left, wmf.top};
            // Pixels per metafile unit. The difference keeps its sign, so a reversed box gives a
            // negative scale, and a box of no width or height divides by 1 instead of 0.
            player.frameScale = {width / (wmf.right - wmf.left == 0 ? 1 : wmf.right - wmf.left),
                                 height / (wmf.bottom - wmf.top == 0 ? 1 : wmf.bottom - wmf.top)};
        }
        metafile::PlayWmf(file, wmf, player, limits);
    } else {
        player.isEMF = true;
        player.frameOrigin = {emf.left, emf.top};
        // No test for zero is needed here, because ReadEmfHeader succeeds only when right exceeds
        // left and bottom exceeds top. A frame 400 wide on an 800 pixel canvas gives a scale of 2.
        player.frameScale = {width / (emf.right - emf.left), height / (emf.bottom - emf.top)};
        metafile::PlayEmf(file, player, emf.handles, limits);
    }
    // A drawing that ran out of budget is incomplete, so the whole picture is given up instead of
    // being returned half drawn.
    if (player.overBudget()) return std::nullopt;
    return canvas;
}

std::optional<OwnedImage> RenderMetafileToRGBA(Bytes file, int wantWidth, int wantHeight, std::uint32_t background,
                                               const DecodeLimits& limits) {
    auto rgb = RenderMetafile(file, wantWidth, wantHeight, background, limits);
    if (!rgb) return std::nullopt;
    OwnedImage rgba = NewRGBAImage(rgb->width, rgb->height);
    const std::size_t pixels = static_cast<std::size_t>(rgb->width) * static_cast<std::size_t>(rgb->height);
    for (std::size_t i = 0; i < pixels; ++i) {
        // Pixel i moves from byte 3i to byte 4i, and the fourth byte is set separately: pixel 2 is
        // copied from bytes 6 to 8 into bytes 8 to 10, with its alpha at 11.
        std::memcpy(rgba.pixels.data() + 4 * i, rgb->pixels.data() + 3 * i, 3);
        rgba.pixels[4 * i + 3] = 255;
    }
    return rgba;
}

std::optional<OwnedImage> ReadMetafile(const char* path, int wantWidth, int wantHeight, std::uint32_t background) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return RenderMetafile(Bytes(bytes->data(), bytes->size()), wantWidth, wantHeight, background);
}

}  // namespace orv::kit
