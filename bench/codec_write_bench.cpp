// PNG and JPEG encoding of a 4000 x 3000 picture through the kit's writers against calling
// libpng and libjpeg-turbo directly with the same settings, both into /dev/null so that the
// encoders, not the disk, are measured. Each kit benchmark's label names its baseline.
#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "kit/image_write.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// A picture with smooth areas and fine detail, like a painting: gradients plus a little
// deterministic noise.
const std::vector<std::uint8_t>& Picture(int channels) {
    // One slot per channel count, indexed by the count itself. Only 3 and 4 are asked for, and the
    // fill needs at least 3, as it writes px[2]. The array is static, so the returned reference
    // stays valid for the whole run.
    static std::vector<std::uint8_t> pictures[5];
    std::vector<std::uint8_t>& p = pictures[channels];
    if (p.empty()) {
        p.resize(static_cast<std::size_t>(kWidth) * kHeight * channels);
        std::uint32_t noise = 12345;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                noise = noise * 1103515245u + 12345u;
                std::uint8_t* px = &p[(static_cast<std::size_t>(y) * kWidth + x) * channels];
                // Takes bits 16 to 18, since the low bits of a generator modulo a power of two
                // repeat after short periods. The same 0 to 7 goes to all three colours.
                const int n = static_cast<int>((noise >> 16) & 7);
                px[0] = static_cast<std::uint8_t>((x * 255 / kWidth + n) & 0xFF);
                px[1] = static_cast<std::uint8_t>((y * 255 / kHeight + n) & 0xFF);
                // Dividing first makes diagonal bands 32 pixels wide in steps of 8: x + y = 1000
                // gives 31 * 8 = 248, and 1024 gives 256, which wraps to 0.
                px[2] = static_cast<std::uint8_t>(((x + y) / 32 * 8 + n) & 0xFF);
                // The left half is opaque; on the right alpha follows the row modulo 256, so row
                // 300 has 44.
                if (channels == 4) px[3] = static_cast<std::uint8_t>(x < kWidth / 2 ? 255 : (y & 0xFF));
            }
    }
    return p;
}

orv::kit::ImageView View(int channels) {
    // The view takes a pointer to non-const pixels, hence the cast. Fetching it before the timing
    // loop also keeps the making of the picture out of the measurement.
    auto& p = const_cast<std::vector<std::uint8_t>&>(Picture(channels));
    return {p.data(), kWidth, kHeight, channels, static_cast<std::ptrdiff_t>(kWidth) * channels};
}

void PngEncodeDirect(benchmark::State& state) {
    const orv::kit::ImageView image = View(4);
    for (auto _ : state) {
        std::FILE* file = std::fopen("/dev/null", "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports errors by jumping back here. The jump buffer belongs to the png struct,
        // so it is set again for each new one.
        if (setjmp(png_jmpbuf(png))) std::abort();
        png_init_io(png, file);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // 2834 pixels per metre is about 72 per inch (72 / 0.0254 = 2834.6, cut off).
        png_set_pHYs(png, info, 2834, 2834, PNG_RESOLUTION_METER);
        png_write_info(png, info);
        for (int y = 0; y < kHeight; ++y) png_write_row(png, image.row(y));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    }
}
BENCHMARK(PngEncodeDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void PngEncodeKit(benchmark::State& state) {
    const orv::kit::ImageView image = View(4);
    // Must hold the same numbers as the png_set_pHYs call above, so that both sides write the same
    // resolution.
    const orv::kit::Resolution resolution{2834, 2834, 1};
    for (auto _ : state) {
        orv::kit::FileDest dest("/dev/null");
        // Finish receives the writer's result and runs inside the timing, as fclose does in the
        // direct version.
        if (!dest.Finish(orv::kit::WritePNG(dest, image, &resolution))) state.SkipWithError("PNG not written");
    }
    // The suffix is the one Iterations(3) adds to the baseline's name, so the two change together.
    state.SetLabel("PngEncodeDirect/iterations:3");
}
BENCHMARK(PngEncodeKit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void JpegEncodeDirect(benchmark::State& state) {
    const orv::kit::ImageView image = View(3);
    for (auto _ : state) {
        std::FILE* file = std::fopen("/dev/null", "wb");
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = kWidth;
        info.image_height = kHeight;
        info.input_components = 3;
        info.in_color_space = JCS_EXT_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 75, TRUE);
        // The density goes after jpeg_set_defaults, which would reset it; unit 1 means dots per
        // inch.
        info.density_unit = 1;
        info.X_density = info.Y_density = 72;
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            JSAMPROW row = image.row(static_cast<int>(info.next_scanline));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(file);
    }
}
BENCHMARK(JpegEncodeDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void JpegEncodeKit(benchmark::State& state) {
    const orv::kit::ImageView image = View(3);
    const orv::kit::Resolution resolution{72, 72, 1};
    for (auto _ : state) {
        orv::kit::FileDest dest("/dev/null");
        // The quality of 75 has to match the jpeg_set_quality call above, or the two encoders
        // would do different work.
        if (!dest.Finish(orv::kit::WriteJPEG(dest, image, 75, &resolution))) state.SkipWithError("JPEG not written");
    }
    // MinTime(1.0) adds this suffix to the baseline's name; changing the time there means changing
    // the text here.
    state.SetLabel("JpegEncodeDirect/min_time:1.000");
}
BENCHMARK(JpegEncodeKit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
