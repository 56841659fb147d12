// Every file our writers make reads back through our own readers: the pixels exactly for
// the lossless formats, and the resolution the writer stored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "orvcore.h"
#include "support/engine_fixture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Writes one synthetic picture in each file format, reads it back as RGBA and compares the pixels
// and the reported resolution with a table. The fixture gives each test its own scratch directory,
// made after the engine is set up and removed before it is torn down. One RGB24 and one RGBA32
// buffer with the same colours feed the writers, so a single reference serves both kinds of file.
class FileRoundTrip : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = fs::temp_directory_path() /
            ("orv_rt_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }

    // An odd width makes an RGB24 row 87 bytes, which is no multiple of 4, so a format that pads
    // its rows is tested with real padding. The 493 pixels are also enough for i % 256 to reach
    // each alpha value.
    static constexpr int kWidth = 29, kHeight = 17;
    fs::path dir_;
};

TEST_F(FileRoundTrip, EveryWrittenFormatReadsBack) {
    struct Case {
        const char* extension;
        bool alpha;    // written from RGBA32
        int maxError;  // 0: lossless
        int dpi;       // what ORV_GetDPIFromFile reports
    };
    const Case cases[] = {
        {".bmp", false, 0, 300}, {".png", false, 0, 300}, {".jpg", false, 40, 300}, {".gif", false, 0, 72},
        {".pcx", false, 0, 72},  {".psd", false, 0, 72},  {".emf", false, 0, 72},   {".wmf", false, 0, 72},
        {".png", true, 0, 300},  {".tga", true, 0, 72},   {".tif", true, 0, 300},
    };
    // Few colours, so that the GIF keeps them; alpha from 0 to 255.
    std::vector<std::uint8_t> rgba(kWidth * kHeight * 4), rgb(kWidth * kHeight * 3);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int x = i % kWidth, y = i / kWidth;
        // x / 4 runs from 0 to 7 and y / 4 from 0 to 4, so there are 40 colours and no channel
        // leaves the byte range: x = 28, y = 16 gives 210, 200, 60.
        const std::uint8_t colour[4] = {static_cast<std::uint8_t>(x / 4 * 30), static_cast<std::uint8_t>(y / 4 * 50),
                                        static_cast<std::uint8_t>(200 - x / 4 * 20),
                                        static_cast<std::uint8_t>(i % 256)};
        std::copy(colour, colour + 4, &rgba[i * 4]);
        std::copy(colour, colour + 3, &rgb[i * 3]);
    }
    // The metafiles are played at the canvas size.
    ORV_CreateImage(nullptr, kWidth, kHeight, 16, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + (c.alpha ? " from RGBA32" : " from RGB24"));
        const std::string path = (dir_ / (std::string("p") + (c.alpha ? "32" : "24") + c.extension)).string();
        ASSERT_EQ(c.alpha ? ORV_WriteToFileRGBA32(rgba.data(), kWidth, kHeight, path.c_str(), c.extension, 300)
                          : ORV_WriteToFileRGB24(rgb.data(), kWidth, kHeight, path.c_str(), c.extension, 300),
                  1);
        std::vector<std::uint8_t> back(rgba.size());
        ASSERT_EQ(ORV_ReadFromFileRGBA32(back.data(), kWidth, kHeight, path.c_str()), 1);
        int worst = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(back[i * 4 + ch] - rgba[i * 4 + ch]));
            // An RGB24 file is written without alpha, so the reader must fill in 255.
            const int alpha = c.alpha ? rgba[i * 4 + 3] : 255;
            worst = std::max(worst, std::abs(back[i * 4 + 3] - alpha));
        }
        EXPECT_LE(worst, c.maxError);
        EXPECT_EQ(ORV_GetDPIFromFile(path.c_str()), c.dpi);
    }
}

}  // namespace
}  // namespace orv
