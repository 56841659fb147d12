// The catalogue and its dispatch: the names and their comparison, what each form does with
// the buffers, the mask and alpha, and the outcome of bad values and failed allocations.
#include <climits>
#include <cstring>
#include <set>
#include <string>

#include "kit/buffer.h"
#include "process/effects/catalogue.h"
#include "process/effects/effect_fixture.h"

namespace orv::test {
namespace {

using effects::CatalogueEntry;
using effects::EffectCatalogue;
using effects::EffectForm;
using effects::FindEffect;

TEST(EffectCatalogue, HoldsTheNamesInTheirOrderOfComparison) {
    const auto catalogue = EffectCatalogue();
    ASSERT_EQ(catalogue.size(), 121u);
    std::set<std::string> names;
    for (const CatalogueEntry& e : catalogue) {
        names.insert(e.name);
        EXPECT_TRUE(e.hasHandler()) << e.name;
    }
    EXPECT_EQ(names.size(), 121u) << "names are distinct";
    EXPECT_STREQ(catalogue[0].name, "Charcoal");
    EXPECT_STREQ(catalogue[3].name, "Blur");
    EXPECT_STREQ(catalogue[61].name, "Mosaic");
    EXPECT_STREQ(catalogue[83].name, "Median");
    EXPECT_STREQ(catalogue[120].name, "Displacement Bump Other");
    EXPECT_EQ(FindEffect("Frosted Glass")->form(), EffectForm::TransformForm);
    EXPECT_EQ(FindEffect("Twirl")->form(), EffectForm::ScriptTwoPass);
    EXPECT_EQ(FindEffect("Colorize")->form(), EffectForm::ScriptForm);
}

TEST(EffectCatalogue, ComparesWholeNamesExactly) {
    for (const char* name : {"blur", "Blur ", "Blu", "BLUR", " Blur", "Gaussian  Blur", ""})
        EXPECT_EQ(FindEffect(name), nullptr) << '"' << name << '"';
    EXPECT_EQ(FindEffect(nullptr), nullptr);
    for (auto [a, b] : {std::pair{"Wave", "Waves"},
                        {"Edge", "Edge2"},
                        {"Emboss", "Emboss2"},
                        {"Maximum", "Maximum2"},
                        {"Minimum", "Minimum2"},
                        {"Zoom", "Zoom Blur"}}) {
        ASSERT_NE(FindEffect(a), nullptr);
        ASSERT_NE(FindEffect(b), nullptr);
        EXPECT_NE(FindEffect(a), FindEffect(b)) << a << " / " << b;
    }
}

using EffectDispatch = EffectTest;

// Every name of the catalogue, run from a source picture that differs from the layer: what
// its form promises about SrcBuffer32, DstBuffer32, alpha and the 24-bit buffers holds.
TEST_F(EffectDispatch, EveryFormKeepsItsPromises) {
    constexpr int W = 9, H = 7;
    for (const CatalogueEntry& e : EffectCatalogue()) {
        SCOPED_TRACE(e.name);
        MakeEffectImage(W, H);
        EffectValues values;
        values.n10 = 1;  // an edge mode where one is read (clamp)
        std::vector<std::uint8_t> source = Picture(W, H, 7);
        ORV_IPLSetSrcBuffer32(source.data());
        ORV_IPLAllocSrcBuffer24();  // released by every call
        const std::vector<std::uint8_t> layerBefore = Layer32();
        Process(e.name, values);
        const std::vector<std::uint8_t> layer = Layer32();
        EXPECT_FALSE(state().processing.SrcBuffer24.present());
        EXPECT_FALSE(state().processing.DstBuffer24.present());
        EXPECT_STREQ(ORV_GetLastError(), "");
        switch (e.form()) {
        case EffectForm::LayerInPlace:
            EXPECT_EQ(layer, Src32()) << "the layer's own pixels, changed in place, loaded";
            break;
        case EffectForm::RgbForm:
            EXPECT_EQ(Src32(), source);
            for (std::size_t i = 3; i < layer.size(); i += 4) ASSERT_EQ(layer[i], layerBefore[i]) << "alpha kept";
            break;
        case EffectForm::FilterToDst:
        case EffectForm::TransformForm:
            EXPECT_EQ(Src32(), source);
            EXPECT_EQ(layer, Dst32());
            break;
        case EffectForm::ScriptForm:
        case EffectForm::ScriptTwoPass:
            EXPECT_EQ(layer, Src32()) << "the layer's pixels, run on in R, G, B, A order again, loaded";
            break;
        default: break;
        }
    }
}

TEST_F(EffectDispatch, AMaskThatSelectsNothingKeepsTheLayer) {
    for (const CatalogueEntry& e : EffectCatalogue()) {
        SCOPED_TRACE(e.name);
        MakeEffectImage(6, 5);
        ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);  // white on the 16-bit scale protects
        ORV_EnableMask(1);
        const std::vector<std::uint16_t> before = Pixels64(1);
        Process(e.name);
        EXPECT_EQ(Pixels64(1), before);
    }
}

TEST_F(EffectDispatch, FilterToDstRepeatsFromTheSameSourceAndLayerInPlaceCompounds) {
    MakeEffectImage(12, 10);
    Process("Blur");
    const std::vector<std::uint8_t> once = Layer32();
    Process("Blur");
    EXPECT_EQ(Layer32(), once);
    Process("Posterize");
    const std::vector<std::uint8_t> posterized = Layer32();
    Process("Gamma", {{800}});
    const std::vector<std::uint8_t> gamma1 = Layer32();
    Process("Gamma", {{800}});
    EXPECT_NE(Layer32(), gamma1);
    EXPECT_NE(gamma1, posterized);
}

TEST_F(EffectDispatch, NothingHappensWithoutBothBuffersOrWithUnknownNames) {
    MakeEffectImage(5, 4);
    const std::vector<std::uint16_t> before = Pixels64(1);
    const std::vector<std::uint8_t> src = Src32(), dst = Dst32();
    for (const char* name : {"gamma", "Gamma ", "Gamm", static_cast<const char*>(nullptr)}) Process(name);
    EXPECT_EQ(Pixels64(1), before);
    EXPECT_EQ(Src32(), src);
    EXPECT_EQ(Dst32(), dst);
    ORV_IPLFreeDstBuffer32();
    Process("Gamma", {{800}});
    Process("Negative");
    EXPECT_EQ(Pixels64(1), before);
    ORV_IPLAllocDstBuffer32();
    ORV_IPLFreeSrcBuffer32();
    Process("Negative");
    EXPECT_EQ(Pixels64(1), before);
}

// A current layer larger than the image takes the effect over the image's area only; its other
// rows stay as they were (the sanitizer build checks that no picture is read past its end).
TEST_F(EffectDispatch, ALayerLargerThanTheImageChangesOnlyTheImageArea) {
    MakeEffectImage(6, 3);
    ORV_CreateLayer(2, 6, 5);
    ORV_SetLayer(2);
    ORV_Clear(10, 20, 30, 255);
    std::vector<std::uint8_t> before(6 * 5 * 8);
    ORV_GetRGBA64Layer(before.data(), 6 * 8, 2);
    for (const CatalogueEntry& e : EffectCatalogue()) Process(e.name);
    std::vector<std::uint8_t> after(before.size());
    ORV_GetRGBA64Layer(after.data(), 6 * 8, 2);
    EXPECT_TRUE(std::equal(before.begin() + 6 * 3 * 8, before.end(), after.begin() + 6 * 3 * 8));
}

// Values at the ends of their ranges and far beyond, on the smallest picture and on a wide
// one: every effect gives a defined result (the sanitizer build checks the rest).
TEST_F(EffectDispatch, ExtremeValuesAndSizesAreHarmless) {
    const std::int32_t ends[] = {0, -1000, 1000, INT_MAX, INT_MIN};
    // The slowest effects grow with their values: at INT_MAX they are still bounded by the
    // ranges they hold their values to, but the shape generators then draw a million shapes
    // of up to 10000 px (or walks of 10000 steps) whatever the picture's size.
    const std::set<std::string> slowAtTheEnds = {"Lines", "Points", "Circles", "Rectangles", "Splines",
                                                 "Worms", "Trees",  "Blobs",   "Scratch"};
    for (auto [w, h] : {std::pair{1, 1}, {2, 1}, {1, 3}, {10000, 2}}) {
        MakeEffectImage(w, h);
        for (const CatalogueEntry& e : EffectCatalogue()) {
            for (std::int32_t v : ends) {
                const bool end = v == INT_MAX || v == INT_MIN;
                if (end && slowAtTheEnds.count(e.name) != 0) continue;
                if (end && w == 10000 && std::strcmp(e.name, "Oil Paint") == 0) continue;
                EffectValues values{{v, v, v, v, v, v}, v, v, v, v, v, v, v, v};
                Process(e.name, values);
                ASSERT_STREQ(ORV_GetLastError(), "") << e.name << " " << v << " " << w << "x" << h;
            }
        }
    }
}

// Each allocation of an effect failing in turn: the text of the part that failed, the layer
// as far as the effect got (here: unchanged, as each of these loads once at the end), and no
// temporary left behind (the sanitizer build checks for leaks).
TEST_F(EffectDispatch, FailedAllocationsRecordTheirTextAndLeaveTheLayer) {
    for (const CatalogueEntry& e : EffectCatalogue()) {
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(std::string(e.name) + " allocation " + std::to_string(n));
            MakeEffectImage(8, 6);
            const std::vector<std::uint16_t> before = Pixels64(1);
            ORV_SetLastError("");
            kit::FailAllocationAfter(n);
            Process(e.name);
            kit::FailAllocationAfter(0);
            const std::string text = ORV_GetLastError();
            EXPECT_TRUE(text.empty() || text == "IPLImageProc Excpt" || text == "IPLAllocSrcBuffer24 Excpt" ||
                        text == "IPLAllocDstBuffer24 Excpt")
                << text;
            if (!text.empty()) {
                EXPECT_EQ(Pixels64(1), before);
            }
            EXPECT_FALSE(state().processing.SrcBuffer24.present());
            EXPECT_FALSE(state().processing.DstBuffer24.present());
        }
    }
}

}  // namespace
}  // namespace orv::test
