#include "exchange/file_read.h"

#include <array>
#include <cmath>
#include <cstring>

#include "exchange/staging.h"
#include "kit/file_type.h"
#include "kit/image_read.h"
#include "kit/metafile.h"

namespace orv {

namespace {

bool IsMetafile(kit::FileType t) { return t == kit::FileType::WMF || t == kit::FileType::EMF; }

// A metafile rendered as RGB24 at the size the rules above give, or none.
std::optional<kit::OwnedImage> RenderMetafile(const EngineState& s, const char* path) {
    // Without an image there is no canvas size to ask for: the metafile's own size then.
    const int width = s.ImageExists ? s.ImageWidth : 0, height = s.ImageExists ? s.ImageHeight : 0;
    return kit::ReadMetafile(path, width, height, PaintingColorValue(s));
}

// Every pixel of a rendered metafile is opaque.
void OpaqueRGBA(const kit::OwnedImage& rgb, std::uint8_t* out) {
    const std::size_t pixels = static_cast<std::size_t>(rgb.width) * static_cast<std::size_t>(rgb.height);
    const std::uint8_t* in = rgb.pixels.data();
    for (std::size_t i = 0; i < pixels; ++i, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
    }
}

// The picture of any file as RGBA32 (or RGB24) at the size the rules above give, or none.
std::optional<kit::OwnedImage> DecodeForEngine(const EngineState& s, const char* path, int bytesPerPixel) {
    if (IsMetafile(kit::GuessFileTypeOfFile(path))) {
        auto rgb = RenderMetafile(s, path);
        if (!rgb || bytesPerPixel == 3) return rgb;
        kit::OwnedImage rgba = kit::NewRGBAImage(rgb->width, rgb->height);
        OpaqueRGBA(*rgb, rgba.pixels.data());
        return rgba;
    }
    return bytesPerPixel == 3 ? kit::ReadImageToRGB(path) : kit::ReadImageToRGBA(path);
}

// How a kind's resolution record becomes dots per inch: the factor for each unit code the
// kind knows (0 means "the value unchanged"); any other unit gives 72.
struct UnitRule {
    kit::FileType type;
    std::int32_t unit;
    double factor;
};

constexpr std::array<UnitRule, 9> kUnitRules{{
    {kit::FileType::BMP, 1, 2.5400000025908},
    {kit::FileType::BMP, 2, 0.025400000025908},
    {kit::FileType::JPEG, 1, 0.0},
    {kit::FileType::JPEG, 2, 2.5400000025908},
    {kit::FileType::PNG, 1, 0.025400000025908},
    {kit::FileType::TIFF, 2, 0.0},
    {kit::FileType::TIFF, 3, 2.5400000025908},
    {kit::FileType::PSD, 2, 0.0},
    {kit::FileType::PSD, 3, 2.5400000025908},
}};

// The standard resolutions and the distance within which a value snaps to each.
constexpr std::array<int, 7> kStandardDPI{72, 96, 150, 200, 300, 450, 600};

}  // namespace

std::uint32_t PaintingColorValue(const EngineState& s) {
    const Color64& c = s.tool.Color;
    return static_cast<std::uint32_t>(c.R >> 8) | static_cast<std::uint32_t>(c.G >> 8) << 8 |
        static_cast<std::uint32_t>(c.B >> 8) << 16;
}

bool ReadFromFile(EngineState& s, const char* path) {
    if (IsMetafile(kit::GuessFileTypeOfFile(path))) {
        auto rgb = RenderMetafile(s, path);
        if (!rgb) return false;
        CreateNewRGBA(s, rgb->width, rgb->height);
        if (!HasNewRGBA(s)) return false;
        OpaqueRGBA(*rgb, s.NewRGBA.pixels.data());
        return true;
    }
    // A decoded picture is already the staging picture's form: it becomes the staging picture,
    // rather than being copied into a second whole-picture buffer.
    auto picture = kit::ReadImageToRGBA(path);
    if (!picture) return false;
    AdoptNewRGBA(s, std::move(*picture));
    return true;
}

bool ReadFromFileIntoBuffer(EngineState& s, std::uint8_t* buffer, int width, int height, const char* path,
                            int bytesPerPixel) {
    if (buffer == nullptr || path == nullptr) return false;
    auto picture = DecodeForEngine(s, path, bytesPerPixel);
    if (!picture || picture->width != width || picture->height != height) return false;
    std::memcpy(buffer, picture->pixels.data(), picture->pixels.size());
    return true;
}

int SnapToStandardDPI(std::int64_t dpi) {
    for (int standard : kStandardDPI)
        if (dpi >= standard - 1 && dpi <= standard + 1) return standard;
    return 72;
}

int GetDPIFromFile(const char* path) {
    const kit::FileType type = kit::GuessFileTypeOfFile(path);
    bool known = false;
    for (const UnitRule& rule : kUnitRules) known = known || rule.type == type;
    if (!known) return 72;
    auto bytes = kit::ReadFileBytes(path);
    if (!bytes) return 72;
    const auto record = kit::ReadResolution(type, kit::Bytes(bytes->data(), bytes->size()));
    if (!record) return 72;
    for (const UnitRule& rule : kUnitRules) {
        if (rule.type != type || rule.unit != record->unit) continue;
        if (rule.factor == 0.0) return SnapToStandardDPI(record->resolution);
        // Double precision, truncated toward zero; every product of a 32-bit value fits in int64.
        return SnapToStandardDPI(static_cast<std::int64_t>(std::trunc(record->resolution * rule.factor)));
    }
    return 72;
}

}  // namespace orv
