// The compression options of a new movie, which the user picks in the system's dialog where
// there is one. Linux has no such dialog: the choice comes from the ORV_AVI_COMPRESSION
// environment setting, read at each choice:
//   unset, empty or "uncompressed"  full frames, uncompressed (the default)
//   "mjpeg" or "mjpeg:Q"            Motion JPEG of quality Q (1..100; 75 without it)
//   "cancel"                        the user cancels the dialog
// Any other value counts as the default.
//
// On Windows the choice is made in Video for Windows' compression dialog (AVISaveOptions of
// AVIFIL32.dll, loaded when a movie is made), over the host's window. Our writer writes full
// frames or Motion JPEG: choosing the Motion JPEG compressor ("MJPG") gives Motion JPEG at the
// dialog's quality, any other choice full frames. Without Video for Windows (or when its
// dialog cannot be set up) the choice is the default.
#pragma once

#include <cstdint>
#include <optional>

namespace orv::os {

#if !defined(_WIN32)
inline constexpr const char* kVideoCompressionSetting = "ORV_AVI_COMPRESSION";
#endif

enum class VideoCodec { Uncompressed, MotionJpeg };

struct VideoCompression {
    VideoCodec codec = VideoCodec::Uncompressed;
    int quality = 75;
};

// The user's choice for a movie made for `hostWindow` (the parent of a dialog); none when the
// user cancels.
std::optional<VideoCompression> ChooseVideoCompression(void* hostWindow);

#if defined(_WIN32)
// The choice the dialog's compressor (its four-character code) and quality (0..10000, or -1
// for the compressor's default) give; exposed for tests.
VideoCompression CompressionFromOptions(std::uint32_t handler, std::int32_t quality);
#else
// The choice a setting's text names (null as unset); exposed for tests.
std::optional<VideoCompression> ParseVideoCompression(const char* setting);
#endif

}  // namespace orv::os
