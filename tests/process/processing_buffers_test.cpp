/*
 * Exercises the 32-bit and 24-bit source and destination buffers used in processing a layer. Most
 * tests go through the exports on a whole engine, while the last calls the functions on a buffer
 * group alone. A source buffer copies the current layer when allocated and follows later painting
 * only when updated. Setting a source never allocates, so an allocation at the present image size
 * has to come first.
 */
#include <new>
#include <vector>

#include "process/processing.h"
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
    // 3 x 2 pixels take 24 bytes at 4 each and 18 at 3 each. Index 3 is the first pixel's alpha,
    // while index 5 of the 24-bit copy is the second pixel's blue.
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
    // A null picture leaves the buffer as the allocation filled it, with the 255 of the new image.
    EXPECT_EQ(state().processing.SrcBuffer32[0], 255);
    ORV_IPLSetSrcBuffer32(picture.data());
    EXPECT_EQ(state().processing.SrcBuffer32[0], 99);
    // A change of size drops the buffer, and setting a picture of the new size (4 x 4 x 4 = 64
    // bytes) does not bring it back.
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
    // Makes the next allocation fail while a 24-bit buffer is already held; that old buffer is
    // given up and not kept.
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
    // The -1 round runs before any image exists, so it has to come first; the 0 round creates one
    // of 0 x 3.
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

// The buffers on their own, as a subsystem that owns a member group is tested: no engine, no
// image, only the size they are measured against.
TEST(ProcessingBuffersAlone, BuffersServeOnlyTheImageSizeTheyWereMadeFor) {
    orv::ProcessingBuffers p;
    const ImageSize image{3, 2}, other{4, 2};
    AllocDstBuffer32(p, image);
    AllocDstBuffer24(p, image);
    EXPECT_TRUE(Buffer32Ready(p.DstBuffer32, image));
    EXPECT_TRUE(Buffer24Ready(p.DstBuffer24, image));
    EXPECT_FALSE(Buffer32Ready(p.DstBuffer32, other));
    EXPECT_FALSE(Buffer24Ready(p.DstBuffer32, image)) << "a 32-bit buffer is no 24-bit one";

    std::vector<std::uint8_t> picture(24);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i);
    SetSrcBuffer32(p, image, picture.data());
    EXPECT_FALSE(p.SrcBuffer32.present()) << "nothing to copy into";
    AllocImageBuffer(p.SrcBuffer32, image, 4);
    SetSrcBuffer32(p, other, picture.data());
    EXPECT_NE(p.SrcBuffer32[23], 23) << "a picture of another size is not copied";
    SetSrcBuffer32(p, image, picture.data());
    const kit::ImageView view = Picture32(p.SrcBuffer32, image);
    ASSERT_EQ(view.width, 3);
    // The last byte of row 1 is 12 + 11 = 23 bytes into the buffer, and the picture holds its own
    // index there.
    EXPECT_EQ(view.row(1)[3 * 4 - 1], 23);
    EXPECT_TRUE(Picture32(p.SrcBuffer32, other).empty());

    // A failed allocation reaches the caller (the export records its text) and leaves the
    // buffer none, whatever it held.
    kit::FailAllocationAfter(1);
    EXPECT_THROW(AllocDstBuffer32(p, image), std::bad_alloc);
    kit::FailAllocationAfter(0);
    EXPECT_FALSE(p.DstBuffer32.present());
}

}  // namespace
}  // namespace orv::test
