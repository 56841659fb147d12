// Thumbnails and web pictures: their sizing rules, and files made from real picture files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/preview.h"
#include "kit/image_file.h"
#include "orvcore.h"
#include "support/engine_fixture.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Tests the sizing rules of thumbnails and web pictures as plain arithmetic, then runs the
// exported calls on generated PNG files and reads the results back. The sizing functions return
// nullopt for sizes that make no sense. The file calls return 0 whether or not they succeed, so
// these tests judge them by the output file and the recorded error text. The fixture supplies the
// scratch directory, the source picture and the reader.
TEST(PreviewSizes, ThumbnailsHaveALongerSideOf100) {
    struct Case {
        int w, h;
        std::optional<PreviewSize> size;
    };
    // The longer side becomes 100 and the other is scaled and cut, not rounded: 3 x 7 gives 300 /
    // 7 = 42.86, so 42. Small pictures are enlarged. A side that would vanish is held at 1, as for
    // 10000 x 1, and the row with INT_MAX needs arithmetic wider than 32 bits.
    const Case cases[] = {
        {4000, 3000, PreviewSize{100, 75}},
        {300, 1000, PreviewSize{30, 100}},
        {50, 40, PreviewSize{100, 80}},
        {100, 100, PreviewSize{100, 100}},
        {1, 1, PreviewSize{100, 100}},
        {3, 7, PreviewSize{42, 100}},
        {10000, 1, PreviewSize{100, 1}},
        {1, 10000, PreviewSize{1, 100}},
        {INT_MAX, 3, PreviewSize{100, 1}},
        {0, 10, std::nullopt},
        {10, -1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ThumbnailSize(c.w, c.h), c.size) << c.w << " x " << c.h;
}

TEST(PreviewSizes, WebPicturesFitTheBoxAndAreNeverEnlarged) {
    struct Case {
        int w, h, bw, bh;
        std::optional<PreviewSize> size;
    };
    // The tighter side of the box decides: 1200 x 1600 into 640 x 480 is limited by its height,
    // 480 / 1600 = 0.3, giving 360 x 480, while 3000 x 1000 is limited by its width and gives 640
    // x 213. A picture that already fits keeps its size, and no side falls below 1.
    const Case cases[] = {
        {1600, 1200, 640, 480, PreviewSize{640, 480}},
        {1200, 1600, 640, 480, PreviewSize{360, 480}},
        {3000, 1000, 640, 480, PreviewSize{640, 213}},
        {800, 600, 1024, 768, PreviewSize{800, 600}},
        {300, 1000, 640, 480, PreviewSize{144, 480}},
        {400, 480, 640, 480, PreviewSize{400, 480}},
        {10000, 1, 640, 480, PreviewSize{640, 1}},
        {1, 10000, 640, 480, PreviewSize{1, 480}},
        {INT_MAX, INT_MAX, INT_MAX, 1, PreviewSize{1, 1}},
        {100, 100, 0, 480, std::nullopt},
        {100, 100, 640, -1, std::nullopt},
        {0, 100, 640, 480, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebPicSize(c.w, c.h, c.bw, c.bh), c.size) << c.w << " x " << c.h << " into " << c.bw << " x " << c.bh;
}

// Each call of TwoHalves overwrites the same source.png, so a test works with one source at a
// time.
class Previews : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = fs::temp_directory_path() /
            ("orv_pv_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        EngineTest::TearDown();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // A PNG whose left half is one colour and right half another, all fully transparent, so
    // that a preview shows whether the colour survives the dropped alpha.
    std::string TwoHalves(int width, int height) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                // With these colours red and blue change places in weight between the halves, so
                // swapped channels or a mirrored picture would show.
                p[0] = x < width / 2 ? 200 : 10;
                p[1] = 60;
                p[2] = x < width / 2 ? 10 : 220;
                p[3] = 0;
            }
        const std::string path = Path("source.png");
        EXPECT_TRUE(kit::WritePNG(path.c_str(), {rgba.data(), width, height, 4, width * 4}));
        return path;
    }

    // The preview as RGBA, read back by the kit.
    kit::OwnedImage Read(const std::string& path) {
        std::optional<kit::OwnedImage> image = kit::ReadImageToRGBA(path.c_str());
        EXPECT_TRUE(image.has_value()) << path;
        // After a failed read the test goes on with an empty image, which the size assertions of
        // the callers then stop.
        return image ? std::move(*image) : kit::OwnedImage{};
    }

    fs::path dir_;
};

TEST_F(Previews, ThumbnailIsA24BitBmpOfTheScaledPicture) {
    struct Case {
        int w, h, tw, th;
    };
    // Decimated, enlarged, and resized with one side kept (the shorter clamps to 1).
    for (const Case& c : {Case{400, 200, 100, 50}, Case{50, 40, 100, 80}, Case{300, 1, 100, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const std::string source = TwoHalves(c.w, c.h), thumb = Path("thumb.bmp");
        // A return of 0 proves nothing by itself, since the failing calls further down return it
        // too; the file checks that follow carry the test.
        EXPECT_EQ(ORV_MakeThumbnail(source.c_str(), thumb.c_str()), 0);
        std::vector<std::uint8_t> bytes(2);
        std::FILE* f = std::fopen(thumb.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fread(bytes.data(), 1, 2, f), 2u);
        std::fclose(f);
        EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'B', 'M'}));
        kit::OwnedImage image = Read(thumb);
        ASSERT_EQ(image.width, c.tw);
        ASSERT_EQ(image.height, c.th);
        // The row in the middle and its first and last pixels lie away from the seam between the
        // halves, so scaling has no other colour to mix in and exact values can be expected. For a
        // height of 1 this is row 0.
        const std::uint8_t* left = image.view().row(c.th / 2);
        const std::uint8_t* right = left + (c.tw - 1) * 4;
        // The source is fully transparent, yet its colours must come through unchanged and opaque:
        // alpha is dropped, not blended.
        EXPECT_EQ((std::vector<int>{left[0], left[1], left[2], left[3]}), (std::vector<int>{200, 60, 10, 255}));
        EXPECT_EQ((std::vector<int>{right[0], right[1], right[2], right[3]}), (std::vector<int>{10, 60, 220, 255}));
    }
}

TEST_F(Previews, ASquareOf100IsCopiedExactly) {
    std::vector<std::uint8_t> rgba(100 * 100 * 4);
    // Alpha is 255 throughout, so the 24-bit BMP loses nothing and the read-back can be compared
    // byte for byte, alpha included. At 100 x 100 the target size equals the source, so any
    // resampling or row mix-up would show.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 31 % 251);
    const std::string source = Path("square.png"), thumb = Path("square.bmp");
    ASSERT_TRUE(kit::WritePNG(source.c_str(), {rgba.data(), 100, 100, 4, 400}));
    ORV_MakeThumbnail(source.c_str(), thumb.c_str());
    kit::OwnedImage image = Read(thumb);
    ASSERT_EQ(image.width, 100);
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), image.pixels.data()));
}

TEST_F(Previews, WebPictureIsAJpegThatFitsTheBox) {
    struct Case {
        int w, h, bw, bh, tw, th;
    };
    // In turn: limited by both sides alike, limited by the height, and small enough to keep its
    // size.
    for (const Case& c :
         {Case{160, 120, 64, 48, 64, 48}, Case{120, 160, 64, 48, 36, 48}, Case{80, 60, 100, 100, 80, 60}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const std::string source = TwoHalves(c.w, c.h), web = Path("web.jpg");
        EXPECT_EQ(ORV_MakeWebPic(source.c_str(), web.c_str(), c.bw, c.bh), 0);
        kit::OwnedImage image = Read(web);
        ASSERT_EQ(image.width, c.tw);
        ASSERT_EQ(image.height, c.th);
        const std::uint8_t* left = image.view().row(c.th / 2);
        // JPEG is lossy, so the colours are compared with some tolerance.
        EXPECT_NEAR(left[0], 200, 8);
        EXPECT_NEAR(left[2], 10, 8);
        EXPECT_EQ(ORV_GetDPIFromFile(web.c_str()), 72);  // no resolution stored
    }
}

TEST_F(Previews, NothingIsWrittenWhenAStepFails) {
    const std::string source = TwoHalves(40, 30), out = Path("out.bmp");
    const std::string missing = Path("missing.png"), notPicture = Path("text.png");
    {
        std::FILE* f = std::fopen(notPicture.c_str(), "wb");
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    EXPECT_EQ(ORV_MakeThumbnail(missing.c_str(), out.c_str()), 0);
    EXPECT_EQ(ORV_MakeThumbnail(notPicture.c_str(), out.c_str()), 0);
    EXPECT_EQ(ORV_MakeThumbnail(nullptr, out.c_str()), 0);
    EXPECT_EQ(ORV_MakeThumbnail(source.c_str(), nullptr), 0);
    EXPECT_EQ(ORV_MakeWebPic(source.c_str(), out.c_str(), 0, 100), 0);
    EXPECT_EQ(ORV_MakeWebPic(source.c_str(), out.c_str(), 100, INT_MIN), 0);
    EXPECT_EQ(ORV_MakeWebPic(nullptr, nullptr, 100, 100), 0);
    // Checked before the last call, which fails on a folder that does not exist and has its own
    // output path.
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(ORV_MakeThumbnail(source.c_str(), Path("no/such/folder/t.bmp").c_str()), 0);
    // Bad arguments, unreadable sources and unwritable targets record no text, unlike the failed
    // allocations in the next test.
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(Previews, AFailedAllocationRecordsTheTextAndLeavesNoFile) {
    const std::string source = TwoHalves(40, 30), out = Path("out.bmp");
    // Each allocation in turn fails, from the decoder's own to the scaled picture's, until
    // there are no more to fail and the preview is written.
    const auto everyFailure = [&](const char* text, const auto& make) {
        for (int n = 1;; ++n) {
            // Keeps the loop finite if the file never appears. The assertion leaves the lambda,
            // not the whole test.
            ASSERT_LT(n, 100) << "the preview is never written";
            // Cleared in each round, so that the text found afterwards comes from this failure and
            // not from an earlier one.
            ORV_SetLastError("");
            kit::FailAllocationAfter(n);
            make();
            // Switched off before the checks; 0 means no allocation fails.
            kit::FailAllocationAfter(0);
            // Once n is larger than the number of allocations made, nothing fails and the file
            // appears. Until then each round must leave no file and record the text.
            if (fs::exists(out)) break;
            EXPECT_STREQ(ORV_GetLastError(), text) << n;
        }
        EXPECT_STREQ(ORV_GetLastError(), "");
        // The second run uses the same path; a file left here would end its loop at n = 1 without
        // testing a failure.
        fs::remove(out);
    };
    everyFailure("MakeThumbnails Excpt", [&] { ORV_MakeThumbnail(source.c_str(), out.c_str()); });
    // The box forces a reduction, 40 x 30 to 20 x 15, so the allocation for the scaled picture is
    // among those that fail.
    everyFailure("MakeWebPic Excpt", [&] { ORV_MakeWebPic(source.c_str(), out.c_str(), 20, 20); });
}

}  // namespace
}  // namespace orv
