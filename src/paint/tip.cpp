/*
 * Builds the shape of a dab: a 16-bit tip plane and a set of byte maps with grit, laid out in rows
 * ToolSide cells apart. SetTool seeds the generator, stores the description and, when the buffers
 * are ready, fills the grit maps before the tip. The scatter and the grit picture both draw from
 * s.random, so seeding first makes the same seed, settings and noise tables give the same grit.
 * Pictures are optional: the scatter and the disc are what remains when one is absent or unusable.
 */
#include "paint/tip.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/random.h"
#include "paint/mix_modes.h"
#include "paint/tool_settings.h"

namespace orv {

// Larger buffers than needed pass as well. A side of 100 asks for 10000 tip cells, 125 * 125 =
// 15625 bytes in each grit map and 40000 blend elements.
bool ToolBuffersReady(const EngineState& s) {
    const std::size_t side = ToolSide(s);
    const std::size_t gritBytes = (side + kGritMargin) * (side + kGritMargin);
    if (!s.tip.TipPlane.present() || s.tip.TipPlane.size() < side * side) return false;
    for (const auto& map : s.tip.GritMaps)
        if (!map.present() || map.size() < gritBytes) return false;
    if (!s.BlendBuffer.Pixels.present() || s.BlendBuffer.Pixels.size() < side * side * 4) return false;
    return s.tool.Size >= 0 && static_cast<std::size_t>(s.tool.Size) <= side;
}

std::uint16_t TipValue(double v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 65535) return 0xFFFF;
    // The tests above keep this cast in range, since converting an out-of-range double to an
    // integer is undefined. Fractions are cut: 1.9 stores 1.
    return static_cast<std::uint16_t>(v);
}

namespace {

// Reads a noise table as a ring, so that a long scatter row or a large grit size that runs
// past the end continues from the start instead of leaving the table.
class NoiseReader {
  public:
    NoiseReader(const RandomByteArray& table, std::int64_t start) : data_(table.data.data()), size_(table.data.size()) {
        const auto n = static_cast<std::int64_t>(size_);
        // The second remainder brings a negative start into the table: with n = 10, a start of -3
        // becomes 7. The table must not be empty, which BuildGritScatter checks before it makes a
        // reader.
        position_ = static_cast<std::size_t>(((start % n) + n) % n);
    }
    std::uint8_t Next() {
        const std::uint8_t v = data_[position_];
        if (++position_ == size_) position_ = 0;
        return v;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace

void BuildGritScatter(EngineState& s) {
    const int g = s.tool.GritSize;
    if (g <= 0) return;
    const RandomByteArray& A = s.random.RandomArrayA;
    const RandomByteArray& B = s.random.RandomArrayB;
    if (A.data.size() == 0 || B.data.size() == 0) return;
    const std::size_t side = ToolSide(s);
    const int square = s.tool.Size + kGritMargin;  // n + 25 rows and columns get grain
    const std::int64_t lengthA = static_cast<std::int64_t>(A.data.size());
    // Whole-number strides turn a draw into a start position: 1000000 bytes and a grit size of 10
    // give (1000000 - 20) / 32767 = 30, so a draw of 1000 starts at byte 30000. A grit size too
    // large for the table makes the stride negative, which the ring absorbs.
    const std::int64_t strideA = (lengthA - 2 * static_cast<std::int64_t>(g)) / 32767;
    const std::int64_t strideB = (lengthA - static_cast<std::int64_t>(g)) / 32767;
    for (int k = 0; k < kGritMapCount; ++k) {
        s.tip.GritInUse = GritCursor{k, 0};
        std::uint8_t* map = s.tip.GritMaps[static_cast<std::size_t>(k)].data();
        // Cells and pixels that get no grain keep this 255.
        std::memset(map, 255, (side + kGritMargin) * (side + kGritMargin));
        for (std::int64_t r0 = 0; r0 < square; r0 += g) {
            NoiseReader a(A, Draw(s.random) * strideA);
            NoiseReader b(B, Draw(s.random) * strideB);
            for (std::int64_t c0 = 0; c0 < square; c0 += g) {
                // Coverage is a threshold on a noise byte: 64 lets bytes 0 to 63 through, 0 leaves
                // the map without grain and 256 fills all cells. A skipped cell takes no byte from
                // b, so the next grain gets it.
                if (a.Next() >= s.tool.GritCoverage) continue;
                const std::uint8_t grain = b.Next();
                for (std::int64_t i = 0; i < g; ++i) {
                    if (r0 + i >= square) break;
                    std::uint8_t* row = map + static_cast<std::size_t>(r0 + i) * side;
                    for (std::int64_t j = 0; j < g && c0 + j < square; ++j)
                        if (a.Next() < s.tool.GritFill) row[c0 + j] = grain;
                }
            }
        }
    }
    s.tool.DrawingLengthLeft = s.tool.DrawingLength;
}

void BuildDiscTip(EngineState& s) {
    const ToolSettings& t = s.tool;
    const std::size_t side = ToolSide(s);
    if (side == 0) return;  // an empty tool buffer holds no tip (and its plane no array)
    std::uint16_t* plane = s.tip.TipPlane.data();
    // Clears the whole plane, not just Size rows, so nothing of a larger earlier tip remains
    // around the new one.
    std::memset(plane, 0, side * side * sizeof(std::uint16_t));
    const int n = t.Size;
    const float radius = static_cast<float>(n) * 0.5f;
    const int centre = n / 2;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const double dx = x - centre, dy = y - centre;
            // The distance is cut to whole pixels before the test. With Size 5 the corner cell
            // lies sqrt(8) = 2.83 from the centre, cut to 2, which is below the radius of 2.5, so
            // it belongs to the disc.
            const float d = static_cast<float>(static_cast<int>(std::sqrt(dx * dx + dy * dy)));
            if (!(d < radius)) continue;
            float v = 65535.0f;
            if (t.Softness > 0) {
                // Softness 255 spreads the falloff over the whole radius. Softness 51 with a
                // radius of 50 gives a rim of about 10, so a cell at distance 45 gets about half
                // of 65535.
                const float soft = static_cast<float>(t.Softness) * (1.0f / 255.0f) * radius;
                const float inner = radius - soft;
                if (d > inner) {
                    v = (soft - (d - inner)) / soft * 65535.0f;
                    if (v < 0) v = 0;
                    if (v > 65535.0f) v = 65535.0f;
                }
            }
            // Inversion happens inside the disc alone, since cells beyond the radius were skipped
            // and stay 0.
            if (t.InvertTip != 0) v = static_cast<float>(std::abs(static_cast<int>(v - 65535.0f)));
            plane[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)] = TipValue(v * t.TipStrength);
        }
    }
}

namespace {

// The tests run left to right, so path[1] is read only when path[0] is not the terminator.
bool NamesPicture(const char* path) { return path != nullptr && path[0] != '\0' && path[1] != '\0'; }

}  // namespace

void SetTool(EngineState& s, const ToolDescription& d) {
    ToolSettings& t = s.tool;
    SeedGenerator(s.random, s.random.RandomSeed);
    t.TipStrength = d.tipStrength;
    t.GritSize = d.gritSize;
    t.GritCoverage = d.gritCoverage;
    t.GritFill = d.gritFill;
    t.Softness = static_cast<std::uint8_t>(d.softness);
    t.ColorVary = d.colorVary;
    t.DrawingLength = d.drawingLength;
    t.BlendStrength = d.blendStrength;
    t.BlendPrimaryColorStrength = d.blendPrimaryColorStrength;
    t.BlendRemix = static_cast<std::uint8_t>(d.blendRemix);
    t.InvertTip = static_cast<std::uint8_t>(d.invertTip);
    t.MixMode = kMixModeNormal;
    // Without ready buffers the description is still stored, but the maps and the tip stay as they
    // were.
    if (ToolBuffersReady(s)) {
        BuildGritScatter(s);
        if (NamesPicture(d.gritPicture)) BuildGritPicture(s, d.gritPicture);
        // The disc is built when no tip picture is named or when the named one could not be used.
        if (!NamesPicture(d.tipPicture) || !BuildTipPicture(s, d.tipPicture, d.tipEffectValue)) BuildDiscTip(s);
    }
    // The strength is already stored; this call is for the inverse derived from it.
    SetBlendStrength(t, t.BlendStrength);
    SetBlendPrimaryColorStrength(t, t.BlendPrimaryColorStrength);
    ClearOneShotSwitches(t);
}

}  // namespace orv
