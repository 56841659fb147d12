// The tool the host last described: size, colour, opacity, grit, variation, smearing, mix mode
// and the one-shot switches. Setters store; the dab renderer reads.
#pragma once

#include <array>
#include <cstdint>

#include "engine/random.h"

namespace orv {

struct EngineState;

inline constexpr int kMaxToolSize = 1000;

struct Color64 {
    std::uint16_t R = 0, G = 0, B = 0, A = 0;
};

struct ToolSettings {
    int Size = 0;
    int ScaleSize = 0;
    std::array<int, kMaxToolSize> ScaleTable{};
    int Density = 0;
    int Alpha = 0;
    int AlphaScale = 0;
    Color64 Color;
    // Stored by channel: the four R values (colours 0..3), then G, then B, then A.
    std::array<std::uint16_t, 16> ColorBanks{};
    int ColorVary = 0;
    int PixColorVary = 0;
    int PixLumVary = 0;
    int BlendStrength = 0;
    int BlendInverse = 0;
    int BlendPrimaryColorStrength = 0;
    int PrimaryInverse = 0;
    std::uint8_t BlendRemix = 0;
    int MixMode = 0;
    int MixAmount = 0;
    int MixInverse = 0;
    int MixShift = 0;
    int ImageBrushMode = 0;
    int SolidBrushMode = 0;
    int RotateBrushMode = 0;
    float RotateSin = 0.0f;
    float RotateCos = 0.0f;
    float TipStrength = 0.0f;
    int GritSize = 0;
    int GritCoverage = 0;
    int GritFill = 0;
    std::uint8_t Softness = 0;
    std::uint8_t InvertTip = 0;
    int DrawingLength = 0;
    int DrawingLengthLeft = 0;
    std::uint8_t TempDisableBlend = 0;
    std::uint8_t MaskMakerOn = 0;
    std::uint8_t EraseModeOn = 0;
    // The per-pixel variation tables, each built for 3 * ToolBufferSize elements.
    RandomByteArray ColorVaryTable;  // modulus 1000
    RandomByteArray LumVaryTable;    // modulus 256
    int ColorVaryTableBuiltFor = 0;
    int LumVaryTableBuiltFor = 0;
};

// The setters. Each stores what the host passes, with the derived values; none can fail
// except the variation-table builds, which report through MakeRandArrayByte.
void SetSize(ToolSettings& t, int size);  // size above kMaxToolSize stores kMaxToolSize
void SetScaleSize(ToolSettings& t, int size);
void SetColor(ToolSettings& t, int red, int green, int blue);
void SetColorBanks(ToolSettings& t, const int (&rgb)[12]);
void SetBlendStrength(ToolSettings& t, int value);
void SetBlendPrimaryColorStrength(ToolSettings& t, int value);
void SetAlpha(ToolSettings& t, int percent);
void SetRotateBrushMode(ToolSettings& t, int mode, int degrees);
void SetMixMode(ToolSettings& t, int mode, int amount);
void SetPixColorVary(EngineState& s, int value);
void SetPixLumVary(EngineState& s, int value);
void ClearOneShotSwitches(ToolSettings& t);

// 8-bit host value to the 16-bit channel of the tool colour: the low byte shifted left by 8.
constexpr std::uint16_t ToolChannel(int value) { return static_cast<std::uint16_t>((value & 0xFF) << 8); }

}  // namespace orv
