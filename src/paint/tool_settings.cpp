/*
 * Stores what the host says about the tool and computes the values derived from it: inverses,
 * rotation factors, scaled opacity and the table that resamples the tip. The setters work on
 * ToolSettings alone, except the two variation setters, which need the engine state because their
 * tables are sized from ToolBufferSize. SetSize has to come before SetScaleSize, since it resets
 * the scaling that the other derives from Size.
 */
#include "paint/tool_settings.h"

#include <cmath>
#include <cstdint>

#include "engine/engine_state.h"

namespace orv {

namespace {

// 256 - value without signed overflow for any int.
int Complement(int full, int value) {
    // A value above full gives a negative result: 256 and 300 give -44.
    return static_cast<int>(static_cast<std::uint32_t>(full) - static_cast<std::uint32_t>(value));
}

// Builds a variation table for 3 * ToolBufferSize elements unless it was last built for
// that count.
void BuildVariationTable(EngineState& s, RandomByteArray& table, int& builtFor, int modulus) {
    const std::int64_t wanted = 3 * static_cast<std::int64_t>(s.ToolBufferSize > 0 ? s.ToolBufferSize : 0);
    // The product is formed in 64 bits and capped before it is narrowed. A buffer side of 200 asks
    // for 600 elements.
    const int count = wanted > INT32_MAX ? INT32_MAX : static_cast<int>(wanted);
    if (count == builtFor) return;
    DeleteRandArrayBtye(s, table);
    MakeRandArrayByte(s, table, modulus, count);
    // A failed build (reported by MakeRandArrayByte) is tried again by the next call.
    if (table.data.present() && table.count == count) builtFor = count;
}

}  // namespace

void SetSize(ToolSettings& t, int size) {
    if (size > kMaxToolSize) size = kMaxToolSize;
    t.Size = size;
    t.ScaleSize = size;
    // An identity table: a new size drops any earlier scaling. A size of 0 or less is stored but
    // writes no entries.
    for (int i = 0; i < size; ++i) t.ScaleTable[static_cast<std::size_t>(i)] = i;
}

void SetScaleSize(ToolSettings& t, int size) {
    int n = size;
    if (n < 1) n = 1;
    if (n > t.Size) n = t.Size;
    // The upper limit is 999, so a tool of Size 1000 cannot be scaled to its full 1000. With Size
    // 0 the clamp above gives 0, and the return below avoids dividing by it.
    if (n >= kMaxToolSize) n = kMaxToolSize - 1;
    t.ScaleSize = n;
    if (n <= 0) return;
    // Nearest-neighbour resampling of the tip: single-precision step, double position.
    const float step = static_cast<float>(static_cast<double>(t.Size) / n);
    // Starts half a step in, to sample the middle of each span: Size 10 scaled to 4 steps by 2.5
    // through 1.25, 3.75, 6.25 and 8.75, giving entries 1, 3, 6 and 8.
    double position = (static_cast<double>(t.Size) / n) * 0.5;
    for (int i = 0; i < n; ++i) {
        t.ScaleTable[static_cast<std::size_t>(i)] = static_cast<int>(position);
        position = position + step;
    }
}

void SetColor(ToolSettings& t, int red, int green, int blue) {
    t.Color = Color64{ToolChannel(red), ToolChannel(green), ToolChannel(blue), 0xFFFF};
}

void SetColorBanks(ToolSettings& t, const int (&rgb)[12]) {
    for (int k = 0; k < 4; ++k) {
        // The input is grouped by colour and the bank by channel: the green of colour 1 moves from
        // rgb[4] to entry 5.
        t.ColorBanks[static_cast<std::size_t>(k)] = ToolChannel(rgb[k * 3]);
        t.ColorBanks[static_cast<std::size_t>(4 + k)] = ToolChannel(rgb[k * 3 + 1]);
        t.ColorBanks[static_cast<std::size_t>(8 + k)] = ToolChannel(rgb[k * 3 + 2]);
        t.ColorBanks[static_cast<std::size_t>(12 + k)] = 0xFFFF;
    }
}

void SetBlendStrength(ToolSettings& t, int value) {
    t.BlendStrength = value;
    // A value of 0 or less keeps the previous inverse, so readers must check the strength before
    // using it.
    if (value > 0) t.BlendInverse = Complement(256, value);
}

void SetBlendPrimaryColorStrength(ToolSettings& t, int value) {
    t.BlendPrimaryColorStrength = value;
    if (value > 0) t.PrimaryInverse = Complement(256, value);
}

void SetAlpha(ToolSettings& t, int percent) {
    t.Alpha = percent;
    // 100 percent becomes 128 and 50 becomes 64.
    t.AlphaScale = static_cast<int>(percent * 1.28);  // |percent * 1.28| < 2^31: always in range
}

void SetRotateBrushMode(ToolSettings& t, int mode, int degrees) {
    t.RotateBrushMode = mode;
    // The angle uses 3.14159 rather than a more precise pi: it is part of the brush's look.
    const double radians = degrees * 0.005555555555555556 * 3.14159;
    t.RotateSin = static_cast<float>(std::sin(radians));
    t.RotateCos = static_cast<float>(std::cos(static_cast<float>(radians)));
}

void SetMixMode(ToolSettings& t, int mode, int amount) {
    t.MixMode = mode;
    t.MixAmount = amount;
    t.MixInverse = Complement(255, amount);
    // Centres the amount on 127: 127 gives a shift of 0, 191 gives 8 and 63 gives -8.
    const double x = (static_cast<double>(amount) - 127) * 0.007874015748031496;
    t.MixShift = static_cast<int>(x * 16);  // |x * 16| < 2^29 for every int amount
}

void SetPixColorVary(EngineState& s, int value) {
    s.tool.PixColorVary = value;
    // Turning the variation off keeps the table, so turning it on again at the same buffer size
    // costs no rebuild.
    if (value > 0) BuildVariationTable(s, s.tool.ColorVaryTable, s.tool.ColorVaryTableBuiltFor, 1000);
}

void SetPixLumVary(EngineState& s, int value) {
    s.tool.PixLumVary = value;
    if (value > 0) BuildVariationTable(s, s.tool.LumVaryTable, s.tool.LumVaryTableBuiltFor, 256);
}

void ClearOneShotSwitches(ToolSettings& t) {
    t.TempDisableBlend = 0;
    t.MaskMakerOn = 0;
    t.EraseModeOn = 0;
}

}  // namespace orv
