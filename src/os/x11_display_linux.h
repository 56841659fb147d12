// A connection to the X11 display that DISPLAY names, through xcb, and the few helpers the
// clipboard and the screen capture share.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace orv::os::x11 {

using Clock = std::chrono::steady_clock;

struct FreeWithFree {
    void operator()(void* p) const noexcept { std::free(p); }
};
// Events and replies as xcb hands them out: one block of malloc'd memory each.
template <class T>
using XPtr = std::unique_ptr<T, FreeWithFree>;
using Event = XPtr<xcb_generic_event_t>;

class Display {
  public:
    // The display DISPLAY names, or null when it is unset or no server answers there.
    static std::unique_ptr<Display> Open();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    xcb_connection_t* connection() const noexcept { return connection_; }
    xcb_screen_t* screen() const noexcept { return screen_; }
    // The DISPLAY text the connection was made from.
    const std::string& name() const noexcept { return name_; }
    bool failed() const noexcept { return xcb_connection_has_error(connection_) != 0; }

    // An unmapped 1 x 1 window on the root that receives the events of `eventMask`.
    xcb_window_t CreateHiddenWindow(std::uint32_t eventMask);

    // The next event, waiting until `deadline` at most (none then, or when the connection
    // breaks). Events already read with a reply come first.
    Event WaitForEvent(Clock::time_point deadline);

  private:
    Display(xcb_connection_t* connection, xcb_screen_t* screen, std::string name)
        : connection_(connection), screen_(screen), name_(std::move(name)) {}

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    std::string name_;
};

// The event's kind without the bit that marks a sent event.
inline std::uint8_t EventKind(const xcb_generic_event_t& e) { return e.response_type & 0x7F; }

}  // namespace orv::os::x11
