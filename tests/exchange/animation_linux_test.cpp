// Movies written frame by frame from bitmap files, checked with ffprobe and by decoding every
// frame with ffmpeg: exact pixels for full frames, a PSNR bound for Motion JPEG. Also the calls
// out of order, bitmaps that do not load, a cancelled compression choice and bad paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exchange/animation.h"
#include "kit/dib.h"
#include "os/video_compression.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"
#include "support/movie_tools.h"

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// An RGB24 picture that changes smoothly across it and from frame to frame.
std::vector<std::uint8_t> FramePicture(int width, int height, int frame) {
    // Widening one factor to size_t first makes the whole product size_t, so the byte count is not
    // formed in int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Red follows the column and stays below 255: with width 37 the last column gives 36 *
            // 255 / 37 = 248.
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            // Blue alone tells the frames apart: 30, 70, 110, 150 for frames 0 to 3. From frame 6
            // on (40 * 6 + 30 = 270) the cast would wrap.
            p[2] = static_cast<std::uint8_t>(40 * frame + 30);
        }
    return rgb;
}

// Spreads tightly packed RGB triples into RGBA quads, keeping the colours, so the same picture can
// serve as a 32-bit frame and still be compared as RGB.
std::vector<std::uint8_t> WithAlpha(const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> rgba(rgb.size() / 3 * 4);
    for (std::size_t i = 0; i < rgb.size() / 3; ++i) {
        for (int c = 0; c < 3; ++c) rgba[4 * i + c] = rgb[3 * i + c];
        // The alpha is the pixel's index modulo 256, so a 37 x 21 frame (777 pixels) runs through
        // every value from 0 to 255 and any blending would show in the colours.
        rgba[4 * i + 3] = static_cast<std::uint8_t>(i);  // the movie ignores alpha
    }
    return rgba;
}

// Gives each test a scratch folder, an unset compression choice and two ways to make a bitmap on
// disk, since ORV_WriteAVI takes a path and not pixels. The movie under test lives in the engine's
// state, not here.
class Animation : public EngineTest {
  protected:
    void TearDown() override {
        // A failed ASSERT can leave a test with its movie still open. Ending it here comes before
        // folder_ is destroyed, and with nothing open the call is harmless.
        ORV_CloseAVI();
        EngineTest::TearDown();
    }
    std::string Path(const std::string& name) const { return folder_.Path(name); }

    // A 24-bit BMP as the host writes it.
    std::string Bitmap(const std::vector<std::uint8_t>& rgb, int width, int height, const std::string& name) {
        const std::string path = Path(name);
        // EXPECT and not ASSERT, because a fatal assertion can be used only in functions that
        // return void.
        EXPECT_EQ(ORV_WriteToFileRGB24(rgb.data(), width, height, path.c_str(), ".bmp", 96), 1);
        return path;
    }

    // A 32-bit bottom-up BMP with alpha.
    std::string Bitmap32(const std::vector<std::uint8_t>& rgb, int width, int height, const std::string& name) {
        std::vector<std::uint8_t> rgba = WithAlpha(rgb);
        std::vector<std::uint8_t> dib(*kit::DibBytes(width, height));
        EXPECT_TRUE(kit::RGBAToDIB({rgba.data(), width, height, 4, width * 4}, dib));
        // The file header is derived from the finished DIB, so the conversion has to come first,
        // and the header goes out ahead of the DIB.
        const auto header = kit::BmpFileHeaderFor(dib);
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(header->data()), static_cast<std::streamsize>(header->size()));
        // The stream is closed when it goes out of scope, so the file is complete by the time the
        // caller hands its path on.
        out.write(reinterpret_cast<const char*>(dib.data()), static_cast<std::streamsize>(dib.size()));
        return Path(name);
    }

    // Must stay above dir_, which is initialised from it: members are initialised in the order
    // they are declared.
    ScratchDir folder_;
    // Clears whatever the surrounding environment holds. Tests that want another choice call
    // setenv on the same variable.
    ScopedEnv compression_{os::kVideoCompressionSetting, std::nullopt};  // the default until a test sets it
    const std::string dir_ = folder_.Folder();
};

// Writes four frames, asks ffprobe for the stream's properties and compares the decoded frames
// byte for byte, which only an uncompressed movie can pass.
TEST_F(Animation, FullFramesDecodeToExactlyTheBitmapsPixels) {
    // An odd width, so that the rows carry padding; 40 ms a frame is 25 frames a second.
    const int w = 37, h = 21;
    // A 24-bit row of 37 pixels is 111 bytes, padded to 112 in a bitmap. A writer that forgot the
    // padding byte would shear the picture.
    const std::string movie = Path("movie.avi");
    ASSERT_EQ(ORV_CreateAVI(movie.c_str(), 40), 1);
    std::vector<std::vector<std::uint8_t>> expected;
    for (int f = 0; f < 4; ++f) {
        expected.push_back(FramePicture(w, h, f));
        // The second frame arrives as a 32-bit bitmap: converted, not stored as it is.
        const std::string name = "frame" + std::to_string(f) + ".bmp";
        const std::string bitmap = f == 1 ? Bitmap32(expected.back(), w, h, name) : Bitmap(expected.back(), w, h, name);
        EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);
    }
    // The result does not tell success: these tests get 0 after a good movie, after a failed one
    // and with nothing open.
    EXPECT_EQ(ORV_CloseAVI(), 0);

    const MovieInfo info = ProbeMovie(movie);
    EXPECT_EQ(info.codec, "rawvideo");
    EXPECT_EQ(info.width, w);
    EXPECT_EQ(info.height, h);
    EXPECT_EQ(info.frameRate, "25/1");
    EXPECT_EQ(info.frames, 4);
    const auto frames = DecodeMovie(movie, w, h);
    // Fatal, because the loop below indexes `expected` by the number of decoded frames.
    ASSERT_EQ(frames.size(), expected.size());
    // Comparing inside EXPECT_TRUE reports the frame number instead of pixel bytes.
    for (std::size_t f = 0; f < frames.size(); ++f) EXPECT_TRUE(frames[f] == expected[f]) << "frame " << f;
}

TEST_F(Animation, MotionJpegFramesDecodeCloseToTheBitmaps) {
    const int w = 64, h = 48;
    // Has to be in place before the first frame is written; a later change does not alter the
    // choice of a movie that has begun.
    setenv(os::kVideoCompressionSetting, "mjpeg:90", 1);
    const std::string movie = Path("movie.avi");
    ASSERT_EQ(ORV_CreateAVI(movie.c_str(), 100), 1);
    std::vector<std::vector<std::uint8_t>> expected;
    for (int f = 0; f < 3; ++f) {
        expected.push_back(FramePicture(w, h, f));
        EXPECT_EQ(ORV_WriteAVI(Bitmap(expected.back(), w, h, "f" + std::to_string(f) + ".bmp").c_str()), 1);
    }
    ORV_CloseAVI();
    const MovieInfo info = ProbeMovie(movie);
    EXPECT_EQ(info.codec, "mjpeg");
    EXPECT_EQ(info.frameRate, "10/1");
    EXPECT_EQ(info.frames, 3);
    const auto frames = DecodeMovie(movie, w, h);
    ASSERT_EQ(frames.size(), 3u);
    // On 8-bit samples 35 dB means a root mean square error of about 4.5 levels, 255 / 10^(35/20).
    // Swapped channels or a flipped picture would fall far below it.
    for (std::size_t f = 0; f < frames.size(); ++f) EXPECT_GT(Psnr(frames[f], expected[f]), 35.0) << "frame " << f;
}

// A write returns 0 both before a movie is created and after it is closed, and a second close is
// harmless.
TEST_F(Animation, CallsOutOfOrderDoNothing) {
    const std::vector<std::uint8_t> rgb = FramePicture(8, 8, 0);
    const std::string bitmap = Bitmap(rgb, 8, 8, "f.bmp");
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 0);  // no movie yet
    EXPECT_EQ(ORV_CloseAVI(), 0);
    const std::string movie = Path("movie.avi");
    ASSERT_EQ(ORV_CreateAVI(movie.c_str(), 40), 1);
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);
    EXPECT_EQ(ORV_CloseAVI(), 0);
    EXPECT_EQ(ORV_CloseAVI(), 0);                // closed twice
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 0);  // after the close
    // The write refused after the close must not have reopened or extended the file.
    EXPECT_EQ(ProbeMovie(movie).frames, 1);
}

// The result of ORV_WriteAVI says whether the bitmap loaded, not whether a frame was added. A
// refused bitmap leaves the movie usable, unlike a failed write or a cancelled choice.
TEST_F(Animation, BitmapsThatDoNotLoadAreRefusedAndTheMovieGoesOn) {
    const std::vector<std::uint8_t> rgb = FramePicture(8, 6, 0);
    const std::string good = Bitmap(rgb, 8, 6, "good.bmp");
    const std::string png = Path("picture.png");
    // A valid picture in the wrong format: frames are accepted from bitmap files, not from any
    // readable picture.
    ASSERT_EQ(ORV_WriteToFileRGB24(rgb.data(), 8, 6, png.c_str(), ".png", 96), 1);
    std::vector<std::uint8_t> cut = FileBytes(good);
    cut.resize(cut.size() / 2);
    // Just 60 bytes reach the file. With the usual 54 bytes of headers, that leaves 6 of the 8 * 3
    // * 6 = 144 pixel bytes the headers promise.
    std::ofstream(Path("cut.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), 60);
    const std::string movie = Path("movie.avi");
    ASSERT_EQ(ORV_CreateAVI(movie.c_str(), 40), 1);
    for (const std::string& bad : {Path("missing.bmp"), png, Path("cut.bmp")})
        EXPECT_EQ(ORV_WriteAVI(bad.c_str()), 0) << bad;
    EXPECT_EQ(ORV_WriteAVI(nullptr), 0);
    EXPECT_EQ(ORV_WriteAVI(good.c_str()), 1);
    // A frame of another size loads but is not written.
    EXPECT_EQ(ORV_WriteAVI(Bitmap(FramePicture(9, 6, 1), 9, 6, "wider.bmp").c_str()), 1);
    EXPECT_EQ(ORV_WriteAVI(good.c_str()), 1);
    ORV_CloseAVI();
    const MovieInfo info = ProbeMovie(movie);
    EXPECT_EQ(info.width, 8);
    // The two good frames; the 9-pixel-wide one returned 1 but was dropped, and the movie kept the
    // first frame's width.
    EXPECT_EQ(info.frames, 2);
}

// Cancelling does not show in the result of ORV_CreateAVI or ORV_WriteAVI; the missing file at the
// end is what gives it away.
TEST_F(Animation, ACancelledChoiceFailsTheMovieWhichLeavesNoFile) {
    setenv(os::kVideoCompressionSetting, "cancel", 1);
    const std::string bitmap = Bitmap(FramePicture(8, 8, 0), 8, 8, "f.bmp");
    const std::string movie = Path("movie.avi");
    ASSERT_EQ(ORV_CreateAVI(movie.c_str(), 40), 1);
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);  // the bitmap loaded
    // With the setting gone a fresh choice would succeed, so the missing file also proves that the
    // failure sticks to the movie.
    unsetenv(os::kVideoCompressionSetting);
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);  // refused: the movie has failed
    ORV_CloseAVI();
    EXPECT_FALSE(fs::exists(movie));
}

TEST_F(Animation, AMovieWithoutFramesLeavesNoFile) {
    const std::string movie = Path("movie.avi");
    ASSERT_EQ(ORV_CreateAVI(movie.c_str(), 40), 1);
    // Creating the movie already makes the file, so it is the close that has to remove it.
    EXPECT_TRUE(fs::exists(movie));
    ORV_CloseAVI();
    EXPECT_FALSE(fs::exists(movie));
}

TEST_F(Animation, BadPathsAndPeriodsOpenNothing) {
    EXPECT_EQ(ORV_CreateAVI(nullptr, 40), 0);
    EXPECT_EQ(ORV_CreateAVI(Path("no/such/folder/movie.avi").c_str(), 40), 0);
    EXPECT_EQ(ORV_CreateAVI(dir_.c_str(), 40), 0);  // a folder
    for (int period : {0, -40}) {
        EXPECT_EQ(ORV_CreateAVI(Path("movie.avi").c_str(), period), 0);
        EXPECT_FALSE(fs::exists(Path("movie.avi")));
    }
    // The bitmap itself is good, so the 0 shows that none of the refused calls left a movie open.
    EXPECT_EQ(ORV_WriteAVI(Bitmap(FramePicture(8, 8, 0), 8, 8, "f.bmp").c_str()), 0);  // nothing open
}

// Creating a second movie closes the first one properly. The different counts, one and two, would
// expose a frame that went to the wrong file.
TEST_F(Animation, ANewMovieFinishesTheOpenOne) {
    const std::string bitmap = Bitmap(FramePicture(8, 8, 0), 8, 8, "f.bmp");
    ASSERT_EQ(ORV_CreateAVI(Path("first.avi").c_str(), 40), 1);
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);
    ASSERT_EQ(ORV_CreateAVI(Path("second.avi").c_str(), 40), 1);
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);
    ORV_CloseAVI();
    EXPECT_EQ(ProbeMovie(Path("first.avi")).frames, 1);
    EXPECT_EQ(ProbeMovie(Path("second.avi")).frames, 2);
}

TEST_F(Animation, AFailedWriteMarksTheMovieFailed) {
    // Every write to /dev/full fails once it reaches the device.
    const std::string bitmap = Bitmap(FramePicture(64, 64, 0), 64, 64, "f.bmp");
    // The device opens like any file, so creation succeeds and the error comes only with the data.
    ASSERT_EQ(ORV_CreateAVI("/dev/full", 40), 1);
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);
    // Read before the close, which ends the movie. The write above returned 1 because its bitmap
    // loaded, so the flag is the only sign of the failure.
    EXPECT_TRUE(state().animation.Writer->failed);
    EXPECT_EQ(ORV_CloseAVI(), 0);
}

TEST_F(Animation, RunningOutOfMemoryWhileLoadingRecordsTheText) {
    const std::string bitmap = Bitmap(FramePicture(8, 8, 0), 8, 8, "f.bmp");
    ASSERT_EQ(ORV_CreateAVI(Path("movie.avi").c_str(), 40), 1);
    // Makes the next counted allocation fail; the 0 below disarms it.
    kit::FailAllocationAfter(1);
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 0);
    kit::FailAllocationAfter(0);
    EXPECT_STREQ(ORV_GetLastError(), "WriteAVI Excpt");
    // The same bitmap now goes in: running out of memory while loading costs one frame, not the
    // movie.
    EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);
    ORV_CloseAVI();
    EXPECT_EQ(ProbeMovie(Path("movie.avi")).frames, 1);
}

TEST(VideoCompressionChoice, TheSettingsTextNamesTheChoice) {
    struct Case {
        const char* setting;
        bool cancelled;
        os::VideoCodec codec;
        int quality;
    };
    // Malformed text does not get the nearest valid quality. Quality 0, quality 101, trailing
    // characters and capital letters all fall back to uncompressed with quality 75, while "mjpeg"
    // alone is Motion JPEG at 75.
    const Case cases[] = {
        {nullptr, false, os::VideoCodec::Uncompressed, 75},
        {"", false, os::VideoCodec::Uncompressed, 75},
        {"uncompressed", false, os::VideoCodec::Uncompressed, 75},
        {"mjpeg", false, os::VideoCodec::MotionJpeg, 75},
        {"mjpeg:40", false, os::VideoCodec::MotionJpeg, 40},
        {"mjpeg:0", false, os::VideoCodec::Uncompressed, 75},
        {"mjpeg:101", false, os::VideoCodec::Uncompressed, 75},
        {"mjpeg:9x", false, os::VideoCodec::Uncompressed, 75},
        {"MJPEG", false, os::VideoCodec::Uncompressed, 75},
        {"cancel", true, os::VideoCodec::Uncompressed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting != nullptr ? c.setting : "(unset)");
        const auto choice = os::ParseVideoCompression(c.setting);
        ASSERT_EQ(!choice, c.cancelled);
        // A cancelled choice has no value to read, so the codec and quality in its row are not
        // compared.
        if (!choice) continue;
        EXPECT_EQ(choice->codec, c.codec);
        EXPECT_EQ(choice->quality, c.quality);
    }
}

}  // namespace
}  // namespace orv::test
