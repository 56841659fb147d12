#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using ProcessingBuffers = EngineTest;

TEST_F(ProcessingBuffers, SourceBuffersHoldTheCurrentLayerAtAllocation) {
    MakeImage(3, 2);
    ORV_Clear(10, 20, 30, 40);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocSrcBuffer24();
    const auto& p = state().processing;
    ASSERT_EQ(p.SrcBuffer32.size(), 24u);
    EXPECT_EQ(p.SrcBuffer32[3], 40);
    EXPECT_EQ(p.SrcBuffer24[5], 30);
    ORV_Clear(1, 1, 1, 1);
    EXPECT_EQ(p.SrcBuffer32[0], 10) << "painting does not reach the copy";
    ORV_IPLUpdateSrcBuffer32();
    EXPECT_EQ(p.SrcBuffer32[0], 1);
    ORV_IPLAllocDstBuffer32();
    ORV_IPLAllocDstBuffer24();
    EXPECT_EQ(p.DstBuffer24.size(), 18u);
}

TEST_F(ProcessingBuffers, SetSourceNeedsTheBufferAtTheImageSize) {
    MakeImage(2, 2);
    std::vector<std::uint8_t> picture(16, 99);
    ORV_IPLSetSrcBuffer32(picture.data());
    EXPECT_FALSE(state().processing.SrcBuffer32.present());
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLSetSrcBuffer32(nullptr);
    EXPECT_EQ(state().processing.SrcBuffer32[0], 255);
    ORV_IPLSetSrcBuffer32(picture.data());
    EXPECT_EQ(state().processing.SrcBuffer32[0], 99);
    ORV_NewSize(nullptr, 4, 4, 16, 0);
    EXPECT_FALSE(state().processing.SrcBuffer32.present());
    std::vector<std::uint8_t> big(64, 7);
    ORV_IPLSetSrcBuffer32(big.data());
    EXPECT_FALSE(state().processing.SrcBuffer32.present());
}

TEST_F(ProcessingBuffers, FreeingTwiceIsHarmlessAndFailuresLeaveNone) {
    MakeImage(2, 2);
    ORV_IPLFreeSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    ORV_IPLFreeDstBuffer32();
    ORV_IPLFreeDstBuffer32();
    EXPECT_FALSE(state().processing.DstBuffer32.present());
    ORV_IPLAllocSrcBuffer24();
    kit::FailAllocationAfter(1);
    ORV_IPLAllocSrcBuffer24();
    EXPECT_STREQ(ORV_GetLastError(), "IPLAllocSrcBuffer24 Excpt");
    EXPECT_FALSE(state().processing.SrcBuffer24.present());
    ORV_IPLInit(0);
    ORV_IPLExit();
}

// With no image, or an image of no pixels, the buffers hold nothing and every call is harmless.
TEST_F(ProcessingBuffers, AnEmptyImageGivesEmptyBuffers) {
    std::vector<std::uint8_t> picture(16, 5);
    for (int side : {-1, 0}) {
        if (side == 0) ORV_CreateImage(nullptr, 0, 3, 16, 0);
        ORV_IPLAllocSrcBuffer32();
        ORV_IPLAllocDstBuffer32();
        ORV_IPLAllocSrcBuffer24();
        ORV_IPLSetSrcBuffer32(picture.data());
        ORV_IPLUpdateSrcBuffer32();
        EXPECT_EQ(state().processing.SrcBuffer32.size(), 0u);
        EXPECT_STREQ(ORV_GetLastError(), "");
    }
}

}  // namespace
}  // namespace orv::test
