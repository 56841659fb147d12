#include "mask/mask_ops.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using MaskOps = EngineTest;

TEST(GreyToMaskRule, BlackSelectsWhiteProtects) {
    const struct {
        std::uint32_t grey;
        std::uint16_t mask;
    } cases[] = {{0, 0xFFFF}, {255, 0xFFFF}, {256, 0xFE00}, {128 * 256, 0x7F00}, {0xFEFF, 1}, {0xFF00, 0}, {0xFFFF, 0}};
    for (const auto& c : cases) EXPECT_EQ(GreyToMask(c.grey), c.mask) << c.grey;
    EXPECT_EQ(MaskToGrey8(0xFFFF), 0);
    EXPECT_EQ(MaskToGrey8(0), 255);
}

TEST_F(MaskOps, ANewImageSavesAnAllBlackMask) {
    ORV_CreateImage(nullptr, 3, 2, 8, 0);
    std::vector<std::uint8_t> rgb(18, 7);
    ORV_SaveMask(rgb.data(), 9);
    EXPECT_EQ(rgb, std::vector<std::uint8_t>(18, 0));
}

TEST_F(MaskOps, LoadMaskReadsGreyAndClipsToTheImage) {
    ORV_CreateImage(nullptr, 3, 1, 8, 0);
    const std::uint8_t rgb[12] = {0, 0, 0, 255, 255, 255, 128, 128, 128, 50, 50, 50};
    ORV_LoadMask(rgb, 12, 4, 5);
    EXPECT_EQ(Mask(), (std::vector<std::uint16_t>{0xFFFF, 0, 0x7F00}));
    ORV_LoadMask(rgb + 3, 12, 1, 1);
    EXPECT_EQ(Mask()[0], 0);
    EXPECT_EQ(Mask()[1], 0) << "outside the given size: kept";
}

TEST_F(MaskOps, ClearInvertAndEnable) {
    ORV_CreateImage(nullptr, 2, 2, 8, 0);
    ORV_ClearMask(0x8000, 0x8000, 0x8000);
    EXPECT_EQ(Mask()[3], 0x7F00);
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    EXPECT_EQ(Mask()[0], 0);
    ORV_ClearMask(0, 0, 0);
    EXPECT_EQ(Mask()[0], 0xFFFF);
    state().mask.MaskPlane[1] = 0x1234;
    const auto before = Mask();
    ORV_InvertMask();
    EXPECT_EQ(Mask()[1], 0xFFFF - 0x1234);
    ORV_InvertMask();
    EXPECT_EQ(Mask(), before);
    ORV_EnableMask(0x100);
    EXPECT_EQ(state().mask.MaskActive, 0) << "only the low byte counts";
    ORV_EnableMask(2);
    EXPECT_EQ(state().mask.MaskActive, 1);
}

}  // namespace
}  // namespace orv::test
