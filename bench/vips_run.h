// One libvips operation on the benchmarks' picture, its result written to memory as a caller
// that needs the pixels would (libvips computes lazily); a failure skips the benchmark.
#pragma once

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include "photo_like_picture.h"

namespace orv::bench {

// operation(in, &out) returns libvips's status (0: done).
template <class Operation>
void RunVips(benchmark::State& state, Operation operation) {
    const auto& input = PhotoLikePicture();
    VipsImage* in =
        vips_image_new_from_memory(input.data(), input.size(), kPictureWidth, kPictureHeight, 4, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    const int failed = operation(in, &out);
    std::size_t size = 0;
    void* pixels = failed ? nullptr : vips_image_write_to_memory(out, &size);
    if (pixels == nullptr) state.SkipWithError(vips_error_buffer());
    g_free(pixels);
    if (out != nullptr) g_object_unref(out);
    g_object_unref(in);
}

}  // namespace orv::bench
