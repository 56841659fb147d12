// Scanners through the system's scanner service. On Linux that is SANE: each call starts the
// service, does its work and shuts the service down again, so no device stays open and no
// thread of the service outlives a call. There is no dialog: the device is the one the
// ORV_SCANNER_DEVICE environment setting names (a SANE device name such as "test:0" or
// "net:host:genesys:libusb:001:004"), or, when it is unset or empty, the first device found.
//
// On Windows it is the TWAIN library EZTW32.dll, loaded at the first call (in the system's
// search order for libraries, with the error boxes of a failed load turned off) and bound by
// ordinal only: 26 whether scanning is available, 38 the user's choice of source in the
// library's dialog, 2 the acquisition of one page, handed over as a device-independent bitmap
// in global memory, 17 the release of that memory. Without the library, or without one of
// those entries, there is no scanner. The source is the library's own choice; device names
// are empty there. A failed load is tried again at the next call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::os {

#if !defined(_WIN32)
inline constexpr const char* kScannerDeviceSetting = "ORV_SCANNER_DEVICE";
#endif

// A scanned page: packed RGBA32 rows (bytes R, G, B, A; alpha 255), top row first; on Windows
// the device-independent bitmap the library handed over, in `dib` (width, height and rgba
// unset).
struct ScannedPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> dib;
};

// True when the scanner service finds at least one device.
bool ScannerAvailable();

// The device the environment setting names, or empty for "the first device found".
std::string PreferredScanner();

// Opens the device `device` names (empty: the first device found) and closes it again. The
// name of the device that opened, or none when no device opens.
std::optional<std::string> OpenScannerSource(const std::string& device);

// Scans one page from the device `device` names (empty: the first device found), in colour
// where the device offers a colour mode, at the device's own resolution, area and depth
// (1, 8 or 16 bits; 16-bit samples keep their high byte). None when no device opens, the scan
// is cancelled or fails, or the page is wider or taller than `maxSide`. Throws std::bad_alloc
// when memory runs out (the device is closed first).
std::optional<ScannedPage> ScanPage(const std::string& device, int maxSide);

#if !defined(_WIN32)
// How the samples of one frame are laid out (exposed for tests): the whole picture in grey or
// in colour, or one colour channel of a three-pass scan.
enum class FrameKind { Gray, RGB, Red, Green, Blue };
struct FrameLayout {
    FrameKind kind = FrameKind::Gray;
    int depth = 8;  // bits per sample: 1, 8 or 16 (16 in the machine's byte order)
    int bytesPerLine = 0;
};

// Stores `page.height` lines of one frame, `layout.bytesPerLine` bytes apart in `data`, into the
// page's pixels (already sized). A 1-bit grey sample of 1 is black; in colour frames 1 is full
// intensity. A grey or RGB frame sets R, G and B; a channel frame sets its own. False, nothing
// stored, for another depth or lines too short for the page's width.
bool StoreFrame(const FrameLayout& layout, const std::uint8_t* data, ScannedPage& page);
#endif

}  // namespace orv::os
