// What the engine shows the user in message boxes while one of these lives, as "title: text"
// lines.
//
// Linux: the message box is a line on standard error, captured here. Windows: each message box
// this thread opens is read as it comes up and closed with its OK button (a CBT hook on the
// thread); that needs a desktop, so on Windows these tests run under Xvfb (tests/win32).
#pragma once

#include <gtest/gtest.h>

#include <string>

#if defined(_WIN32)
#  include <windows.h>
#endif

namespace orv::test {

class MessageCapture {
  public:
    MessageCapture() {
#if defined(_WIN32)
        Shown().clear();
        hook_ = SetWindowsHookExA(WH_CBT, &Activated, nullptr, GetCurrentThreadId());
#else
        testing::internal::CaptureStderr();
#endif
    }
    ~MessageCapture() {
        if (!finished_) Finish();
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The lines shown since the capture began; ends it.
    std::string Finish() {
        finished_ = true;
#if defined(_WIN32)
        UnhookWindowsHookEx(hook_);
        return Shown();
#else
        return testing::internal::GetCapturedStderr();
#endif
    }

  private:
#if defined(_WIN32)
    static std::string& Shown() {
        static std::string shown;
        return shown;
    }
    // A dialog window being activated: a message box's title and text (control 0xFFFF).
    static LRESULT CALLBACK Activated(int code, WPARAM window, LPARAM detail) {
        if (code == HCBT_ACTIVATE) {
            const HWND box = reinterpret_cast<HWND>(window);
            char kind[16] = {}, title[256] = {}, text[1024] = {};
            GetClassNameA(box, kind, sizeof kind);
            if (std::string(kind) == "#32770") {
                GetWindowTextA(box, title, sizeof title);
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                Shown() += std::string(title) + ": " + text + "\n";
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
        }
        return CallNextHookEx(nullptr, code, window, detail);
    }
    HHOOK hook_ = nullptr;
#endif
    bool finished_ = false;
};

}  // namespace orv::test
