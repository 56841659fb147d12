#include "kit/metafile.h"

#include "kit/image_read.h"

namespace orv::kit {

std::optional<OwnedImage> RenderMetafile(Bytes, int, int, std::uint32_t, const DecodeLimits&) { return std::nullopt; }

std::optional<OwnedImage> RenderMetafileToRGBA(Bytes, int, int, std::uint32_t, const DecodeLimits&) { return std::nullopt; }

std::optional<OwnedImage> ReadMetafile(const char*, int, int, std::uint32_t) { return std::nullopt; }

}  // namespace orv::kit
