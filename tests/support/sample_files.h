// One small, valid file of every kind and main variant the kit reads, made in memory: by the
// kit's own writers where it has one, by the byte builders of picture_files.h otherwise. The
// malformed-file tests and the fuzzers' seed corpus start from these.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kit/file_type.h"
#include "kit/image_write.h"
#include "support/picture_files.h"

namespace orv::test {

// Builds a list of named, typed, in-memory picture files from a few shared 24 x 16 pixel buffers.
// MakeSampleFiles fills the buffers, then either hands views of them to the kit's writers through
// WrittenByKit, which goes by way of a scratch file, or passes raw bytes to the MakeBMP, MakePNG
// and MakeJPEG builders; the WMF and EMF shapes need no pixels. The views point into the local
// buffers, so these must not be resized before the list is complete. A writer that reports failure
// still gets its entry, with no bytes in it.
struct SampleFile {
    std::string name;
    kit::FileType type;
    ByteVector bytes;
};

// A side x side gradient, RGB24 or RGBA32.
inline ByteVector SamplePixels(int width, int height, int bytesPerPixel) {
    // Rows are packed without padding. Three channels are written per pixel whatever the size, so
    // bytesPerPixel must be at least 3.
    ByteVector p(static_cast<std::size_t>(width) * height * bytesPerPixel);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* q = p.data() + (static_cast<std::size_t>(y) * width + x) * bytesPerPixel;
            q[0] = static_cast<std::uint8_t>(x * 10);
            q[1] = static_cast<std::uint8_t>(y * 15);
            // At 24 x 16 the exclusive-or reaches 31, and 31 * 9 = 279 wraps to 23, so this
            // channel jumps rather than rising evenly.
            q[2] = static_cast<std::uint8_t>((x ^ y) * 9);
            // Opaque along the first row and column, then falling with x * y and wrapping below
            // zero: x 23, y 15 gives 255 - 345 = -90, stored as 166.
            if (bytesPerPixel == 4) q[3] = static_cast<std::uint8_t>(255 - x * y);
        }
    return p;
}

// Runs a kit writer into a scratch file and gives the bytes.
template <class Write>
ByteVector WrittenByKit(const char* name, Write&& write) {
    const std::string path = WriteTempFile(name, {});
    {
        // The inner scope ends dest before the file is opened again for reading.
        kit::FileDest dest(path.c_str());
        if (!dest.Finish(write(dest))) return {};
    }
    ByteVector bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int, so that the byte 0xFF stays distinct from EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    std::remove(path.c_str());
    return bytes;
}

inline std::vector<SampleFile> MakeSampleFiles() {
    constexpr int w = 24, h = 16;
    ByteVector rgb = SamplePixels(w, h, 3), rgba = SamplePixels(w, h, 4), grey(static_cast<std::size_t>(w) * h);
    // Takes the first channel, x * 10, so the grey picture varies only from left to right.
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = rgb[3 * i];
    const kit::ImageView rgbView{rgb.data(), w, h, 3, w * 3}, rgbaView{rgba.data(), w, h, 4, w * 4};
    ByteVector indices(static_cast<std::size_t>(w) * h);
    // The count runs on across rows; as 24 % 7 is 3, each row starts three indices further on and
    // the stripes slant.
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 7);
    kit::Palette palette;
    palette.count = 7;
    for (int i = 0; i < 7; ++i)
        palette.rgb[i][0] = palette.rgb[i][1] = palette.rgb[i][2] = static_cast<std::uint8_t>(i * 36);
    const kit::ImageView indexView{indices.data(), w, h, 1, w};

    // RLE8: every row a run of 10, an absolute run of 14, end of line; then end of picture.
    ByteVector rle;
    for (int y = 0; y < h; ++y) {
        // 10 + 14 fills the 24 pixels exactly, and an absolute run of even length needs no pad
        // byte.
        rle.insert(rle.end(), {10, static_cast<std::uint8_t>(y), 0, 14});
        for (int x = 0; x < 14; ++x) rle.push_back(static_cast<std::uint8_t>(x));
        rle.insert(rle.end(), {0, 0});
    }
    rle.insert(rle.end(), {0, 1});
    ByteVector bmpPalette;
    // Sixteen blue shades, stored blue first, cover the indices used: the runs go up to 15 and the
    // absolute pixels up to 13.
    for (int i = 0; i < 16; ++i) bmpPalette.insert(bmpPalette.end(), {static_cast<std::uint8_t>(i * 16), 0, 0, 0});
    ByteVector pngRows;
    for (int y = 0; y < h; ++y) {
        pngRows.push_back(0);
        // One byte holds two 4-bit pixels, and multiplying by 17 repeats the index in both halves:
        // 5 becomes 0x55.
        for (int x = 0; x < w / 2; ++x) pngRows.push_back(static_cast<std::uint8_t>((x * 3 + y) % 16 * 17));
    }

    // In palette4.png the 16 palette entries are the same grey, so only the transparency of
    // indices 0 and 1 tells pixels apart.
    std::vector<SampleFile> files = {
        {"rgb.bmp", kit::FileType::BMP,
         WrittenByKit("s.bmp", [&](kit::FileDest& d) { return kit::WriteBMP(d, rgbView, nullptr); })},
        {"rle8.bmp", kit::FileType::BMP, MakeBMP(w, h, 8, rle, bmpPalette, 1)},
        {"rgba.png", kit::FileType::PNG,
         WrittenByKit("s.png", [&](kit::FileDest& d) { return kit::WritePNG(d, rgbaView, nullptr); })},
        {"palette4.png", kit::FileType::PNG,
         MakePNG({static_cast<std::uint32_t>(w),
                  static_cast<std::uint32_t>(h),
                  4,
                  3,
                  pngRows,
                  ByteVector(48, 90),
                  {0, 128}})},
        {"baseline.jpg", kit::FileType::JPEG, MakeJPEG(rgb, w, h, 3, 80)},
        {"progressive.jpg", kit::FileType::JPEG, MakeJPEG(grey, w, h, 1, 80, true)},
        {"rgba.tif", kit::FileType::TIFF,
         WrittenByKit("s.tif", [&](kit::FileDest& d) { return kit::WriteTIFF(d, rgbaView, nullptr); })},
        {"indexed.gif", kit::FileType::GIF,
         WrittenByKit("s.gif", [&](kit::FileDest& d) { return kit::WriteGIF(d, indexView, palette, 3); })},
        {"rgb.pcx", kit::FileType::PCX,
         WrittenByKit("s.pcx", [&](kit::FileDest& d) { return kit::WritePCX(d, rgbView); })},
        {"rgba.psd", kit::FileType::PSD,
         WrittenByKit("s.psd", [&](kit::FileDest& d) { return kit::WritePSD(d, rgbaView); })},
        {"rgba.tga", kit::FileType::TGA,
         WrittenByKit("s.tga", [&](kit::FileDest& d) { return kit::WriteTGA(d, rgbaView); })},
        {"shapes.wmf", kit::FileType::WMF, MakeWMF()},
        {"shapes.emf", kit::FileType::EMF, MakeEMF()},
        {"bitmap.emf", kit::FileType::EMF,
         WrittenByKit("s.emf", [&](kit::FileDest& d) { return kit::WriteEMF(d, rgbView); })},
    };
    return files;
}

}  // namespace orv::test
