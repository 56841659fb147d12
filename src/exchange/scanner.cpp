// Scanning: the page comes from the scanner service as pixels, becomes a DIB (the form the
// scanner hands over) and is read into the staging picture as a pasted DIB is.
#include "exchange/scanner.h"

#include "exchange/staging.h"
#include "kit/buffer.h"
#include "kit/dib.h"
#include "os/scanner.h"

namespace orv {

bool IsTwain() { return os::ScannerAvailable(); }

bool TwainSelectSource(EngineState& s) {
    if (!os::ScannerAvailable()) return false;
    const std::optional<std::string> opened = os::OpenScannerSource(os::PreferredScanner());
    if (!opened) return false;
    s.scanner.Source = *opened;
    return true;
}

bool TwainAcquire(EngineState& s) {
    if (!os::ScannerAvailable()) return false;
    const std::string device = s.scanner.Source.empty() ? os::PreferredScanner() : s.scanner.Source;
    kit::Buffer<std::uint8_t> dib;
    {
        std::optional<os::ScannedPage> page = os::ScanPage(device, kMaxImageSide);
        if (!page) return false;
        if (!page->dib.empty()) return ReadDIBIntoNewRGBA(s, page->dib);
        const std::optional<std::size_t> bytes = kit::DibBytes(page->width, page->height);
        if (!bytes) return false;
        dib = kit::Buffer<std::uint8_t>::Allocate(*bytes);
        const kit::ImageView pixels{page->rgba.data(), page->width, page->height, 4,
                                    static_cast<std::ptrdiff_t>(page->width) * 4};
        if (!kit::RGBAToDIB(pixels, {dib.data(), dib.size()})) return false;
    }
    return ReadDIBIntoNewRGBA(s, {dib.data(), dib.size()});
}

}  // namespace orv
