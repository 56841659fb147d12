// PNG and JPEG decoding of a 4000 x 3000 picture through the kit (file to RGBA32, as the
// engine's readers call it) and through the exports a host calls (ORV_ReadFromFile into the
// staging picture, ORV_ReadFromFileRGBA32 into the host's buffer), against calling libpng and
// libjpeg-turbo directly on the same file with the same output. The label of each benchmark
// names its baseline.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <jpeglib.h>
#include <string>
#include <vector>

#include "api/engine_instance.h"
#include "kit/image_file.h"
#include "orvcore.h"

namespace {

// The direct decoders size their buffers and step from row to row by these constants, not by the
// header of the file, so the files made below must have exactly this size. One RGBA32 picture is
// 4000 * 3000 * 4 = 48,000,000 bytes.
constexpr int kWidth = 4000, kHeight = 3000;

// A photograph-like picture: smooth gradients with a little deterministic noise, so that both
// codecs work as they do on real pictures.
std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    std::uint32_t noise = 1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The generator wraps modulo 2^32 from a fixed seed, so every run gets the same
            // picture. Only its top bits are used: the shifts below leave 0 to 7, 0 to 3 and 0 to
            // 15.
            noise = noise * 1664525u + 1013904223u;
            std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
            // The gradient ends at 3999 * 255 / 4000 = 254, so a noise of 7 gives 261, which the
            // cast wraps to 5.
            p[0] = static_cast<std::uint8_t>(x * 255 / kWidth + (noise >> 29));
            p[1] = static_cast<std::uint8_t>(y * 255 / kHeight + (noise >> 30));
            // Squares of 40 x 40 pixels bring in hard edges: at x = 80, y = 40 the value is (2 ^
            // 1) * 7 = 21 before the noise. Larger sums wrap at 256.
            p[2] = static_cast<std::uint8_t>(((x / 40) ^ (y / 40)) * 7 + (noise >> 28));
        }
    return rgb;
}

// Every reader is measured against the faster of the two direct decodes.
constexpr const char* kPngPeers = "LibpngDecodeRGBA | LibpngDecodeIntoBuffer";
// Both strings spell out the function names of the direct decodes below, so renaming one of those
// means changing the text here too.
constexpr const char* kJpegPeers = "LibjpegDecodeRGBA | LibjpegDecodeIntoBuffer";

std::string PathFor(const char* extension) {
    const char* dir = std::getenv("TMPDIR");
    // The name holds no process id, so a later run writes over the file of an earlier one.
    return std::string(dir != nullptr ? dir : "/tmp") + "/orvcore_read_bench." + extension;
}

// The file is made at the first call and its path is kept for the rest of the run. Callers fetch
// the path before their timing loop, so the encoding is not measured, and a run filtered to the
// JPEG benchmarks makes no PNG.
const std::string& PngFile() {
    static const std::string path = [] {
        const std::string p = PathFor("png");
        const auto rgb = Picture();
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGB;
        // A row stride of 0 tells libpng that the rows are packed, here 12,000 bytes each.
        png_image_write_to_file(&image, p.c_str(), 0, rgb.data(), 0, nullptr);
        return p;
    }();
    return path;
}

const std::string& JpegFile() {
    static const std::string path = [] {
        const std::string p = PathFor("jpg");
        const auto rgb = Picture();
        jpeg_compress_struct c;
        jpeg_error_mgr err;
        // The error manager has to be in place before jpeg_create_compress, which can already
        // report errors through it.
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        std::FILE* f = std::fopen(p.c_str(), "wb");
        jpeg_stdio_dest(&c, f);
        c.image_width = kWidth;
        c.image_height = kHeight;
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        // This call reads in_color_space and sets a quality of its own, so the colour space is
        // given before it and jpeg_set_quality comes after it.
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 90, TRUE);
        jpeg_start_compress(&c, TRUE);
        while (c.next_scanline < c.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<std::size_t>(c.next_scanline) * kWidth * 3);
            jpeg_write_scanlines(&c, &row, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::fclose(f);
        return p;
    }();
    return path;
}

// libpng straight from the file into an RGBA32 picture: a fresh one each time, or (Into) one
// buffer made once, so that the decode alone is measured.
void LibpngDecode(benchmark::State& state, bool fresh) {
    const std::string& path = PngFile();
    // Filled only when one buffer serves all iterations; in the fresh mode it stays empty and the
    // vector inside the loop takes its place.
    std::vector<std::uint8_t> reused(fresh ? 0 : static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, f);
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        // The file is 8-bit RGB, so the two calls above change nothing for it. The filler puts an
        // alpha of 255 after each pixel and widens a row from 12,000 to 16,000 bytes.
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        // All transforms must be set by now, as this call fixes the row layout that png_read_image
        // then writes.
        png_read_update_info(png, info);
        // In the fresh mode, allocating, zeroing and freeing 48,000,000 bytes is part of the
        // measured time.
        std::vector<std::uint8_t> made(fresh ? static_cast<std::size_t>(kWidth) * kHeight * 4 : 0);
        std::vector<std::uint8_t>& pixels = fresh ? made : reused;
        std::vector<png_bytep> rows(kHeight);
        for (int y = 0; y < kHeight; ++y) rows[y] = pixels.data() + static_cast<std::size_t>(y) * kWidth * 4;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels.data());
    }
}
void LibpngDecodeRGBA(benchmark::State& state) { LibpngDecode(state, true); }
void LibpngDecodeIntoBuffer(benchmark::State& state) { LibpngDecode(state, false); }
BENCHMARK(LibpngDecodeRGBA)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LibpngDecodeIntoBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void KitReadPNG(benchmark::State& state) {
    const std::string& path = PngFile();
    for (auto _ : state) {
        auto image = orv::kit::ReadImageToRGBA(path.c_str());
        // Without this check a failed read would pass for a very fast decode.
        if (!image) state.SkipWithError("PNG not read");
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel(kPngPeers);
}
BENCHMARK(KitReadPNG)->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg-turbo straight from the file into an RGBA32 picture, fresh or (Into) made once.
void LibjpegDecode(benchmark::State& state, bool fresh) {
    const std::string& path = JpegFile();
    std::vector<std::uint8_t> reused(fresh ? 0 : static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct d;
        jpeg_error_mgr err;
        d.err = jpeg_std_error(&err);
        jpeg_create_decompress(&d);
        jpeg_stdio_src(&d, f);
        jpeg_read_header(&d, TRUE);
        // Set after jpeg_read_header, which fills in default output settings and would overwrite
        // it. JCS_EXT_RGBA is a libjpeg-turbo extension that writes four bytes a pixel, with alpha
        // 255.
        d.out_color_space = JCS_EXT_RGBA;
        d.dct_method = JDCT_ISLOW;
        jpeg_start_decompress(&d);
        std::vector<std::uint8_t> made(fresh ? static_cast<std::size_t>(kWidth) * kHeight * 4 : 0);
        std::vector<std::uint8_t>& pixels = fresh ? made : reused;
        // jpeg_read_scanlines advances output_scanline itself. Every row has to be read before
        // jpeg_finish_decompress, which otherwise reports an error.
        while (d.output_scanline < d.output_height) {
            JSAMPROW row = pixels.data() + static_cast<std::size_t>(d.output_scanline) * kWidth * 4;
            jpeg_read_scanlines(&d, &row, 1);
        }
        jpeg_finish_decompress(&d);
        jpeg_destroy_decompress(&d);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels.data());
    }
}
void LibjpegDecodeRGBA(benchmark::State& state) { LibjpegDecode(state, true); }
void LibjpegDecodeIntoBuffer(benchmark::State& state) { LibjpegDecode(state, false); }
BENCHMARK(LibjpegDecodeRGBA)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LibjpegDecodeIntoBuffer)->Unit(benchmark::kMillisecond)->UseRealTime();

void KitReadJPEG(benchmark::State& state) {
    const std::string& path = JpegFile();
    for (auto _ : state) {
        auto image = orv::kit::ReadImageToRGBA(path.c_str());
        if (!image) state.SkipWithError("JPEG not read");
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel(kJpegPeers);
}
BENCHMARK(KitReadJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();

// The exports: the staging picture (replaced by every read), and a host buffer of the size.
void ExportRead(benchmark::State& state, const std::string& path, const char* baseline, bool intoBuffer) {
    orv::api::ResetEngineForTests();
    // Stays empty in the staging mode, where ORV_ReadFromFile is given no buffer.
    std::vector<std::uint8_t> host(intoBuffer ? static_cast<std::size_t>(kWidth) * kHeight * 4 : 0);
    for (auto _ : state) {
        const int read = intoBuffer ? ORV_ReadFromFileRGBA32(host.data(), kWidth, kHeight, path.c_str())
                                    : ORV_ReadFromFile(path.c_str());
        if (read != 1) state.SkipWithError("file not read");
        // Nothing here reads the decoded pixels, so the compiler is told to treat the memory as
        // observed.
        benchmark::ClobberMemory();
    }
    state.SetLabel(baseline);
    ORV_DeleteNewRGBA();
}

// The path argument is evaluated before ExportRead starts, so a file that has to be made first is
// complete before the timing begins.
void ReadFromFilePNG(benchmark::State& state) { ExportRead(state, PngFile(), kPngPeers, false); }
void ReadFromFileJPEG(benchmark::State& state) { ExportRead(state, JpegFile(), kJpegPeers, false); }
void ReadFromFileRGBA32PNG(benchmark::State& state) { ExportRead(state, PngFile(), kPngPeers, true); }
void ReadFromFileRGBA32JPEG(benchmark::State& state) { ExportRead(state, JpegFile(), kJpegPeers, true); }
BENCHMARK(ReadFromFilePNG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadFromFileJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadFromFileRGBA32PNG)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadFromFileRGBA32JPEG)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
