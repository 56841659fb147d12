// The Windows services that need a desktop: the clipboard (CF_DIB), the screen capture, the
// movie's compression dialog and a window's client origin. They run under Wine with an Xvfb
// of their own (orvcore_desktop_tests, tests/win32/CMakeLists.txt).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "os/screen.h"
#include "os/video_compression.h"
#include "support/engine_fixture.h"
#include "support/scratch_dir.h"

namespace orv::test {
namespace {

// A borderless window of one colour at (x, y), shown and painted.
class ColouredWindow {
  public:
    // The window has no paint code of its own: DefWindowProcA erases the background with the class
    // brush, and that fill is the whole picture. Hence brush, class and window are made in that
    // order.
    ColouredWindow(int x, int y, int width, int height, COLORREF colour) : brush_(CreateSolidBrush(colour)) {
        WNDCLASSA kind{};
        kind.lpfnWndProc = DefWindowProcA;
        kind.hInstance = GetModuleHandleA(nullptr);
        kind.hbrBackground = brush_;
        kind.lpszClassName = "OrvDesktopTestWindow";
        RegisterClassA(&kind);
        window_ = CreateWindowExA(WS_EX_TOPMOST, kind.lpszClassName, "", WS_POPUP | WS_VISIBLE, x, y, width, height,
                                  nullptr, nullptr, kind.hInstance, nullptr);
        UpdateWindow(window_);
        // Let the window come up and paint before anyone looks at the screen.
        for (int i = 0; i < 50; ++i) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            Sleep(10);
        }
    }
    // The window goes first because a class cannot be unregistered while a window of it exists.
    // With the class gone, the next ColouredWindow can register the same name with another brush.
    ~ColouredWindow() {
        DestroyWindow(window_);
        UnregisterClassA("OrvDesktopTestWindow", GetModuleHandleA(nullptr));
        DeleteObject(brush_);
    }
    ColouredWindow(const ColouredWindow&) = delete;
    ColouredWindow& operator=(const ColouredWindow&) = delete;
    HWND handle() const { return window_; }

  private:
    HBRUSH brush_;
    HWND window_ = nullptr;
};

// Presses `button` in every dialog this thread opens while it lives.
class DialogAnswer {
  public:
    // The button is stored before the hook is set, so the callback cannot see an older answer. The
    // hook covers the current thread alone; a dialog opened by another thread stays unanswered.
    explicit DialogAnswer(int button) {
        Button() = button;
        hook_ = SetWindowsHookExA(WH_CBT, &Activated, nullptr, GetCurrentThreadId());
    }
    ~DialogAnswer() { UnhookWindowsHookEx(hook_); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

  private:
    // A hook procedure gets no user pointer, so the answer lives in a static that the instances
    // share: if two overlap, the newer one's button applies to both.
    static int& Button() {
        static int button = IDOK;
        return button;
    }
    // On HCBT_ACTIVATE the WPARAM is the window about to be activated, and "#32770" is the
    // system's dialog class. The command is posted, not sent, so it waits in the queue until the
    // dialog's message loop runs, after activation has finished.
    static LRESULT CALLBACK Activated(int code, WPARAM window, LPARAM detail) {
        char kind[16] = {};
        if (code == HCBT_ACTIVATE && GetClassNameA(reinterpret_cast<HWND>(window), kind, sizeof kind) &&
            std::strcmp(kind, "#32770") == 0)
            PostMessageA(reinterpret_cast<HWND>(window), WM_COMMAND, static_cast<WPARAM>(Button()), 0);
        return CallNextHookEx(nullptr, code, window, detail);
    }
    HHOOK hook_;
};

// The DIB the clipboard holds in CF_DIB, read as another program reads it.
std::vector<std::uint8_t> ClipboardDib() {
    // Stays empty when the clipboard cannot be opened or has no CF_DIB. The bytes are copied out
    // before CloseClipboard because the handle belongs to the clipboard. GlobalSize may exceed the
    // DIB's own size, so the result is checked for a minimum length.
    std::vector<std::uint8_t> dib;
    if (!OpenClipboard(nullptr)) return dib;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        const auto* p = static_cast<const std::uint8_t*>(GlobalLock(data));
        if (p != nullptr) dib.assign(p, p + GlobalSize(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return dib;
}

class Desktop : public EngineTest {};

TEST_F(Desktop, ACopyIsACfDibOtherProgramsReadAndAPasteReadsItBack) {
    // The last three pixels have the alphas 255, 128 and 0, so the round trip also shows that
    // alpha is kept and that colour survives under zero alpha.
    const std::vector<std::uint8_t> rgba = {255, 0,  0,  255, 0,  255, 0,  255, 0,  0,  255, 255,
                                            10,  20, 30, 255, 40, 50,  60, 128, 70, 80, 90,  0};
    std::vector<std::uint8_t> copy = rgba;
    ORV_RGBA32ToClipboard(copy.data(), 3, 2);
    const std::vector<std::uint8_t> dib = ClipboardDib();
    ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER) + 3 * 2 * 4);
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib.data(), sizeof header);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(std::abs(header.biHeight), 2);
    EXPECT_EQ(header.biBitCount, 32);
    ASSERT_EQ(ORV_FromClipboard(), 1);
    ASSERT_EQ(ORV_GetNewRGBAWidth(), 3);
    ASSERT_EQ(ORV_GetNewRGBAHeight(), 2);
    const auto& staged = state().NewRGBA.pixels;
    EXPECT_EQ(std::vector<std::uint8_t>(staged.data(), staged.data() + staged.size()), rgba);
}

TEST_F(Desktop, APasteReadsTheDibAnotherProgramCopied) {
    // A 2 x 2 24-bit DIB, bottom-up, rows padded to 4 bytes, as programs put them there.
    struct {
        BITMAPINFOHEADER header;
        std::uint8_t rows[2][8];
    } dib{};
    dib.header.biSize = sizeof dib.header;
    dib.header.biWidth = 2;
    dib.header.biHeight = 2;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 24;
    dib.header.biCompression = BI_RGB;
    // Pixels are stored B, G, R: the bottom row is blue then green, the top row red then (7, 8,
    // 9). The paste must turn the rows over, so expected starts with the top row, in RGBA with
    // alpha 255.
    const std::uint8_t bottom[8] = {255, 0, 0, 0, 255, 0, 0, 0}, top[8] = {0, 0, 255, 9, 8, 7, 0, 0};
    std::memcpy(dib.rows[0], bottom, 8);
    std::memcpy(dib.rows[1], top, 8);
    // The clipboard needs a movable block, and once SetClipboardData succeeds the system owns it,
    // so it is not freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof dib);
    std::memcpy(GlobalLock(block), &dib, sizeof dib);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(CF_DIB, block), nullptr);
    CloseClipboard();
    ASSERT_EQ(ORV_FromClipboard(), 1);
    ASSERT_EQ(ORV_GetNewRGBAWidth(), 2);
    const auto& staged = state().NewRGBA.pixels;
    const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 7, 8, 9, 255, 0, 0, 255, 255, 0, 255, 0, 255};
    EXPECT_EQ(std::vector<std::uint8_t>(staged.data(), staged.data() + staged.size()), expected);
}

TEST_F(Desktop, TheScreenCaptureShowsAWindowOnTheScreen) {
    const ColouredWindow window(40, 30, 60, 40, RGB(200, 30, 90));
    ASSERT_EQ(ORV_ScreenCapture(), 1);
    ASSERT_EQ(ORV_GetNewRGBAWidth(), GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(ORV_GetNewRGBAHeight(), GetSystemMetrics(SM_CYSCREEN));
    // Screen pixel (70, 50) lies 30 right and 20 down from the window's corner at (40, 30), the
    // middle of its 60 x 40 area.
    const std::uint8_t* p = state().NewRGBA.pixels.data() + (50 * ORV_GetNewRGBAWidth() + 70) * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4), (std::vector<std::uint8_t>{200, 30, 90, 255}));
}

TEST_F(Desktop, TheCompressionDialogsAnswerIsTheMoviesChoice) {
    {
        const DialogAnswer cancel(IDCANCEL);
        EXPECT_FALSE(os::ChooseVideoCompression(nullptr).has_value());
    }
    const DialogAnswer ok(IDOK);
    const std::optional<os::VideoCompression> choice = os::ChooseVideoCompression(nullptr);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->codec, os::VideoCodec::Uncompressed) << "the dialog offers full frames first";
}

TEST_F(Desktop, ACancelledDialogFailsTheMovie) {
    ScratchDir dir;
    MakeImage(8, 8);
    std::vector<std::uint8_t> rgb(8 * 8 * 3, 90);
    const std::string bitmap = dir.Path("frame.bmp"), movie = dir.Path("movie.avi");
    ASSERT_EQ(ORV_WriteToFileRGB24(rgb.data(), 8, 8, bitmap.c_str(), ".bmp", 72), 1);
    ASSERT_EQ(ORV_CreateAVI(movie.c_str(), 40), 1);
    {
        const DialogAnswer cancel(IDCANCEL);
        // The dialog opens at the first frame, after ORV_CreateAVI has already answered 1.
        // Cancelling it still returns 1 here; the failure shows in the missing file after
        // ORV_CloseAVI.
        EXPECT_EQ(ORV_WriteAVI(bitmap.c_str()), 1);
    }
    ORV_CloseAVI();
    EXPECT_FALSE(std::filesystem::exists(movie));
}

TEST_F(Desktop, AWindowsClientOriginIsWhereItSitsOnTheScreen) {
    // A WS_POPUP window without a border has its client area at its own corner, so the position
    // passed in comes back unchanged.
    const ColouredWindow window(70, 45, 30, 20, RGB(0, 0, 0));
    int x = 0, y = 0;
    ASSERT_TRUE(os::ClientOriginOnScreen(window.handle(), x, y));
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 45);
}

}  // namespace
}  // namespace orv::test
