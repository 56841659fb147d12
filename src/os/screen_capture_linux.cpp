// The screen through xcb GetImage of the root window: ZPixmap bands of at most 8 MiB, the next
// band asked for while the last one is converted.
#include <algorithm>
#include <bit>
#include <cstring>

#include "os/screen_capture.h"
#include "os/x11_display_linux.h"

namespace orv::os {

namespace {

using x11::XPtr;

// One colour channel of a pixel value: where its mask lies and how far it reaches.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;

    // Members initialise in declaration order, so shift is ready when max uses it. Mask 0xF800
    // gives shift 11 and max 31. A zero mask takes shift 0, because countr_zero would give 32, an
    // invalid shift for 32 bits.
    explicit Channel(std::uint32_t m) : mask(m), shift(m != 0 ? std::countr_zero(m) : 0), max(m >> shift) {}
    // The channel scaled to 0..255, rounded.
    std::uint8_t Of(std::uint32_t pixel) const {
        const std::uint32_t v = (pixel & mask) >> shift;
        // Adding max / 2 rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132. A zero max
        // would divide by zero, so RootFormat must reject empty masks first.
        return static_cast<std::uint8_t>(max == 255 ? v : (v * 255 + max / 2) / max);
    }
};

struct PixelFormat {
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    bool mostSignificantFirst = false;
    std::uint32_t red = 0, green = 0, blue = 0;
};

// The root window's pixel layout, or bitsPerPixel 0 when it is not a true- or direct-colour
// visual of 16, 24 or 32 bits a pixel.
PixelFormat RootFormat(const xcb_setup_t* setup, const xcb_screen_t* screen) {
    PixelFormat f;
    // The masks are taken only from the root visual itself; if its class is another one they stay
    // 0 and the check below refuses the format.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual &&
                (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR || v.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR)) {
                f.red = v.data->red_mask;
                f.green = v.data->green_mask;
                f.blue = v.data->blue_mask;
            }
    for (auto p = xcb_setup_pixmap_formats_iterator(setup); p.rem > 0; xcb_format_next(&p))
        if (p.data->depth == screen->root_depth) {
            f.bitsPerPixel = p.data->bits_per_pixel;
            f.scanlinePad = p.data->scanline_pad;
        }
    f.mostSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    // A depth of 15 passes when the server stores it in 16 bits. The pad must be non-zero because
    // CaptureScreen divides by it.
    const bool readable = (f.bitsPerPixel == 16 || f.bitsPerPixel == 24 || f.bitsPerPixel == 32) &&
        f.scanlinePad >= 8 && f.red != 0 && f.green != 0 && f.blue != 0;
    if (!readable) f.bitsPerPixel = 0;
    return f;
}

void ConvertRow(const PixelFormat& f, const std::uint8_t* in, std::uint8_t* out, int width) {
    // When the masks and byte order match exactly, bytes are only reordered, with no scaling per
    // channel.
    if (f.bitsPerPixel == 32 && !f.mostSignificantFirst && f.red == 0xFF0000 && f.green == 0xFF00 && f.blue == 0xFF) {
        for (int x = 0; x < width; ++x, in += 4, out += 4) {  // B, G, R, X: the common case
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
        return;
    }
    const Channel r(f.red), g(f.green), b(f.blue);
    const int bytes = f.bitsPerPixel / 8;
    for (int x = 0; x < width; ++x, in += bytes, out += 4) {
        std::uint32_t p = 0;
        // Builds the pixel from its most significant byte down, whatever the machine's own byte
        // order. With 16 bits, least significant first, bytes 00 F8 give 0xF800, which is full red
        // under mask 0xF800.
        for (int i = 0; i < bytes; ++i)
            p |= static_cast<std::uint32_t>(in[f.mostSignificantFirst ? i : bytes - 1 - i]) << (8 * (bytes - 1 - i));
        out[0] = r.Of(p);
        out[1] = g.Of(p);
        out[2] = b.Of(p);
        out[3] = 255;
    }
}

}  // namespace

bool CaptureScreen(const ScreenDestination& destination) {
    const auto display = x11::Display::Open();
    if (!display) return false;
    xcb_connection_t* c = display->connection();
    const xcb_screen_t* screen = display->screen();
    const PixelFormat format = RootFormat(xcb_get_setup(c), screen);
    const int width = screen->width_in_pixels, height = screen->height_in_pixels;
    if (format.bitsPerPixel == 0 || width <= 0 || height <= 0) return false;
    // Asked for only once the format is known to be readable, so an unsupported screen never calls
    // the destination.
    std::uint8_t* out = destination(width, height);
    if (out == nullptr) return false;

    // Rows are padded up to a multiple of scanlinePad bits: 1366 pixels of 24 bits with pad 32
    // take 32784 bits, rounded up to 32800, or 4100 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * format.bitsPerPixel + format.scanlinePad - 1) /
        format.scanlinePad * format.scanlinePad / 8;
    // A stride of 7680 bytes gives 1092 rows. The lower bound keeps the loop advancing, and the
    // upper one fits the request's 16-bit height.
    const int bandRows = static_cast<int>(std::clamp<std::size_t>((std::size_t{8} << 20) / stride, 1, 65535));
    auto request = [&](int y) {
        return xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, static_cast<std::int16_t>(y),
                             static_cast<std::uint16_t>(width),
                             static_cast<std::uint16_t>(std::min(bandRows, height - y)), UINT32_MAX);
    };
    xcb_get_image_cookie_t next = request(0);
    for (int y = 0; y < height; y += bandRows) {
        const XPtr<xcb_get_image_reply_t> reply(xcb_get_image_reply(c, next, nullptr));
        // The cookie is replaced only after its reply has been collected, so at most one request
        // is outstanding.
        if (y + bandRows < height) next = request(y + bandRows);
        const int rows = std::min(bandRows, height - y);
        // A failed request yields a null reply; the length check keeps ConvertRow from reading
        // past the data received.
        if (!reply || static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < stride * rows) {
            // Same condition as the request above: a band already asked for has a reply nobody
            // will collect, so xcb is told to drop it.
            if (y + bandRows < height) xcb_discard_reply(c, next.sequence);
            return false;
        }
        const std::uint8_t* data = xcb_get_image_data(reply.get());
        for (int r = 0; r < rows; ++r)
            ConvertRow(format, data + stride * r, out + (static_cast<std::size_t>(y) + r) * width * 4, width);
    }
    return true;
}

}  // namespace orv::os
