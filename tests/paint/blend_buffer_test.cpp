/*
 * Checks how the blend buffer picks up colour from the canvas, a layer, the undo copy or the trace
 * slot, and how the filters then change it. The fixture fills the buffer with a known pattern, so
 * that a pixel left alone can be told from one that was written. Each copy reads a square of the
 * tool's size around the given point, and the tests look at single buffer pixels afterwards. Tests
 * call SetUp again wherever an earlier result could hide a missing write.
 */
#include "paint/blend_buffer.h"
#include "paint_fixture.h"

namespace orv::test {
namespace {

class BlendBufferTest : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        // The buffer is 16 pixels wide and the tool only 10, so rows and columns 10 to 15 lie
        // outside the tool square.
        MakeImage(20, 20, 1, 16);
        MakeTool(10);
        ORV_SetBlendStrength(128);
        Fill(1, 0xFF00, 0x8000, 0x0100, 0xFFFF);
        std::uint16_t* b = state().BlendBuffer.Pixels.data();
        for (std::size_t i = 0; i < 256; ++i)
            b[i * 4] = 0x1111, b[i * 4 + 1] = 0x2222, b[i * 4 + 2] = 0x3333, b[i * 4 + 3] = 0x4444;
    }
    // Rows are 16 pixels apart whatever the tool size, with four 16-bit values to a pixel.
    const std::uint16_t* Carried(int row, int column) {
        return state().BlendBuffer.Pixels.data() +
            (static_cast<std::size_t>(row) * 16 + static_cast<std::size_t>(column)) * 4;
    }
    std::array<std::uint16_t, 4> CarriedPixel(int row, int column) {
        const std::uint16_t* p = Carried(row, column);
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(BlendBufferTest, ColorStrengthMixesTheToolColourIntoThePickUp) {
    struct Case {
        int strength;
        std::array<std::uint16_t, 4> opaque;  // over (0xFF00, 0x8000, 0x0100, 0xFFFF), colour (0, 0x6400, 0xFF00)
    };
    // At strength 128 the two colours count half each: (0x8000 + 0x6400) / 2 = 0x7200, and the
    // added 1 gives 0x7201.
    const Case cases[] = {
        {0, {0xFF00, 0x8001, 0x0101, 0xFFFF}},    // the canvas + 1, limited to 0xFF00
        {256, {0x0001, 0x6401, 0xFF00, 0xFFFF}},  // the tool colour + 1
        {128, {0x7F81, 0x7201, 0x8001, 0xFFFF}},
    };
    for (const Case& c : cases) {
        ORV_SetColor(0, 100, 255);
        ORV_CopyBlendBufferSurface(10, 10, c.strength, 0);
        EXPECT_EQ(CarriedPixel(5, 5), c.opaque) << c.strength;
    }
}

TEST_F(BlendBufferTest, TransparentCanvasGivesTheToolColourWithAStrengthAlpha) {
    Fill(1, 0x1234, 0x1234, 0x1234, 0);
    ORV_SetColor(10, 20, 30);
    struct Case {
        int strength, flag;
        std::uint16_t alpha;
    };
    // The alpha is strength * 256, or (256 - strength) * 256 with the flag, kept in 16 bits. A
    // full 256 * 256 wraps to 0, which is why both ends give 0 with either flag.
    for (const Case c : {Case{0, 0, 0}, {0, 1, 0}, {256, 0, 0}, {256, 1, 0}, {64, 0, 64 * 256}, {64, 1, 192 * 256}}) {
        ORV_CopyBlendBufferSurface(10, 10, c.strength, c.flag);
        EXPECT_EQ(CarriedPixel(3, 3), (std::array<std::uint16_t, 4>{0x0A00, 0x1400, 0x1E00, c.alpha}))
            << c.strength << " " << c.flag;
    }
}

TEST_F(BlendBufferTest, ClippedSquareSetsTheAlphaOutsideTheImage) {
    for (int flag : {0, 1}) {
        SetUp();
        ORV_CopyBlendBufferSurface(2, 10, 0, flag);  // left = -3: buffer columns 0..2 are outside
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(
                CarriedPixel(4, column),
                (std::array<std::uint16_t, 4>{0x1111, 0x2222, 0x3333, static_cast<std::uint16_t>(flag ? 0xFFFF : 0)}));
        // Buffer column 3 is image column 0, the first one inside, and gets the canvas colour plus
        // 1.
        EXPECT_EQ(CarriedPixel(4, 3), (std::array<std::uint16_t, 4>{0xFF00, 0x8001, 0x0101, 0xFFFF}));
        EXPECT_EQ(Carried(12, 12)[3], 0x4444);  // beyond the tool square nothing changes
    }
    // Past the right and bottom edges: image columns up to 19 are loaded.
    SetUp();
    // The last image pixel lands at 19 - 12 = 7 in the buffer; position 8 would be image column
    // 20, which is outside and gets alpha 0.
    Pixel(1, 19, 19)[0] = 0x0500;
    ORV_CopyBlendBufferSurface(17, 17, 0, 0);  // left = top = 12
    EXPECT_EQ(Carried(7, 7)[0], 0x0501);
    EXPECT_EQ(Carried(8, 8)[3], 0);
    // Taking half the tool size from INT32_MIN does not fit an int, so the clipping has to cope
    // with such positions.
    ORV_CopyBlendBufferSurface(INT32_MIN, INT32_MAX, 0, 0);  // far outside: only the alphas
    EXPECT_EQ(Carried(7, 7)[0], 0x0501);
}

TEST_F(BlendBufferTest, SourcesAndStrengthZero) {
    // At blend strength 0 the copy does nothing, and the fixture's pattern stays.
    ORV_SetBlendStrength(0);
    ORV_CopyBlendBufferSurface(10, 10, 0, 0);
    EXPECT_EQ(Carried(5, 5)[0], 0x1111);
    ORV_SetBlendStrength(10);
    ORV_CreateLayer(2, 20, 20);
    Fill(2, 0x0300, 0x0300, 0x0300, 0xFFFF);
    ORV_CopyBlendBufferLayer(2, 10, 10, 0);
    EXPECT_EQ(Carried(5, 5)[0], 0x0301);
    ORV_CopyBlendBufferLayer(64, 10, 10, 0);  // no such slot
    ORV_CopyBlendBufferTrace(10, 10, 0);      // slot 0 has no plane
    EXPECT_EQ(Carried(5, 5)[0], 0x0301);
    // The undo copy holds the layer as it was before the change: both names read it.
    ORV_SaveUndoBackBuffer(1);
    Fill(1, 0, 0, 0, 0xFFFF);
    ORV_CopyBlendBufferUnderLayer(10, 10, 0);
    const auto under = CarriedPixel(5, 5);
    EXPECT_EQ(under[0], 0xFF00);
    // Starting afresh keeps the second name from passing on what the first one left in the buffer.
    SetUp();
    ORV_SaveUndoBackBuffer(1);
    Fill(1, 0, 0, 0, 0xFFFF);
    ORV_CopyBlendBufferHistory(10, 10, 0);
    EXPECT_EQ(CarriedPixel(5, 5), under);
    ORV_CreateLayer(0, 20, 20);
    Fill(0, 0x0700, 0, 0, 0xFFFF);
    ORV_CopyBlendBufferTrace(10, 10, 0);
    EXPECT_EQ(Carried(5, 5)[0], 0x0701);
    // A null source leaves the buffer as it was.
    ORV_DoCopyBlendBuffer(10, 10, nullptr, 0, 0);
    EXPECT_EQ(Carried(5, 5)[0], 0x0701);
}

TEST_F(BlendBufferTest, FiltersChangeOnlyTheColourOfTheToolSquare) {
    struct Case {
        int kind, amount;
        std::array<std::uint16_t, 4> out;  // from (0x1111, 0x2222, 0x9000, 0x4444)
    };
    // Kind 289 gives the mean of the three colours, (0x1111 + 0x2222 + 0x9000) / 3 = 0x4111, and
    // 290 takes each from 0xFFFF. Kinds 291 and 292 treat each channel by itself, clearing the low
    // ones or raising the high ones to 0xFF00; at amount 0, 291 changes nothing, nor does the
    // unknown kind 293.
    const Case cases[] = {{289, 0, {0x4111, 0x4111, 0x4111, 0x4444}}, {290, 0, {0xEEEE, 0xDDDD, 0x6FFF, 0x4444}},
                          {291, 50, {0, 0, 0x9000, 0x4444}},          {292, 50, {0x1111, 0x2222, 0xFF00, 0x4444}},
                          {291, 0, {0x1111, 0x2222, 0x9000, 0x4444}}, {293, 50, {0x1111, 0x2222, 0x9000, 0x4444}}};
    for (const Case& c : cases) {
        SetUp();
        std::uint16_t* b = state().BlendBuffer.Pixels.data();
        // The third channel is raised so that the threshold filters meet values on both sides of
        // their limit.
        for (std::size_t i = 0; i < 256; ++i) b[i * 4 + 2] = 0x9000;
        ORV_FilterBlendBuffer(c.kind, c.amount);
        EXPECT_EQ(CarriedPixel(9, 9), c.out) << c.kind;
        EXPECT_EQ(Carried(10, 10)[0], 0x1111) << c.kind;  // outside the tool square
    }
    EXPECT_EQ(FindBlendFilter(291)->label, "darks to black");
    ORV_FilterBlendBuffer(291, INT32_MAX);  // a huge threshold stays defined
    EXPECT_EQ(Carried(0, 0)[0], 0);
}

}  // namespace
}  // namespace orv::test
