// The 32-bit EMF: its header and the player of its records. A record is a type, a size in
// bytes and the type's parameters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/metafile_player.h"

namespace orv::kit::metafile {

// The records played (the 16 suffix: the same record with 16-bit points); every other type is
// skipped by its size.
enum class EmfRecord : std::uint32_t {
    Header = 1,
    Polygon = 3,
    Polyline = 4,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    Eof = 14,
    SetMapMode = 17,
    SetPolyFillMode = 19,
    MoveToEx = 27,
    SaveDC = 33,
    RestoreDC = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    LineTo = 54,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    BitBlt = 76,
    StretchBlt = 77,
    SetDIBitsToDevice = 80,
    StretchDIBits = 81,
    Polygon16 = 86,
    Polyline16 = 87,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    ExtCreatePen = 95,
    AlphaBlend = 114,
};

struct EmfFrame {
    double left = 0, top = 0, right = 0, bottom = 0;  // device pixels
    std::size_t handles = 0;                          // object table slots
};

// False when the bytes are not an EMF, are shorter than the header says, or frame nothing.
bool ReadEmfHeader(Bytes file, EmfFrame* f);

void PlayEmf(Bytes file, Player& p, std::size_t handles, const DecodeLimits& limits);

}  // namespace orv::kit::metafile
