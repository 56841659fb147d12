/*
 * Pins down the random number generator and the byte arrays made from it, so that a given seed
 * keeps giving the same values. The tests run a generator of their own from the same seed and
 * compare its draws with the engine's arrays. Setting a seed only stores it; creating or resizing
 * an image builds the arrays from it.
 */
#include "engine/random.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using RandomArrays = EngineTest;

TEST(Generator, FollowsTheLinearCongruentialSequence) {
    RandomState r;
    SeedGenerator(r, 0);
    // From seed 0 one step leaves just the constant 2531011 as the state, and its bits above the
    // lowest 16 give 2531011 / 65536 = 38.
    EXPECT_EQ(Draw(r), 38);
    EXPECT_EQ(r.GeneratorState, 2531011u);
    SeedGenerator(r, 1);
    EXPECT_EQ(Draw(r), 41);
    EXPECT_EQ(Draw(r), 18467);
    EXPECT_EQ(Draw(r), 6334);
}

TEST_F(RandomArrays, SeedZeroStartsBothArraysWith38) {
    ORV_CreateImage(nullptr, 4, 4, 4, 0);
    EXPECT_EQ(state().random.RandomArrayA.data[0], 38);
    EXPECT_EQ(state().random.RandomArrayB.data[0], 38);
    EXPECT_EQ(state().random.RandomArrayA.count, 1000000);
}

TEST_F(RandomArrays, BothArraysComeFromTheSameDraws) {
    ORV_SetRandomSeed(12345);
    ORV_CreateImage(nullptr, 4, 4, 4, 0);
    RandomState r;
    SeedGenerator(r, 12345);
    for (int i = 0; i < 1000; ++i) {
        // One draw feeds both arrays at the same index. A draw of 255 would give 0 in the first
        // and 1 in the second.
        const int d = Draw(r);
        ASSERT_EQ(state().random.RandomArrayA.data[static_cast<std::size_t>(i)], d % 255);
        ASSERT_EQ(state().random.RandomArrayB.data[static_cast<std::size_t>(i)], d % 254);
    }
}

TEST_F(RandomArrays, SeedTakesEffectAtTheNextRebuild) {
    ORV_CreateImage(nullptr, 4, 4, 4, 0);
    const std::uint8_t before = state().random.RandomArrayA.data[5];
    std::vector<std::uint8_t> first(state().random.RandomArrayA.data.data(),
                                    state().random.RandomArrayA.data.data() + 100);
    ORV_SetRandomSeed(99);
    EXPECT_EQ(state().random.RandomArrayA.data[5], before);
    ORV_NewSize(nullptr, 4, 4, 4, 0);
    std::vector<std::uint8_t> second(state().random.RandomArrayA.data.data(),
                                     state().random.RandomArrayA.data.data() + 100);
    EXPECT_NE(first, second);
    // Two images from the same seed hold the same arrays.
    ORV_DeleteImage();
    // The seed is still 99, and the rebuild starts the sequence over instead of going on from the
    // last draw.
    ORV_CreateImage(nullptr, 4, 4, 4, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(state().random.RandomArrayA.data.data(),
                                        state().random.RandomArrayA.data.data() + 100),
              second);
}

TEST_F(RandomArrays, ModulusAbove256KeepsTheLowByte) {
    RandomByteArray table;
    ORV_SetRandomSeed(0);
    MakeRandArrayByte(state(), table, 1000, 50);
    RandomState r;
    SeedGenerator(r, 0);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(table.data[static_cast<std::size_t>(i)], static_cast<std::uint8_t>(Draw(r) % 1000));
    // The largest draw, 32767, leaves 767, and 767 - 512 = 255; likewise 999 - 768 = 231.
    EXPECT_EQ(static_cast<std::uint8_t>(32767 % 1000), 255);
    EXPECT_EQ(static_cast<std::uint8_t>(999 % 1000), 231);
    DeleteRandArrayBtye(state(), table);
    EXPECT_FALSE(table.data.present());
    EXPECT_EQ(table.count, 50) << "the count survives the release";
}

}  // namespace
}  // namespace orv::test
