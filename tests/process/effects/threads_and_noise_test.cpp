// Whole-picture effects give the same pixels for any thread count; random effects repeat from
// the kit's start, give fresh noise on each call, and have the distribution they name.
#include <cmath>

#include "kit/executor.h"
#include "process/effects/catalogue.h"
#include "process/effects/effect_fixture.h"

namespace orv::test {
namespace {

using effects::CatalogueEntry;

// The thread count belongs to the kit and would outlive a test, so TearDown puts it back to 0
// before the base fixture cleans up.
class ThreadedEffects : public EffectTest {
  protected:
    void TearDown() override {
        kit::SetThreadCount(0);
        EffectTest::TearDown();
    }
    // Resets the generator and the picture as well as the thread count, so two calls with the same
    // name and values can differ only through the number of threads.
    std::vector<std::uint8_t> RunFromStart(const char* name, int threads, const EffectValues& v) {
        kit::SetThreadCount(threads);
        ORV_IPLInit(0);
        // 43 rows divide evenly by neither 2 nor 7 (43 = 6 x 7 + 1), so a split by rows gives the
        // threads unequal shares.
        MakeEffectImage(61, 43);
        Process(name, v);
        return Layer32();
    }
};

TEST_F(ThreadedEffects, OneTwoAndSevenThreadsGiveTheSamePixels) {
    EffectValues v;
    v.p = {610, 420, 730, 350, 880, 260};  // a large radius or sigma for every blur
    v.n10 = 6;
    for (const CatalogueEntry& e : effects::EffectCatalogue()) {
        SCOPED_TRACE(e.name);
        const std::vector<std::uint8_t> one = RunFromStart(e.name, 1, v);
        EXPECT_EQ(RunFromStart(e.name, 2, v), one);
        EXPECT_EQ(RunFromStart(e.name, 7, v), one);
    }
}

TEST_F(ThreadedEffects, RandomEffectsRepeatFromStartUpAndDifferFromCallToCall) {
    for (const char* name : {"Add Gaussian Noise", "Add Uniform Noise", "Add Negative Exponential Noise",
                             "Add Rayleigh Noise", "Color Noise", "Hugo Noise", "Perlin Noise", "Frosted Glass"}) {
        SCOPED_TRACE(name);
        EffectValues v;
        v.n10 = 0;  // "Color Noise": seed 0 takes the key from the kit generator
        const std::vector<std::uint8_t> first = RunFromStart(name, 3, v);
        // Only the picture is made again. Without ORV_IPLInit the generator goes on from where the
        // first call left it, so a difference comes from the noise and not from the input.
        MakeEffectImage(61, 43);
        Process(name, v);
        EXPECT_NE(Layer32(), first) << "the second call draws a new key";
        EXPECT_EQ(RunFromStart(name, 3, v), first);
    }
}

struct Moments {
    double mean = 0, variance = 0, skewness = 0, excessKurtosis = 0;
};

// Takes the mean in one pass and the central moments in a second, dividing by n and not n - 1. The
// input must be neither empty nor constant, or the divisions are by zero. For {1, 3} the mean is
// 2, the variance 1 and the excess kurtosis 1 - 3 = -2.
Moments MomentsOf(const std::vector<double>& x) {
    Moments m;
    for (double v : x) m.mean += v;
    m.mean /= static_cast<double>(x.size());
    double m2 = 0, m3 = 0, m4 = 0;
    for (double v : x) {
        const double d = v - m.mean;
        m2 += d * d;
        m3 += d * d * d;
        m4 += d * d * d * d;
    }
    const double n = static_cast<double>(x.size());
    m.variance = m2 / n;
    m.skewness = (m3 / n) / std::pow(m.variance, 1.5);
    m.excessKurtosis = (m4 / n) / (m.variance * m.variance) - 3.0;
    return m;
}

using NoiseEffects = EffectTest;

// Slider 1 (10 tenths): variance Trunc(1 x 200) = 200 squared levels, on mid grey so that
// nothing clips. Alpha is not touched (mask 7), and the monochrome flag gives R = G = B.
TEST_F(NoiseEffects, AddedNoiseHasTheVarianceAndShapeItNames) {
    struct Case {
        const char* name;
        double skewness, excessKurtosis;
    };
    const Case cases[] = {{"Add Gaussian Noise", 0.0, 0.0},
                          {"Add Uniform Noise", 0.0, -1.2},
                          {"Add Negative Exponential Noise", 2.0, 6.0},
                          {"Add Rayleigh Noise", 0.631, 0.245}};
    constexpr int W = 256, H = 256;
    for (const Case& c : cases) {
        for (int mono : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + (mono ? " mono" : ""));
            MakeImage(W, H);
            ORV_Clear(128, 128, 128, 77);
            ORV_IPLAllocSrcBuffer32();
            ORV_IPLAllocDstBuffer32();
            EffectValues v;
            v.p[0] = 10;
            v.f12 = mono;
            Process(c.name, v);
            const std::vector<std::uint8_t> layer = Layer32();
            std::vector<double> added;
            for (std::size_t i = 0; i < layer.size(); i += 4) {
                ASSERT_EQ(layer[i + 3], 77);
                ASSERT_TRUE(!mono || (layer[i] == layer[i + 1] && layer[i] == layer[i + 2]));
                // Pooling the channels gives 256 x 256 x 3 = 196608 values. In mono runs each
                // value is there three times, which leaves the moments unchanged but only 65536
                // separate draws.
                for (int k = 0; k < 3; ++k) added.push_back(layer[i + k] - 128.0);
            }
            const Moments m = MomentsOf(added);
            EXPECT_NEAR(m.mean, 0.0, 0.5);
            EXPECT_NEAR(m.variance, 200.0 + 1.0 / 12, 200.0 * 0.05);  // rounding adds 1/12
            // The tolerances grow with the expected value, as long tails make the estimates less
            // steady: skewness 2 is allowed 0.25 and excess kurtosis 6 is allowed 1.6, against
            // 0.05 and 0.1 for the Gaussian.
            EXPECT_NEAR(m.skewness, c.skewness, 0.05 + 0.1 * c.skewness);
            EXPECT_NEAR(m.excessKurtosis, c.excessKurtosis, 0.1 + 0.25 * std::abs(c.excessKurtosis));
        }
    }
}

// Green and blue start at the target colour, so no draw can move them. Red goes from 0 towards 200
// by a uniform part, hence a mean of 100 and a variance of 200 x 200 / 12 = 3333.
TEST_F(NoiseEffects, ColorNoiseMovesEachPixelAUniformPartOfTheWayToTheColour) {
    MakeImage(200, 200);
    ORV_Clear(0, 255, 100, 255);
    ORV_IPLAllocSrcBuffer32();
    ORV_IPLAllocDstBuffer32();
    EffectValues v;
    v.p[0] = 1000;
    v.red = 200;
    v.green = 255;
    v.blue = 100;
    Process("Color Noise", v);
    const std::vector<std::uint8_t> layer = Layer32();
    std::vector<double> red;
    for (std::size_t i = 0; i < layer.size(); i += 4) {
        red.push_back(layer[i]);
        ASSERT_EQ(layer[i + 1], 255);
        ASSERT_EQ(layer[i + 2], 100);
    }
    const Moments m = MomentsOf(red);
    EXPECT_NEAR(m.mean, 100.0, 1.0);
    EXPECT_NEAR(m.variance, 200.0 * 200.0 / 12, 200.0 * 200.0 / 12 * 0.05);
    EXPECT_NEAR(m.excessKurtosis, -1.2, 0.05);
}

}  // namespace
}  // namespace orv::test
