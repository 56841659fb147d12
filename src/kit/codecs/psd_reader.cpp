// PSD reader (not yet written).
#include "kit/codecs/codecs.h"

namespace orv::kit {

std::optional<OwnedImage> DecodePSD(Bytes, const DecodeLimits&) { return std::nullopt; }

}  // namespace orv::kit
namespace orv::kit {
std::optional<ResolutionRecord> ReadPSDResolution(Bytes) { return std::nullopt; }
}
