/*
 * Reads a WMF header, looks ahead for the window the drawing uses, and plays the records onto a
 * Player. ReadWmfHeader must succeed first, since PlayWmf takes the record offset and object count
 * from the frame it fills. PlayWmf walks the records by their size in 16-bit words and hands each
 * to WmfPlayback, which decodes the parameters and either changes the player's state, updates the
 * object table or draws. What one record sets, such as the position or the selected pen, stays in
 * the player for the records after it.
 */
#include "kit/metafile_wmf.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/byte_reader.h"

namespace orv::kit::metafile {

// The placeable prefix is optional; without its magic number the reader goes back to the start.
// Fields of the frame may already be written when this returns false.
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
    // Held in 64 bits so that doubling it to bytes cannot overflow.
    const std::uint64_t fileWords = r.u32le();
    f->objects = r.u16le();
    if (r.failed() || (type != 1 && type != 2) || words != 9 || (version != 0x100 && version != 0x300)) return false;
    // A file shorter than its header says is truncated.
    if (fileWords * 2 > file.size() - headerAt) return false;
    // The standard header is 9 words, so records start at byte 18, or at 40 after the 22-byte
    // placeable prefix.
    f->recordsAt = headerAt + 18;
    return true;
}

// Stops at the first window extent and draws nothing. The origin is the last one set before that
// extent; if there is none, the caller's value stays.
bool FindWmfWindow(Bytes file, std::size_t at, PointD* org, PointD* ext) {
    ByteReader r(file, at);
    bool found = false;
    while (r.remaining() >= 6) {
        const std::size_t start = r.position();
        const std::uint32_t words = r.u32le();
        const auto function = static_cast<WmfRecord>(r.u16le());
        // The size counts its own three header words, already read here, so a 5-word record needs
        // 4 more bytes. Fewer than 3 words would stop the walk from moving past the header.
        if (words < 3 || function == WmfRecord::Eof || words > r.remaining() / 2 + 3) break;
        if (function == WmfRecord::SetWindowOrg) {
            org->y = r.i16le();
            org->x = r.i16le();
        } else if (function == WmfRecord::SetWindowExt) {
            ext->y = r.i16le();
            ext->x = r.i16le();
            found = true;
            break;
        }
        r.seek(start + static_cast<std::size_t>(words) * 2);
    }
    return found && ext->x != 0 && ext->y != 0;
}

namespace {

// What playing keeps from one record to the next, and one player per kind of record.
class WmfPlayback {
  public:
    // Keeps at least one slot even if the header announces no objects. The player and limits are
    // held by reference and must outlive this object.
    WmfPlayback(Player& p, std::size_t objects, const DecodeLimits& limits)
        : p_(p), objects_(std::max<std::size_t>(objects, 1)), limits_(limits) {}

    // One whole record (header included) of `words` 16-bit words.
    void Play(WmfRecord function, std::uint32_t words, Bytes record) {
        // The reader spans the whole record, so its positions are record offsets, which Blit and
        // SetDibToDev pass on to DecodeBitmapIn.
        ByteReader a(record, 6);  // the parameters
        DrawState& s = p_.state;
        switch (function) {
        case WmfRecord::SetMapMode: s.mapMode = a.u16le(); break;
        case WmfRecord::SetPolyFillMode: s.fill = a.u16le() == 2 ? FillRule::NonZero : FillRule::EvenOdd; break;
        // These parameters are stored in reverse order, y before x.
        case WmfRecord::SetWindowOrg:
            s.windowOrg.y = a.i16le();
            s.windowOrg.x = a.i16le();
            p_.WindowChanged();
            break;
        case WmfRecord::SetWindowExt:
            s.windowExt.y = a.i16le();
            s.windowExt.x = a.i16le();
            // From here on WindowChanged takes effect; an origin set earlier is stored and applied
            // now.
            s.windowSet = true;
            p_.WindowChanged();
            break;
        case WmfRecord::SaveDC: p_.Save(); break;
        case WmfRecord::RestoreDC: p_.Restore(a.i16le()); break;
        case WmfRecord::MoveTo:
            s.position.y = a.i16le();
            s.position.x = a.i16le();
            break;
        case WmfRecord::LineTo: LineTo(a); break;
        case WmfRecord::Polyline:
            ReadPoints(a, a.u16le());
            p_.Polyline(points_);
            break;
        case WmfRecord::Polygon:
            ReadPoints(a, a.u16le());
            p_.Polygons({points_}, true);
            break;
        case WmfRecord::PolyPolygon: PolyPolygon(a); break;
        case WmfRecord::Rectangle:
        case WmfRecord::RoundRect:
        case WmfRecord::Ellipse: Box(function, a); break;
        case WmfRecord::CreatePenIndirect: CreatePen(a); break;
        case WmfRecord::CreateBrushIndirect: CreateBrush(a); break;
        case WmfRecord::CreatePalette:
        case WmfRecord::CreatePatternBrush:
        case WmfRecord::CreateFontIndirect:
        case WmfRecord::CreateRegion:
        // These draw nothing but must occupy a slot, because later records name objects by index.
        // With a pen in slot 0 and a font in slot 1, the next brush has to land in slot 2.
        case WmfRecord::DibCreatePatternBrush: objects_.PutInFirstEmpty({ObjectKind::Other, {}, {}}); break;
        case WmfRecord::SelectObject: p_.Select(objects_, a.u16le()); break;
        case WmfRecord::DeleteObject: objects_.Delete(a.u16le()); break;
        case WmfRecord::StretchDib:
        case WmfRecord::DibStretchBlt:
        case WmfRecord::DibBitBlt: Blit(function, words, record, a); break;
        case WmfRecord::SetDibToDev: SetDibToDev(record, a); break;
        default: break;
        }
    }

  private:
    // Replaces points_, so callers must use or copy the result before the next call. A count
    // larger than the data stops at the last whole point. Unlike most parameters here, points are
    // stored x first.
    void ReadPoints(ByteReader& a, std::size_t n) {
        points_.clear();
        for (std::size_t i = 0; i < n && a.remaining() >= 4; ++i) {
            const double x = a.i16le(), y = a.i16le();
            points_.push_back({x, y});
        }
    }

    void LineTo(ByteReader& a) {
        PointD to;
        to.y = a.i16le();
        to.x = a.i16le();
        p_.Polyline({p_.state.position, to});
        // The end becomes the start of the next line, even when the pen is none and nothing was
        // drawn.
        p_.state.position = to;
    }

    void PolyPolygon(ByteReader& a) {
        const std::uint16_t count = a.u16le();
        std::vector<std::size_t> counts;
        // All the counts precede all the points, so they are collected before any point is read.
        for (std::uint16_t i = 0; i < count && a.remaining() >= 2; ++i) counts.push_back(a.u16le());
        std::vector<std::vector<PointD>> polys;
        for (std::size_t n : counts) {
            ReadPoints(a, n);
            polys.push_back(points_);
        }
        p_.Polygons(polys, true);
    }

    // Rectangles, rounded rectangles (drawn square) and ellipses: the box bottom-right first.
    void Box(WmfRecord function, ByteReader& a) {
        if (function == WmfRecord::RoundRect) a.skip(4);  // corner size
        // Each declarator is evaluated in turn, which keeps the reads in file order; as arguments
        // of one call their order would not be guaranteed.
        const double bottom = a.i16le(), right = a.i16le(), top = a.i16le(), left = a.i16le();
        if (function == WmfRecord::Ellipse)
            p_.Ellipse(left, top, right, bottom);
        else
            p_.Rectangle(left, top, right, bottom);
    }

    void CreatePen(ByteReader& a) {
        const std::uint16_t style = a.u16le();
        // The width is stored as a point: x is used, with its sign dropped below, and y is
        // skipped.
        const double width = a.i16le();
        a.skip(2);
        Object o;
        o.kind = ObjectKind::Pen;
        o.pen = MakePen(style, std::abs(width), a.u32le());
        objects_.PutInFirstEmpty(o);
    }

    void CreateBrush(ByteReader& a) {
        const std::uint16_t style = a.u16le();
        Object o;
        o.kind = ObjectKind::Brush;
        o.brush = MakeBrush(style, a.u32le());
        objects_.PutInFirstEmpty(o);
    }

    // StretchDIB, DIBStretchBlt and DIBBitBlt: a source rectangle of the bitmap that follows
    // the parameters, stretched over a destination rectangle.
    void Blit(WmfRecord function, std::uint32_t words, Bytes record, ByteReader& a) {
        // A record of exactly its fixed part carries no bitmap.
        if (words == static_cast<std::uint32_t>(static_cast<std::uint16_t>(function) >> 8) + 3u) return;
        a.skip(4);  // raster operation
        // StretchDib has one more word here, the colour usage.
        if (function == WmfRecord::StretchDib) a.skip(2);
        double srcH = 0, srcW = 0;
        if (function != WmfRecord::DibBitBlt) {
            srcH = a.i16le();
            srcW = a.i16le();
        }
        const double ySrc = a.i16le(), xSrc = a.i16le();
        const double destH = a.i16le(), destW = a.i16le(), yDest = a.i16le(), xDest = a.i16le();
        // DibBitBlt stores no source size, so it takes the destination's and copies without
        // stretching in logical units.
        if (function == WmfRecord::DibBitBlt) {
            srcW = destW;
            srcH = destH;
        }
        const std::size_t infoAt = a.position();
        // A record too short for its parameters draws nothing; the subtraction below needs infoAt
        // to lie inside the record.
        if (a.failed()) return;
        auto bitmap = DecodeBitmapIn(record, infoAt, record.size() - infoAt, 0, 0, limits_);
        if (!bitmap) return;
        const bool up = IsBottomUp(record.subspan(infoAt));
        // In a bottom-up bitmap ySrc counts from the bottom, while Bitmap expects rows from the
        // top: height 100, ySrc 10 and srcH 30 give top 60.
        const double top = up ? bitmap->height - ySrc - srcH : ySrc;
        p_.Bitmap(*bitmap, xSrc, top, srcW, srcH, xDest, yDest, destW, destH);
    }

    // SetDIBToDev: the bitmap at its own size.
    void SetDibToDev(Bytes record, ByteReader& a) {
        a.skip(6);  // colour usage, scan count, first scan
        const double yDib = a.i16le(), xDib = a.i16le(), height = a.i16le(), width = a.i16le();
        const double yDest = a.i16le(), xDest = a.i16le();
        const std::size_t infoAt = a.position();
        if (a.failed()) return;
        auto bitmap = DecodeBitmapIn(record, infoAt, record.size() - infoAt, 0, 0, limits_);
        if (!bitmap) return;
        const bool up = IsBottomUp(record.subspan(infoAt));
        // The same width and height serve as source size and logical destination size, so the
        // frame scale still applies to the result.
        p_.Bitmap(*bitmap, xDib, up ? bitmap->height - yDib - height : yDib, width, height, xDest, yDest, width,
                  height);
    }

    Player& p_;
    ObjectTable objects_;  // a new object takes the first empty slot
    std::vector<PointD> points_;
    const DecodeLimits& limits_;
};

}  // namespace

void PlayWmf(Bytes file, const WmfFrame& frame, Player& p, const DecodeLimits& limits) {
    WmfPlayback playback(p, frame.objects, limits);
    ByteReader r(file, frame.recordsAt);
    // The budget is checked between records, so a costly file stops early and keeps what was
    // drawn.
    while (r.remaining() >= 6 && !p.overBudget()) {
        const std::size_t start = r.position();
        const std::uint32_t words = r.u32le();
        const auto function = static_cast<WmfRecord>(r.u16le());
        // The test for fewer than 3 words must come before the unsigned subtraction, which would
        // wrap. Passing both tests also keeps the subspan below inside the file.
        if (function == WmfRecord::Eof || words < 3 || words - 3 > r.remaining() / 2) break;
        playback.Play(function, words, file.subspan(start, static_cast<std::size_t>(words) * 2));
        // Moves on by the stated size, however much of the record was read, so unknown or partly
        // read records do not shift the next one.
        r.seek(start + static_cast<std::size_t>(words) * 2);
    }
}

}  // namespace orv::kit::metafile
