// Metafile playback. The records listed in metafile.h are played onto an RGB24 picture; the
// others are skipped by their length. The picture frame (the placeable header's box or the
// window for WMF, the header's frame for EMF) is stretched to the requested size.
#include "kit/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/byte_reader.h"
#include "kit/image_read.h"
#include "kit/raster.h"

namespace orv::kit {

namespace {

constexpr double kScreenDPI = 96.0;

struct Pen {
    Rgb colour{};
    double width = 0;  // logical units
    bool none = false;
};

struct Brush {
    Rgb colour{255, 255, 255};
    bool none = false;
};

enum class ObjectKind { Empty, Pen, Brush, Other };

struct Object {
    ObjectKind kind = ObjectKind::Empty;
    Pen pen;
    Brush brush;
};

// The 2 x 3 affine matrix of the EMF world transform: x' = m11 x + m21 y + dx.
struct Transform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    PointD apply(PointD p) const { return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy}; }
    // this, then `after`.
    Transform then(const Transform& a) const {
        return {m11 * a.m11 + m12 * a.m21, m11 * a.m12 + m12 * a.m22,      m21 * a.m11 + m22 * a.m21,
                m21 * a.m12 + m22 * a.m22, dx * a.m11 + dy * a.m21 + a.dx, dx * a.m12 + dy * a.m22 + a.dy};
    }
};

struct DrawState {
    Pen pen;
    Brush brush;
    FillRule fill = FillRule::EvenOdd;
    PointD position;
    PointD windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
    bool windowSet = false;
    int mapMode = 1;  // text
    Transform world;
};

Rgb ColorRef(std::uint32_t c) {
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16)};
}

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

// How a bitmap lands: a copy, or the alpha blend with a constant alpha and, where the bitmap
// carries it, premultiplied per-pixel alpha.
struct BlendRule {
    bool on = false;
    unsigned constantAlpha = 255;
    bool perPixel = false;
};

// The player: shared by both kinds, with the mapping from logical units to output pixels.
class Player {
  public:
    Player(OwnedImage& canvas, std::uint64_t budget) : canvas_(canvas), raster_(canvas.view()) {
        raster_.SetWorkBudget(budget);
    }

    DrawState state;
    std::vector<DrawState> saved;
    bool isEMF = false;
    // Output = (device - frameOrigin) * scale.
    PointD frameOrigin{0, 0}, frameScale{1, 1};
    bool overBudget() const { return raster_.exhausted(); }

    PointD ToOutput(PointD p) const {
        PointD d;
        if (isEMF) {
            const PointD page = state.world.apply(p);
            d = {page.x - state.windowOrg.x, page.y - state.windowOrg.y};
            if (state.mapMode == 7 || state.mapMode == 8) {  // isotropic, anisotropic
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

    // WMF: the frame follows the window whenever the file sets one.
    void WindowChanged() {
        if (isEMF || !state.windowSet) return;
        frameOrigin = state.windowOrg;
        frameScale = {Ratio(canvas_.width, state.windowExt.x), Ratio(canvas_.height, state.windowExt.y)};
    }

    double PenWidth() const {
        if (state.pen.width <= 1) return 1;
        const PointD a = ToOutput({0, 0}), b = ToOutput({state.pen.width, 0});
        return std::hypot(b.x - a.x, b.y - a.y);
    }

    void Polygons(const std::vector<std::vector<PointD>>& logical, bool fill) {
        std::vector<std::vector<PointD>> out(logical.size());
        for (std::size_t i = 0; i < logical.size(); ++i)
            for (const PointD& p : logical[i]) out[i].push_back(ToOutput(p));
        if (fill && !state.brush.none) raster_.FillPolygons(out, state.fill, state.brush.colour);
        if (!state.pen.none)
            for (const auto& poly : out) raster_.StrokePolyline(poly, fill, PenWidth(), state.pen.colour);
    }

    void Polyline(const std::vector<PointD>& logical) {
        if (state.pen.none || logical.empty()) return;
        std::vector<PointD> out;
        for (const PointD& p : logical) out.push_back(ToOutput(p));
        raster_.StrokePolyline(out, false, PenWidth(), state.pen.colour);
    }

    void Rectangle(double l, double t, double r, double b) { Polygons({{{l, t}, {r, t}, {r, b}, {l, b}}}, true); }

    void Ellipse(double l, double t, double r, double b) {
        // Built in output space so that its smoothness follows its size there.
        const PointD a = ToOutput({l, t}), c = ToOutput({r, b});
        const auto poly = Rasterizer::EllipsePolygon(a.x, a.y, c.x, c.y);
        if (!state.brush.none) raster_.FillPolygon(poly, FillRule::NonZero, state.brush.colour);
        if (!state.pen.none) raster_.StrokePolyline(poly, true, PenWidth(), state.pen.colour);
    }

    // Fills the logical rectangle with one colour (pattern blits).
    void FillRect(double x, double y, double w, double h, Rgb colour) {
        const PointD a = ToOutput({x, y}), b = ToOutput({x + w, y + h});
        const PointD quad[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
        raster_.FillPolygon(quad, FillRule::NonZero, colour);
    }

    // Draws the source rectangle of a bitmap (top-down pixel coordinates) stretched over the
    // logical destination rectangle, nearest pixel.
    void Bitmap(const OwnedImage& bitmap, double sx, double sy, double sw, double sh, double dx, double dy, double dw,
                double dh, BlendRule blend = BlendRule{}) {
        const PointD a = ToOutput({dx, dy}), b = ToOutput({dx + dw, dy + dh});
        // A transform can overflow to infinity; such a destination is nowhere.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
        const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        const long x0 = std::max(0L, static_cast<long>(std::ceil(std::clamp(left, -1e7, 1e7) - 0.5)));
        const long x1 = std::min<long>(canvas_.width, static_cast<long>(std::ceil(std::clamp(right, -1e7, 1e7) - 0.5)));
        const long y0 = std::max(0L, static_cast<long>(std::ceil(std::clamp(top, -1e7, 1e7) - 0.5)));
        const long y1 =
            std::min<long>(canvas_.height, static_cast<long>(std::ceil(std::clamp(bottom, -1e7, 1e7) - 0.5)));
        if (x1 <= x0 || y1 <= y0 || right - left <= 0 || bottom - top <= 0) return;
        if (!raster_.SpendOnBitmap(static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0))) return;
        const bool flipX = (b.x < a.x) != (sw < 0), flipY = (b.y < a.y) != (sh < 0);
        sw = std::abs(sw);
        sh = std::abs(sh);
        for (long y = y0; y < y1; ++y) {
            double v = (static_cast<double>(y) + 0.5 - top) / (bottom - top);
            if (flipY) v = 1.0 - v;
            const double syf = std::floor(sy + v * sh);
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
                const unsigned alpha = blend.perPixel ? (src[3] * sca + 127) / 255 : sca;
                for (int c = 0; c < 3; ++c) {
                    const unsigned scaled = (src[c] * sca + 127) / 255;
                    out[c] = static_cast<std::uint8_t>(std::min(255u, scaled + (out[c] * (255 - alpha) + 127) / 255));
                }
            }
        }
    }

    void Save() {
        if (saved.size() < 1024) saved.push_back(state);
    }
    void Restore(long which) {
        // Negative: that many levels back; positive: that level counted from the first save.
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
        WindowChanged();
    }

  private:
    static double Ratio(double a, double b) { return b == 0 ? 0 : a / b; }

    OwnedImage& canvas_;
    Rasterizer raster_;
};

// ---- WMF -----------------------------------------------------------------------------------

struct WmfFrame {
    bool placeable = false;
    double left = 0, top = 0, right = 0, bottom = 0, unitsPerInch = 1440;
    std::size_t recordsAt = 0;
    std::size_t objects = 0;
};

bool ReadWmfHeader(Bytes file, WmfFrame* f) {
    ByteReader r(file);
    if (r.u32le() == 0x9AC6CDD7u) {
        f->placeable = true;
        r.skip(2);
        f->left = r.i16le();
        f->top = r.i16le();
        f->right = r.i16le();
        f->bottom = r.i16le();
        f->unitsPerInch = r.u16le();
        r.skip(6);
    } else {
        r.seek(0);
    }
    const std::size_t headerAt = r.position();
    const auto type = r.u16le(), words = r.u16le(), version = r.u16le();
    const std::uint64_t fileWords = r.u32le();
    f->objects = r.u16le();
    if (r.failed() || (type != 1 && type != 2) || words != 9 || (version != 0x100 && version != 0x300)) return false;
    // A file shorter than its header says is truncated.
    if (fileWords * 2 > file.size() - headerAt) return false;
    f->recordsAt = headerAt + 18;
    return true;
}

// The WMF's own window, for files without the placeable header: the first SetWindowExt.
bool FindWmfWindow(Bytes file, std::size_t at, PointD* org, PointD* ext) {
    ByteReader r(file, at);
    bool found = false;
    while (r.remaining() >= 6) {
        const std::size_t start = r.position();
        const std::uint32_t words = r.u32le();
        const std::uint16_t function = r.u16le();
        if (words < 3 || function == 0 || words > r.remaining() / 2 + 3) break;
        if (function == 0x020B) {
            org->y = r.i16le();
            org->x = r.i16le();
        } else if (function == 0x020C) {
            ext->y = r.i16le();
            ext->x = r.i16le();
            found = true;
            break;
        }
        r.seek(start + static_cast<std::size_t>(words) * 2);
    }
    return found && ext->x != 0 && ext->y != 0;
}

void SelectObject(Player& p, const std::vector<Object>& objects, std::size_t index) {
    if (index >= objects.size()) return;
    const Object& o = objects[index];
    if (o.kind == ObjectKind::Pen) p.state.pen = o.pen;
    if (o.kind == ObjectKind::Brush) p.state.brush = o.brush;
}

// Pen and brush styles: 5 is "none" for pens, 1 "hollow" for brushes.
Pen MakePen(std::uint32_t style, double width, std::uint32_t colour) {
    return {ColorRef(colour), width, (style & 0xF) == 5};
}
Brush MakeBrush(std::uint32_t style, std::uint32_t colour) { return {ColorRef(colour), style == 1}; }

std::optional<OwnedImage> DecodeBitmapIn(Bytes record, std::size_t infoAt, std::size_t infoBytes, std::size_t bitsAt,
                                         std::size_t bitsBytes, const DecodeLimits& limits, bool alpha = false) {
    if (infoAt > record.size() || infoBytes > record.size() - infoAt) return std::nullopt;
    Bytes info = record.subspan(infoAt, infoBytes);
    Bytes bits;
    if (bitsBytes != 0) {
        if (bitsAt > record.size() || bitsBytes > record.size() - bitsAt) return std::nullopt;
        bits = record.subspan(bitsAt, bitsBytes);
    }
    return DecodeDIB(info, bits, limits, alpha);
}

void PlayWmf(Bytes file, const WmfFrame& frame, Player& p, const DecodeLimits& limits) {
    std::vector<Object> objects(std::max<std::size_t>(frame.objects, 1));
    ByteReader r(file, frame.recordsAt);
    std::vector<PointD> points;
    while (r.remaining() >= 6 && !p.overBudget()) {
        const std::size_t start = r.position();
        const std::uint32_t words = r.u32le();
        const std::uint16_t function = r.u16le();
        if (function == 0x0000 || words < 3 || words - 3 > r.remaining() / 2) break;
        const Bytes record = file.subspan(start, static_cast<std::size_t>(words) * 2);
        ByteReader a(record, 6);  // the parameters
        auto readPoints = [&](std::size_t n) {
            points.clear();
            for (std::size_t i = 0; i < n && a.remaining() >= 4; ++i) {
                const double x = a.i16le(), y = a.i16le();
                points.push_back({x, y});
            }
        };
        auto createObject = [&](const Object& o) {
            for (auto& slot : objects)
                if (slot.kind == ObjectKind::Empty) {
                    slot = o;
                    return;
                }
        };
        switch (function) {
        case 0x0103: p.state.mapMode = a.u16le(); break;
        case 0x0106: p.state.fill = a.u16le() == 2 ? FillRule::NonZero : FillRule::EvenOdd; break;
        case 0x020B:
            p.state.windowOrg.y = a.i16le();
            p.state.windowOrg.x = a.i16le();
            p.WindowChanged();
            break;
        case 0x020C:
            p.state.windowExt.y = a.i16le();
            p.state.windowExt.x = a.i16le();
            p.state.windowSet = true;
            p.WindowChanged();
            break;
        case 0x001E: p.Save(); break;
        case 0x0127: p.Restore(a.i16le()); break;
        case 0x0214:
            p.state.position.y = a.i16le();
            p.state.position.x = a.i16le();
            break;
        case 0x0213: {
            PointD to;
            to.y = a.i16le();
            to.x = a.i16le();
            p.Polyline({p.state.position, to});
            p.state.position = to;
            break;
        }
        case 0x0325:
        case 0x0324: {
            readPoints(a.u16le());
            if (function == 0x0325)
                p.Polyline(points);
            else
                p.Polygons({points}, true);
            break;
        }
        case 0x0538: {
            const std::uint16_t count = a.u16le();
            std::vector<std::size_t> counts;
            for (std::uint16_t i = 0; i < count && a.remaining() >= 2; ++i) counts.push_back(a.u16le());
            std::vector<std::vector<PointD>> polys;
            for (std::size_t n : counts) {
                readPoints(n);
                polys.push_back(points);
            }
            p.Polygons(polys, true);
            break;
        }
        case 0x041B:
        case 0x061C:
        case 0x0418: {
            if (function == 0x061C) a.skip(4);  // corner size: drawn square
            const double bottom = a.i16le(), right = a.i16le(), top = a.i16le(), left = a.i16le();
            if (function == 0x0418)
                p.Ellipse(left, top, right, bottom);
            else
                p.Rectangle(left, top, right, bottom);
            break;
        }
        case 0x02FA: {
            const std::uint16_t style = a.u16le();
            const double width = a.i16le();
            a.skip(2);
            Object o;
            o.kind = ObjectKind::Pen;
            o.pen = MakePen(style, std::abs(width), a.u32le());
            createObject(o);
            break;
        }
        case 0x02FC: {
            const std::uint16_t style = a.u16le();
            Object o;
            o.kind = ObjectKind::Brush;
            o.brush = MakeBrush(style, a.u32le());
            createObject(o);
            break;
        }
        case 0x00F7:
        case 0x01F9:
        case 0x02FB:
        case 0x06FF:
        case 0x0142: createObject({ObjectKind::Other, {}, {}}); break;
        case 0x012D: SelectObject(p, objects, a.u16le()); break;
        case 0x01F0: {
            const std::uint16_t index = a.u16le();
            if (index < objects.size()) objects[index] = Object{};
            break;
        }
        case 0x0F43:    // StretchDIB
        case 0x0B41:    // DIBStretchBlt
        case 0x0940: {  // DIBBitBlt
            // A record of exactly its fixed part carries no bitmap.
            if (words == static_cast<std::uint32_t>(function >> 8) + 3u) break;
            a.skip(4);  // raster operation
            if (function == 0x0F43) a.skip(2);
            double srcH = 0, srcW = 0;
            if (function != 0x0940) {
                srcH = a.i16le();
                srcW = a.i16le();
            }
            const double ySrc = a.i16le(), xSrc = a.i16le();
            const double destH = a.i16le(), destW = a.i16le(), yDest = a.i16le(), xDest = a.i16le();
            if (function == 0x0940) {
                srcW = destW;
                srcH = destH;
            }
            const std::size_t infoAt = a.position();
            if (a.failed()) break;
            auto bitmap = DecodeBitmapIn(record, infoAt, record.size() - infoAt, 0, 0, limits);
            if (!bitmap) break;
            const bool up = IsBottomUp(record.subspan(infoAt));
            const double top = up ? bitmap->height - ySrc - srcH : ySrc;
            p.Bitmap(*bitmap, xSrc, top, srcW, srcH, xDest, yDest, destW, destH);
            break;
        }
        case 0x0D33: {  // SetDIBToDev: the bitmap at its own size
            a.skip(6);  // colour usage, scan count, first scan
            const double yDib = a.i16le(), xDib = a.i16le(), height = a.i16le(), width = a.i16le();
            const double yDest = a.i16le(), xDest = a.i16le();
            const std::size_t infoAt = a.position();
            if (a.failed()) break;
            auto bitmap = DecodeBitmapIn(record, infoAt, record.size() - infoAt, 0, 0, limits);
            if (!bitmap) break;
            const bool up = IsBottomUp(record.subspan(infoAt));
            p.Bitmap(*bitmap, xDib, up ? bitmap->height - yDib - height : yDib, width, height, xDest, yDest, width,
                     height);
            break;
        }
        default: break;
        }
        r.seek(start + static_cast<std::size_t>(words) * 2);
    }
}

// ---- EMF -----------------------------------------------------------------------------------

struct EmfFrame {
    double left = 0, top = 0, right = 0, bottom = 0;  // device pixels
    std::size_t handles = 0;
};

bool ReadEmfHeader(Bytes file, EmfFrame* f) {
    ByteReader r(file);
    if (r.u32le() != 1) return false;
    const std::uint32_t size = r.u32le();
    const double bl = r.i32le(), bt = r.i32le(), br = r.i32le(), bb = r.i32le();
    const double fl = r.i32le(), ft = r.i32le(), fr = r.i32le(), fb = r.i32le();
    if (r.u32le() != 0x464D4520u) return false;  // " EMF"
    r.skip(4);
    if (r.u32le() > file.size()) return false;  // shorter than the header says: truncated
    r.skip(4);
    f->handles = r.u16le();
    r.skip(14);
    const double deviceW = r.i32le(), deviceH = r.i32le(), mmW = r.i32le(), mmH = r.i32le();
    if (r.failed() || size < 88) return false;
    // The frame (hundredths of a millimetre) in device pixels; the bounds when it is unusable.
    if (fr > fl && fb > ft && deviceW > 0 && deviceH > 0 && mmW > 0 && mmH > 0) {
        const double sx = deviceW / (mmW * 100.0), sy = deviceH / (mmH * 100.0);
        *f = {fl * sx, ft * sy, fr * sx, fb * sy, f->handles};
    } else if (br >= bl && bb >= bt) {
        *f = {bl, bt, br + 1, bb + 1, f->handles};
    } else {
        return false;
    }
    return f->right > f->left && f->bottom > f->top;
}

void PlayEmf(Bytes file, Player& p, std::size_t handles, const DecodeLimits& limits) {
    std::vector<Object> objects(std::min<std::size_t>(std::max<std::size_t>(handles, 1), 65536));
    ByteReader r(file);
    std::vector<PointD> points;
    bool inPath = false;
    while (r.remaining() >= 8 && !p.overBudget()) {
        const std::size_t start = r.position();
        const std::uint32_t type = r.u32le(), size = r.u32le();
        if (size < 8 || size - 8 > r.remaining() || type == 14) break;
        const Bytes record = file.subspan(start, size);
        ByteReader a(record, 8);
        auto point32 = [&] {
            const double x = a.i32le(), y = a.i32le();
            return PointD{x, y};
        };
        auto readPoints = [&](std::size_t n, bool small) {
            points.clear();
            for (std::size_t i = 0; i < n && a.remaining() >= (small ? 4u : 8u); ++i) {
                if (small) {
                    const double x = a.i16le(), y = a.i16le();
                    points.push_back({x, y});
                } else {
                    points.push_back(point32());
                }
            }
        };
        const bool draws = !inPath;
        switch (type) {
        case 3:
        case 4:
        case 6:
        case 86:
        case 87:
        case 89: {  // polygon, polyline, polyline-to; 16-bit forms
            a.skip(16);
            const bool small = type >= 86;
            readPoints(a.u32le(), small);
            if (!draws) break;
            if (type == 3 || type == 86) {
                p.Polygons({points}, true);
            } else {
                if (type == 6 || type == 89) points.insert(points.begin(), p.state.position);
                p.Polyline(points);
                if (!points.empty() && (type == 6 || type == 89)) p.state.position = points.back();
            }
            break;
        }
        case 7:
        case 8:
        case 90:
        case 91: {  // poly-polyline, poly-polygon
            a.skip(16);
            const std::uint32_t polys = a.u32le();
            a.skip(4);
            std::vector<std::size_t> counts;
            for (std::uint32_t i = 0; i < polys && a.remaining() >= 4; ++i) counts.push_back(a.u32le());
            std::vector<std::vector<PointD>> shapes;
            for (std::size_t n : counts) {
                readPoints(n, type >= 90);
                shapes.push_back(points);
            }
            if (!draws) break;
            if (type == 8 || type == 91) {
                p.Polygons(shapes, true);
            } else {
                for (const auto& s : shapes) p.Polyline(s);
            }
            break;
        }
        case 9: p.state.windowExt = point32(); break;
        case 10: p.state.windowOrg = point32(); break;
        case 11: p.state.viewportExt = point32(); break;
        case 12: p.state.viewportOrg = point32(); break;
        case 17: p.state.mapMode = static_cast<int>(a.u32le()); break;
        case 19: p.state.fill = a.u32le() == 2 ? FillRule::NonZero : FillRule::EvenOdd; break;
        case 27: p.state.position = point32(); break;
        case 54: {
            const PointD to = point32();
            if (draws) p.Polyline({p.state.position, to});
            p.state.position = to;
            break;
        }
        case 33: p.Save(); break;
        case 34: p.Restore(a.i32le()); break;
        case 35:
        case 36: {
            float m[6];
            for (float& v : m) {
                const std::uint32_t bits = a.u32le();
                std::memcpy(&v, &bits, 4);
            }
            bool finite = true;
            for (float v : m) finite = finite && std::isfinite(v);
            if (a.failed() || !finite) break;
            const Transform t{m[0], m[1], m[2], m[3], m[4], m[5]};
            const std::uint32_t mode = type == 35 ? 4 : a.u32le();
            if (mode == 1) p.state.world = Transform{};
            if (mode == 2) p.state.world = t.then(p.state.world);
            if (mode == 3) p.state.world = p.state.world.then(t);
            if (mode == 4) p.state.world = t;
            break;
        }
        case 37: {
            const std::uint32_t index = a.u32le();
            if ((index & 0x80000000u) != 0) {
                // Stock objects: the five brushes, hollow brush, white, black and null pens.
                static constexpr std::uint8_t kGreys[5] = {255, 192, 128, 64, 0};
                const std::uint32_t stock = index & 0x7FFFFFFFu;
                if (stock <= 4) p.state.brush = {{kGreys[stock], kGreys[stock], kGreys[stock]}, false};
                if (stock == 5) p.state.brush.none = true;
                if (stock == 6) p.state.pen = {{255, 255, 255}, 0, false};
                if (stock == 7) p.state.pen = {{0, 0, 0}, 0, false};
                if (stock == 8) p.state.pen.none = true;
            } else {
                SelectObject(p, objects, index);
            }
            break;
        }
        case 38:
        case 39:
        case 95: {
            const std::uint32_t index = a.u32le();
            Object o;
            if (type == 38) {
                const std::uint32_t style = a.u32le();
                const double width = a.i32le();
                a.skip(4);
                o.kind = ObjectKind::Pen;
                o.pen = MakePen(style, std::abs(width), a.u32le());
            } else if (type == 39) {
                const std::uint32_t style = a.u32le();
                o.kind = ObjectKind::Brush;
                o.brush = MakeBrush(style, a.u32le());
            } else {
                a.skip(16);  // the pattern bitmap's place
                const std::uint32_t style = a.u32le();
                const double width = a.u32le();
                const std::uint32_t brushStyle = a.u32le();
                o.kind = ObjectKind::Pen;
                o.pen = MakePen(brushStyle == 1 ? 5 : style, width, a.u32le());
            }
            if (!a.failed() && index < objects.size()) objects[index] = o;
            break;
        }
        case 40: {
            const std::uint32_t index = a.u32le();
            if (index < objects.size()) objects[index] = Object{};
            break;
        }
        case 42:
        case 43:
        case 44: {
            const double l = a.i32le(), t = a.i32le(), rr = a.i32le(), b = a.i32le();
            if (!draws || a.failed()) break;
            if (type == 42)
                p.Ellipse(l, t, rr, b);
            else
                p.Rectangle(l, t, rr, b);
            break;
        }
        case 59: inPath = true; break;
        case 60:
        case 61: inPath = false; break;
        case 80: {  // SetDIBitsToDevice: the bitmap at its own size
            a.skip(16);
            const double xDest = a.i32le(), yDest = a.i32le(), xSrc = a.i32le(), ySrc = a.i32le();
            const double cx = a.i32le(), cy = a.i32le();
            const std::uint32_t infoAt = a.u32le(), infoBytes = a.u32le(), bitsAt = a.u32le(), bitsBytes = a.u32le();
            if (a.failed() || !draws || infoBytes == 0) break;
            auto bitmap = DecodeBitmapIn(record, infoAt, infoBytes, bitsAt, bitsBytes, limits);
            if (!bitmap) break;
            const bool up = IsBottomUp(record.subspan(infoAt));
            p.Bitmap(*bitmap, xSrc, up ? bitmap->height - ySrc - cy : ySrc, cx, cy, xDest, yDest, cx, cy);
            break;
        }
        case 114: {  // AlphaBlend
            a.skip(16);
            const double xDest = a.i32le(), yDest = a.i32le(), cxDest = a.i32le(), cyDest = a.i32le();
            const std::uint32_t function = a.u32le();
            const double xSrc = a.i32le(), ySrc = a.i32le();
            a.skip(24 + 4 + 4);  // source transform, background colour, usage
            const std::uint32_t infoAt = a.u32le(), infoBytes = a.u32le(), bitsAt = a.u32le(), bitsBytes = a.u32le();
            const double cxSrc = a.i32le(), cySrc = a.i32le();
            if (a.failed() || !draws || infoBytes == 0) break;
            BlendRule blend;
            blend.on = true;
            blend.constantAlpha = (function >> 16) & 0xFF;
            blend.perPixel = ((function >> 24) & 1) != 0;
            auto bitmap = DecodeBitmapIn(record, infoAt, infoBytes, bitsAt, bitsBytes, limits, blend.perPixel);
            if (!bitmap) break;
            p.Bitmap(*bitmap, xSrc, ySrc, cxSrc, cySrc, xDest, yDest, cxDest, cyDest, blend);
            break;
        }
        case 76:
        case 77:
        case 81: {
            a.skip(16);
            double xDest = a.i32le(), yDest = a.i32le(), xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0, cxDest = 0,
                   cyDest = 0;
            std::uint32_t infoAt = 0, infoBytes = 0, bitsAt = 0, bitsBytes = 0, rop = 0;
            if (type == 81) {
                xSrc = a.i32le();
                ySrc = a.i32le();
                cxSrc = a.i32le();
                cySrc = a.i32le();
                infoAt = a.u32le();
                infoBytes = a.u32le();
                bitsAt = a.u32le();
                bitsBytes = a.u32le();
                a.skip(4);
                rop = a.u32le();
                cxDest = a.i32le();
                cyDest = a.i32le();
            } else {
                cxDest = a.i32le();
                cyDest = a.i32le();
                rop = a.u32le();
                xSrc = a.i32le();
                ySrc = a.i32le();
                a.skip(24 + 4 + 4);  // source transform, background colour, usage
                infoAt = a.u32le();
                infoBytes = a.u32le();
                bitsAt = a.u32le();
                bitsBytes = a.u32le();
                cxSrc = cxDest;
                cySrc = cyDest;
                if (type == 77) {
                    cxSrc = a.i32le();
                    cySrc = a.i32le();
                }
            }
            if (a.failed() || !draws) break;
            if (infoBytes == 0) {
                // No bitmap: the raster operation alone, with the brush, black or white.
                if (rop == 0x00F00021u && !p.state.brush.none)
                    p.FillRect(xDest, yDest, cxDest, cyDest, p.state.brush.colour);
                if (rop == 0x00000042u) p.FillRect(xDest, yDest, cxDest, cyDest, {0, 0, 0});
                if (rop == 0x00FF0062u) p.FillRect(xDest, yDest, cxDest, cyDest, {255, 255, 255});
                break;
            }
            auto bitmap = DecodeBitmapIn(record, infoAt, infoBytes, bitsAt, bitsBytes, limits);
            if (!bitmap) break;
            const bool up = IsBottomUp(record.subspan(infoAt));
            const double top = (type == 81 && up) ? bitmap->height - ySrc - cySrc : ySrc;
            p.Bitmap(*bitmap, xSrc, top, cxSrc, cySrc, xDest, yDest, cxDest, cyDest);
            break;
        }
        default: break;
        }
        r.seek(start + size);
    }
}

bool OwnSize(double width, double height, const DecodeLimits& limits, int* w, int* h) {
    if (!(width >= 0.5 && height >= 0.5 && width <= limits.maxSide && height <= limits.maxSide)) return false;
    *w = std::max(1, static_cast<int>(std::lround(width)));
    *h = std::max(1, static_cast<int>(std::lround(height)));
    return true;
}

}  // namespace

std::optional<OwnedImage> RenderMetafile(Bytes file, int wantWidth, int wantHeight, std::uint32_t background,
                                         const DecodeLimits& limits) {
    const FileType type = GuessFileType(file);
    if (type != FileType::WMF && type != FileType::EMF) return std::nullopt;
    const bool own = wantWidth <= 0 || wantHeight <= 0;
    if (!own && (wantWidth > limits.maxSide || wantHeight > limits.maxSide)) return std::nullopt;

    WmfFrame wmf;
    EmfFrame emf;
    PointD windowOrg, windowExt;
    int width = wantWidth, height = wantHeight;
    if (type == FileType::WMF) {
        if (!ReadWmfHeader(file, &wmf)) return std::nullopt;
        const bool window = FindWmfWindow(file, wmf.recordsAt, &windowOrg, &windowExt);
        if (!wmf.placeable && !window) return std::nullopt;  // nothing says where the picture is
        if (own) {
            const bool box = wmf.placeable && wmf.unitsPerInch > 0 && wmf.right != wmf.left && wmf.bottom != wmf.top;
            const double w =
                box ? std::abs(wmf.right - wmf.left) * kScreenDPI / wmf.unitsPerInch : std::abs(windowExt.x);
            const double h =
                box ? std::abs(wmf.bottom - wmf.top) * kScreenDPI / wmf.unitsPerInch : std::abs(windowExt.y);
            if (!OwnSize(w, h, limits, &width, &height)) return std::nullopt;
        }
    } else {
        if (!ReadEmfHeader(file, &emf)) return std::nullopt;
        if (own && !OwnSize(emf.right - emf.left, emf.bottom - emf.top, limits, &width, &height)) return std::nullopt;
    }

    OwnedImage canvas;
    canvas.width = width;
    canvas.height = height;
    canvas.bytesPerPixel = 3;
    const std::size_t pixels = ElementCount(width, height);
    canvas.pixels = Buffer<std::uint8_t>::Allocate(ElementCount(pixels, 3));
    const Rgb bg = ColorRef(background);
    for (std::size_t i = 0; i < pixels; ++i) {
        canvas.pixels[3 * i] = bg.r;
        canvas.pixels[3 * i + 1] = bg.g;
        canvas.pixels[3 * i + 2] = bg.b;
    }

    // Generous for any real drawing, small enough that a file of a million full-picture records
    // cannot hold the reader for minutes.
    const std::uint64_t budget = 64 * static_cast<std::uint64_t>(pixels) + (std::uint64_t{1} << 26);
    Player player(canvas, budget);
    if (type == FileType::WMF) {
        if (wmf.placeable) {
            player.frameOrigin = {wmf.left, wmf.top};
            player.frameScale = {width / (wmf.right - wmf.left == 0 ? 1 : wmf.right - wmf.left),
                                 height / (wmf.bottom - wmf.top == 0 ? 1 : wmf.bottom - wmf.top)};
        }
        PlayWmf(file, wmf, player, limits);
    } else {
        player.isEMF = true;
        player.frameOrigin = {emf.left, emf.top};
        player.frameScale = {width / (emf.right - emf.left), height / (emf.bottom - emf.top)};
        PlayEmf(file, player, emf.handles, limits);
    }
    if (player.overBudget()) return std::nullopt;
    return canvas;
}

std::optional<OwnedImage> RenderMetafileToRGBA(Bytes file, int wantWidth, int wantHeight, std::uint32_t background,
                                               const DecodeLimits& limits) {
    auto rgb = RenderMetafile(file, wantWidth, wantHeight, background, limits);
    if (!rgb) return std::nullopt;
    OwnedImage rgba = NewRGBAImage(rgb->width, rgb->height);
    const std::size_t pixels = static_cast<std::size_t>(rgb->width) * static_cast<std::size_t>(rgb->height);
    for (std::size_t i = 0; i < pixels; ++i) {
        std::memcpy(rgba.pixels.data() + 4 * i, rgb->pixels.data() + 3 * i, 3);
        rgba.pixels[4 * i + 3] = 255;
    }
    return rgba;
}

std::optional<OwnedImage> ReadMetafile(const char* path, int wantWidth, int wantHeight, std::uint32_t background) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return RenderMetafile(Bytes(bytes->data(), bytes->size()), wantWidth, wantHeight, background);
}

}  // namespace orv::kit
