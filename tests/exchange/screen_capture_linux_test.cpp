// Screen capture of a known screen: a private Xvfb whose root is painted with xsetroot and a
// test window drawn over it, at 24 and at 16 bits a pixel.
#include "support/desktop.h"
#include "support/engine_fixture.h"

namespace orv::test {
namespace {

using ByteVector = std::vector<std::uint8_t>;

constexpr int kWinX = 10, kWinY = 5, kWinW = 4, kWinH = 3;

struct ScreenCase {
    const char* geometry;
    int width, height;
    int bytesPerPixel;
    // The window's pixels as the server stores them, and the RGB each must read as.
    std::vector<std::uint32_t> stored;
    std::vector<std::array<std::uint8_t, 3>> expected;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.geometry; }

ScreenCase Depth24(const char* geometry = "64x48x24", int width = 64, int height = 48) {
    ScreenCase c{geometry, width, height, 4, {}, {}};
    for (int i = 0; i < kWinW * kWinH; ++i) {
        const std::uint8_t r = static_cast<std::uint8_t>(20 * i + 3), g = static_cast<std::uint8_t>(255 - 9 * i),
                           b = static_cast<std::uint8_t>(i * i);
        c.stored.push_back(static_cast<std::uint32_t>(r) << 16 | g << 8 | b);
        c.expected.push_back({r, g, b});
    }
    return c;
}

// Five, six and five bits, scaled to 0..255 with rounding.
ScreenCase Depth16() {
    ScreenCase c{"64x48x16", 64, 48, 2, {}, {}};
    const std::pair<std::uint32_t, std::array<std::uint8_t, 3>> known[] = {
        {0xF800, {255, 0, 0}}, {0x07E0, {0, 255, 0}},     {0x001F, {0, 0, 255}}, {0x8410, {132, 130, 132}},
        {0x0000, {0, 0, 0}},   {0xFFFF, {255, 255, 255}}, {0x0821, {8, 4, 8}},
    };
    for (int i = 0; i < kWinW * kWinH; ++i) {
        c.stored.push_back(known[i % std::size(known)].first);
        c.expected.push_back(known[i % std::size(known)].second);
    }
    return c;
}

class ScreenCapture : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        if (!display_.Start(GetParam().geometry, &why)) GTEST_SKIP() << why;
        ASSERT_TRUE(RunProgram({"xsetroot", "-solid", "#ff0000"}));
        client_ = std::make_unique<TestClient>();
        ASSERT_TRUE(client_->ok());
        ShowWindow();
    }
    void TearDown() override {
        client_.reset();
        display_.Stop();
        EngineTest::TearDown();
    }

    // A window whose background is the case's pixels, mapped at (kWinX, kWinY).
    void ShowWindow() {
        xcb_connection_t* c = client_->connection();
        xcb_screen_t* screen = client_->screen();
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, kWinW, kWinH);
        const xcb_gcontext_t gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, pixmap, 0, nullptr);
        ByteVector data;
        for (std::uint32_t p : GetParam().stored)
            for (int i = 0; i < GetParam().bytesPerPixel; ++i) data.push_back(static_cast<std::uint8_t>(p >> (8 * i)));
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, kWinW, kWinH, 0, 0, 0, screen->root_depth,
                      static_cast<std::uint32_t>(data.size()), data.data());
        const xcb_window_t w = xcb_generate_id(c);
        const std::uint32_t background = pixmap;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, kWinX, kWinY, kWinW, kWinH, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP, &background);
        xcb_map_window(c, w);
        client_->Sync();
    }

    // The screen as it must be read: red, with the window's pixels, every alpha 255.
    ByteVector ExpectedScreen() {
        ByteVector s;
        for (int y = 0; y < GetParam().height; ++y)
            for (int x = 0; x < GetParam().width; ++x) {
                const bool inWindow = x >= kWinX && x < kWinX + kWinW && y >= kWinY && y < kWinY + kWinH;
                const auto rgb = inWindow ? GetParam().expected[(y - kWinY) * kWinW + x - kWinX]
                                          : std::array<std::uint8_t, 3>{255, 0, 0};
                s.insert(s.end(), {rgb[0], rgb[1], rgb[2], 255});
            }
        return s;
    }

    PrivateDisplay display_;
    std::unique_ptr<TestClient> client_;  // once the display runs
};

TEST_P(ScreenCapture, TheStagingPictureHoldsTheScreensPixels) {
    ASSERT_EQ(ORV_ScreenCapture(), 1);
    EXPECT_EQ(ORV_GetNewRGBAWidth(), GetParam().width);
    EXPECT_EQ(ORV_GetNewRGBAHeight(), GetParam().height);
    const auto& p = state().NewRGBA.pixels;
    ASSERT_NE(p.data(), nullptr);
    EXPECT_EQ(ByteVector(p.data(), p.data() + p.size()), ExpectedScreen());
}

// An image smaller than the screen takes its top-left part; a larger one keeps its own pixels
// beyond the screen.
TEST_P(ScreenCapture, CaptureIntoPastesTheScreenAtTheImagesCorner) {
    const ByteVector screen = ExpectedScreen();
    for (const auto& [w, h] : {std::pair{32, 20}, std::pair{80, 60}}) {
        SCOPED_TRACE(w);
        MakeImage(w, h);
        ORV_Clear(1, 2, 3, 4);
        ASSERT_EQ(ORV_ScreenCaptureInto(), 1);
        ByteVector layer(static_cast<std::size_t>(w) * h * 4);
        ORV_GetRGBA32Layer(layer.data(), w * 4, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* got = &layer[(static_cast<std::size_t>(y) * w + x) * 4];
                const bool onScreen = x < GetParam().width && y < GetParam().height;
                const std::uint8_t outside[] = {1, 2, 3, 4};
                const std::uint8_t* want =
                    onScreen ? &screen[(static_cast<std::size_t>(y) * GetParam().width + x) * 4] : outside;
                ASSERT_EQ(std::memcmp(got, want, 4), 0) << x << "," << y;
            }
        EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
        EXPECT_EQ(ORV_GetNewRGBAWidth(), GetParam().width);
    }
}

// The large screen is read in more than one band.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenCapture,
                         ::testing::Values(Depth24(), Depth16(), Depth24("2100x1200x24", 2100, 1200)),
                         [](const auto& test) { return std::string(test.param.geometry); });

}  // namespace
}  // namespace orv::test
