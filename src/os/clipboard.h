// The desktop clipboard, for pictures.
//
// On Linux it is the X11 CLIPBOARD selection of the display DISPLAY names (a Wayland desktop
// reaches it through XWayland). A picture is put on offer as image/png and image/bmp, and it
// stays on offer after the call returns, as on other systems: a thread of the library's, with
// its own connection to the display, owns the selection and answers other programs until one of
// them takes the selection or the library is unloaded. At unload, a running clipboard manager
// is asked to keep the picture (SAVE_TARGETS on CLIPBOARD_MANAGER). Reading takes image/png,
// else image/bmp, from whichever program owns the selection, waiting a bounded time for it.
//
// Without a display (DISPLAY unset or no server there) the clipboard cannot be opened: an offer
// is refused and a read finds nothing.
//
// On Windows it is the system clipboard in its device-independent bitmap format, CF_DIB: an
// offer is rendered at once (the DIB of the image/bmp form, without its file header) into
// movable global memory that the clipboard then owns, and stays there after the library is
// unloaded; no thread serves it. A read takes CF_DIB (which Windows also makes from a bitmap
// another program put there). The clipboard's own sequence number tells whether what it holds
// is still this process's last offer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orv::os {

enum class ClipboardFormat {
    Png,  // a PNG file
    Bmp,  // a whole .bmp file: the 14-byte file header, then a device-independent bitmap
    Dib,  // a device-independent bitmap without the file header (CF_DIB; read on Windows only)
};

// A picture on offer. The clipboard asks for the formats when another program wants them, on
// its own thread, one call at a time; the offer makes each form once and keeps it.
class ClipboardOffer {
  public:
    virtual ~ClipboardOffer() = default;
    // The picture in `format`; empty when it cannot be made (memory running out included).
    // Never throws.
    virtual std::span<const std::uint8_t> Encoded(ClipboardFormat format) noexcept = 0;
};

// Puts `offer` on the clipboard in place of what was there. False, the clipboard unchanged,
// when it cannot be opened or taken.
bool OfferOnClipboard(std::shared_ptr<ClipboardOffer> offer);

struct ClipboardContents {
    enum class Status {
        Unavailable,  // the clipboard cannot be opened
        Empty,        // nothing, or nothing in a format we read, or the owner did not answer in time
        Picture,      // `format` and `bytes` hold it, or `own` does
    };
    Status status = Status::Unavailable;
    // This process's own offer, when it is what the clipboard holds: nothing went through the
    // display, and `bytes` is empty.
    std::shared_ptr<ClipboardOffer> own;
    ClipboardFormat format = ClipboardFormat::Png;
    std::vector<std::uint8_t> bytes;
};

// What the clipboard holds now. A picture larger than maxBytes counts as none. Throws
// std::bad_alloc when memory runs out.
ClipboardContents ReadClipboard(std::size_t maxBytes);

// Stops serving the offer: hands it to a clipboard manager where one runs (waiting a bounded
// time for it), then closes the display connection and joins the thread. The library does this
// at unload; tests call it directly. Returns promptly when the display has gone away. A later
// offer starts serving anew.
void CloseClipboard();

}  // namespace orv::os
