// The 16-bit WMF: its header (with or without the placeable header in front) and the player
// of its records. A record is a length in 16-bit words, a function number and the function's
// parameters; the function number's high byte is the count of its fixed parameter words.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/metafile_player.h"

namespace orv::kit::metafile {

// The records played; every other function is skipped by its length.
enum class WmfRecord : std::uint16_t {
    Eof = 0x0000,
    SaveDC = 0x001E,
    CreatePalette = 0x00F7,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    RestoreDC = 0x0127,
    SelectObject = 0x012D,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    CreateRegion = 0x06FF,
    DibBitBlt = 0x0940,
    DibStretchBlt = 0x0B41,
    SetDibToDev = 0x0D33,
    StretchDib = 0x0F43,
};

struct WmfFrame {
    bool placeable = false;
    double left = 0, top = 0, right = 0, bottom = 0, unitsPerInch = 1440;  // the placeable box
    std::size_t recordsAt = 0;
    std::size_t objects = 0;  // object table slots
};

// False when the bytes are not a WMF or are shorter than the header says.
bool ReadWmfHeader(Bytes file, WmfFrame* f);

// The WMF's own window, for files without the placeable header: the first SetWindowExt (and
// the SetWindowOrg before it).
bool FindWmfWindow(Bytes file, std::size_t at, PointD* org, PointD* ext);

void PlayWmf(Bytes file, const WmfFrame& frame, Player& p, const DecodeLimits& limits);

}  // namespace orv::kit::metafile
