// The metafile player: the drawing state both metafile kinds share (pens, brushes, the object
// table, the coordinate set-up, the saved states) and the drawing they do through it onto the
// RGB24 canvas, mapped from logical units to output pixels. The WMF and EMF record players
// (metafile_wmf.h, metafile_emf.h) read their records and call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "kit/codecs/codecs.h"
#include "kit/image_file.h"
#include "kit/raster.h"

namespace orv::kit::metafile {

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

// One slot of the object table: a pen, a brush, or an object that takes a slot and draws
// nothing (fonts, palettes, regions, patterns).
struct Object {
    ObjectKind kind = ObjectKind::Empty;
    Pen pen;
    Brush brush;
};

// The object table of a metafile: the slots that records create objects in, select them from
// and delete them from. An index outside the table changes nothing.
class ObjectTable {
  public:
    explicit ObjectTable(std::size_t slots) : slots_(slots) {}

    void Put(std::size_t index, const Object& o) {
        if (index < slots_.size()) slots_[index] = o;
    }
    // Into the first empty slot; with none left the object is dropped.
    void PutInFirstEmpty(const Object& o) {
        for (auto& slot : slots_)
            if (slot.kind == ObjectKind::Empty) {
                slot = o;
                return;
            }
    }
    void Delete(std::size_t index) { Put(index, Object{}); }
    const Object* At(std::size_t index) const { return index < slots_.size() ? &slots_[index] : nullptr; }

  private:
    std::vector<Object> slots_;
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

// The map modes the player distinguishes; every other one is played as text.
inline constexpr int kMapModeText = 1;
inline constexpr int kMapModeIsotropic = 7;
inline constexpr int kMapModeAnisotropic = 8;

struct DrawState {
    Pen pen;
    Brush brush;
    FillRule fill = FillRule::EvenOdd;
    PointD position;
    PointD windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
    bool windowSet = false;
    int mapMode = kMapModeText;
    Transform world;
};

// How a bitmap lands: a copy, or the alpha blend with a constant alpha and, where the bitmap
// carries it, premultiplied per-pixel alpha.
struct BlendRule {
    bool on = false;
    unsigned constantAlpha = 255;
    bool perPixel = false;
};

// A COLORREF: red in bits 0-7, green in 8-15, blue in 16-23.
Rgb ColorRef(std::uint32_t c);

// Pen and brush styles: 5 is "none" for pens, 1 "hollow" for brushes.
Pen MakePen(std::uint32_t style, double width, std::uint32_t colour);
Brush MakeBrush(std::uint32_t style, std::uint32_t colour);

// True when the DIB header at the start of `info` describes bottom-up rows.
bool IsBottomUp(Bytes info);

// The DIB whose header and bits lie at the given places of a record; none when they lie
// outside it or do not decode. bitsBytes 0: the bits follow the header.
std::optional<OwnedImage> DecodeBitmapIn(Bytes record, std::size_t infoAt, std::size_t infoBytes, std::size_t bitsAt,
                                         std::size_t bitsBytes, const DecodeLimits& limits, bool alpha = false);

// The player: shared by both kinds, with the mapping from logical units to output pixels.
class Player {
  public:
    Player(OwnedImage& canvas, std::uint64_t budget);

    DrawState state;
    std::vector<DrawState> saved;
    bool isEMF = false;
    // Output = (device - frameOrigin) * scale.
    PointD frameOrigin{0, 0}, frameScale{1, 1};
    bool overBudget() const { return raster_.exhausted(); }

    PointD ToOutput(PointD p) const;
    // WMF: the frame follows the window whenever the file sets one.
    void WindowChanged();
    double PenWidth() const;

    void Polygons(const std::vector<std::vector<PointD>>& logical, bool fill);
    void Polyline(const std::vector<PointD>& logical);
    void Rectangle(double l, double t, double r, double b);
    void Ellipse(double l, double t, double r, double b);
    // Fills the logical rectangle with one colour (pattern blits).
    void FillRect(double x, double y, double w, double h, Rgb colour);
    // Draws the source rectangle of a bitmap (top-down pixel coordinates) stretched over the
    // logical destination rectangle, nearest pixel.
    void Bitmap(const OwnedImage& bitmap, double sx, double sy, double sw, double sh, double dx, double dy, double dw,
                double dh, BlendRule blend = BlendRule{});

    // The object in slot `index` becomes the pen or brush it is; other slots change nothing.
    void Select(const ObjectTable& objects, std::size_t index);

    void Save();
    // Negative: that many levels back; positive: that level counted from the first save.
    void Restore(long which);

  private:
    OwnedImage& canvas_;
    Rasterizer raster_;
};

}  // namespace orv::kit::metafile
