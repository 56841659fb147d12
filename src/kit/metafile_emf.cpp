/*
 * Reads the header of an EMF file and plays its records onto a Player. ReadEmfHeader comes first,
 * since its frame sets the player's origin and scale and its handle count sizes the object table.
 * PlayEmf then walks the file record by record and hands each one to an EmfPlayback, which lives
 * for that single call. Play decodes the fields and either changes the player's drawing state,
 * changes the object table or draws through the player. Later records depend on what earlier ones
 * left in that state, so the file order must be kept.
 */
#include "kit/metafile_emf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/byte_reader.h"

namespace orv::kit::metafile {

// Fills *f with the picture's edges in device pixels and the number of object handles. *f may be
// partly written when the result is false, so it is to be used only after success.
bool ReadEmfHeader(Bytes file, EmfFrame* f) {
    ByteReader r(file);
    if (r.u32le() != static_cast<std::uint32_t>(EmfRecord::Header)) return false;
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
    // One check covers all the reads above. The fields read so far end at byte 88, so a header
    // that claims a smaller size cannot contain them.
    if (r.failed() || size < 88) return false;
    // The frame (hundredths of a millimetre) in device pixels; the bounds when it is unusable.
    if (fr > fl && fb > ft && deviceW > 0 && deviceH > 0 && mmW > 0 && mmH > 0) {
        // Device pixels per hundredth of a millimetre. A device of 1920 pixels over 480 mm gives
        // 1920 / 48000 = 0.04, so a frame from 0 to 10000 (100 mm) becomes 400 pixels wide.
        const double sx = deviceW / (mmW * 100.0), sy = deviceH / (mmH * 100.0);
        *f = {fl * sx, ft * sy, fr * sx, fb * sy, f->handles};
    } else if (br >= bl && bb >= bt) {
        *f = {bl, bt, br + 1, bb + 1, f->handles};
    } else {
        return false;
    }
    // Bounds include their last pixel, hence the added 1 above: 0 to 99 is 100 wide, and 5 to 5 is
    // still 1. The caller divides by both differences, so an empty frame must not pass.
    return f->right > f->left && f->bottom > f->top;
}

namespace {

// These records store a point as two 16-bit values, 4 bytes in place of 8. A new 16-bit point
// record has to be listed here, or ReadPoints would take two of its points for one.
constexpr bool HasSmallPoints(EmfRecord type) {
    return type == EmfRecord::Polygon16 || type == EmfRecord::Polyline16 || type == EmfRecord::PolylineTo16 ||
        type == EmfRecord::PolyPolyline16 || type == EmfRecord::PolyPolygon16;
}

// The raster operations a blit without a bitmap draws: the brush, black, white.
constexpr std::uint32_t kPatternCopy = 0x00F00021u, kBlackness = 0x00000042u, kWhiteness = 0x00FF0062u;

// What playing keeps from one record to the next, and one player per kind of record. Inside a
// path (BeginPath until EndPath) drawing records are read but not drawn.
class EmfPlayback {
  public:
    // The handle count comes from the file and is held to 1..65536: 0 becomes 1. The player and
    // the limits are kept by reference and must outlive this object.
    EmfPlayback(Player& p, std::size_t handles, const DecodeLimits& limits)
        : p_(p), objects_(std::min<std::size_t>(std::max<std::size_t>(handles, 1), 65536)), limits_(limits) {}

    // One whole record (type and size included).
    void Play(EmfRecord type, Bytes record) {
        // The reader starts after the type and size, so the helpers read from the first field on.
        // Bitmap records also get the whole record, because their offsets count from its start.
        ByteReader a(record, 8);
        DrawState& s = p_.state;
        // Only drawing is held back inside a path. Records that set state, such as window extents
        // or object selection, take effect there as well.
        const bool draws = !inPath_;
        switch (type) {
        case EmfRecord::Polygon:
        case EmfRecord::Polyline:
        case EmfRecord::PolylineTo:
        case EmfRecord::Polygon16:
        case EmfRecord::Polyline16:
        case EmfRecord::PolylineTo16: Poly(type, a, draws); break;
        case EmfRecord::PolyPolyline:
        case EmfRecord::PolyPolygon:
        case EmfRecord::PolyPolyline16:
        case EmfRecord::PolyPolygon16: PolyPoly(type, a, draws); break;
        case EmfRecord::SetWindowExtEx: s.windowExt = Point32(a); break;
        case EmfRecord::SetWindowOrgEx: s.windowOrg = Point32(a); break;
        case EmfRecord::SetViewportExtEx: s.viewportExt = Point32(a); break;
        case EmfRecord::SetViewportOrgEx: s.viewportOrg = Point32(a); break;
        case EmfRecord::SetMapMode: s.mapMode = static_cast<int>(a.u32le()); break;
        case EmfRecord::SetPolyFillMode: s.fill = a.u32le() == 2 ? FillRule::NonZero : FillRule::EvenOdd; break;
        case EmfRecord::MoveToEx: s.position = Point32(a); break;
        case EmfRecord::LineTo: {
            const PointD to = Point32(a);
            if (draws) p_.Polyline({s.position, to});
            // The position moves inside a path too, where no line is drawn, so that a later LineTo
            // starts from the right point.
            s.position = to;
            break;
        }
        case EmfRecord::SaveDC: p_.Save(); break;
        case EmfRecord::RestoreDC: p_.Restore(a.i32le()); break;
        case EmfRecord::SetWorldTransform:
        case EmfRecord::ModifyWorldTransform: WorldTransform(type, a); break;
        case EmfRecord::SelectObject: Select(a.u32le()); break;
        case EmfRecord::CreatePen:
        case EmfRecord::CreateBrushIndirect:
        case EmfRecord::ExtCreatePen: CreateObject(type, a); break;
        case EmfRecord::DeleteObject: objects_.Delete(a.u32le()); break;
        case EmfRecord::Ellipse:
        case EmfRecord::Rectangle:
        case EmfRecord::RoundRect: {
            const double l = a.i32le(), t = a.i32le(), r = a.i32le(), b = a.i32le();
            // All four edges are read before the test, so a record cut short draws nothing instead
            // of a shape with made-up edges.
            if (!draws || a.failed()) break;
            if (type == EmfRecord::Ellipse)
                p_.Ellipse(l, t, r, b);
            else
                p_.Rectangle(l, t, r, b);  // rounded rectangles drawn square
            break;
        }
        case EmfRecord::BeginPath: inPath_ = true; break;
        case EmfRecord::EndPath:
        case EmfRecord::CloseFigure: inPath_ = false; break;
        case EmfRecord::SetDIBitsToDevice:
            if (draws) SetDIBitsToDevice(record, a);
            break;
        case EmfRecord::AlphaBlend:
            if (draws) AlphaBlend(record, a);
            break;
        case EmfRecord::BitBlt:
        case EmfRecord::StretchBlt:
        case EmfRecord::StretchDIBits:
            if (draws) Blit(type, record, a);
            break;
        // Record types without a case are passed over, among them the header, which PlayEmf hands
        // in as the first record.
        default: break;
        }
    }

  private:
    // x and y are read in separate initialisers, which fixes the order: x comes first in the
    // record.
    static PointD Point32(ByteReader& a) {
        const double x = a.i32le(), y = a.i32le();
        return PointD{x, y};
    }

    // Replaces the contents of points_ with up to n points. n comes from the file, so the bytes
    // left in the record also bound the loop: a count of 1000 with 40 bytes left gives 10 small
    // points or 5 large ones.
    void ReadPoints(ByteReader& a, std::size_t n, bool small) {
        points_.clear();
        for (std::size_t i = 0; i < n && a.remaining() >= (small ? 4u : 8u); ++i) {
            if (small) {
                const double x = a.i16le(), y = a.i16le();
                points_.push_back({x, y});
            } else {
                points_.push_back(Point32(a));
            }
        }
    }

    // Polygon, polyline and polyline-to, which starts at and moves the current position.
    void Poly(EmfRecord type, ByteReader& a, bool draws) {
        a.skip(16);  // bounds
        ReadPoints(a, a.u32le(), HasSmallPoints(type));
        if (!draws) return;
        if (type == EmfRecord::Polygon || type == EmfRecord::Polygon16) {
            p_.Polygons({points_}, true);
            return;
        }
        const bool lineTo = type == EmfRecord::PolylineTo || type == EmfRecord::PolylineTo16;
        // The current position becomes the first point, so that the line starts there. From (0,
        // 0), the points (5, 0) and (5, 5) give a line of three points, and the position ends at
        // (5, 5).
        if (lineTo) points_.insert(points_.begin(), p_.state.position);
        p_.Polyline(points_);
        if (!points_.empty() && lineTo) p_.state.position = points_.back();
    }

    void PolyPoly(EmfRecord type, ByteReader& a, bool draws) {
        a.skip(16);  // bounds
        const std::uint32_t polys = a.u32le();
        a.skip(4);  // the point count
        std::vector<std::size_t> counts;
        // The counts of all shapes stand before the first point, so they are collected before any
        // point is read. The stated number of shapes is not used to reserve memory; the bytes left
        // limit the loop.
        for (std::uint32_t i = 0; i < polys && a.remaining() >= 4; ++i) counts.push_back(a.u32le());
        std::vector<std::vector<PointD>> shapes;
        for (std::size_t n : counts) {
            ReadPoints(a, n, HasSmallPoints(type));
            // points_ is overwritten by the next ReadPoints, so each shape keeps its own copy.
            // Once the record's bytes run out, the remaining shapes come out short or empty.
            shapes.push_back(points_);
        }
        if (!draws) return;
        if (type == EmfRecord::PolyPolygon || type == EmfRecord::PolyPolygon16) {
            p_.Polygons(shapes, true);
        } else {
            for (const auto& shape : shapes) p_.Polyline(shape);
        }
    }

    // Set: the matrix replaces the transform. Modify: mode 1 resets it, 2 applies the matrix
    // before it, 3 after it, 4 replaces it.
    void WorldTransform(EmfRecord type, ByteReader& a) {
        float m[6];
        for (float& v : m) {
            // The matrix entries are 32-bit floats. The bits are read as an integer in
            // little-endian order and copied over, since memcpy reinterprets them without breaking
            // the aliasing rules.
            const std::uint32_t bits = a.u32le();
            std::memcpy(&v, &bits, 4);
        }
        bool finite = true;
        for (float v : m) finite = finite && std::isfinite(v);
        // A matrix that is cut short or holds an infinity or NaN leaves the transform as it was,
        // because one such value would spoil every later coordinate. This holds for mode 1 as
        // well, although it does not use the matrix.
        if (a.failed() || !finite) return;
        const Transform t{m[0], m[1], m[2], m[3], m[4], m[5]};
        // SetWorldTransform has no mode field, so it is played as mode 4 and nothing more is read.
        const std::uint32_t mode = type == EmfRecord::SetWorldTransform ? 4 : a.u32le();
        Transform& world = p_.state.world;
        if (mode == 1) world = Transform{};
        // The order matters. With a world that doubles and a matrix that shifts by 10, x = 1
        // becomes (1 + 10) * 2 = 22 in mode 2 and 1 * 2 + 10 = 12 in mode 3.
        if (mode == 2) world = t.then(world);
        if (mode == 3) world = world.then(t);
        if (mode == 4) world = t;
    }

    // The top bit tells stock objects from the file's own: with it clear, the index is a slot in
    // the object table.
    void Select(std::uint32_t index) {
        if ((index & 0x80000000u) == 0) {
            p_.Select(objects_, index);
            return;
        }
        // Stock objects: the five brushes, hollow brush, white, black and null pens.
        static constexpr std::uint8_t kGreys[5] = {255, 192, 128, 64, 0};
        // 0x80000007 gives 7, the black pen, and 0x80000000 gives 0, the white brush. Numbers
        // above 8 match no line below and leave the state unchanged.
        const std::uint32_t stock = index & 0x7FFFFFFFu;
        DrawState& s = p_.state;
        if (stock <= 4) s.brush = {{kGreys[stock], kGreys[stock], kGreys[stock]}, false};
        // Only the flag is set, so the brush keeps its colour while it draws nothing; stock pen 8
        // works the same way.
        if (stock == 5) s.brush.none = true;
        if (stock == 6) s.pen = {{255, 255, 255}, 0, false};
        if (stock == 7) s.pen = {{0, 0, 0}, 0, false};
        if (stock == 8) s.pen.none = true;
    }

    // Pens, brushes and extended pens go to the slot the record names.
    void CreateObject(EmfRecord type, ByteReader& a) {
        const std::uint32_t index = a.u32le();
        Object o;
        if (type == EmfRecord::CreatePen) {
            const std::uint32_t style = a.u32le();
            const double width = a.i32le();
            // The pen width is stored as a point, and only its x counts; the y is stepped over to
            // reach the colour.
            a.skip(4);
            o.kind = ObjectKind::Pen;
            o.pen = MakePen(style, std::abs(width), a.u32le());
        } else if (type == EmfRecord::CreateBrushIndirect) {
            const std::uint32_t style = a.u32le();
            o.kind = ObjectKind::Brush;
            o.brush = MakeBrush(style, a.u32le());
        } else {
            a.skip(16);  // the pattern bitmap's place
            const std::uint32_t style = a.u32le();
            const double width = a.u32le();
            const std::uint32_t brushStyle = a.u32le();
            o.kind = ObjectKind::Pen;
            // Brush style 1 is the hollow brush, so such a pen must draw nothing. It is passed on
            // as pen style 5, the null pen, whatever style the record states.
            o.pen = MakePen(brushStyle == 1 ? 5 : style, width, a.u32le());
        }
        // A record cut short stores nothing, so the slot keeps what it held before.
        if (!a.failed()) objects_.Put(index, o);
    }

    // SetDIBitsToDevice: the bitmap at its own size.
    void SetDIBitsToDevice(Bytes record, ByteReader& a) {
        a.skip(16);  // bounds
        const double xDest = a.i32le(), yDest = a.i32le(), xSrc = a.i32le(), ySrc = a.i32le();
        const double cx = a.i32le(), cy = a.i32le();
        const std::uint32_t infoAt = a.u32le(), infoBytes = a.u32le(), bitsAt = a.u32le(), bitsBytes = a.u32le();
        if (a.failed() || infoBytes == 0) return;
        auto bitmap = DecodeBitmapIn(record, infoAt, infoBytes, bitsAt, bitsBytes, limits_);
        if (!bitmap) return;
        // infoAt comes from the file, so the header is looked at again only after the bitmap has
        // been decoded from it.
        const bool up = IsBottomUp(record.subspan(infoAt));
        // For a bottom-up bitmap ySrc counts from the lowest row, while the source rectangle is
        // given from the top. With height 100, ySrc 10 and cy 20, it starts at row 100 - 10 - 20 =
        // 70.
        p_.Bitmap(*bitmap, xSrc, up ? bitmap->height - ySrc - cy : ySrc, cx, cy, xDest, yDest, cx, cy);
    }

    void AlphaBlend(Bytes record, ByteReader& a) {
        a.skip(16);  // bounds
        const double xDest = a.i32le(), yDest = a.i32le(), cxDest = a.i32le(), cyDest = a.i32le();
        // One word packs the blend settings: bits 16 to 23 hold the constant alpha and bit 24 asks
        // for per-pixel alpha. 0x01800000 means a constant alpha of 128 together with the pixels'
        // own.
        const std::uint32_t function = a.u32le();
        const double xSrc = a.i32le(), ySrc = a.i32le();
        a.skip(24 + 4 + 4);  // source transform, background colour, usage
        const std::uint32_t infoAt = a.u32le(), infoBytes = a.u32le(), bitsAt = a.u32le(), bitsBytes = a.u32le();
        const double cxSrc = a.i32le(), cySrc = a.i32le();
        if (a.failed() || infoBytes == 0) return;
        BlendRule blend;
        blend.on = true;
        blend.constantAlpha = (function >> 16) & 0xFF;
        blend.perPixel = ((function >> 24) & 1) != 0;
        // The per-pixel flag goes to the decoder as well as to the drawing, so it has to be worked
        // out before this call.
        auto bitmap = DecodeBitmapIn(record, infoAt, infoBytes, bitsAt, bitsBytes, limits_, blend.perPixel);
        if (!bitmap) return;
        p_.Bitmap(*bitmap, xSrc, ySrc, cxSrc, cySrc, xDest, yDest, cxDest, cyDest, blend);
    }

    // BitBlt, StretchBlt and StretchDIBits; the first two without a bitmap are pattern fills.
    void Blit(EmfRecord type, Bytes record, ByteReader& a) {
        a.skip(16);  // bounds
        // Both layouts begin with the bounds and the destination corner and then part ways:
        // StretchDIBits has the destination size last, the blits have it next. The reads below
        // must stay in record order, since each one advances the reader.
        double xDest = a.i32le(), yDest = a.i32le(), xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0, cxDest = 0, cyDest = 0;
        std::uint32_t infoAt = 0, infoBytes = 0, bitsAt = 0, bitsBytes = 0, rop = 0;
        if (type == EmfRecord::StretchDIBits) {
            xSrc = a.i32le();
            ySrc = a.i32le();
            cxSrc = a.i32le();
            cySrc = a.i32le();
            infoAt = a.u32le();
            infoBytes = a.u32le();
            bitsAt = a.u32le();
            bitsBytes = a.u32le();
            a.skip(4);  // usage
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
            // BitBlt has no source size and copies one to one, so the destination size stands in.
            // StretchBlt overwrites it with the two extra fields at its end.
            cxSrc = cxDest;
            cySrc = cyDest;
            if (type == EmfRecord::StretchBlt) {
                cxSrc = a.i32le();
                cySrc = a.i32le();
            }
        }
        // Tested before anything is drawn, so that a record cut short does not fill or blit with
        // incomplete fields.
        if (a.failed()) return;
        if (infoBytes == 0) {
            // No bitmap: the raster operation alone, with the brush, black or white.
            if (rop == kPatternCopy && !p_.state.brush.none)
                p_.FillRect(xDest, yDest, cxDest, cyDest, p_.state.brush.colour);
            if (rop == kBlackness) p_.FillRect(xDest, yDest, cxDest, cyDest, {0, 0, 0});
            if (rop == kWhiteness) p_.FillRect(xDest, yDest, cxDest, cyDest, {255, 255, 255});
            return;
        }
        auto bitmap = DecodeBitmapIn(record, infoAt, infoBytes, bitsAt, bitsBytes, limits_);
        if (!bitmap) return;
        const bool up = IsBottomUp(record.subspan(infoAt));
        // StretchDIBits counts ySrc from the bottom row of a bottom-up bitmap, so it is turned to
        // count from the top: height 50, ySrc 0 and cySrc 20 give row 30. The other two already
        // count from the top.
        const double top = (type == EmfRecord::StretchDIBits && up) ? bitmap->height - ySrc - cySrc : ySrc;
        p_.Bitmap(*bitmap, xSrc, top, cxSrc, cySrc, xDest, yDest, cxDest, cyDest);
    }

    Player& p_;
    ObjectTable objects_;  // a record names the slot of the object it creates
    // Scratch space that ReadPoints refills for each shape, kept as a member so that its memory is
    // reused from record to record.
    std::vector<PointD> points_;
    // Held here and not in the player's drawing state, so SaveDC and RestoreDC do not change it.
    bool inPath_ = false;
    const DecodeLimits& limits_;
};

}  // namespace

void PlayEmf(Bytes file, Player& p, std::size_t handles, const DecodeLimits& limits) {
    EmfPlayback playback(p, handles, limits);
    ByteReader r(file);
    // At least 8 bytes are needed for a type and a size. The budget is checked between records,
    // and the caller asks overBudget afterwards to tell a stopped drawing from a finished one.
    while (r.remaining() >= 8 && !p.overBudget()) {
        const std::size_t start = r.position();
        const auto type = static_cast<EmfRecord>(r.u32le());
        const std::uint32_t size = r.u32le();
        // The order of the tests matters: size - 8 would wrap round for a size below 8, and a size
        // of 0 would never move the loop on. With 10 bytes left after the size field, a record of
        // 20 needs 12 and ends the playing. What was drawn before stays.
        if (size < 8 || size - 8 > r.remaining() || type == EmfRecord::Eof) break;
        playback.Play(type, file.subspan(start, size));
        // The next record is found from the stated size alone, so records that are skipped or only
        // partly read do not upset the walk.
        r.seek(start + size);
    }
}

}  // namespace orv::kit::metafile
