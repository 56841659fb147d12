// GIF reader (not yet written).
#include "kit/codecs/codecs.h"

namespace orv::kit {

std::optional<OwnedImage> DecodeGIF(Bytes, const DecodeLimits&) { return std::nullopt; }

}  // namespace orv::kit
