// TIFF reader (not yet written).
#include "kit/codecs/codecs.h"

namespace orv::kit {

std::optional<OwnedImage> DecodeTIFF(Bytes, const DecodeLimits&) { return std::nullopt; }

}  // namespace orv::kit
namespace orv::kit {
std::optional<ResolutionRecord> ReadTIFFResolution(Bytes) { return std::nullopt; }
}
