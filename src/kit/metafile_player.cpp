/*
 * Maps logical shapes and bitmaps to output pixels and paints them on the canvas with the current
 * pen, brush and fill rule. Each shape goes through ToOutput, which applies the EMF transforms if
 * isEMF is set and then the frame origin and scale. In a WMF that frame is derived from the
 * window, so WindowChanged must run after the window changes, as Restore does. Polygons, lines and
 * ellipses are drawn by the rasterizer, while Bitmap writes the canvas bytes itself after charging
 * the same work budget.
 */
#include "kit/metafile_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/byte_reader.h"

namespace orv::kit::metafile {

namespace {

// A zero extent gives scale 0, so coordinates collapse to a point instead of becoming infinite or
// NaN.
double Ratio(double a, double b) { return b == 0 ? 0 : a / b; }

}  // namespace

// The casts keep the low byte of each shift: 0x00FF8040 gives red 0x40, green 0x80, blue 0xFF.
Rgb ColorRef(std::uint32_t c) {
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)};
}

// Only the low four bits choose the line style, so 0x10005 also means no pen.
Pen MakePen(std::uint32_t style, double width, std::uint32_t colour) {
    return {ColorRef(colour), width, (style & 0xF) == 5};
}

Brush MakeBrush(std::uint32_t style, std::uint32_t colour) { return {ColorRef(colour), style == 1}; }

// A 12-byte header holds 16-bit width and height, larger ones 32-bit; the skip passes the width. A
// negative height marks top-down rows, so only a positive one returns true.
bool IsBottomUp(Bytes info) {
    ByteReader r(info);
    const std::uint32_t size = r.u32le();
    if (size == 12) {
        r.skip(2);
        return r.i16le() > 0;
    }
    r.skip(4);
    return r.i32le() > 0;
}

std::optional<OwnedImage> DecodeBitmapIn(Bytes record, std::size_t infoAt, std::size_t infoBytes, std::size_t bitsAt,
                                         std::size_t bitsBytes, const DecodeLimits& limits, bool alpha) {
    // Comparing against the space left after infoAt avoids the wraparound that infoAt + infoBytes
    // could suffer.
    if (infoAt > record.size() || infoBytes > record.size() - infoAt) return std::nullopt;
    Bytes info = record.subspan(infoAt, infoBytes);
    Bytes bits;
    if (bitsBytes != 0) {
        if (bitsAt > record.size() || bitsBytes > record.size() - bitsAt) return std::nullopt;
        bits = record.subspan(bitsAt, bitsBytes);
    }
    return DecodeDIB(info, bits, limits, alpha);
}

// The canvas is held by reference and must outlive the player.
Player::Player(OwnedImage& canvas, std::uint64_t budget) : canvas_(canvas), raster_(canvas.view()) {
    raster_.SetWorkBudget(budget);
}

PointD Player::ToOutput(PointD p) const {
    PointD d;
    if (isEMF) {
        const PointD page = state.world.apply(p);
        d = {page.x - state.windowOrg.x, page.y - state.windowOrg.y};
        // Only these two modes scale by the extents: a window 200 wide on a viewport 100 wide
        // takes x = 50 to 25. Otherwise one page unit is one device pixel.
        if (state.mapMode == kMapModeIsotropic || state.mapMode == kMapModeAnisotropic) {
            d.x = d.x * Ratio(state.viewportExt.x, state.windowExt.x);
            d.y = d.y * Ratio(state.viewportExt.y, state.windowExt.y);
        }
        d.x += state.viewportOrg.x;
        d.y += state.viewportOrg.y;
    } else {
        d = p;
    }
    return {(d.x - frameOrigin.x) * frameScale.x, (d.y - frameOrigin.y) * frameScale.y};
}

// Until the file sets an extent, the frame stays as the caller left it. A canvas 400 wide with
// extent 2000 gives scale 0.2, and a negative extent mirrors the axis.
void Player::WindowChanged() {
    if (isEMF || !state.windowSet) return;
    frameOrigin = state.windowOrg;
    frameScale = {Ratio(canvas_.width, state.windowExt.x), Ratio(canvas_.height, state.windowExt.y)};
}

// Maps a horizontal segment as long as the pen is wide and measures it, so offsets cancel and
// rotation keeps the length. Width 10 at scale 0.2 gives 2; widths up to 1 stay one pixel at any
// scale.
double Player::PenWidth() const {
    if (state.pen.width <= 1) return 1;
    const PointD a = ToOutput({0, 0}), b = ToOutput({state.pen.width, 0});
    return std::hypot(b.x - a.x, b.y - a.y);
}

void Player::Polygons(const std::vector<std::vector<PointD>>& logical, bool fill) {
    std::vector<std::vector<PointD>> out(logical.size());
    for (std::size_t i = 0; i < logical.size(); ++i)
        for (const PointD& p : logical[i]) out[i].push_back(ToOutput(p));
    // Filled before stroking so the outline stays on top. All polygons go in one call, so the fill
    // rule applies to them together.
    if (fill && !state.brush.none) raster_.FillPolygons(out, state.fill, state.brush.colour);
    if (!state.pen.none)
        for (const auto& poly : out) raster_.StrokePolyline(poly, fill, PenWidth(), state.pen.colour);
}

void Player::Polyline(const std::vector<PointD>& logical) {
    if (state.pen.none || logical.empty()) return;
    std::vector<PointD> out;
    for (const PointD& p : logical) out.push_back(ToOutput(p));
    raster_.StrokePolyline(out, false, PenWidth(), state.pen.colour);
}

void Player::Rectangle(double l, double t, double r, double b) { Polygons({{{l, t}, {r, t}, {r, b}, {l, b}}}, true); }

// Only two opposite corners are mapped, so the ellipse stays axis-aligned in the output even under
// a rotating world transform.
void Player::Ellipse(double l, double t, double r, double b) {
    // Built in output space so that its smoothness follows its size there.
    const PointD a = ToOutput({l, t}), c = ToOutput({r, b});
    const auto poly = Rasterizer::EllipsePolygon(a.x, a.y, c.x, c.y);
    if (!state.brush.none) raster_.FillPolygon(poly, FillRule::NonZero, state.brush.colour);
    if (!state.pen.none) raster_.StrokePolyline(poly, true, PenWidth(), state.pen.colour);
}

void Player::FillRect(double x, double y, double w, double h, Rgb colour) {
    const PointD a = ToOutput({x, y}), b = ToOutput({x + w, y + h});
    const PointD quad[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    raster_.FillPolygon(quad, FillRule::NonZero, colour);
}

void Player::Bitmap(const OwnedImage& bitmap, double sx, double sy, double sw, double sh, double dx, double dy,
                    double dw, double dh, BlendRule blend) {
    const PointD a = ToOutput({dx, dy}), b = ToOutput({dx + dw, dy + dh});
    // A transform can overflow to infinity; such a destination is nowhere.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // A pixel is covered when its centre lies in the half-open span: left 2.3 starts at 2, right
    // 5.5 ends before 5, so abutting bitmaps share no column. The clamp keeps the cast within the
    // range of long.
    const long x0 = std::max(0L, static_cast<long>(std::ceil(std::clamp(left, -1e7, 1e7) - 0.5)));
    const long x1 = std::min<long>(canvas_.width, static_cast<long>(std::ceil(std::clamp(right, -1e7, 1e7) - 0.5)));
    const long y0 = std::max(0L, static_cast<long>(std::ceil(std::clamp(top, -1e7, 1e7) - 0.5)));
    const long y1 = std::min<long>(canvas_.height, static_cast<long>(std::ceil(std::clamp(bottom, -1e7, 1e7) - 0.5)));
    if (x1 <= x0 || y1 <= y0 || right - left <= 0 || bottom - top <= 0) return;
    if (!raster_.SpendOnBitmap(static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0))) return;
    // A mirrored destination and a negative source size cancel out, hence the inequality.
    const bool flipX = (b.x < a.x) != (sw < 0), flipY = (b.y < a.y) != (sh < 0);
    sw = std::abs(sw);
    sh = std::abs(sh);
    for (long y = y0; y < y1; ++y) {
        double v = (static_cast<double>(y) + 0.5 - top) / (bottom - top);
        if (flipY) v = 1.0 - v;
        const double syf = std::floor(sy + v * sh);
        // Written as a negated range test so that NaN is rejected too. Rows outside the source
        // leave the canvas untouched.
        if (!(syf >= 0 && syf < bitmap.height)) continue;
        const std::uint8_t* in = bitmap.pixels.data() + static_cast<std::size_t>(syf) * bitmap.width * 4;
        std::uint8_t* out = canvas_.pixels.data() + (static_cast<std::size_t>(y) * canvas_.width + x0) * 3;
        for (long x = x0; x < x1; ++x, out += 3) {
            double u = (static_cast<double>(x) + 0.5 - left) / (right - left);
            if (flipX) u = 1.0 - u;
            const double sxf = std::floor(sx + u * sw);
            if (!(sxf >= 0 && sxf < bitmap.width)) continue;
            const std::uint8_t* src = in + static_cast<std::size_t>(sxf) * 4;
            if (!blend.on) {
                std::memcpy(out, src, 3);
                continue;
            }
            // Source over destination; a premultiplied source is scaled by the constant alpha
            // along with its own alpha.
            const unsigned sca = blend.constantAlpha;
            // Adding 127 rounds to nearest. Without per-pixel alpha, source 200 at constant alpha
            // 128 over 100 gives 100 + 50 = 150.
            const unsigned alpha = blend.perPixel ? (src[3] * sca + 127) / 255 : sca;
            for (int c = 0; c < 3; ++c) {
                const unsigned scaled = (src[c] * sca + 127) / 255;
                // A source colour larger than its alpha can push the sum past 255; the minimum
                // saturates it where the cast would wrap.
                out[c] = static_cast<std::uint8_t>(std::min(255u, scaled + (out[c] * (255 - alpha) + 127) / 255));
            }
        }
    }
}

// The pen or brush is copied into the state, so deleting or refilling the slot later does not
// affect drawing until the next selection.
void Player::Select(const ObjectTable& objects, std::size_t index) {
    const Object* o = objects.At(index);
    if (o == nullptr) return;
    if (o->kind == ObjectKind::Pen) state.pen = o->pen;
    if (o->kind == ObjectKind::Brush) state.brush = o->brush;
}

// The cap bounds memory when a file saves without restoring; saves beyond it are dropped.
void Player::Save() {
    if (saved.size() < 1024) saved.push_back(state);
}

// The restored level and those above it are discarded. With three saved, -1 takes the third and
// keeps two, while 1 takes the first and keeps none. Zero or a level that does not exist changes
// nothing.
void Player::Restore(long which) {
    std::size_t keep;
    if (which < 0) {
        if (static_cast<std::size_t>(-which) > saved.size()) return;
        keep = saved.size() - static_cast<std::size_t>(-which);
    } else {
        if (which == 0 || static_cast<std::size_t>(which) > saved.size()) return;
        keep = static_cast<std::size_t>(which) - 1;
    }
    state = saved[keep];
    saved.resize(keep);
    // The frame is not part of DrawState, so it is recomputed from the restored window.
    WindowChanged();
}

}  // namespace orv::kit::metafile
