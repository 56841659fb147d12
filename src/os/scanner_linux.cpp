// Scanners over SANE. Every entry point runs its SANE session in a child process of its own:
// SANE's backends end their reader threads with asynchronous cancellation, which can stop one
// inside the allocator and leave its arena locked, so that the next allocation on that arena
// waits for ever (a fault of the backends, seen with SANE's own test backend). In a child that
// can only cost the child: it sends its answer as soon as it has it, then winds SANE down, and
// the engine ends it if winding down does not finish at once. Pages are read whole in blocking
// mode, frame by frame (three-pass devices send one frame per colour), and converted to RGBA32.
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

#include "os/scanner.h"

namespace orv::os {

namespace {

// The largest answer a child may send: a page of the largest size the engine takes, and its size.
constexpr std::uint64_t kMaxAnswerBytes = std::uint64_t{10000} * 10000 * 4 + 64;

// SANE between sane_init and sane_exit.
class SaneSession {
  public:
    SaneSession() { started_ = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~SaneSession() {
        if (started_) sane_exit();
    }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
    bool started() const noexcept { return started_; }

  private:
    bool started_ = false;
};

// An open device; a scan that was started is cancelled before the device is closed. A frame
// left unread is drained to its end first: cancelling a backend whose reader thread is still
// producing lets it be cut off inside the allocator, which leaves the process hanging.
class SaneDevice {
  public:
    explicit SaneDevice(const std::string& name) {
        if (sane_open(name.c_str(), &handle_) != SANE_STATUS_GOOD) handle_ = nullptr;
    }
    ~SaneDevice() {
        if (handle_ == nullptr) return;
        if (frameOpen_) DrainFrame();
        if (scanning_) sane_cancel(handle_);
        sane_close(handle_);
    }
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;
    SANE_Handle handle() const noexcept { return handle_; }
    void MarkScanning() noexcept { scanning_ = frameOpen_ = true; }
    void MarkFrameRead() noexcept { frameOpen_ = false; }

  private:
    // Reads and drops what the frame still holds, up to its end, a device error or a bound
    // larger than any page the engine accepts.
    void DrainFrame() noexcept {
        std::uint8_t chunk[16 * 1024];
        for (std::size_t drained = 0; drained < (std::size_t{1} << 31); drained += sizeof chunk) {
            SANE_Int got = 0;
            if (sane_read(handle_, chunk, static_cast<SANE_Int>(sizeof chunk), &got) != SANE_STATUS_GOOD) break;
        }
    }

    SANE_Handle handle_ = nullptr;
    bool scanning_ = false;
    bool frameOpen_ = false;  // started and not yet read to its end
};

// The name of the first device the service lists, or empty.
std::string FirstDevice() {
    const SANE_Device** devices = nullptr;
    if (sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || devices == nullptr || devices[0] == nullptr ||
        devices[0]->name == nullptr)
        return {};
    return devices[0]->name;
}

// The answer a child process sends: a 64-bit length and that many bytes, sent once. Closing the
// pipe right after it lets the engine read the answer while the child is still winding down.
class Answer {
  public:
    explicit Answer(int fd) noexcept : fd_(fd) {}
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
    ~Answer() { Close(); }

    void Send(const std::vector<std::uint8_t>& bytes) noexcept {
        if (fd_ < 0) return;
        const std::uint64_t length = bytes.size();
        if (WriteAll(&length, sizeof length)) WriteAll(bytes.data(), bytes.size());
        Close();
    }

  private:
    bool WriteAll(const void* data, std::size_t n) noexcept {
        const auto* p = static_cast<const std::uint8_t*>(data);
        while (n > 0) {
            const ssize_t wrote = write(fd_, p, n);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) return false;
            p += wrote;
            n -= static_cast<std::size_t>(wrote);
        }
        return true;
    }
    void Close() noexcept {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    int fd_;
};

// How long the engine waits for a child that sends nothing (a scanner warming up sends nothing
// for a while), and for a child that has answered to finish winding down.
constexpr int kSilenceLimitMs = 180'000;
constexpr int kWindDownMs = 1'000;

// Reads exactly n bytes from fd, waiting at most kSilenceLimitMs for each part.
bool ReadAll(int fd, void* data, std::size_t n) {
    auto* p = static_cast<std::uint8_t*>(data);
    while (n > 0) {
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, kSilenceLimitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        const ssize_t got = read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

// Ends a child: a moment to finish on its own, then killed; always reaped.
void EndChild(pid_t pid) noexcept {
    int status = 0;
    for (int waited = 0; waited < kWindDownMs; waited += 5) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        usleep(5'000);
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

// Runs `body` in a child process and gives the answer it sent, or none when it sent none
// (including when it could not be started). Throws std::bad_alloc when the answer does not fit.
std::optional<std::vector<std::uint8_t>> AskChild(const std::function<void(Answer&)>& body) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        {
            Answer answer(fds[1]);
            try {
                body(answer);
            } catch (...) {}
        }
        _exit(0);  // no exit handlers of the host's run in the child
    }
    close(fds[1]);
    struct Reaper {
        pid_t pid;
        int fd;
        ~Reaper() {
            close(fd);
            EndChild(pid);
        }
    } reaper{pid, fds[0]};
    std::uint64_t length = 0;
    if (!ReadAll(fds[0], &length, sizeof length) || length > kMaxAnswerBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!ReadAll(fds[0], bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

// In the child: runs `work`(device, its name, answer) on the device `device` names (empty: the
// first found) within one SANE session; sends nothing when SANE does not start or no device opens.
template <class Work>
void WithDevice(const std::string& device, Answer& answer, Work&& work) {
    SaneSession session;
    if (!session.started()) return;
    const std::string name = device.empty() ? FirstDevice() : device;
    if (name.empty()) return;
    SaneDevice opened(name);
    if (opened.handle() == nullptr) return;
    work(opened, name, answer);
}

// Sets the scan mode to colour when the device offers it. Devices without a mode option, or
// without a colour mode, scan as they are.
void AskForColour(SANE_Handle handle) {
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        if (d == nullptr || d->name == nullptr || std::strcmp(d->name, SANE_NAME_SCAN_MODE) != 0) continue;
        if (d->type != SANE_TYPE_STRING || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap) ||
            d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
            return;
        for (const SANE_String_Const* mode = d->constraint.string_list; *mode != nullptr; ++mode) {
            if (std::strcmp(*mode, SANE_VALUE_SCAN_MODE_COLOR) != 0) continue;
            if (static_cast<std::size_t>(d->size) <= std::strlen(*mode)) return;
            std::vector<char> value(static_cast<std::size_t>(d->size), '\0');
            std::memcpy(value.data(), *mode, std::strlen(*mode));
            sane_control_option(handle, i, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            return;
        }
        return;
    }
}

std::optional<FrameKind> KindOf(SANE_Frame format) {
    switch (format) {
    case SANE_FRAME_GRAY: return FrameKind::Gray;
    case SANE_FRAME_RGB: return FrameKind::RGB;
    case SANE_FRAME_RED: return FrameKind::Red;
    case SANE_FRAME_GREEN: return FrameKind::Green;
    case SANE_FRAME_BLUE: return FrameKind::Blue;
    default: return std::nullopt;
    }
}

// Reads one frame to its end (*ended set), or, for the last frame of a page of known size, until
// the whole page is there: the answer need not wait for the backend's end of the frame. None
// when the device reports anything but data and the end, or when the frame grows past
// `maxLines` lines.
std::optional<std::vector<std::uint8_t>> ReadFrame(SANE_Handle handle, const SANE_Parameters& p, int maxLines,
                                                   bool* ended) {
    const std::size_t lineBytes = static_cast<std::size_t>(p.bytes_per_line);
    const std::size_t limit = lineBytes * static_cast<std::size_t>(maxLines);
    const std::size_t whole = p.last_frame && p.lines > 0 ? lineBytes * static_cast<std::size_t>(p.lines) : 0;
    *ended = false;
    std::vector<std::uint8_t> data;
    if (p.lines > 0) data.reserve(lineBytes * static_cast<std::size_t>(p.lines));
    std::vector<std::uint8_t> chunk(64 * 1024);
    while (whole == 0 || data.size() < whole) {
        SANE_Int got = 0;
        const SANE_Status status = sane_read(handle, chunk.data(), static_cast<SANE_Int>(chunk.size()), &got);
        if (status == SANE_STATUS_EOF) {
            *ended = true;
            break;
        }
        if (status != SANE_STATUS_GOOD || got < 0) return std::nullopt;
        if (data.size() + static_cast<std::size_t>(got) > limit) return std::nullopt;
        data.insert(data.end(), chunk.data(), chunk.data() + got);
    }
    return data;
}

// The line count of a frame: the one the device stated, or what arrived when it did not know.
int FrameLines(const SANE_Parameters& p, std::size_t bytes) {
    if (p.lines > 0) return p.lines;
    return static_cast<int>(bytes / static_cast<std::size_t>(p.bytes_per_line));
}

std::optional<ScannedPage> ScanFrames(SaneDevice& device, int maxSide) {
    SANE_Handle handle = device.handle();
    ScannedPage page;
    for (bool first = true;; first = false) {
        if (sane_start(handle) != SANE_STATUS_GOOD) return std::nullopt;
        device.MarkScanning();
        SANE_Parameters p{};
        if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD) return std::nullopt;
        const std::optional<FrameKind> kind = KindOf(p.format);
        if (!kind || p.pixels_per_line <= 0 || p.pixels_per_line > maxSide || p.bytes_per_line <= 0 ||
            p.lines > maxSide)
            return std::nullopt;
        bool ended = false;
        std::optional<std::vector<std::uint8_t>> data = ReadFrame(handle, p, maxSide, &ended);
        if (!data) return std::nullopt;
        if (ended) device.MarkFrameRead();
        const int lines = FrameLines(p, data->size());
        if (lines <= 0 || data->size() < static_cast<std::size_t>(p.bytes_per_line) * static_cast<std::size_t>(lines))
            return std::nullopt;
        if (first) {
            page.width = p.pixels_per_line;
            page.height = lines;
            page.rgba.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4, 0);
            for (std::size_t i = 3; i < page.rgba.size(); i += 4) page.rgba[i] = 255;
        } else if (page.width != p.pixels_per_line || page.height != lines) {
            return std::nullopt;  // the frames of one page disagree
        }
        if (!StoreFrame({*kind, p.depth, p.bytes_per_line}, data->data(), page)) return std::nullopt;
        if (p.last_frame) return page;
    }
}

}  // namespace

bool StoreFrame(const FrameLayout& layout, const std::uint8_t* data, ScannedPage& page) {
    const int samples = layout.kind == FrameKind::RGB ? 3 : 1;
    if (layout.depth != 1 && layout.depth != 8 && layout.depth != 16) return false;
    const std::size_t needed = (static_cast<std::size_t>(page.width) * samples * layout.depth + 7) / 8;
    if (data == nullptr || layout.bytesPerLine < 0 || static_cast<std::size_t>(layout.bytesPerLine) < needed)
        return false;
    // The first channel a sample goes to and the channels one sample fills.
    int channel = 0, fills = 1;
    if (layout.kind == FrameKind::Gray) fills = 3;
    if (layout.kind == FrameKind::Green) channel = 1;
    if (layout.kind == FrameKind::Blue) channel = 2;
    for (int y = 0; y < page.height; ++y) {
        const std::uint8_t* line = data + static_cast<std::size_t>(y) * static_cast<std::size_t>(layout.bytesPerLine);
        std::uint8_t* out = page.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) * 4;
        for (int x = 0; x < page.width; ++x, out += 4) {
            for (int s = 0; s < samples; ++s) {
                const std::size_t at = static_cast<std::size_t>(x) * samples + s;
                std::uint8_t v = 0;
                if (layout.depth == 8) {
                    v = line[at];
                } else if (layout.depth == 16) {
                    std::uint16_t wide = 0;
                    std::memcpy(&wide, line + 2 * at, 2);
                    v = static_cast<std::uint8_t>(wide >> 8);
                } else {
                    const bool set = (line[at / 8] >> (7 - at % 8)) & 1;
                    // Line art: a set bit is black; in colour a set bit is the full channel.
                    v = (set != (layout.kind == FrameKind::Gray)) ? 255 : 0;
                }
                for (int c = 0; c < fills; ++c) out[channel + s + c] = v;
            }
        }
    }
    return true;
}

bool ScannerAvailable() {
    const auto answer = AskChild([](Answer& out) {
        SaneSession session;
        out.Send({static_cast<std::uint8_t>(session.started() && !FirstDevice().empty())});
    });
    return answer && answer->size() == 1 && (*answer)[0] == 1;
}

std::string PreferredScanner() {
    const char* named = std::getenv(kScannerDeviceSetting);
    return named != nullptr ? std::string(named) : std::string();
}

std::optional<std::string> OpenScannerSource(const std::string& device) {
    const auto answer = AskChild([&device](Answer& out) {
        WithDevice(device, out, [](SaneDevice&, const std::string& name, Answer& a) {
            a.Send(std::vector<std::uint8_t>(name.begin(), name.end()));
        });
    });
    if (!answer || answer->empty()) return std::nullopt;
    return std::string(answer->begin(), answer->end());
}

std::optional<ScannedPage> ScanPage(const std::string& device, int maxSide) {
    // The answer is the page's width and height (two 32-bit ints) and its pixels; an empty
    // answer is a failed scan.
    const auto answer = AskChild([&device, maxSide](Answer& out) {
        WithDevice(device, out, [maxSide](SaneDevice& opened, const std::string&, Answer& a) {
            AskForColour(opened.handle());
            const std::optional<ScannedPage> page = ScanFrames(opened, maxSide);
            std::vector<std::uint8_t> bytes;
            if (page) {
                bytes.resize(8 + page->rgba.size());
                const std::int32_t size[2] = {page->width, page->height};
                std::memcpy(bytes.data(), size, sizeof size);
                std::memcpy(bytes.data() + 8, page->rgba.data(), page->rgba.size());
            }
            a.Send(bytes);  // before the device and the session wind down
        });
    });
    if (!answer || answer->size() < 8) return std::nullopt;
    std::int32_t size[2];
    std::memcpy(size, answer->data(), sizeof size);
    if (size[0] <= 0 || size[1] <= 0 || size[0] > maxSide || size[1] > maxSide ||
        answer->size() - 8 != static_cast<std::size_t>(size[0]) * static_cast<std::size_t>(size[1]) * 4)
        return std::nullopt;
    ScannedPage page;
    page.width = size[0];
    page.height = size[1];
    page.rgba.assign(answer->begin() + 8, answer->end());
    return page;
}

}  // namespace orv::os
