// The desktop for tests: a private Xvfb, programs run against it (xclip, xsetroot) with a time
// limit, and a few direct xcb requests a test makes as "another program" would.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/xvfb_server.h"

extern char** environ;

namespace orv::test {

// A private display for the lifetime of the object; DISPLAY names it while it runs.
class PrivateDisplay {
  public:
    // False (with the reason in `why`) when Xvfb is missing or would not start.
    bool Start(const char* geometry, std::string* why) {
        if (!orv_xvfb_available()) {
            *why = "Xvfb is not installed (scripts/install-deps installs it)";
            return false;
        }
        if (!orv_xvfb_start(&server_, geometry)) {
            *why = "Xvfb did not start";
            return false;
        }
        return true;
    }
    void Stop() { orv_xvfb_stop(&server_); }
    ~PrivateDisplay() { Stop(); }

  private:
    orv_xvfb server_{-1, -1};
};

// Runs a program with stdin from `input` (or /dev/null) and returns its stdout, or none when it
// could not start, exited with an error or ran past `limit` (then it is killed).
inline std::optional<std::string> RunProgram(const std::vector<std::string>& argv, const std::string& input = "",
                                             std::chrono::seconds limit = std::chrono::seconds(20)) {
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{out[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) {
            timedOut = true;
            break;
        }
        char buffer[65536];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (timedOut) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// A program left running in the background (xclip serving a selection); ended with the object.
class BackgroundProgram {
  public:
    explicit BackgroundProgram(const std::vector<std::string>& argv) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~BackgroundProgram() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;
    bool running() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

// A connection of the test's own to the display, standing for another program.
class TestClient {
  public:
    TestClient() : c_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(c_) == 0) screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    }
    ~TestClient() { xcb_disconnect(c_); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool ok() const { return screen_ != nullptr; }
    xcb_connection_t* connection() const { return c_; }
    xcb_screen_t* screen() const { return screen_; }

    xcb_atom_t Atom(const char* name) {
        const auto cookie = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookie, nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_window_t SelectionOwner(const char* selection) {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, Atom(selection)), nullptr);
        const xcb_window_t owner = reply != nullptr ? reply->owner : xcb_window_t{XCB_NONE};
        std::free(reply);
        return owner;
    }

    // Waits (up to 10 seconds) until the selection's owner is or is not `none`.
    bool WaitForOwner(const char* selection, bool wanted = true) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if ((SelectionOwner(selection) != XCB_NONE) == wanted) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    xcb_window_t CreateWindow(int x, int y, int width, int height, std::uint32_t background, std::uint32_t events = 0) {
        const xcb_window_t w = xcb_generate_id(c_);
        const std::uint32_t values[] = {background, events};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, screen_->root, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        return w;
    }

    // Waits for every request so far to reach the server and be done.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  private:
    xcb_connection_t* c_;
    xcb_screen_t* screen_ = nullptr;
};

}  // namespace orv::test
