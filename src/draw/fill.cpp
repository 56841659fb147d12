/*
 * Recolours part of the current layer, or makes it transparent, by editing an 8-bit working copy
 * and loading the result back. FloodFill runs the whole operation: it makes the copy, finds the
 * mode by name, lets the kit change pixels and writes back as its last step, so an early return
 * leaves the layer without the edit. Three of the four modes work in two passes through a marker
 * colour that FindUnusedColor has found absent from the copy. The first pass paints the chosen
 * pixels with the marker, and the second turns exactly those pixels into the final colour or into
 * transparency.
 */
#include "draw/fill.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "draw/unused_colour_rows.h"
#include "kit/buffer.h"
#include "kit/colour_word.h"
#include "kit/flood_fill.h"
#include "kit/named_table.h"
#include "kit/simd/kernel.h"
#include "layers/layer_table.h"
#include "layers/transfer.h"
#include "process/working_copy.h"

namespace orv {

std::int64_t FillTolerance(int percent) {
    const double p = std::clamp(percent, 0, 100);
    // The cast drops the fraction: 50 percent of 195075 is 97537.5 and gives 97537. Because of the
    // clamp, 150 gives the same as 100.
    return static_cast<std::int64_t>(p * 0.01 * static_cast<double>(kit::kMaxColourDistance));
}

namespace {

// Both versions must mark the same colours, or the marker chosen would depend on the processor.
constexpr simd::Kernel<void (*)(const std::uint8_t*, std::size_t, std::uint64_t*, std::uint32_t)> kMarkColours({
    .scalar = &unused_colour::MarkColours,
    .avx2 = ORV_SIMD_X86_BUILD(&unused_colour::MarkColoursAvx2),
});

}  // namespace

std::uint32_t FindUnusedColor(const std::uint8_t* rgba, std::size_t pixels) {
    constexpr std::size_t kColours = std::size_t{1} << 24;
    if (rgba == nullptr) return 0;
    // Among the first pixels + 1 candidates at least one is absent, so the bitmap need not
    // reach further than that.
    const std::size_t limit = std::min(kColours, pixels + 1);
    // One bit per candidate, rounded up to whole 64-bit words: 100 pixels give 101 candidates and
    // so two words.
    auto present = kit::Buffer<std::uint64_t>::Allocate((limit + 63) / 64);
    std::uint64_t* bits = present.data();
    kMarkColours()(rgba, pixels, bits, static_cast<std::uint32_t>(limit));
    for (std::size_t w = 0; w < present.size(); ++w) {
        if (bits[w] == ~std::uint64_t{0}) continue;
        // A full word has no free colour and was skipped above. In the first other word, the run
        // of set low bits gives the position of the lowest clear one: low bits 0111 give 3, so in
        // word 2 the colour is 2 x 64 + 3 = 131.
        const std::size_t colour = w * 64 + static_cast<std::size_t>(std::countr_one(bits[w]));
        // The last word may have bits beyond the limit, which stand for no candidate.
        return colour < limit ? static_cast<std::uint32_t>(colour) : 0;
    }
    return 0;
}

void SetAlphaFromRGBAImageColor(const EngineState& s, std::uint8_t* rgba, int red, int green, int blue) {
    if (rgba == nullptr) return;
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* p = rgba + i * 4;
        // The bytes are compared as integers, so an argument outside 0..255 matches no pixel. R, G
        // and B stay as they are.
        if (p[0] == red && p[1] == green && p[2] == blue) p[3] = 0;
    }
}

void FloodFill(EngineState& s, int red, int green, int blue, int x, int y, int tolerance, const char* modeName) {
    const std::int64_t t = FillTolerance(tolerance);
    if (x < 0 || y < 0 || x >= s.ImageWidth || y >= s.ImageHeight) return;
    if (!MakeWorkingCopy(s)) return;
    // Declared only once the copy exists, so that it covers each return from here on.
    WorkingCopyScope scope(s);
    const FillModeName* named = kit::FindNamed(kFillModes, modeName);
    if (named == nullptr) return;
    FillMode mode = named->mode;
    const kit::ImageView copy = WorkingCopy(s);
    // Only the two replace modes use this colour; the flood modes start from the point itself. The
    // conversion swaps red and blue, so 0x00112233 becomes 0x00332211.
    const std::uint32_t seedColour = ReaderColourToWord(ColorAtSurface(s, x, y));
    const std::uint32_t colour = kit::MakeWord(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                                               static_cast<std::uint8_t>(blue));
    // On layer 1 a flood to transparency becomes a flood with the given colour. Replace to Alpha
    // is not redirected.
    if (mode == FillMode::FloodToAlpha && s.layers.CurrentLayer == 1) mode = FillMode::Flood;
    switch (mode) {
    case FillMode::Replace:
        if (!kit::ColorReplace(copy, seedColour, colour, t, kit::AlphaWrite::Keep)) return;
        break;
    case FillMode::ReplaceToAlpha: {
        const std::uint32_t marker = FindUnusedColor(copy.data, s.ImagePixels());
        // The tolerance applies only in this pass. The alpha pass then matches the marker exactly,
        // and the cleared pixels keep the marker as their R, G, B.
        if (!kit::ColorReplace(copy, seedColour, marker, t, kit::AlphaWrite::Keep)) return;
        SetAlphaFromRGBAImageColor(s, copy.data, marker & 0xFF, (marker >> 8) & 0xFF, (marker >> 16) & 0xFF);
        break;
    }
    case FillMode::Flood: {
        // The region is marked with a colour found nowhere else, then exactly the marked
        // pixels take the colour, opaque.
        const std::uint32_t marker = FindUnusedColor(copy.data, s.ImagePixels());
        kit::FloodFill(copy, x, y, marker, t, kit::AlphaWrite::Keep);
        // Tolerance 0 limits this pass to the marked pixels. The added top byte is alpha 255,
        // which takes effect only because alpha is written here and not kept.
        if (!kit::ColorReplace(copy, marker, colour | 0xFF000000u, 0, kit::AlphaWrite::Write)) return;
        break;
    }
    case FillMode::FloodToAlpha: {
        const std::uint32_t marker = FindUnusedColor(copy.data, s.ImagePixels());
        kit::FloodFill(copy, x, y, marker, t, kit::AlphaWrite::Keep);
        // The marker is unpacked with red in the lowest byte: 0x000201 gives red 1, green 2, blue
        // 0.
        SetAlphaFromRGBAImageColor(s, copy.data, marker & 0xFF, (marker >> 8) & 0xFF, (marker >> 16) & 0xFF);
        break;
    }
    }
    WriteBackWorkingCopy(s);
}

}  // namespace orv
