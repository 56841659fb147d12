// The compression options of a new movie, which the user picks in the system's dialog where
// there is one. Linux has no such dialog: the choice comes from the ORV_AVI_COMPRESSION
// environment setting, read at each choice:
//   unset, empty or "uncompressed"  full frames, uncompressed (the default)
//   "mjpeg" or "mjpeg:Q"            Motion JPEG of quality Q (1..100; 75 without it)
//   "cancel"                        the user cancels the dialog
// Any other value counts as the default.
#pragma once

#include <optional>

namespace orv::os {

inline constexpr const char* kVideoCompressionSetting = "ORV_AVI_COMPRESSION";

enum class VideoCodec { Uncompressed, MotionJpeg };

struct VideoCompression {
    VideoCodec codec = VideoCodec::Uncompressed;
    int quality = 75;
};

// The user's choice for a movie made for `hostWindow` (the parent of a dialog); none when the
// user cancels.
std::optional<VideoCompression> ChooseVideoCompression(void* hostWindow);

// The choice a setting's text names (null as unset); exposed for tests.
std::optional<VideoCompression> ParseVideoCompression(const char* setting);

}  // namespace orv::os
