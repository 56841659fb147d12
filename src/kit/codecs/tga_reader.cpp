// TGA reader (not yet written).
#include "kit/codecs/codecs.h"

namespace orv::kit {

std::optional<OwnedImage> DecodeTGA(Bytes, const DecodeLimits&) { return std::nullopt; }

}  // namespace orv::kit
