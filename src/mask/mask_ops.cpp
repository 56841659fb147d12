/*
 * Operations that run over the image's mask plane element by element, sharing it through
 * EngineState. MaskReady guards access to the plane, and CurrentPixels adds the current layer for
 * operations that need both. The selections by colour funnel through SelectWhere with a small test
 * per pixel and write only where it passes, so successive calls accumulate in the plane. Grey
 * pictures run opposite to mask values, black being selected, whereas alpha is copied without
 * inversion. Of the functions here only the two mask-weighted clears consult MaskActive; the rest
 * work on the plane whether or not it is enabled.
 */
#include "mask/mask_ops.h"

#include <algorithm>

#include "kit/channels.h"
#include "layers/layer_table.h"
#include "layers/transfer.h"
#include "mask/colour_match.h"
#include "process/working_copy.h"

namespace orv {

namespace {

// The current layer's image area as ImagePixels() pixels of four values, or none.
std::uint16_t* CurrentPixels(EngineState& s) {
    // Demands a ready mask as well as a layer, so callers may index both planes up to
    // ImagePixels() after one null test.
    LayerSlot* slot = CurrentImageSlot(s);
    return slot != nullptr && MaskReady(s) ? slot->Pixels.data() : nullptr;
}

// Writes `value` into the mask element of every pixel of an image-sized RGBA32 picture that
// passes `match`.
template <class Match>
void SelectWhere(EngineState& s, const std::uint8_t* rgba, std::uint16_t value, Match match) {
    if (!MaskReady(s) || rgba == nullptr) return;
    std::uint16_t* m = s.mask.MaskPlane.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i)
        if (match(rgba + i * 4)) m[i] = value;
}

// Widened before multiplying, so 50000 x 50000 does not overflow int; a zero or negative side
// counts as no pixels.
std::size_t PackedPixels(int width, int height) {
    return width > 0 && height > 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
}

}  // namespace

bool MaskReady(const EngineState& s) {
    // With zero image pixels the size test passes for an empty plane, hence the separate presence
    // test.
    return s.mask.MaskPlane.size() >= s.ImagePixels() && s.mask.MaskPlane.present();
}

// Only the low byte decides: 256 disables the mask, -1 enables it.
void EnableMask(EngineState& s, int enable) { s.mask.MaskActive = (enable & 0xFF) != 0 ? 1 : 0; }

void ClearMask(EngineState& s, int red, int green, int blue) {
    if (!MaskReady(s)) return;
    // The arguments are on the 16-bit scale: 255, 255, 255 averages 255, which still counts as
    // black and gives 0xFFFF, while an average of 0xFF00 gives 0. A negative average is caught
    // first, since the unsigned cast would turn it into a huge value and so into 0.
    const long long grey = (static_cast<long long>(red) + green + blue) / 3;
    const std::uint16_t m =
        grey < 0 ? 0xFFFF : GreyToMask(static_cast<std::uint32_t>(std::min<long long>(grey, 0xFFFFFF)));
    std::fill_n(s.mask.MaskPlane.data(), s.ImagePixels(), m);
}

void InvertMask(EngineState& s) {
    if (!MaskReady(s)) return;
    std::uint16_t* m = s.mask.MaskPlane.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<std::uint16_t>(0xFFFF - m[i]);
}

void SaveMask(const EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep) {
    if (!MaskReady(s) || buffer == nullptr) return;
    const std::uint16_t* m = s.mask.MaskPlane.data();
    const auto w = static_cast<std::size_t>(s.ImageWidth);
    for (int y = 0; y < s.ImageHeight; ++y, m += w) {
        std::uint8_t* row = buffer + y * rowStep;
        for (std::size_t x = 0; x < w; ++x) {
            // The low byte of the mask is lost here. Saved and loaded again, 0x1234 becomes grey
            // 237 and returns as 0x1200, while anything from 0xFF00 up becomes grey 0 and returns
            // as 0xFFFF.
            const std::uint8_t g = MaskToGrey8(m[x]);
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = g;
        }
    }
}

void LoadMask(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int width, int height) {
    if (!MaskReady(s) || buffer == nullptr) return;
    // A picture larger than the image is clipped to it.
    const int cols = std::clamp(width, 0, s.ImageWidth), rows = std::clamp(height, 0, s.ImageHeight);
    // Mask rows advance by the image's width even when the picture is narrower; elements beyond
    // the picture keep their values.
    const auto w = static_cast<std::size_t>(s.ImageWidth);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = buffer + y * rowStep;
        std::uint16_t* m = s.mask.MaskPlane.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < cols; ++x) {
            const std::uint32_t v = (row[x * 3] + row[x * 3 + 1] + row[x * 3 + 2]) / 3u;
            // Scaling by 256 makes the ends exact: 0 gives 0xFFFF, 1 gives 0xFE00 and 255 gives 0.
            m[x] = GreyToMask(v * 256);
        }
    }
}

void CreateImageFromMask(EngineState& s) {
    std::uint16_t* p = CurrentPixels(s);
    if (p == nullptr) return;
    const std::uint16_t* m = s.mask.MaskPlane.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i, p += 4) {
        // CreateMaskFromImage restores the extremes exactly, but a middle value comes back 0xFF
        // lower: 0x8000 becomes grey 0x7FFF and then mask 0x7F01.
        p[0] = p[1] = p[2] = MaskToGrey16(m[i]);
        p[3] = 0xFFFF;
    }
}

void CreateAlphaFromMask(EngineState& s) {
    std::uint16_t* p = CurrentPixels(s);
    if (p == nullptr) return;
    const std::uint16_t* m = s.mask.MaskPlane.data();
    const std::size_t n = s.ImagePixels();
    // Copied unchanged, so selected pixels become opaque and CreateMaskFromAlpha recovers the mask
    // without loss.
    for (std::size_t i = 0; i < n; ++i) p[i * 4 + 3] = m[i];
}

void CreateMaskFromImage(EngineState& s) {
    const std::uint16_t* p = CurrentPixels(s);
    if (p == nullptr) return;
    std::uint16_t* m = s.mask.MaskPlane.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i, p += 4) m[i] = GreyToMask((p[0] + p[1] + p[2]) / 3u);
}

void CreateMaskFromAlpha(EngineState& s) {
    const std::uint16_t* p = CurrentPixels(s);
    if (p == nullptr) return;
    std::uint16_t* m = s.mask.MaskPlane.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i) m[i] = p[i * 4 + 3];
}

// Alpha takes part in the comparison, so pixels of equal colour but different alpha count as
// different. The value is cut to its low 16 bits; -1 writes 0xFFFF.
void CreateMaskFromDiff(EngineState& s, const std::uint8_t* first, const std::uint8_t* second, int value) {
    if (!MaskReady(s) || first == nullptr || second == nullptr) return;
    std::uint16_t* m = s.mask.MaskPlane.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i, first += 4, second += 4)
        if (first[0] != second[0] || first[1] != second[1] || first[2] != second[2] || first[3] != second[3])
            m[i] = static_cast<std::uint16_t>(value);
}

// A component outside 0..255 matches nothing, as it is compared uncut with a byte. Level 0 writes
// 0xFF00 and level 255 writes 0.
void CreateMaskFromColor(EngineState& s, const std::uint8_t* rgba, int red, int green, int blue, int level) {
    SelectWhere(s, rgba, SelectionLevelValue(level),
                [=](const std::uint8_t* p) { return p[0] == red && p[1] == green && p[2] == blue; });
}

void CreateMaskFromColorRange(EngineState& s, const std::uint8_t* rgba, int red, int green, int blue, int range,
                              int level) {
    // A range of 10 gives 25, so a red of 100 accepts 75 to 125. At 100 the tolerance is 256 and
    // every colour matches an 8-bit reference; a range of -1 gives -2 and matches nothing.
    const std::int64_t t = PercentTolerance(range, 2.56);
    SelectWhere(s, rgba, SelectionLevelValue(level),
                [=](const std::uint8_t* p) { return ColourRangeMatch(p, red, green, blue, t); });
}

void CreateMaskFromLuminanceRange(EngineState& s, const std::uint8_t* rgba, int red, int green, int blue, int range,
                                  int level) {
    const std::int64_t t = PercentTolerance(range, 2.56);
    // Averaged like the pixels, so 200, 100, 0 has reference 100 and matches a mid grey of 100.
    const std::int64_t reference = (static_cast<std::int64_t>(red) + green + blue) / 3;
    SelectWhere(s, rgba, SelectionLevelValue(level),
                [=](const std::uint8_t* p) { return LuminanceRangeMatch(p, reference, t); });
}

void CreateMaskFromHueRange(EngineState& s, const std::uint8_t* rgba, int red, int green, int blue, int range,
                            int level) {
    // A range of 100 gives 180 degrees, yet pure red (hue 0) still does not match pure blue (hue
    // 240).
    const std::int64_t t = PercentTolerance(range, 1.8);
    const HSV reference = RGBToHSV(red, green, blue);
    SelectWhere(s, rgba, SelectionLevelValue(level),
                [&](const std::uint8_t* p) { return HueRangeMatch(p, reference, t); });
}

void RGBAlphaToRGB(std::uint8_t* rgb, int width, int height, const std::uint8_t* rgba) {
    if (rgb == nullptr || rgba == nullptr) return;
    kit::AlphaToGrey(rgba, rgb, PackedPixels(width, height));
}

void RGBToRGBAlpha(std::uint8_t* rgba, int width, int height, const std::uint8_t* rgb) {
    if (rgb == nullptr || rgba == nullptr) return;
    kit::GreyToAlpha(rgb, rgba, PackedPixels(width, height));
}

void ClearMasked(EngineState& s, int red, int green, int blue, int alpha) {
    std::uint16_t* p = CurrentPixels(s);
    if (p == nullptr) return;
    // Cutting to a byte keeps the blend within 32 bits: 255 x 256 x 65534 is just below 2^32.
    const std::uint32_t c[4] = {static_cast<std::uint32_t>(red) & 0xFF, static_cast<std::uint32_t>(green) & 0xFF,
                                static_cast<std::uint32_t>(blue) & 0xFF, static_cast<std::uint32_t>(alpha) & 0xFF};
    const std::size_t n = s.ImagePixels();
    if (s.mask.MaskActive == 0) {
        Clear(s, red, green, blue, alpha);
        return;
    }
    const std::uint16_t* m = s.mask.MaskPlane.data();
    for (std::size_t i = 0; i < n; ++i, p += 4) {
        if (m[i] == 0) continue;
        // Full selection takes the alpha argument too, unlike the blend below. There, a clear
        // value of 200 over 0x4000 at mask 0x8000 gives 0x8400, halfway between 0xC800 and 0x4000.
        if (m[i] == 0xFFFF) {
            for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint16_t>(c[k] << 8);
            continue;
        }
        // A partly selected pixel blends its colour and becomes opaque.
        for (int k = 0; k < 3; ++k) p[k] = MaskedClearChannel(c[k], p[k], m[i]);
        p[3] = 0xFFFF;
    }
}

void ClearMaskedAlpha(EngineState& s, int red, int green, int blue, int alpha) {
    if (CurrentPixels(s) == nullptr) return;
    if (s.mask.MaskActive == 0) {
        Clear(s, red, green, blue, alpha);
        return;
    }
    if (!MakeWorkingCopy(s)) return;
    WorkingCopyScope scope(s);
    std::uint8_t* copy = s.processing.SrcBuffer32.data();
    const auto stride = static_cast<std::ptrdiff_t>(s.ImageWidth) * 4;
    if (s.layers.CurrentLayer == 1) {
        // The background: the colour lands through the mask on all four channels.
        ClearRGBA32(s, copy, stride, red, green, blue, alpha);
        WriteBackWorkingCopy(s);
        return;
    }
    // Other layers: what the mask selects becomes transparent in the proportion it is
    // selected, by the weight of the inverted mask on the alpha, and returns to the layer
    // through 8 bits; the mask itself is not touched. Protected pixels (those the 8-bit
    // weight leaves whole) are not written at all: the weight's (255 x A) >> 8 would take 1
    // from an opaque pixel at every call, and neither the trip through 8 bits nor the
    // recolouring of transparent pixels should reach pixels the mask protects.
    const std::uint16_t* m = s.mask.MaskPlane.data();
    std::uint16_t* layer = s.layers.CurrentSlot->Pixels.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i) {
        // 0xFF is the last value whose inverse keeps a high byte of 255; 0x100 inverts to 0xFEFF,
        // weight 254.
        if (m[i] <= 0xFF) continue;
        // At mask 0x8000 the weight is 127, so an alpha of 200 becomes (127 x 200) >> 8 = 99,
        // stored in the layer as 0x6300.
        copy[i * 4 + 3] = MaskedAlpha(static_cast<std::uint16_t>(0xFFFF - m[i]), copy[i * 4 + 3]);
        std::uint16_t* p = layer + i * 4;
        for (std::size_t c = 0; c < 4; ++c) p[c] = static_cast<std::uint16_t>(copy[i * 4 + c] << 8);
        // What ended transparent takes the clear colour, as ORV_SetColorAlpha gives it.
        if (p[3] < 256) {
            // Times 257 fills the whole 16-bit range, 255 becoming 0xFFFF, where the shift above
            // would give 0xFF00. The alpha argument plays no part on this path.
            p[0] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(red) * 257u);
            p[1] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(green) * 257u);
            p[2] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(blue) * 257u);
            p[3] = 0;
        }
    }
}

}  // namespace orv
