// The compression choice from the environment, in place of a dialog.
#include <cstdlib>
#include <cstring>

#include "os/video_compression.h"

namespace orv::os {

std::optional<VideoCompression> ParseVideoCompression(const char* setting) {
    VideoCompression choice;
    if (setting == nullptr) return choice;
    if (std::strcmp(setting, "cancel") == 0) return std::nullopt;
    // Only the prefix is compared: "mjpegs" gets past here, but matches neither branch below and
    // stays uncompressed.
    if (std::strncmp(setting, "mjpeg", 5) != 0) return choice;
    const char* rest = setting + 5;
    if (*rest == '\0') {
        choice.codec = VideoCodec::MotionJpeg;
    } else if (*rest == ':') {
        char* end = nullptr;
        const long quality = std::strtol(rest + 1, &end, 10);
        // The number must be present, fill the rest of the text and be in range before it is
        // narrowed: "mjpeg:90" gives 90, while "mjpeg:", "mjpeg:90x" and "mjpeg:101" give
        // uncompressed frames, not Motion JPEG at 75.
        if (end != rest + 1 && *end == '\0' && quality >= 1 && quality <= 100) {
            choice.codec = VideoCodec::MotionJpeg;
            choice.quality = static_cast<int>(quality);
        }
    }
    return choice;
}

std::optional<VideoCompression> ChooseVideoCompression(void*) {
    return ParseVideoCompression(std::getenv(kVideoCompressionSetting));
}

}  // namespace orv::os
