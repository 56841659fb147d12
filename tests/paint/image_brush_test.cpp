/*
 * Checks the picture brush from end to end: making it by fill, colour, file or a copy of the blend
 * buffer, sizing it to the tool, and mixing it into the blend buffer that a dab then paints from.
 * The last tests load pictures as the tool's tip and as its grit maps instead. The fixture writes
 * small PNG files whose pixels come from a formula, so expected 16-bit values can be worked out by
 * hand. Tests read engine state directly, and calls that should do nothing are checked by the old
 * state surviving.
 */
#include <cstdio>
#include <string>

#include "kit/image_file.h"
#include "paint/tip.h"
#include "paint_fixture.h"

namespace orv::test {
namespace {

class ImageBrushTest : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        // The tool buffer is 8 wide and the tool 4, and many expected numbers rest on that: a
        // brush made from the tool size is 4 x 4, and row steps in the blend buffer are 8 pixels.
        MakeImage(16, 16, 1, 8);
        MakeTool(4);
    }
    void TearDown() override {
        // Covers saved files as well as generated ones, since tests add the paths they save to. A
        // path that was never written only makes remove fail, which is ignored.
        for (const auto& f : files_) std::remove(f.c_str());
        PaintTest::TearDown();
    }
    // A w x h RGBA32 PNG whose pixel (x, y) is f(x, y).
    template <class F>
    std::string Picture(int w, int h, F f) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::array<std::uint8_t, 4> p = f(x, y);
                std::copy(p.begin(), p.end(), rgba.begin() + (static_cast<std::ptrdiff_t>(y) * w + x) * 4);
            }
        // The running count keeps pictures of one test apart, and the test name keeps tests apart
        // that share the temporary directory.
        const std::string path = ::testing::TempDir() + "orv_brush_" + std::to_string(files_.size()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        EXPECT_TRUE(kit::WritePNG(path.c_str(), kit::ImageView{rgba.data(), w, h, 4, w * 4}));
        files_.push_back(path);
        return path;
    }
    std::string Grey(int w, int h, std::uint8_t v) {
        return Picture(w, h, [v](int, int) { return std::array<std::uint8_t, 4>{v, v, v, 255}; });
    }
    const BrushPicture& Brush() { return state().imageBrush.ImageBrush; }
    // Rows are packed at the brush's own width, so the step follows the picture and not the tool
    // buffer.
    std::array<std::uint16_t, 4> BrushPixel(const BrushPicture& b, int x, int y) {
        const std::uint16_t* p = b.Pixels.data() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(b.Width) + static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Takes row before column, the reverse of BrushPixel. The row step of 8 is the fixture's tool
    // buffer size, so this reads wrong pixels after a MakeImage with another one.
    std::array<std::uint16_t, 4> Carried(int row, int column) {
        const std::uint16_t* p = state().BlendBuffer.Pixels.data() +
            (static_cast<std::size_t>(row) * 8 + static_cast<std::size_t>(column)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::vector<std::string> files_;
};

TEST_F(ImageBrushTest, FillAndColourUseTheScaleOf257) {
    // A byte times 257 repeats it in both halves: 128 becomes 0x8080 and 255 reaches 0xFFFF
    // exactly.
    ORV_FillImageBrush(255, 128, 0);
    ASSERT_EQ(Brush().Width, 4);
    EXPECT_EQ(BrushPixel(Brush(), 3, 3), (std::array<std::uint16_t, 4>{0xFFFF, 0x8080, 0, 0xFFFF}));
    state().imageBrush.ImageBrush = BrushPicture{};
    ORV_ColorImageBrush(1, 2, 3);  // none yet: an opaque brush of that colour
    EXPECT_EQ(BrushPixel(Brush(), 0, 0), (std::array<std::uint16_t, 4>{257, 514, 771, 0xFFFF}));
    const std::string path = Picture(3, 2, [](int x, int y) {
        return std::array<std::uint8_t, 4>{9, 9, 9, static_cast<std::uint8_t>(x * 50 + y)};
    });
    ORV_LoadImageBrush(path.c_str());
    // Only the low byte of a component counts: 300 - 256 = 44. The alpha of pixel (2, 1) is 2 * 50
    // + 1 = 101, kept as the load left it, 101 << 8.
    ORV_ColorImageBrush(300, 0, 0);  // keeps every alpha
    EXPECT_EQ(BrushPixel(Brush(), 2, 1), (std::array<std::uint16_t, 4>{44 * 257, 0, 0, (100 + 1) << 8}));
}

TEST_F(ImageBrushTest, LoadKeepsHighBytesAndRefusesPicturesLargerThanTheToolBuffer) {
    // Loading shifts by 8 where filling multiplies by 257, so an opaque file pixel gets alpha
    // 0xFF00, not 0xFFFF. A side of 8 equals the tool buffer and is still accepted; 9 in either
    // direction is refused and the earlier brush stays.
    ORV_LoadImageBrush(Grey(8, 8, 200).c_str());
    ASSERT_EQ(Brush().Width, 8);
    EXPECT_EQ(BrushPixel(Brush(), 7, 7), (std::array<std::uint16_t, 4>{200 << 8, 200 << 8, 200 << 8, 0xFF00}));
    ORV_LoadImageBrush(Grey(9, 2, 10).c_str());
    ORV_LoadImageBrush(Grey(2, 9, 10).c_str());
    ORV_LoadImageBrush("/nonexistent/brush.png");
    ORV_LoadImageBrush(nullptr);
    EXPECT_EQ(Brush().Width, 8);
    EXPECT_EQ(BrushPixel(Brush(), 0, 0)[0], 200 << 8);
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(ImageBrushTest, SaveThenLoadRoundTripsTheHighBytes) {
    ORV_FillImageBrush(10, 20, 30);
    // The low byte 0xFF tells cutting from rounding: the file must hold 0x12, where rounding would
    // give 0x13.
    state().imageBrush.ImageBrush.Pixels[0] = 0x12FF;
    const std::string path = ::testing::TempDir() + "orv_brush_saved.png";
    // Registered before the save, so an assertion that leaves the test early still gets the file
    // removed.
    files_.push_back(path);
    ORV_SaveImageBrush(path.c_str());
    // The file records 2834 pixels per metre (72 dpi) both ways.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string bytes(4096, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    const std::size_t phys = bytes.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    // After the chunk name come two big-endian 32-bit densities, 0x0B12 = 2834, and the unit byte
    // 1 for metres. The explicit length 9 is needed because the literal starts with a zero byte.
    EXPECT_EQ(bytes.substr(phys + 4, 9), std::string("\0\0\x0B\x12\0\0\x0B\x12\x01", 9));
    // Emptied so that the pixels checked below can only come from the file.
    state().imageBrush.ImageBrush = BrushPicture{};
    ORV_LoadImageBrush(path.c_str());
    ASSERT_EQ(Brush().Width, 4);
    EXPECT_EQ(BrushPixel(Brush(), 0, 0), (std::array<std::uint16_t, 4>{0x1200, 20 << 8, 30 << 8, 0xFF00}));
    ORV_SaveImageBrush("/nonexistent/dir/brush.png");  // silently nothing
    EXPECT_STREQ(ORV_GetLastError(), "");
}

TEST_F(ImageBrushTest, SizingCopiesReducesOrEnlarges) {
    ORV_FillImageBrush(1, 2, 3);
    ORV_SizeImageBrush();
    // A reference into the state, so the checks after each later sizing see the new result without
    // fetching it again.
    const BrushPicture& sized = state().imageBrush.SizedImageBrush;
    ASSERT_EQ(sized.Width, 4);
    EXPECT_EQ(std::vector<std::uint16_t>(sized.Pixels.data(), sized.Pixels.data() + 64),
              std::vector<std::uint16_t>(Brush().Pixels.data(), Brush().Pixels.data() + 64));
    // A flat 8 x 8 picture reduced to 4 and a flat 2 x 2 enlarged stay flat.
    ORV_LoadImageBrush(Grey(8, 8, 90).c_str());
    ORV_SizeImageBrush();
    EXPECT_EQ(BrushPixel(sized, 3, 3), (std::array<std::uint16_t, 4>{90 << 8, 90 << 8, 90 << 8, 0xFF00}));
    ORV_LoadImageBrush(Grey(2, 2, 60).c_str());
    ORV_SetSize(6);
    ORV_SizeImageBrush();
    ASSERT_EQ(sized.Width, 6);
    EXPECT_EQ(BrushPixel(sized, 5, 0), (std::array<std::uint16_t, 4>{60 << 8, 60 << 8, 60 << 8, 0xFF00}));
}

TEST_F(ImageBrushTest, CopyFromBlendsWithWhatTheBufferCarried) {
    std::uint16_t* bb = state().BlendBuffer.Pixels.data();
    for (std::size_t i = 0; i < 64 * 4; ++i) bb[i] = 0x4000;
    ORV_FillImageBrush(255, 0, 255);
    // 100 x 2.55 is 254.99999999999997 in double precision: k = 254, so keeping everything
    // still takes 1/256 of the brush.
    ORV_CopyFromImageBrush(100);
    // With old 0x4000 and brush 0xFFFF this is 0x407F; the green channel, where the brush is 0,
    // drops to 0x3F80. Alpha is mixed like the colours.
    EXPECT_EQ(Carried(1, 1),
              (std::array<std::uint16_t, 4>{(254 * 0x4000 + 0xFFFF) >> 8, (254 * 0x4000) >> 8,
                                            (254 * 0x4000 + 0xFFFF) >> 8, (254 * 0x4000 + 0xFFFF) >> 8}));
    EXPECT_EQ(Carried(5, 5)[0], 0x4000);  // beyond the brush
    // Strength 0 copies the brush exactly. The weights used for the other strengths, k and 255 -
    // k, would give (0xFFFF * 255) >> 8 = 0xFEFF here.
    ORV_CopyFromImageBrush(0);
    EXPECT_EQ(Carried(3, 0), (std::array<std::uint16_t, 4>{0xFFFF, 0, 0xFFFF, 0xFFFF}));
    // k = 127: (old * 127 + new * 128) >> 8.
    for (std::size_t i = 0; i < 64 * 4; ++i) bb[i] = 0x4000;
    ORV_CopyFromImageBrush(50);
    EXPECT_EQ(Carried(0, 0)[0], (0x4000 * 127 + 0xFFFF * 128) >> 8);
    EXPECT_EQ(Carried(0, 0)[1], (0x4000 * 127) >> 8);
}

TEST_F(ImageBrushTest, CopyToTakesTheToolSquareOfTheBlendBuffer) {
    std::uint16_t* bb = state().BlendBuffer.Pixels.data();
    // Red holds the pixel's index in the 8-wide buffer, so (3, 2) must read 19. Stepping the
    // source by the tool size of 4 would give 11.
    for (std::size_t i = 0; i < 64; ++i) bb[i * 4] = static_cast<std::uint16_t>(i);
    ORV_CopyToImageBrush();
    ASSERT_EQ(Brush().Width, 4);
    EXPECT_EQ(BrushPixel(Brush(), 3, 2)[0], 2 * 8 + 3);
    ORV_SetSize(9);  // larger than the blend buffer: nothing
    ORV_CopyToImageBrush();
    EXPECT_EQ(Brush().Width, 4);
}

TEST_F(ImageBrushTest, ImageBrushPaintsThroughTheBlendBuffer) {
    Fill(1, 0, 0, 0, 0xFFFF);
    ORV_SetBlendStrength(256);
    ORV_SetImageBrushMode(1);
    ORV_FillImageBrush(255, 255, 255);
    // The dab takes its colour from the blend buffer, so a changed brush has to be copied there
    // before it shows.
    ORV_CopyFromImageBrush(0);
    ORV_DrawDabGrit(8, 8);
    EXPECT_EQ(Pixel(1, 8, 8)[0], 0xFFFF);
    // A loaded picture's alpha of 0xFF00 makes the dab slightly transparent.
    ORV_LoadImageBrush(Grey(4, 4, 255).c_str());
    ORV_CopyFromImageBrush(0);
    Fill(1, 0, 0, 0, 0xFFFF);
    ORV_DrawDabGrit(8, 8);
    // Coverage is (0xFFFF * 0xFF00) >> 16 = 0xFEFF; the source 0xFF00 at that coverage gives
    // 0xFE00 over black, and the 1 added below full coverage makes 0xFE01.
    EXPECT_EQ(Pixel(1, 8, 8)[0], 1 + ((((0xFF00u * ((0xFFFFu * 0xFF00) >> 16)) >> 8)) >> 8));
}

TEST_F(ImageBrushTest, TipPictureIsGreyedAndScaled) {
    MakeImage(16, 16, 1, 16);
    ORV_SetSize(6);
    for (int width : {12, 6, 3}) {  // decimated (wider than the tip) or enlarged
        // The height stays 5 while the width changes, so the two directions scale separately to 6.
        // Flat grey gives 100 * 256 * 0.5 = 12800 however the picture is sampled.
        const std::string path = Grey(width, 5, 100);
        ORV_SetTool(0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", path.c_str(), 0);
        EXPECT_EQ(Tip(0, 0), static_cast<std::uint16_t>(100 * 256 * 0.5)) << width;
        EXPECT_EQ(Tip(5, 5), static_cast<std::uint16_t>(100 * 256 * 0.5)) << width;
        EXPECT_EQ(Tip(6, 0), 0) << width;
    }
    ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", "/nonexistent.png", 0);  // the disc
    EXPECT_EQ(Tip(3, 3), 0xFFFF);
    EXPECT_EQ(Tip(0, 0), 0);
}

// The tip picture turns by the effect value, counter-clockwise on screen, before it is greyed:
// a picture white in its top half has its white on the left after a quarter turn, on the
// right after three quarters, and at the bottom after a half turn.
TEST_F(ImageBrushTest, TipPictureTurnsByTheEffectValue) {
    MakeImage(16, 16, 1, 16);
    ORV_SetSize(6);
    const std::string path = Picture(6, 6, [](int, int y) {
        const std::uint8_t v = y < 3 ? 255 : 0;
        return std::array<std::uint8_t, 4>{v, v, v, 255};
    });
    const std::uint16_t white = 255 * 256, black = 0;
    struct Case {
        int degrees;
        int whiteX, whiteY, blackX, blackY;
    };
    // Each case probes one pixel on the white edge and one on the opposite edge, far from the
    // boundary. Were 450 wrapped to 90 instead of held, white would be on the left.
    for (const Case c : {Case{0, 2, 0, 2, 5}, Case{90, 0, 2, 5, 2}, Case{-90, 5, 2, 0, 2}, Case{180, 2, 5, 2, 0},
                         Case{450, 2, 0, 2, 5}}) {  // 450 is held to 360
        ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", path.c_str(), c.degrees);
        EXPECT_EQ(Tip(c.whiteX, c.whiteY), white) << c.degrees;
        EXPECT_EQ(Tip(c.blackX, c.blackY), black) << c.degrees;
    }
    // 45 degrees: the diagonal from the top right to the bottom left is the edge.
    ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "", path.c_str(), 45);
    EXPECT_EQ(Tip(0, 0), white);
    EXPECT_EQ(Tip(5, 5), black);
    // Pixel (1, 4) lies on that diagonal, so it must be a mix of both sides.
    EXPECT_GT(Tip(1, 4), black);
    EXPECT_LT(Tip(1, 4), white);
}

TEST_F(ImageBrushTest, GritPictureCropsTheGreyPictureIntoEveryMap) {
    MakeImage(16, 16, 1, 40);
    ORV_SetSize(6);
    // Red, green and blue encode the column as x * 6, at most 234, so a map's first value reveals
    // where its crop began. Alpha varies by row, yet the expected grey ignores it.
    const std::string big = Picture(40, 40, [](int x, int y) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(x * 6),
                                           static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y)};
    });
    ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, big.c_str(), "", 0);
    EXPECT_EQ(state().tool.DrawingLengthLeft, 8);
    EXPECT_EQ(state().tip.GritInUse.map, 4);
    for (const auto& map : state().tip.GritMaps) {
        const int x0 = map[0] / 6;  // the crop's first column
        // The crop is the tool size plus 25, 6 + 25 = 31 wide, so in a 40-wide picture it can
        // start no later than column 9.
        ASSERT_LE(x0, 40 - 31);
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 31; ++x) ASSERT_EQ(map[static_cast<std::size_t>(y * 40 + x)], (x0 + x) * 6);
        EXPECT_EQ(map[31], 255);  // beyond the crop
    }
    // A picture no larger than the tip + 25 changes nothing.
    state().tool.DrawingLengthLeft = 1;
    // A width of exactly 31 is refused even though the height of 60 would do. The counter set to 1
    // would become 8 if the grit were taken, and 7 cannot be left from the earlier maps, whose
    // crops hold multiples of 6.
    ORV_SetTool(1.0f, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, Grey(31, 60, 7).c_str(), "", 0);
    EXPECT_EQ(state().tool.DrawingLengthLeft, 1);
    EXPECT_NE(state().tip.GritMaps[0][0], 7);
}

}  // namespace
}  // namespace orv::test
