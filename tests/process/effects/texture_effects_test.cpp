// "Charcoal" and the four script-file families through the effect call, with script files
// written for each test: the picture a script draws, tiled over the image from the top-left
// corner, reaching the layer as a background, an emboss, a bump texture or a displacement.
// Each expected layer is built here from the steps the effect names (the runner, the kit
// operation, the compositor) on the same pixels.
#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include "kit/channels.h"
#include "kit/executor.h"
#include "kit/filters/filters.h"
#include "kit/grey.h"
#include "kit/relief/relief.h"
#include "kit/resample.h"
#include "kit/transform.h"
#include "layers/composite.h"
#include "layers/transfer.h"
#include "process/effects/effect_fixture.h"
#include "script/effect_runner.h"
#include "script/script_file.h"
#include "support/scratch_dir.h"

namespace orv::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kFamilies[] = {"Backgrounds", "Texturize Emboss", "Texturize Bump", "Displacement Bump"};
constexpr const char* kLastWords[] = {"Material", "Nature", "Surface", "Other"};

std::string NameOf(const char* family, const char* last) { return std::string(family) + " " + last; }

// A script drawing a varied, opaque plasma of w x h (mode 0: it replaces the background).
script::Script PlasmaScript(int w, int h) {
    script::Script s;
    s.width = w;
    s.height = h;
    s.background = {10, 20, 30, 255};
    s.name = "test plasma";
    script::EffectValues v = script::DefaultValues(*script::FindEffect(5));
    v[3] = 4, v[4] = 150, v[11] = 0;
    s.effects.push_back({5, v});
    return s;
}

// The charcoal effect's kind of script: grain, then edges (the effect sets values 3, 4 of the
// second).
script::Script CharcoalScript() {
    script::Script s;
    s.width = s.height = 16;
    s.background = {255, 255, 255, 255};
    script::EffectValues grain = script::DefaultValues(*script::FindEffect(21));
    grain[4] = 40, grain[5] = 1, grain[6] = 30, grain[14] = 1;
    s.effects.push_back({21, grain});
    s.effects.push_back({19, script::DefaultValues(*script::FindEffect(19))});
    return s;
}

class TextureEffects : public EffectTest {
  protected:
    void TearDown() override {
        kit::SetThreadCount(0);
        EffectTest::TearDown();
    }

    std::string WriteScript(const std::string& name, const script::Script& s) {
        const auto bytes = script::WriteScript(s);
        EXPECT_TRUE(bytes.has_value());
        return WriteBytes(name, *bytes);
    }
    std::string WriteBytes(const std::string& name, const Bytes& bytes) {
        const std::string path = dir_.Path(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The picture the script file draws, in the runner's B, G, R, A order.
    static Bytes Drawn(const std::string& path, int& w, int& h) {
        script::EffectRun run;
        EXPECT_TRUE(run.Start());
        EXPECT_TRUE(run.LoadScriptFromFile(path.c_str()));
        run.InitBuffers();
        w = run.script().width, h = run.script().height;
        Bytes p(static_cast<std::size_t>(w) * h * 4);
        EXPECT_TRUE(run.ExecuteScript({p.data(), w, h, 4, w * 4}));
        return p;
    }

    // An opaque picture repeated over the image from the top-left corner, R and B exchanged
    // when `swap`.
    Bytes Tiled(const Bytes& picture, int w, int h, bool swap) {
        const int W = state().ImageWidth, H = state().ImageHeight;
        Bytes canvas(static_cast<std::size_t>(W) * H * 4);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::uint8_t* s = &picture[(static_cast<std::size_t>(y % h) * w + x % w) * 4];
                std::uint8_t* d = &canvas[(static_cast<std::size_t>(y) * W + x) * 4];
                d[0] = s[swap ? 2 : 0], d[1] = s[1], d[2] = s[swap ? 0 : 2], d[3] = s[3];
            }
        return canvas;
    }

    Bytes Grey(Bytes& rgba) {
        Bytes g(rgba.size() / 4);
        EXPECT_TRUE(kit::ToGrey8(View(rgba), View(g, 1)));
        return g;
    }

    // The layer as RGBA64 after `picture` is composited onto it as the effects do (no mask
    // plane, alpha kept).
    std::vector<std::uint16_t> CompositedOnto(std::vector<std::uint16_t> layer, const Bytes& picture, int kind,
                                              int opacity) {
        const int W = state().ImageWidth, H = state().ImageHeight;
        std::vector<std::uint16_t> source(layer.size());
        ConvertRGBA32ToRGBA64(picture.data(), source.data(), W, H);
        CompositeLayer({source.data(), W, H, W * 4}, 0, 0, W, H, {}, {layer.data(), W, H, W * 4}, kind, 0, opacity, 1);
        return layer;
    }

    static Bytes HighBytes(const std::vector<std::uint16_t>& v) {
        Bytes b(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) b[i] = static_cast<std::uint8_t>(v[i] >> 8);
        return b;
    }

    ScratchDir dir_;
};

TEST_F(TextureEffects, TheFourNamesOfAFamilyRunTheSameSteps) {
    const std::string path = WriteScript("plasma.isf", PlasmaScript(13, 9));
    for (const char* family : kFamilies) {
        SCOPED_TRACE(family);
        Bytes first, before;
        for (const char* last : kLastWords) {
            MakeEffectImage(30, 20);
            before = Layer32();
            EffectValues v;
            v.scriptPath = path.c_str();
            v.p = {700, 400, 600, 800};
            Process(NameOf(family, last).c_str(), v);
            if (first.empty()) first = Layer32();
            EXPECT_EQ(Layer32(), first) << last;
        }
        EXPECT_NE(first, before);
        EXPECT_STREQ(ORV_GetLastError(), "");
    }
}

// No file, a file cut short, another magic, an empty path or none: nothing changes, and
// nothing is reported.
TEST_F(TextureEffects, AMissingOrMalformedScriptChangesNothing) {
    const auto good = script::WriteScript(PlasmaScript(13, 9));
    ASSERT_TRUE(good.has_value());
    Bytes cut(good->begin(), good->begin() + 60), magic = *good;
    magic[0] = 'X';
    const std::string paths[] = {dir_.Path("absent.isf"), WriteBytes("cut.isf", cut), WriteBytes("magic.isf", magic),
                                 ""};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        for (const char* family : kFamilies)
            for (const char* last : kLastWords) {
                MakeEffectImage(12, 8);
                const std::vector<std::uint16_t> before = Pixels64(1);
                EffectValues v;
                v.scriptPath = path.c_str();
                Process(NameOf(family, last).c_str(), v);
                EXPECT_EQ(Pixels64(1), before) << family << " " << last;
                v.scriptPath = nullptr;
                Process(NameOf(family, last).c_str(), v);
                EXPECT_EQ(Pixels64(1), before) << family << " " << last << " without a path";
            }
        MakeEffectImage(12, 8);
        const std::vector<std::uint16_t> before = Pixels64(1);
        ORV_SetCharcoalScriptPath(path.c_str());
        Process("Charcoal");
        EXPECT_EQ(Pixels64(1), before) << "Charcoal";
        EXPECT_STREQ(ORV_GetLastError(), "");
    }
}

// "Backgrounds": the picture scaled to P1 % of its size (Trunc of each side), tiled over
// SrcBuffer32 as the host left it, loaded through the mask; then the whole layer is opaque.
TEST_F(TextureEffects, BackgroundsTileTheScaledPictureAndMakeTheLayerOpaque) {
    script::Script s = PlasmaScript(13, 9);
    s.background[3] = 128;  // a translucent picture: the host's SrcBuffer32 shows through
    s.effects[0].values[11] = 12;
    const std::string path = WriteScript("plasma.isf", s);
    int w = 0, h = 0;
    Bytes picture = Drawn(path, w, h);
    kit::SwapRedBlue({picture.data(), w, h, 4, w * 4});
    constexpr int W = 30, H = 20;
    struct Case {
        std::int32_t p1;
        int tw, th;
    };
    for (const Case c : {Case{1000, 13, 9}, Case{500, 6, 4}}) {
        SCOPED_TRACE(c.p1);
        MakeEffectImage(W, H);
        Bytes host = Picture(W, H, 3);
        ORV_IPLSetSrcBuffer32(host.data());
        Bytes tile(static_cast<std::size_t>(c.tw) * c.th * 4);
        ASSERT_TRUE(kit::Resample({picture.data(), w, h, 4, w * 4}, {tile.data(), c.tw, c.th, 4, c.tw * 4},
                                  kit::ResampleFilter::Bicubic));
        Bytes expected = host;
        for (int x = 0; x < W; x += c.tw)
            for (int y = 0; y < H; y += c.th)
                kit::Overlay(View(expected), {tile.data(), c.tw, c.th, 4, c.tw * 4}, x, y, 1.0, 0);
        for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
        EffectValues v;
        v.p = {c.p1};
        v.scriptPath = path.c_str();
        Process("Backgrounds Nature", v);
        EXPECT_EQ(Layer32(), expected);
    }
    // A mask that selects nothing keeps the colour, and still every pixel becomes opaque.
    MakeEffectImage(W, H);
    const std::vector<std::uint16_t> before = Pixels64(1);
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    ORV_EnableMask(1);
    EffectValues v;
    v.p = {1000};
    v.scriptPath = path.c_str();
    Process("Backgrounds Other", v);
    const std::vector<std::uint16_t> layer = Pixels64(1);
    for (std::size_t i = 0; i < layer.size(); ++i) ASSERT_EQ(layer[i], i % 4 == 3 ? 0xFFFF : before[i]) << i;
    // A tile under one pixel (13 x 0.05 = 0.65): nothing happens.
    MakeEffectImage(W, H);
    const std::vector<std::uint16_t> untouched = Pixels64(1);
    v.p = {50};
    Process("Backgrounds Other", v);
    EXPECT_EQ(Pixels64(1), untouched);
}

// "Texturize Emboss": the layer's colour shaded by the tiled picture's grey as heights; a
// picture larger than the image lies once at the top-left corner, cut off.
TEST_F(TextureEffects, TexturizeEmbossShadesTheLayerByTheTilesGrey) {
    for (auto [w, h] : {std::pair{13, 9}, {41, 33}}) {
        SCOPED_TRACE(w);
        const std::string path = WriteScript("plasma.isf", PlasmaScript(w, h));
        MakeEffectImage(30, 20);
        Bytes layer = Layer32();
        int sw = 0, sh = 0;
        const Bytes drawn = Drawn(path, sw, sh);
        Bytes canvas = Tiled(drawn, sw, sh, true);
        Bytes grey = Grey(canvas);
        Bytes rgb(layer.size() / 4 * 3), shaded(rgb.size());
        ASSERT_TRUE(kit::RGBAToRGB(View(layer), View(rgb, 3)));
        // Azimuth 25 x 3.6 / 360 x 6.28, elevation 40 x 3.6 / 360 x 3.14, as floats; depth 30.
        ASSERT_TRUE(kit::Emboss(View(grey, 1), static_cast<float>(25 * 3.6 * (1.0 / 360) * 6.28),
                                static_cast<float>(40 * 3.6 * (1.0 / 360) * 3.14), 30, View(rgb, 3), View(shaded, 3)));
        for (std::size_t i = 0; i < rgb.size() / 3; ++i)
            for (int c = 0; c < 3; ++c) layer[i * 4 + c] = shaded[i * 3 + c];
        EffectValues v;
        v.p = {250, 400, 605};
        v.scriptPath = path.c_str();
        Process("Texturize Emboss Surface", v);
        EXPECT_EQ(Layer32(), layer);
    }
}

// "Texturize Bump": the tiled picture as the runner drew it, shaded by effect 27, made
// opaque, weighed by the mask when it is on, composited under "Texturize" (F12 0) or
// "Texturize2" at Trunc(P4 x 2.55) 256ths, the layer's alpha kept. A mask that selects
// nothing leaves a composite at alpha 0, which the compositor's two truncating shifts still
// lower by up to two 16-bit steps.
TEST_F(TextureEffects, TexturizeBumpCompositesTheShadedTextureThroughTheMaskInItsAlpha) {
    const std::string path = WriteScript("plasma.isf", PlasmaScript(13, 9));
    int sw = 0, sh = 0;
    const Bytes drawn = Drawn(path, sw, sh);
    struct Case {
        std::int32_t p4, f12;
        bool masked;
        int kind, opacity;
    };
    for (const Case c : {Case{800, 0, false, 17, 204}, Case{800, 1, false, 18, 204}, Case{0, 0, false, 17, 0},
                         Case{800, 0, true, 17, 204}}) {
        SCOPED_TRACE(c.kind);
        MakeEffectImage(30, 20);
        Bytes canvas = Tiled(drawn, sw, sh, false);
        {
            script::EffectRun run;
            ASSERT_TRUE(run.Start());
            ASSERT_TRUE(run.AddEffect(27, 1));
            run.SetEffectValue(0, 3, 128);  // Trunc(50 x 2.55 + 1)
            run.SetEffectValue(0, 4, 21);   // Trunc(40 x 0.5 + 1)
            run.SetEffectValue(0, 5, 5);    // Trunc(60 x 0.5 - 25)
            ASSERT_TRUE(run.RunOnImage(View(canvas)));
        }
        // Opaque, then weighed by the mask, which is on from the image's start: an open mask
        // weighs 255 to (255 x 255) >> 8 = 254, one that selects nothing to 0.
        for (std::size_t i = 3; i < canvas.size(); i += 4) canvas[i] = c.masked ? 0 : 254;
        const std::vector<std::uint16_t> before = Pixels64(1);
        const std::vector<std::uint16_t> expected = CompositedOnto(before, canvas, c.kind, c.opacity);
        if (c.masked) {
            ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
            ORV_EnableMask(1);
        }
        EffectValues v;
        v.p = {500, 400, 600, c.p4};
        v.f12 = c.f12;
        v.scriptPath = path.c_str();
        Process("Texturize Bump Material", v);
        const std::vector<std::uint16_t> layer = Pixels64(1);
        EXPECT_EQ(layer, expected);
        if (c.masked || c.opacity == 0) {
            for (std::size_t i = 0; i < layer.size(); ++i) ASSERT_LE(before[i] - layer[i], 2) << i;
        }
    }
}

// "Displacement Bump": every pixel of the layer samples the point P1 (g - 128) / 128 px down
// and right, g the tiled picture's grey, bilinear.
TEST_F(TextureEffects, DisplacementBumpMovesTheLayerByTheTilesGrey) {
    const std::string path = WriteScript("plasma.isf", PlasmaScript(13, 9));
    MakeEffectImage(30, 20);
    Bytes layer = Layer32(), expected(layer.size());
    int sw = 0, sh = 0;
    const Bytes drawn = Drawn(path, sw, sh);
    Bytes canvas = Tiled(drawn, sw, sh, true);
    Bytes grey = Grey(canvas);
    kit::TransformList list;
    ASSERT_TRUE(list.AddBumpDisplacement(30, 20, static_cast<float>(75.5), View(grey, 1)));
    ASSERT_TRUE(list.Process(View(layer), View(expected), 1, 200 | 100 << 8 | 50 << 16));
    EffectValues v;
    v.p = {755};
    v.scriptPath = path.c_str();
    Process("Displacement Bump Nature", v);
    EXPECT_EQ(Layer32(), expected);
    EXPECT_NE(expected, layer);
}

// "Charcoal": grey through the mask, the script (its second effect given Trunc(P1 x 2.5) and
// Trunc(P2)), the result with its alpha inverted dodged into the layer (not through the
// mask), and a minimum filter of radius Trunc(P3 x 0.2) loaded through the mask.
TEST_F(TextureEffects, CharcoalGreysRunsItsScriptDodgesAndWidensTheStrokes) {
    const std::string path = WriteScript("charcoal.isf", CharcoalScript());
    constexpr int W = 30, H = 20;
    MakeEffectImage(W, H);
    ORV_SetCharcoalScriptPath(path.c_str());
    Bytes layer = Layer32();
    Bytes grey = Grey(layer);
    for (std::size_t i = 0; i < grey.size(); ++i) layer[i * 4] = layer[i * 4 + 1] = layer[i * 4 + 2] = grey[i];
    Bytes run = layer;
    {
        script::EffectRun r;
        ASSERT_TRUE(r.Start());
        ASSERT_TRUE(r.LoadScriptFromFile(path.c_str()));
        r.SetEffectValue(1, 3, 150);  // Trunc(60 x 2.5)
        r.SetEffectValue(1, 4, 70);
        kit::SwapRedBlue(View(run));
        ASSERT_TRUE(r.RunOnImage(View(run)));
        kit::SwapRedBlue(View(run));
    }
    for (std::size_t i = 3; i < run.size(); i += 4) run[i] = static_cast<std::uint8_t>(255 - run[i]);
    std::vector<std::uint16_t> grey64(layer.size());
    ConvertRGBA32ToRGBA64(layer.data(), grey64.data(), W, H);
    Bytes dodged = HighBytes(CompositedOnto(grey64, run, 11, 255)), expected(dodged.size());
    ASSERT_TRUE(kit::MinimumFilter(View(dodged), View(expected), 2, 15));  // Trunc(10 x 0.2)
    EffectValues v;
    v.p = {600, 700, 100};
    Process("Charcoal", v);
    EXPECT_EQ(Layer32(), expected);
    // With a mask that selects nothing, the dodge still reaches the layer.
    MakeEffectImage(W, H);
    const std::vector<std::uint16_t> before = Pixels64(1);
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);
    ORV_EnableMask(1);
    Process("Charcoal", v);
    EXPECT_NE(Pixels64(1), before);
    EXPECT_NE(Layer32(), expected);
}

TEST_F(TextureEffects, OneTwoAndSevenThreadsGiveTheSamePixels) {
    const std::string plasma = WriteScript("plasma.isf", PlasmaScript(13, 9));
    const std::string charcoal = WriteScript("charcoal.isf", CharcoalScript());
    for (const char* name : {"Charcoal", "Backgrounds Other", "Texturize Emboss Other", "Texturize Bump Other",
                             "Displacement Bump Other"}) {
        SCOPED_TRACE(name);
        Bytes one;
        for (int threads : {1, 2, 7}) {
            kit::SetThreadCount(threads);
            MakeEffectImage(61, 43);
            ORV_SetCharcoalScriptPath(charcoal.c_str());
            EffectValues v;
            v.p = {610, 420, 730, 350};
            v.scriptPath = plasma.c_str();
            Process(name, v);
            if (one.empty()) one = Layer32();
            EXPECT_EQ(Layer32(), one) << threads;
        }
    }
}

// Each allocation failing in turn: the call records its text, frees the 24-bit buffers and
// leaks nothing (the sanitizer build checks).
TEST_F(TextureEffects, FailedAllocationsRecordTheirText) {
    const std::string plasma = WriteScript("plasma.isf", PlasmaScript(13, 9));
    const std::string charcoal = WriteScript("charcoal.isf", CharcoalScript());
    for (const char* name :
         {"Charcoal", "Backgrounds Other", "Texturize Emboss Other", "Texturize Bump Other", "Displacement Bump Other"})
        for (int n = 1; n <= 10; ++n) {
            SCOPED_TRACE(std::string(name) + " allocation " + std::to_string(n));
            MakeEffectImage(12, 8);
            ORV_SetCharcoalScriptPath(charcoal.c_str());
            ORV_SetLastError("");
            EffectValues v;
            v.scriptPath = plasma.c_str();
            kit::FailAllocationAfter(n);
            Process(name, v);
            kit::FailAllocationAfter(0);
            const std::string text = ORV_GetLastError();
            EXPECT_TRUE(text.empty() || text == "IPLImageProc Excpt" || text == "IPLAllocSrcBuffer24 Excpt" ||
                        text == "IPLAllocDstBuffer24 Excpt")
                << text;
            EXPECT_FALSE(state().processing.SrcBuffer24.present());
            EXPECT_FALSE(state().processing.DstBuffer24.present());
        }
}

}  // namespace
}  // namespace orv::test
