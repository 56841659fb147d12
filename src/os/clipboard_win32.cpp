#include <windows.h>

#include <cstring>
#include <mutex>

#include "os/clipboard.h"

namespace orv::os {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;  // of a .bmp file, before its DIB

// The last offer this process put on the clipboard, and the clipboard's sequence number just
// after: while the number stays, the clipboard still holds that offer.
struct LastOffer {
    std::mutex lock;
    std::shared_ptr<ClipboardOffer> offer;
    DWORD sequence = 0;
};

LastOffer& Last() {
    static LastOffer last;
    return last;
}

// The clipboard, opened for this thread with no owner window, closed again at scope end.
class OpenedClipboard {
  public:
    OpenedClipboard() : open_(OpenClipboard(nullptr) != 0) {}
    ~OpenedClipboard() {
        if (open_) ::CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool open() const noexcept { return open_; }

  private:
    bool open_;
};

}  // namespace

bool OfferOnClipboard(std::shared_ptr<ClipboardOffer> offer) {
    if (!offer) return false;
    const std::span<const std::uint8_t> file = offer->Encoded(ClipboardFormat::Bmp);
    if (file.size() <= kFileHeaderBytes) return false;
    const std::size_t bytes = file.size() - kFileHeaderBytes;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (block == nullptr) return false;
    void* into = GlobalLock(block);
    if (into == nullptr) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(into, file.data() + kFileHeaderBytes, bytes);
    GlobalUnlock(block);
    bool handedOver = false;
    {
        OpenedClipboard clipboard;
        if (clipboard.open() && EmptyClipboard() != 0) handedOver = SetClipboardData(CF_DIB, block) != nullptr;
    }
    if (!handedOver) {
        GlobalFree(block);
        return false;
    }
    LastOffer& last = Last();
    const std::lock_guard<std::mutex> hold(last.lock);
    last.offer = std::move(offer);
    last.sequence = GetClipboardSequenceNumber();
    return true;
}

ClipboardContents ReadClipboard(std::size_t maxBytes) {
    ClipboardContents contents;
    {
        LastOffer& last = Last();
        const std::lock_guard<std::mutex> hold(last.lock);
        if (last.offer && GetClipboardSequenceNumber() == last.sequence) {
            contents.status = ClipboardContents::Status::Picture;
            contents.own = last.offer;
            return contents;
        }
    }
    OpenedClipboard clipboard;
    if (!clipboard.open()) return contents;
    contents.status = ClipboardContents::Status::Empty;
    HANDLE data = IsClipboardFormatAvailable(CF_DIB) != 0 ? GetClipboardData(CF_DIB) : nullptr;
    if (data == nullptr) return contents;
    const SIZE_T size = GlobalSize(data);
    if (size == 0 || size > maxBytes) return contents;
    const void* dib = GlobalLock(data);
    if (dib == nullptr) return contents;
    try {
        const auto* p = static_cast<const std::uint8_t*>(dib);
        contents.bytes.assign(p, p + size);
    } catch (...) {
        GlobalUnlock(data);
        throw;
    }
    GlobalUnlock(data);
    contents.status = ClipboardContents::Status::Picture;
    contents.format = ClipboardFormat::Dib;
    return contents;
}

void CloseClipboard() {
    // The clipboard keeps its copy: only our note of the offer goes.
    LastOffer& last = Last();
    const std::lock_guard<std::mutex> hold(last.lock);
    last.offer.reset();
}

}  // namespace orv::os
