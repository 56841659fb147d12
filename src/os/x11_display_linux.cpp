/*
 * Connects to the X server and waits for its events. A Display exists only for a connection that
 * worked and has the requested screen; it owns the connection and closes it when destroyed.
 */
#include "os/x11_display_linux.h"

#include <poll.h>

namespace orv::os::x11 {

std::unique_ptr<Display> Display::Open() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return nullptr;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(name, &screenNumber);
    if (c == nullptr) return nullptr;
    // xcb_connect reports failure through an error object, not null, and that object still needs
    // xcb_disconnect.
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // ":0.1" asks for screen 1, so the iterator steps once.
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) xcb_screen_next(&it);
    if (it.rem <= 0 || it.data == nullptr) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::unique_ptr<Display>(new Display(c, it.data, name));
}

Display::~Display() { xcb_disconnect(connection_); }

// The request is only queued here; the caller must flush before relying on the window.
xcb_window_t Display::CreateHiddenWindow(std::uint32_t eventMask) {
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_EVENT_MASK, &eventMask);
    return window;
}

Event Display::WaitForEvent(Clock::time_point deadline) {
    for (;;) {
        // Looked at before polling, since events xcb has already read no longer make the socket
        // readable.
        if (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) return Event(e);
        if (failed()) return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return nullptr;
        pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(left < 1000 ? left : 1000));
    }
}

}  // namespace orv::os::x11
