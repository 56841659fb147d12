// The blend-mode names and their kinds. One table, indexed by BlendKind, read by the name
// lookup, the compositor's dispatch and the tests.
#pragma once

#include <array>
#include <string_view>

#include "kit/named_table.h"

namespace orv {

// The blend kinds, numbered as the names below are ordered: a layer stores its kind as this
// number. Kinds 1 to 19 have a colour rule, 20 to 36 shape the alpha.
enum class BlendKind : int {
    Normal,  // 0
    Multiply,
    Screen,
    Darken,
    Lighten,
    Difference,
    Negation,
    Exclusion,
    Overlay,
    HardLight,
    SoftLight,
    Dodge,
    Burn,
    Reflect,
    Glow,
    Add,
    Subtract,
    Texturize,
    Texturize2,
    Texturize3,   // 19
    AlphaFilter,  // 20
    AlphaBlackOutline,
    AlphaOutlineTint1,
    AlphaOutlineTint2,
    AlphaInvert,
    AlphaShader,
    AlphaShaderColor,
    AlphaShaderTexture2,
    AlphaHighlightTexture2,
    AlphaSmooth,
    AlphaSmoothLum,
    AlphaSmoothLum2,
    AlphaOverlayOutline,
    AlphaHighlight,
    LayerMask,  // 34
    LuminanceAlpha,
    LuminanceAlphaInvert,  // 36
};

inline constexpr int kBlendKindCount = 37;
static_assert(static_cast<int>(BlendKind::LuminanceAlphaInvert) == kBlendKindCount - 1);

// Whether a stored kind number is `kind`.
constexpr bool IsKind(int number, BlendKind kind) { return number == static_cast<int>(kind); }

inline constexpr std::array<std::string_view, kBlendKindCount> kBlendNames = {
    "Normal",                    // 0
    "Multiply",                  // 1
    "Screen",                    // 2
    "Darken",                    // 3
    "Lighten",                   // 4
    "Difference",                // 5
    "Negation",                  // 6
    "Exclusion",                 // 7
    "Overlay",                   // 8
    "Hard Light",                // 9
    "Soft Light",                // 10
    "Dodge",                     // 11
    "Burn",                      // 12
    "Reflect",                   // 13
    "Glow",                      // 14
    "Add",                       // 15
    "Subtract",                  // 16
    "Texturize",                 // 17
    "Texturize2",                // 18
    "Texturize3",                // 19
    "Alpha Filter",              // 20
    "Alpha Black Outline",       // 21
    "Alpha Outline Tint 1",      // 22
    "Alpha Outline Tint 2",      // 23
    "Alpha Invert",              // 24
    "Alpha Shader",              // 25
    "Alpha Shader Color",        // 26
    "Alpha Shader Texture2",     // 27
    "Alpha Highlight Texture2",  // 28
    "Alpha Smooth",              // 29
    "Alpha Smooth Lum",          // 30
    "Alpha Smooth Lum2",         // 31
    "Alpha Overlay Outline",     // 32
    "Alpha Highlight",           // 33
    "Layer Mask",                // 34
    "Luminance Alpha",           // 35
    "Luminance Alpha Invert",    // 36
};

static_assert(kBlendNames[static_cast<std::size_t>(BlendKind::Texturize3)] == "Texturize3" &&
              kBlendNames[static_cast<std::size_t>(BlendKind::AlphaFilter)] == "Alpha Filter" &&
              kBlendNames[static_cast<std::size_t>(BlendKind::LayerMask)] == "Layer Mask");

// Exact, case-sensitive comparison of the whole name. A name that is none or not in the
// table selects "Normal".
constexpr int BlendKindOfName(const char* name) {
    const std::string_view* found = kit::FindNamed(kBlendNames, name);
    return found == nullptr ? 0 : static_cast<int>(kit::PositionIn(kBlendNames, found));
}

}  // namespace orv
