// Scanners over SANE. Every entry point starts SANE, works and calls sane_exit, so that the
// backends' reader threads or processes end within the call and no device is held between
// calls. Pages are read whole in blocking mode, frame by frame (three-pass devices send one
// frame per colour), and converted to RGBA32.
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "os/scanner.h"

namespace orv::os {

namespace {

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

// An open device; a scan that was started is cancelled before the device is closed.
class SaneDevice {
  public:
    explicit SaneDevice(const std::string& name) {
        if (sane_open(name.c_str(), &handle_) != SANE_STATUS_GOOD) handle_ = nullptr;
    }
    ~SaneDevice() {
        if (handle_ == nullptr) return;
        if (scanning_) sane_cancel(handle_);
        sane_close(handle_);
    }
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;
    SANE_Handle handle() const noexcept { return handle_; }
    void MarkScanning() noexcept { scanning_ = true; }

  private:
    SANE_Handle handle_ = nullptr;
    bool scanning_ = false;
};

// The name of the first device the service lists, or empty.
std::string FirstDevice() {
    const SANE_Device** devices = nullptr;
    if (sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || devices == nullptr || devices[0] == nullptr ||
        devices[0]->name == nullptr)
        return {};
    return devices[0]->name;
}

// Runs `work`(device, its name) on the device `device` names (empty: the first found) within
// one SANE session; none when SANE does not start or no device opens.
template <class Work>
auto WithDevice(const std::string& device, Work&& work) -> decltype(work(std::declval<SaneDevice&>(), device)) {
    SaneSession session;
    if (!session.started()) return std::nullopt;
    const std::string name = device.empty() ? FirstDevice() : device;
    if (name.empty()) return std::nullopt;
    SaneDevice opened(name);
    if (opened.handle() == nullptr) return std::nullopt;
    return work(opened, name);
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

// Reads one frame to its end. None when the device reports anything but data and the end, or
// when the frame grows past `maxLines` lines.
std::optional<std::vector<std::uint8_t>> ReadFrame(SANE_Handle handle, const SANE_Parameters& p, int maxLines) {
    const std::size_t lineBytes = static_cast<std::size_t>(p.bytes_per_line);
    const std::size_t limit = lineBytes * static_cast<std::size_t>(maxLines);
    std::vector<std::uint8_t> data;
    if (p.lines > 0) data.reserve(lineBytes * static_cast<std::size_t>(p.lines));
    std::vector<std::uint8_t> chunk(64 * 1024);
    for (;;) {
        SANE_Int got = 0;
        const SANE_Status status = sane_read(handle, chunk.data(), static_cast<SANE_Int>(chunk.size()), &got);
        if (status == SANE_STATUS_EOF) break;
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
        std::optional<std::vector<std::uint8_t>> data = ReadFrame(handle, p, maxSide);
        if (!data) return std::nullopt;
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
    SaneSession session;
    return session.started() && !FirstDevice().empty();
}

std::string PreferredScanner() {
    const char* named = std::getenv(kScannerDeviceSetting);
    return named != nullptr ? std::string(named) : std::string();
}

std::optional<std::string> OpenScannerSource(const std::string& device) {
    return WithDevice(device, [](SaneDevice&, const std::string& name) { return std::optional<std::string>(name); });
}

std::optional<ScannedPage> ScanPage(const std::string& device, int maxSide) {
    return WithDevice(device, [maxSide](SaneDevice& opened, const std::string&) {
        AskForColour(opened.handle());
        return ScanFrames(opened, maxSide);
    });
}

}  // namespace orv::os
