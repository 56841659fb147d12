// The AVI writer on its own: the byte limit that keeps a movie within AVI 1.0, the headers'
// counts, and the formats it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/avi_file.h"
#include "support/movie_tools.h"

namespace orv::kit {
namespace {

namespace fs = std::filesystem;

std::string ScratchPath(const std::string& name) {
    return (fs::temp_directory_path() / ("orv_avikit_" + std::to_string(::getpid()) + "_" + name)).string();
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(AviFile, AFrameThatWouldPassTheByteLimitIsRefusedAndTheMovieStaysWhole) {
    const std::string path = ScratchPath("limit.avi");
    const int w = 16, h = 16;  // 768 bytes a frame, 776 with its chunk header
    const std::vector<std::uint8_t> bits(AviFrameBytes(w, h), 0x80);
    // Headers 224, three frames 3 x 776, the index 8 + 3 x 16: 2608 bytes.
    AviFile movie(path.c_str(), 2608);
    ASSERT_TRUE(movie.Begin({w, h, AviCodec::Uncompressed, 75, 1, 25}));
    for (int f = 0; f < 3; ++f) EXPECT_EQ(movie.AddFrame(bits), AviFrameResult::Written);
    EXPECT_EQ(movie.AddFrame(bits), AviFrameResult::Refused);
    EXPECT_EQ(movie.frames(), 3u);
    ASSERT_TRUE(movie.Finish());
    const std::vector<std::uint8_t> file = test::FileBytes(path);
    EXPECT_EQ(file.size(), 2608u);
    EXPECT_EQ(Le32(file, 4), file.size() - 8);  // RIFF size
    EXPECT_EQ(Le32(file, 48), 3u);              // frames in the main header
    EXPECT_EQ(Le32(file, 140), 3u);             // and in the stream header
    const test::MovieInfo info = test::ProbeMovie(path);
    EXPECT_EQ(info.frames, 3);
    EXPECT_EQ(test::DecodeMovie(path, w, h).size(), 3u);
    fs::remove(path);
}

TEST(AviFile, FormatsItCannotWriteAreRefused) {
    const std::string path = ScratchPath("formats.avi");
    const AviFormat bad[] = {
        {0, 8, AviCodec::Uncompressed, 75, 1, 25}, {8, 32768, AviCodec::Uncompressed, 75, 1, 25},
        {8, 8, AviCodec::Uncompressed, 75, 0, 25}, {8, 8, AviCodec::Uncompressed, 75, 1, 0},
        {8, 8, AviCodec::MotionJpeg, 0, 1, 25},    {8, 8, AviCodec::MotionJpeg, 101, 1, 25},
    };
    for (const AviFormat& f : bad) {
        AviFile movie(path.c_str());
        EXPECT_FALSE(movie.Begin(f));
        EXPECT_EQ(movie.AddFrame(std::vector<std::uint8_t>(AviFrameBytes(8, 8))), AviFrameResult::Failed);
        EXPECT_FALSE(movie.Finish());
        EXPECT_FALSE(fs::exists(path));
    }
    AviFile movie(path.c_str());
    ASSERT_TRUE(movie.Begin({8, 8, AviCodec::Uncompressed, 75, 1, 25}));
    EXPECT_FALSE(movie.Begin({8, 8, AviCodec::Uncompressed, 75, 1, 25}));  // once only
    EXPECT_EQ(movie.AddFrame(std::vector<std::uint8_t>(AviFrameBytes(8, 8) - 1)), AviFrameResult::Refused);
    EXPECT_FALSE(movie.Finish());  // no frame
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace orv::kit
