// Metafile rendering: the two vector picture kinds (the 16-bit WMF, with or without its
// placeable header, and the 32-bit EMF) played onto a picture of a requested size.
//
// Records played: the coordinate set-up (window and viewport origins and extents, map mode,
// the EMF world transform), object creation, selection and deletion (pens, solid and hollow
// brushes, the stock objects; fonts, palettes, regions and patterns take their table slots and
// draw nothing), saving and restoring the drawing state, move-to and line-to, polylines,
// polygons and poly-polygons (both fill modes; 16- and 32-bit point forms), rectangles,
// rounded rectangles (drawn square), ellipses, and the bitmap records (the WMF StretchDIB,
// DIBStretchBlt, DIBBitBlt and SetDIBToDev, the EMF StretchDIBits, SetDIBitsToDevice, BitBlt
// and StretchBlt, the last two also as pattern fills with no bitmap, and AlphaBlend with its
// constant and per-pixel alpha), each bitmap sampled by the nearest pixel. Text, curves,
// arcs, paths, clipping, raster operations
// other than copy, and every other record are skipped; drawing records inside a path are not
// drawn. Pens are drawn solid whatever their style, and hatched brushes solid in their colour;
// pattern brushes leave the brush as it was. EMF map modes other than text, isotropic and
// anisotropic are played as text; WMF files map their window onto the picture.
#pragma once

#include <cstdint>
#include <optional>

#include "kit/codecs/codecs.h"
#include "kit/image_file.h"

namespace orv::kit {

// Plays the metafile onto a picture of wantWidth x wantHeight (or the metafile's own size at
// 96 dots per inch when either is 0 or less) cleared to `background`, a colour value with red
// in bits 0-7, green in 8-15, blue in 16-23. None when the bytes are not a metafile or the size
// exceeds the limits.
std::optional<OwnedImage> RenderMetafile(Bytes file, int wantWidth, int wantHeight, std::uint32_t background,
                                         const DecodeLimits& limits = {});

// The same as RGBA32 with every alpha 255.
std::optional<OwnedImage> RenderMetafileToRGBA(Bytes file, int wantWidth, int wantHeight, std::uint32_t background,
                                               const DecodeLimits& limits = {});

// RenderMetafile on a file by path: packed RGB24 rows.
std::optional<OwnedImage> ReadMetafile(const char* path, int wantWidth, int wantHeight, std::uint32_t background);

}  // namespace orv::kit
