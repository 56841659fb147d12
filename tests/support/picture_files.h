// Small picture files built byte by byte for the reader tests, so that each test shows exactly
// which variant it feeds in. JPEG files come from libjpeg itself.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <jpeglib.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

using ByteVector = std::vector<std::uint8_t>;

inline void PutLE(ByteVector& v, std::uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
inline void PutBE(ByteVector& v, std::uint32_t x, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

inline void PngChunk(ByteVector& png, const char* type, const ByteVector& data) {
    PutBE(png, static_cast<std::uint32_t>(data.size()), 4);
    ByteVector typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    PutBE(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))), 4);
}

struct PngLayout {
    PngLayout(std::uint32_t w, std::uint32_t h, int depth, int type, ByteVector r, ByteVector palette = {},
              ByteVector transparency = {}, std::uint32_t ppm = 0)
        : width(w),
          height(h),
          bitDepth(depth),
          colorType(type),
          rows(std::move(r)),
          plte(std::move(palette)),
          trns(std::move(transparency)),
          pixelsPerMetre(ppm) {}
    std::uint32_t width = 0, height = 0;
    int bitDepth = 8, colorType = 2;
    ByteVector rows;  // filter byte 0 then the packed samples, per row
    ByteVector plte, trns;
    std::uint32_t pixelsPerMetre = 0;  // pHYs when non-zero
};

inline ByteVector MakePNG(const PngLayout& s) {
    ByteVector png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ByteVector ihdr;
    PutBE(ihdr, s.width, 4);
    PutBE(ihdr, s.height, 4);
    ihdr.push_back(static_cast<std::uint8_t>(s.bitDepth));
    ihdr.push_back(static_cast<std::uint8_t>(s.colorType));
    ihdr.insert(ihdr.end(), {0, 0, 0});
    PngChunk(png, "IHDR", ihdr);
    if (s.pixelsPerMetre != 0) {
        ByteVector phys;
        PutBE(phys, s.pixelsPerMetre, 4);
        PutBE(phys, s.pixelsPerMetre, 4);
        phys.push_back(1);
        PngChunk(png, "pHYs", phys);
    }
    if (!s.plte.empty()) PngChunk(png, "PLTE", s.plte);
    if (!s.trns.empty()) PngChunk(png, "tRNS", s.trns);
    uLongf size = compressBound(static_cast<uLong>(s.rows.size()));
    ByteVector idat(size);
    compress(idat.data(), &size, s.rows.data(), static_cast<uLong>(s.rows.size()));
    idat.resize(size);
    PngChunk(png, "IDAT", idat);
    PngChunk(png, "IEND", {});
    return png;
}

// A BMP with the 40-byte header (or `headerSize` bytes of it, the rest zero) around the given
// bits; `height` negative for top-down.
inline ByteVector MakeBMP(int width, int height, int bitCount, const ByteVector& bits, const ByteVector& palette = {},
                          std::uint32_t compression = 0, std::uint32_t headerSize = 40, const ByteVector& masks = {},
                          std::uint32_t pixelsPerMetre = 0) {
    ByteVector info;
    PutLE(info, headerSize, 4);
    if (headerSize == 12) {
        PutLE(info, static_cast<std::uint32_t>(width), 2);
        PutLE(info, static_cast<std::uint32_t>(height), 2);
        PutLE(info, 1, 2);
        PutLE(info, static_cast<std::uint32_t>(bitCount), 2);
    } else {
        PutLE(info, static_cast<std::uint32_t>(width), 4);
        PutLE(info, static_cast<std::uint32_t>(height), 4);
        PutLE(info, 1, 2);
        PutLE(info, static_cast<std::uint32_t>(bitCount), 2);
        PutLE(info, compression, 4);
        PutLE(info, static_cast<std::uint32_t>(bits.size()), 4);
        PutLE(info, pixelsPerMetre, 4);
        PutLE(info, pixelsPerMetre, 4);
        PutLE(info, static_cast<std::uint32_t>(palette.size() / 4), 4);
        PutLE(info, 0, 4);
        info.insert(info.end(), masks.begin(), masks.end());
        info.resize(std::max<std::size_t>(info.size(), headerSize), 0);
    }
    ByteVector file{'B', 'M'};
    const auto bitsAt = static_cast<std::uint32_t>(14 + info.size() + palette.size());
    PutLE(file, bitsAt + static_cast<std::uint32_t>(bits.size()), 4);
    PutLE(file, 0, 4);
    PutLE(file, bitsAt, 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), palette.begin(), palette.end());
    file.insert(file.end(), bits.begin(), bits.end());
    return file;
}

// A JPEG of packed RGB24 (components 3) or grey (1) samples.
inline ByteVector MakeJPEG(const ByteVector& samples, int width, int height, int components, int quality,
                           bool progressive = false, int densityUnit = 0, int density = 0) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(width);
    c.image_height = static_cast<JDIMENSION>(height);
    c.input_components = components;
    c.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    c.density_unit = static_cast<UINT8>(densityUnit);
    c.X_density = c.Y_density = static_cast<UINT16>(density);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(samples.data() + static_cast<std::size_t>(c.next_scanline) * width * components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    ByteVector file(out, out + size);
    jpeg_destroy_compress(&c);
    std::free(out);
    return file;
}

// WMF records: size in 16-bit words, function, parameters.
inline void WmfRecord(ByteVector& f, std::uint16_t function, std::initializer_list<std::int16_t> params,
                      const ByteVector& tail = {}) {
    PutLE(f, static_cast<std::uint32_t>(3 + params.size() + tail.size() / 2), 4);
    PutLE(f, function, 2);
    for (std::int16_t p : params) PutLE(f, static_cast<std::uint16_t>(p), 2);
    f.insert(f.end(), tail.begin(), tail.end());
}

// A 2 x 2 24-bit DIB, bottom-up: top row blue, green; bottom row red, white.
inline ByteVector SmallDIB() {
    ByteVector dib;
    for (std::uint32_t v : {40u, 2u, 2u}) PutLE(dib, v, 4);
    PutLE(dib, 1, 2);
    PutLE(dib, 24, 2);
    for (int i = 0; i < 6; ++i) PutLE(dib, 0, 4);
    dib.insert(dib.end(), {0, 0, 255, 255, 255, 255, 0, 0});  // bottom: red, white, pad
    dib.insert(dib.end(), {255, 0, 0, 0, 255, 0, 0, 0});      // top: blue, green, pad
    return dib;
}

// A placeable WMF whose box is 200 x 100 units at 192 units an inch (100 x 50 pixels at 96
// dots an inch): the left half a red rectangle, the right half the small DIB stretched.
inline ByteVector MakeWMF(bool placeable = true) {
    ByteVector f;
    if (placeable) {
        PutLE(f, 0x9AC6CDD7u, 4);
        PutLE(f, 0, 2);
        for (std::int16_t v : {0, 0, 200, 100}) PutLE(f, static_cast<std::uint16_t>(v), 2);
        PutLE(f, 192, 2);
        PutLE(f, 0, 4);
        PutLE(f, 0, 2);  // checksum, not checked
    }
    PutLE(f, 1, 2);
    PutLE(f, 9, 2);
    PutLE(f, 0x300, 2);
    PutLE(f, 0, 4);
    PutLE(f, 2, 2);  // objects
    PutLE(f, 0, 4);
    PutLE(f, 0, 2);
    WmfRecord(f, 0x020B, {0, 0});
    WmfRecord(f, 0x020C, {100, 200});
    WmfRecord(f, 0x02FC, {0, 0x00FF, 0x0000, 0});  // solid brush, colour value 0x000000FF (red)
    WmfRecord(f, 0x012D, {0});
    WmfRecord(f, 0x02FA, {5, 0, 0, 0, 0});  // null pen
    WmfRecord(f, 0x012D, {1});
    WmfRecord(f, 0x041B, {100, 100, 0, 0});  // rectangle: bottom, right, top, left
    // StretchDIB: rop, usage, source h, w, y, x, destination h, w, y, x.
    WmfRecord(f, 0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 100}, SmallDIB());
    WmfRecord(f, 0x0000, {});
    const std::size_t headerAt = placeable ? 22 : 0;
    const auto words = static_cast<std::uint32_t>((f.size() - headerAt) / 2);
    for (int i = 0; i < 4; ++i) f[headerAt + 6 + i] = static_cast<std::uint8_t>(words >> (8 * i));
    return f;
}

inline void EmfRecord(ByteVector& f, std::uint32_t type, std::initializer_list<std::int32_t> params,
                      const ByteVector& tail = {}) {
    PutLE(f, type, 4);
    PutLE(f, static_cast<std::uint32_t>(8 + 4 * params.size() + tail.size()), 4);
    for (std::int32_t p : params) PutLE(f, static_cast<std::uint32_t>(p), 4);
    f.insert(f.end(), tail.begin(), tail.end());
}

// An EMF 64 x 32 device pixels (frame given at 1 pixel = 1/4 mm): a green ellipse over the
// left half, a blue triangle in the right half, and a wide black line along the bottom.
inline ByteVector MakeEMF() {
    ByteVector f;
    ByteVector header;
    for (std::int32_t v : {0, 0, 63, 31, 0, 0, 1600, 800}) PutLE(header, static_cast<std::uint32_t>(v), 4);
    PutLE(header, 0x464D4520u, 4);
    PutLE(header, 0x10000, 4);
    PutLE(header, 0, 4);  // bytes, filled below
    PutLE(header, 0, 4);
    PutLE(header, 4, 2);  // handles
    PutLE(header, 0, 2);
    for (int i = 0; i < 3; ++i) PutLE(header, 0, 4);
    for (std::int32_t v : {64, 32, 16, 8}) PutLE(header, static_cast<std::uint32_t>(v), 4);
    PutLE(f, 1, 4);
    PutLE(f, static_cast<std::uint32_t>(8 + header.size()), 4);
    f.insert(f.end(), header.begin(), header.end());
    EmfRecord(f, 39, {1, 0, 0x0000FF00, 0});  // solid green brush
    EmfRecord(f, 37, {1});
    EmfRecord(f, 37, {static_cast<std::int32_t>(0x80000008u)});  // null pen
    EmfRecord(f, 42, {0, 0, 32, 32});
    EmfRecord(f, 39, {2, 0, 0x00FF0000, 0});  // blue brush
    EmfRecord(f, 37, {2});
    ByteVector tri;
    PutLE(tri, 3, 4);
    for (std::int16_t v : {40, 2, 62, 2, 62, 24}) PutLE(tri, static_cast<std::uint16_t>(v), 2);
    EmfRecord(f, 86, {0, 0, 0, 0}, tri);         // polygon16: bounds, then the points
    EmfRecord(f, 38, {3, 0, 4, 0, 0x00000000});  // black pen 4 wide
    EmfRecord(f, 37, {3});
    EmfRecord(f, 27, {0, 29});
    EmfRecord(f, 54, {63, 29});
    EmfRecord(f, 14, {0, 0, 20});
    const auto bytes = static_cast<std::uint32_t>(f.size());
    for (int i = 0; i < 4; ++i) f[48 + i] = static_cast<std::uint8_t>(bytes >> (8 * i));
    return f;
}

// Writes bytes to a file under the test's temporary folder and gives its path.
inline std::string WriteTempFile(const std::string& name, const ByteVector& bytes) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/orv_" + std::to_string(::getpid()) + "_" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

}  // namespace orv::test
