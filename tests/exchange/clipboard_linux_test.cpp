// The clipboard against another program: each test starts its own Xvfb and talks to xclip, in
// both directions, through the exported functions.
#include <cstdio>
#include <cstdlib>

#include "kit/codecs/codecs.h"
#include "kit/dib.h"
#include "kit/image_write.h"
#include "os/clipboard.h"
#include "support/desktop.h"
#include "support/engine_fixture.h"
#include "support/picture_files.h"
#include "support/sample_files.h"

namespace orv::test {
namespace {

// A picture whose every byte differs from its neighbours', alpha included, so that a swapped
// channel, a flipped row or a shifted column shows; noisy, so that its PNG is as large as it.
ByteVector Pattern(int width, int height, std::uint32_t seed = 1) {
    ByteVector p(static_cast<std::size_t>(width) * height * 4);
    std::uint32_t x = seed;
    for (auto& b : p) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so a seed gives the same picture on
        // each run.
        x = x * 1103515245u + 12345u;
        // Takes bits 23 to 30, because the low bits of such a generator repeat after short
        // periods. Seed 1 gives x = 1103527590 and a first byte of 131.
        b = static_cast<std::uint8_t>(x >> 23);
    }
    return p;
}

// Copies the pixels into a vector so that they compare with == against a Pattern, alpha included.
ByteVector Pixels(const kit::OwnedImage& image) {
    return ByteVector(image.pixels.data(), image.pixels.data() + image.pixels.size());
}

// Runs each test on a private X display, with xclip as the other program. Pictures go out through
// the exported copy calls and come back through PastedPicture, or are offered by CopyElsewhere and
// read by the exported paste calls. The staging picture and the current layer show what a paste
// changed.
class Clipboard : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string why;
        // The 320 x 240 screen matters: tests that fill the staging picture by a screen capture
        // expect a width of 320. A skip here leaves out the test body, but TearDown still runs.
        if (!display_.Start("320x240x24", &why)) GTEST_SKIP() << why;
    }
    void TearDown() override {
        // Comes before the display stops, so the clipboard lets go of its connection while the
        // server is still there.
        os::CloseClipboard();
        display_.Stop();
        for (const auto& p : paths_) std::remove(p.c_str());
        EngineTest::TearDown();
    }

    // An image whose current layer holds `picture`.
    void MakeImageWith(int width, int height, const ByteVector& picture) {
        MakeImage(width, height);
        ORV_LoadRGBA32(picture.data(), width * 4, 0);
    }
    // Reads the current layer back through the exported call, as tightly packed RGBA rows.
    ByteVector Layer() {
        ByteVector v(state().ImagePixels() * 4);
        ORV_GetRGBA32Layer(v.data(), state().ImageWidth * 4, state().layers.CurrentLayer);
        return v;
    }
    // Freed staging pixels come back as an empty vector. The width and height can outlive the
    // pixels, so tests check those apart.
    ByteVector Staging() {
        const auto& p = state().NewRGBA.pixels;
        return p.data() == nullptr ? ByteVector{} : ByteVector(p.data(), p.data() + p.size());
    }

    // What another program pastes from the clipboard as `type`.
    std::optional<std::string> PasteElsewhere(const char* type) {
        // The test's own thread waits here while xclip asks for the data, so the offer has to be
        // answered without a further exported call.
        return RunProgram({"xclip", "-o", "-selection", "clipboard", "-t", type});
    }
    // Gives nullopt when xclip delivers nothing or the bytes do not decode. Any type other than
    // image/png goes to the bitmap decoder.
    std::optional<kit::OwnedImage> PastedPicture(const char* type) {
        const auto bytes = PasteElsewhere(type);
        if (!bytes) return std::nullopt;
        const kit::Bytes b(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
        return std::string(type) == "image/png" ? kit::DecodePNG(b, {}) : kit::BMPFileToRGBA(b);
    }

    // Another program copies `bytes` as `type`; it keeps them on offer until the test ends.
    void CopyElsewhere(const char* type, const ByteVector& bytes) {
        TestClient client;
        // A fatal assertion leaves this helper alone; the calling test goes on and fails at its
        // next check.
        ASSERT_TRUE(client.ok());
        // Taken before xclip starts. Read afterwards, it could already be xclip's window, and the
        // wait below would see no change.
        const xcb_window_t before = client.SelectionOwner("CLIPBOARD");
        // The number of files so far makes each name distinct: offer0, offer1 and so on.
        paths_.push_back(WriteTempFile("offer" + std::to_string(paths_.size()), bytes));
        // Without -quiet xclip forks and its first process exits; with it the process held here is
        // the one that owns the clipboard.
        others_.push_back(std::make_unique<BackgroundProgram>(
            std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-t", type, "-i", paths_.back()}));
        ASSERT_TRUE(others_.back()->running());
        // Ownership changes some time after the program starts, so it is polled every 10 ms for up
        // to 10 seconds. Returning earlier would let a test read the previous owner's data.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (client.SelectionOwner("CLIPBOARD") == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_NE(client.SelectionOwner("CLIPBOARD"), before);
    }

    // Declared before others_ and so destroyed after it: the helper programs go first.
    PrivateDisplay display_;
    std::vector<std::string> paths_;
    std::vector<std::unique_ptr<BackgroundProgram>> others_;
};

// A small picture goes in one property, a large one (over a mebibyte) in INCR steps.
TEST_F(Clipboard, ACopyPastesInAnotherProgramPixelForPixelAfterTheCallReturns) {
    // The sizes are 3 * 2 * 4 = 24 bytes and 700 * 500 * 4 = 1,400,000 bytes, the second above the
    // 1,048,576 of a mebibyte.
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{700, 500}}) {
        SCOPED_TRACE(w);
        const ByteVector picture = Pattern(w, h);
        MakeImageWith(w, h, picture);
        // Cleared so that the comparison at the end of the round sees text recorded by this copy
        // alone.
        ORV_SetLastError("");
        ORV_ToClipboard();
        // TARGETS is the standard request for the list of formats an owner can deliver.
        const auto targets = PasteElsewhere("TARGETS");
        ASSERT_TRUE(targets);
        EXPECT_NE(targets->find("image/png"), std::string::npos);
        EXPECT_NE(targets->find("image/bmp"), std::string::npos);
        // Both formats are fetched from one copy, so the offer has to survive a completed paste.
        for (const char* type : {"image/png", "image/bmp"}) {
            SCOPED_TRACE(type);
            const auto pasted = PastedPicture(type);
            ASSERT_TRUE(pasted);
            EXPECT_EQ(pasted->width, w);
            EXPECT_EQ(pasted->height, h);
            EXPECT_EQ(Pixels(*pasted), picture);
        }
        EXPECT_STREQ(ORV_GetLastError(), "");
    }
}

TEST_F(Clipboard, APictureAnotherProgramCopiesArrivesInTheStagingPicture) {
    const int w = 700, h = 500;
    const ByteVector rgba = Pattern(w, h, 7);
    // `opaque` is what a 24-bit bitmap must come back as: the same colours with alpha 255, since
    // the file stores no alpha.
    ByteVector rgb, opaque = rgba;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        opaque[i + 3] = 255;
    }
    const kit::ImageView rgbaView{const_cast<std::uint8_t*>(rgba.data()), w, h, 4, w * 4};
    const kit::ImageView rgbView{rgb.data(), w, h, 3, w * 3};
    // `expected` refers to the vectors above, which have to outlive the table.
    struct Case {
        const char* name;
        const char* type;
        ByteVector file;
        const ByteVector& expected;
    };
    const Case cases[] = {
        {"png with alpha", "image/png",
         WrittenByKit("p.png", [&](kit::FileDest& d) { return kit::WritePNG(d, rgbaView, nullptr); }), rgba},
        {"24-bit bmp", "image/bmp",
         WrittenByKit("p.bmp", [&](kit::FileDest& d) { return kit::WriteBMP(d, rgbView, nullptr); }), opaque},
        {"32-bit bmp with alpha", "image/bmp", kit::RGBAToBMPFile(rgbaView), rgba},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round takes the clipboard from the previous round's xclip. The helper returns after
        // the owner has changed, so the read below gets this round's file.
        CopyElsewhere(c.type, c.file);
        ASSERT_EQ(ORV_FromClipboard(), 1);
        EXPECT_EQ(ORV_GetNewRGBAWidth(), w);
        EXPECT_EQ(ORV_GetNewRGBAHeight(), h);
        EXPECT_EQ(Staging(), c.expected);
    }
}

// Runs the same offsets with a picture the engine itself offers and with one from xclip, as the
// two can reach the paste by different ways.
TEST_F(Clipboard, PasteIntoPlacesThePictureAtItsCornerAndDropsWhatFallsOutside) {
    const int W = 8, H = 6, w = 4, h = 3;
    const ByteVector base = Pattern(W, H, 3), picture = Pattern(w, h, 5);
    const kit::ImageView pictureView{const_cast<std::uint8_t*>(picture.data()), w, h, 4, w * 4};
    for (const bool own : {true, false}) {
        // On the 8 x 6 image the 4 x 3 picture at (-2,-1) keeps its columns 2 to 3 and rows 1 to
        // 2, and at (6,4) its columns 0 to 1 and rows 0 to 1. At (-20,-20) nothing lands, yet the
        // call still returns 1. At (1,1) all of it fits.
        for (const auto& [x, y] : {std::pair{-2, -1}, std::pair{6, 4}, std::pair{-20, -20}, std::pair{1, 1}}) {
            SCOPED_TRACE(testing::Message() << (own ? "own copy " : "another program's ") << x << "," << y);
            MakeImageWith(W, H, base);
            if (own) {
                // The call may rewrite alpha in the buffer it is given, so it gets a copy and
                // `picture` stays fit for the comparison.
                ByteVector copy = picture;
                ORV_RGBA32ToClipboard(copy.data(), w, h);
            } else {
                CopyElsewhere("image/png", WrittenByKit("q.png", [&](kit::FileDest& d) {
                                  return kit::WritePNG(d, pictureView, nullptr);
                              }));
            }
            ASSERT_EQ(ORV_FromClipboardInto(x, y), 1);
            ByteVector expected = base;
            // The expectation copies all four bytes, so a paste replaces the layer's pixels, alpha
            // included, and does not blend.
            for (int py = 0; py < h; ++py)
                for (int px = 0; px < w; ++px)
                    if (x + px >= 0 && x + px < W && y + py >= 0 && y + py < H)
                        std::memcpy(&expected[((y + py) * W + x + px) * 4], &picture[(py * w + px) * 4], 4);
            EXPECT_EQ(Layer(), expected);
            // Pasting into the layer leaves no staging pixels behind, but the size of the pasted
            // picture stays readable.
            EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
            EXPECT_EQ(ORV_GetNewRGBAWidth(), w);
            EXPECT_EQ(ORV_GetNewRGBAHeight(), h);
        }
    }
}

// No owner, an owner without a picture, or a picture that does not decode: an empty clipboard.
TEST_F(Clipboard, AnEmptyClipboardPastesNothingAndStillEmptiesTheStagingPicture) {
    const int W = 6, H = 4;
    const ByteVector base = Pattern(W, H, 9);
    ByteVector truncatedBmp = kit::RGBAToBMPFile({const_cast<std::uint8_t*>(base.data()), W, H, 4, W * 4});
    ASSERT_GT(truncatedBmp.size(), 5u);
    // The header still promises 6 * 4 * 4 = 96 bytes of pixels, so the file ends more than one
    // pixel short. The check above keeps the iterator arithmetic inside the vector.
    truncatedBmp.erase(truncatedBmp.end() - 5, truncatedBmp.end());
    struct Case {
        const char* name;
        const char* type;
        ByteVector bytes;
    };
    // The case without an owner has to stay first: an xclip started by a later case keeps the
    // clipboard until the test ends.
    const Case cases[] = {
        {"no owner", nullptr, {}},
        {"text only", "UTF8_STRING", ByteVector{'h', 'i'}},
        {"a png that is not one", "image/png", ByteVector(100, 'x')},
        {"a truncated bmp", "image/bmp", truncatedBmp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeImageWith(W, H, base);
        if (c.type != nullptr) CopyElsewhere(c.type, c.bytes);
        ASSERT_EQ(ORV_ScreenCapture(), 1);  // something in the staging picture
        // The two paste calls fail differently. This one leaves the captured picture whole; the
        // one into the layer frees its pixels but keeps its width of 320.
        EXPECT_EQ(ORV_FromClipboard(), 0);
        EXPECT_EQ(ORV_GetNewRGBAWidth(), 320);
        EXPECT_NE(state().NewRGBA.pixels.data(), nullptr);
        EXPECT_EQ(ORV_FromClipboardInto(0, 0), 0);
        EXPECT_EQ(Layer(), base);
        EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
        EXPECT_EQ(ORV_GetNewRGBAWidth(), 320);
    }
}

// Each copy is pasted back and compared row by row with the part of the layer it should hold.
TEST_F(Clipboard, TheRectangleCopyTakesCornersInAnyOrderClippedToTheImage) {
    const int W = 160, H = 120;
    const ByteVector base = Pattern(W, H, 11);
    MakeImageWith(W, H, base);
    struct Case {
        int x1, y1, x2, y2;
        int left, top, width, height;
    };
    // The far corner is exclusive: 10 to 110 gives 100 columns. Clipping (-5,-5)-(20,20) leaves 20
    // x 20 from the origin, and (150,100)-(300,300) leaves 160 - 150 = 10 by 120 - 100 = 20.
    const Case cases[] = {
        {10, 10, 110, 60, 10, 10, 100, 50}, {110, 60, 10, 10, 10, 10, 100, 50},     {110, 10, 10, 60, 10, 10, 100, 50},
        {-5, -5, 20, 20, 0, 0, 20, 20},     {150, 100, 300, 300, 150, 100, 10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2);
        ORV_ToClipboardRect(c.x1, c.y1, c.x2, c.y2);
        const auto pasted = PastedPicture("image/png");
        ASSERT_TRUE(pasted);
        // Fatal, because the row comparison below reads c.width * 4 bytes for each of c.height
        // rows.
        ASSERT_EQ(pasted->width, c.width);
        ASSERT_EQ(pasted->height, c.height);
        for (int y = 0; y < c.height; ++y)
            ASSERT_EQ(std::memcmp(pasted->pixels.data() + y * c.width * 4, &base[((c.top + y) * W + c.left) * 4],
                                  c.width * 4),
                      0);
    }
    // No pixel left: the clipboard keeps what it had (the last, 10 x 20).
    for (const auto& r : {std::array{10, 10, 10, 60}, std::array{10, 10, 110, 10}, std::array{200, 10, 300, 60}}) {
        // The three rectangles have no width, no height, or lie wholly to the right of the 160
        // columns. The earlier offer must survive, not be replaced by an empty one.
        ORV_ToClipboardRect(r[0], r[1], r[2], r[3]);
        const auto pasted = PastedPicture("image/png");
        ASSERT_TRUE(pasted);
        EXPECT_EQ(pasted->width, 10);
        EXPECT_EQ(pasted->height, 20);
    }
}

// Follows one picture through four states: nothing masked, a circle selected, host buffers under
// that mask, and the mask switched off.
TEST_F(Clipboard, CopiesWeighTheirAlphaByTheMaskWhileItIsActive) {
    const int W = 40, H = 30;
    ByteVector base = Pattern(W, H, 13);
    // Starting at 3 in steps of 8 hits the alpha of every second pixel: 0, 2, 4 and so on.
    for (std::size_t i = 3; i < base.size(); i += 8) base[i] = 255;  // opaque pixels too
    MakeImageWith(W, H, base);

    // Nothing masked (as after ORV_CreateImage): the picture goes out as it is, opaque included.
    ORV_ToClipboard();
    auto pasted = PastedPicture("image/png");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(Pixels(*pasted), base);

    // Only a circle selected: alpha 0 outside it, the layer's alpha where fully selected.
    ORV_ClearMask(0, 0, 0);
    // The order matters. The black clear selects everything, the ellipse at 100 then protects its
    // inside, and the inversion swaps the two, so that only the inside remains selected.
    ORV_IPLMaskEllipse(10, 5, 30, 25, 100);
    ORV_InvertMask();
    ORV_ToClipboard();
    pasted = PastedPicture("image/png");
    ASSERT_TRUE(pasted);
    const auto mask = Mask();
    int inside = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const int a = pasted->pixels[i * 4 + 3], was = base[i * 4 + 3];
        // Full selection is a case of its own because the shifts lose a little: alpha 255 would
        // become (255 * 255) >> 8 = 254. A mask of 0x8000 turns alpha 200 into (128 * 200) >> 8 =
        // 100.
        const int expected = mask[i] == 0xFFFF ? was : ((mask[i] >> 8) * was) >> 8;  // 0 where protected
        EXPECT_EQ(a, expected) << i;
        inside += mask[i] == 0xFFFF;
        // Colours go out unweighted, even where the alpha became 0.
        EXPECT_EQ(std::memcmp(&pasted->pixels[i * 4], &base[i * 4], 3), 0) << i;
    }
    // Guards against a mask that selects nothing, with which the loop would prove little. A circle
    // 20 pixels across covers about 314.
    EXPECT_GT(inside, 200);

    // A host picture is weighed in the host's own buffer.
    ByteVector host = base;
    ORV_RGBA32ToClipboard(host.data(), W, H);
    for (std::size_t i = 0; i < mask.size(); ++i) ASSERT_EQ(host[i * 4 + 3], mask[i] == 0 ? 0 : host[i * 4 + 3]) << i;
    pasted = PastedPicture("image/bmp");
    ASSERT_TRUE(pasted);
    // What is offered is the buffer as the call left it, so the paste is compared with `host` and
    // not with `base`.
    EXPECT_EQ(Pixels(*pasted), host);

    // A smaller host picture is weighed where it lies over the image, without reading past it.
    ByteVector small = Pattern(3, 2, 17);
    const ByteVector smallBefore = small;
    ORV_RGBA32ToClipboard(small.data(), 3, 2);
    // The small picture lies at the image's top left corner, so its pixel 4, at column 1 of row 1,
    // takes mask entry 40 + 1 = 41. An index by its own width would read entry 4 instead.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(small[i * 4 + 3], mask[(i / 3) * W + i % 3] == 0 ? 0 : smallBefore[i * 4 + 3]);

    // The mask off: nothing is weighed.
    ORV_EnableMask(0);
    // Filled afresh, because the earlier call rewrote its alpha.
    host = base;
    ORV_RGBA32ToClipboard(host.data(), W, H);
    EXPECT_EQ(host, base);
    ORV_ToClipboard();
    pasted = PastedPicture("image/png");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(Pixels(*pasted), base);
}

TEST_F(Clipboard, APasteReachesOnlyTheSelectedPixels) {
    const int W = 20, H = 10;
    const ByteVector base = Pattern(W, H, 19), picture = Pattern(W, H, 23);
    MakeImageWith(W, H, base);
    ByteVector copy = picture;
    // The picture is copied with the mask off, so it leaves with its own alpha. The mask is on
    // again before the paste, which is the part under test.
    ORV_EnableMask(0);
    ORV_RGBA32ToClipboard(copy.data(), W, H);
    ORV_EnableMask(1);
    ORV_ClearMask(0xFFFF, 0xFFFF, 0xFFFF);  // white: everything protected
    ORV_IPLMaskRectangle(5, 2, 9, 6, 0);    // columns 5..9, rows 2..6 selected
    ASSERT_EQ(ORV_FromClipboardInto(0, 0), 1);
    const ByteVector layer = Layer();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Both corners of the mask rectangle are inclusive, 5 x 5 = 25 pixels, unlike the
            // exclusive far corner of ORV_ToClipboardRect.
            const bool selected = x >= 5 && x <= 9 && y >= 2 && y <= 6;
            const std::size_t i = (static_cast<std::size_t>(y) * W + x) * 4;
            EXPECT_EQ(std::memcmp(&layer[i], selected ? &picture[i] : &base[i], 4), 0) << x << "," << y;
        }
}

TEST_F(Clipboard, AnotherProgramTakingTheClipboardEndsTheOfferAndALaterCopyOffersAgain) {
    const ByteVector picture = Pattern(5, 4);
    MakeImageWith(5, 4, picture);
    ORV_ToClipboard();
    // xclip becomes the owner and offers text alone, so the engine's earlier picture must no
    // longer be found by its own paste call.
    CopyElsewhere("UTF8_STRING", ByteVector{'t', 'e', 'x', 't'});
    EXPECT_EQ(PasteElsewhere("UTF8_STRING"), std::optional<std::string>("text"));
    EXPECT_EQ(ORV_FromClipboard(), 0);
    // The engine has to take ownership back from a program that is still running.
    ORV_ToClipboard();
    const auto pasted = PastedPicture("image/png");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(Pixels(*pasted), picture);
}

TEST_F(Clipboard, AnOwnerThatNeverAnswersIsGivenUpOn) {
    TestClient silent;  // takes the clipboard and reads no event
    ASSERT_TRUE(silent.ok());
    const xcb_window_t w = silent.CreateWindow(0, 0, 1, 1, 0);
    xcb_set_selection_owner(silent.connection(), w, silent.Atom("CLIPBOARD"), XCB_CURRENT_TIME);
    // The engine asks over another connection, so the change of owner has to have reached the
    // server first.
    silent.Sync();
    MakeImage(4, 4);
    // The owner is a live window, so a request can be sent to it but no answer comes. Both calls
    // have to return 0 instead of waiting for ever.
    EXPECT_EQ(ORV_FromClipboard(), 0);
    EXPECT_EQ(ORV_FromClipboardInto(0, 0), 0);
}

TEST_F(Clipboard, WithoutADisplayCopiesChangeNothingAndReadsFindNothing) {
    const ByteVector base = Pattern(6, 5, 29);
    // Two ways to have no display: the variable unset, and a display number at which no server is
    // expected.
    for (const char* display : {static_cast<const char*>(nullptr), ":4242"}) {
        SCOPED_TRACE(display != nullptr ? display : "unset");
        // A connection kept from earlier use could go on working whatever DISPLAY says, so it is
        // closed before the variable changes.
        os::CloseClipboard();
        MakeImageWith(6, 5, base);
        // Fills the staging picture while the display can still be reached, so that the calls
        // below have something to keep or to free.
        ASSERT_EQ(ORV_ScreenCapture(), 1);
        const char* mine = std::getenv("DISPLAY");
        // Copied to a string, because the pointer from getenv may not survive the setenv or
        // unsetenv that follows.
        const std::string kept = mine != nullptr ? mine : "";
        if (display != nullptr)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        ORV_ToClipboard();
        ByteVector host = base;
        ORV_RGBA32ToClipboard(host.data(), 6, 5);
        ORV_ToClipboardRect(0, 0, 3, 3);
        EXPECT_EQ(ORV_FromClipboard(), 0);
        EXPECT_NE(state().NewRGBA.pixels.data(), nullptr);
        // A failed capture keeps the old staging pixels, as a failed ORV_FromClipboard does; a
        // failed paste into the layer frees them.
        EXPECT_EQ(ORV_ScreenCapture(), 0);
        EXPECT_NE(state().NewRGBA.pixels.data(), nullptr);
        EXPECT_EQ(ORV_GetNewRGBAWidth(), 320);
        EXPECT_EQ(ORV_FromClipboardInto(0, 0), 0);
        EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
        EXPECT_EQ(ORV_ScreenCaptureInto(), 0);
        EXPECT_EQ(Layer(), base);
        EXPECT_STREQ(ORV_GetLastError(), "");
        // Restored before the check below, since xclip needs the display, and so does the capture
        // in the next round.
        setenv("DISPLAY", kept.c_str(), 1);
        EXPECT_FALSE(PasteElsewhere("TARGETS"));  // nothing was put on offer
    }
}

TEST_F(Clipboard, MemoryRunningOutRecordsTheCallsTextAndChangesNothing) {
    const ByteVector base = Pattern(6, 5, 31), picture = Pattern(2, 2, 37);
    MakeImageWith(6, 5, base);
    ByteVector copy = picture;
    // Puts a small picture on offer, against which the failed copies below are checked.
    ORV_RGBA32ToClipboard(copy.data(), 2, 2);

    kit::FailAllocationAfter(1);  // the picture of the layer
    ORV_ToClipboard();
    EXPECT_STREQ(ORV_GetLastError(), "ToClipboard Excpt");
    kit::FailAllocationAfter(1);
    ORV_ToClipboardRect(0, 0, 3, 3);
    // The recorded texts spell the calls differently, "ToClipboard" and "ToClipBoardRect", and are
    // compared exactly.
    EXPECT_STREQ(ORV_GetLastError(), "ToClipBoardRect Excpt");
    // Both copies failed before replacing anything, so the 2 x 2 picture is still what another
    // program pastes.
    const auto pasted = PastedPicture("image/png");
    ASSERT_TRUE(pasted);
    EXPECT_EQ(Pixels(*pasted), picture);

    kit::FailAllocationAfter(1);  // the staging pixels
    EXPECT_EQ(ORV_FromClipboard(), 0);
    EXPECT_STREQ(ORV_GetLastError(), "CreateNewRGBA Excpt");
    kit::FailAllocationAfter(1);  // the row the paste is formed in
    EXPECT_EQ(ORV_FromClipboardInto(0, 0), 0);
    EXPECT_STREQ(ORV_GetLastError(), "FromClipBoardInto Excpt");
    EXPECT_EQ(Layer(), base);
    EXPECT_EQ(state().NewRGBA.pixels.data(), nullptr);
}

}  // namespace
}  // namespace orv::test
