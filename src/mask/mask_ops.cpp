#include "mask/mask_ops.h"

#include <algorithm>

namespace orv {

bool MaskReady(const EngineState& s) { return s.mask.MaskPlane.size() >= s.ImagePixels() && s.mask.MaskPlane.present(); }

void EnableMask(EngineState& s, int enable) { s.mask.MaskActive = (enable & 0xFF) != 0 ? 1 : 0; }

void ClearMask(EngineState& s, int red, int green, int blue) {
    if (!MaskReady(s)) return;
    const long long grey = (static_cast<long long>(red) + green + blue) / 3;
    const std::uint16_t m = grey < 0 ? 0xFFFF : GreyToMask(static_cast<std::uint32_t>(std::min<long long>(grey, 0xFFFFFF)));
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
            const std::uint8_t g = MaskToGrey8(m[x]);
            row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = g;
        }
    }
}

void LoadMask(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int width, int height) {
    if (!MaskReady(s) || buffer == nullptr) return;
    // A picture larger than the image is clipped to it.
    const int cols = std::clamp(width, 0, s.ImageWidth), rows = std::clamp(height, 0, s.ImageHeight);
    const auto w = static_cast<std::size_t>(s.ImageWidth);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = buffer + y * rowStep;
        std::uint16_t* m = s.mask.MaskPlane.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < cols; ++x) {
            const std::uint32_t v = (row[x * 3] + row[x * 3 + 1] + row[x * 3 + 2]) / 3u;
            m[x] = GreyToMask(v * 256);
        }
    }
}

}  // namespace orv
