// The recursive Gaussian's passes, written once and built per level
// (gaussian_recursive_scalar.cpp, gaussian_recursive_avx2.cpp) on the vectors of
// float_lanes.h. kLines independent lines run side by side, each vector holding adjacent
// lines and the last three results of every line staying in registers: along the rows, the
// lines are the channels of a block of rows, gathered a chunk of pixels at a time into a small
// tile; down the columns, they are adjacent values of the intermediate rows, read as they lie.
// Every line sees the same single-precision operations in the same order at every level, and
// its far-end conditions the same double-precision ones, so every build gives the same bits.
#pragma once

#include <cstring>

#include "kit/filters/float_lanes.h"
#include "kit/filters/gaussian_recursive_kernels.h"

namespace orv::kit::gaussian_recursive {
namespace {

using namespace float_lanes;

constexpr int kVectors = kLines / static_cast<int>(kLanes);
constexpr int kChunk = 32;  // positions gathered into a tile at a time along the rows

// Filters kLines lines of n values. The source gives the inputs of positions [begin, end)
// after Fill(begin, end), as At(i, v) for vector v; the sink takes the results by Put(i, v,
// value), and Flush(begin, end) once those of [begin, end) are all in. `work` holds n * kLines
// forward results.
template <class Source, class Sink>
[[gnu::always_inline]] inline void FilterLines(const Coefficients& f, int n, float* work, Source& source, Sink& sink) {
    const FV B = Splat(f.B), b1 = Splat(f.b1), b2 = Splat(f.b2), b3 = Splat(f.b3);
    FV y1[kVectors], y2[kVectors], y3[kVectors];
    // Forward, started as if the first input had gone on for ever before it.
    for (int begin = 0; begin < n; begin += kChunk) {
        const int end = n - begin < kChunk ? n : begin + kChunk;
        source.Fill(begin, end);
        if (begin == 0)
            for (int v = 0; v < kVectors; ++v) y1[v] = y2[v] = y3[v] = source.At(0, v);
        for (int i = begin; i < end; ++i) {
            float* o = work + static_cast<std::ptrdiff_t>(i) * kLines;
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                const FV y = B * source.At(i, v) + b1 * y1[v] + b2 * y2[v] + b3 * y3[v];
                y3[v] = y2[v];
                y2[v] = y1[v];
                y1[v] = y;
                StoreF(y, o + v * static_cast<int>(kLanes));
            }
        }
    }
    // The backward pass starts from the values it would have had at the last position and the
    // two past it had the last input gone on for ever (Triggs and Sdika): with the forward
    // result's last three deviations u from that input, v = B M u + input.
    float last[3][kLines], input[kLines], start[3][kLines];
    for (int v = 0; v < kVectors; ++v) {
        StoreF(y1[v], last[0] + v * kLanes);
        StoreF(y2[v], last[1] + v * kLanes);
        StoreF(y3[v], last[2] + v * kLanes);
        StoreF(source.At(n - 1, v), input + v * kLanes);
    }
    for (int l = 0; l < kLines; ++l) {
        const double uplus = input[l];
        const double u[3] = {last[0][l] - uplus, last[1][l] - uplus, last[2][l] - uplus};
        for (int k = 0; k < 3; ++k)
            start[k][l] =
                static_cast<float>(f.exactB * (f.M[k][0] * u[0] + f.M[k][1] * u[1] + f.M[k][2] * u[2]) + uplus);
    }
    for (int v = 0; v < kVectors; ++v) {
        y1[v] = LoadF(start[0] + v * kLanes);
        y2[v] = LoadF(start[1] + v * kLanes);
        y3[v] = LoadF(start[2] + v * kLanes);
        sink.Put(n - 1, v, y1[v]);
    }
    // Backward, a chunk at a time from the far end.
    for (int begin = (n - 1) / kChunk * kChunk; begin >= 0; begin -= kChunk) {
        const int end = n - begin < kChunk ? n : begin + kChunk;
        for (int i = (end == n ? n - 2 : end - 1); i >= begin; --i) {
            const float* o = work + static_cast<std::ptrdiff_t>(i) * kLines;
#pragma GCC unroll 8
            for (int v = 0; v < kVectors; ++v) {
                const FV y = B * LoadF(o + v * static_cast<int>(kLanes)) + b1 * y1[v] + b2 * y2[v] + b3 * y3[v];
                y3[v] = y2[v];
                y2[v] = y1[v];
                y1[v] = y;
                sink.Put(i, v, y);
            }
        }
        sink.Flush(begin, end);
    }
}

// Along the rows: each line's bytes gathered into a tile of kChunk positions, its results
// (in 1/256 levels, held to 0..65535) into a tile of 16-bit values scattered into its row.
class AlongLines {
  public:
    explicit AlongLines(const AlongJob& job) : bpp_(job.bpp), pixels_(job.bpp == 4) {
        const int lines = job.height * job.bpp;
        for (int l = 0; l < kLines; ++l) {
            // A line past the last is its channel of the last row.
            const bool real = job.firstLine + l < lines;
            const int y = real ? (job.firstLine + l) / job.bpp : job.height - 1, c = (job.firstLine + l) % job.bpp;
            in_[l] = job.source + static_cast<std::ptrdiff_t>(y) * job.sourceRowBytes + c;
            out_[l] = real ? job.across + static_cast<std::ptrdiff_t>(y) * job.acrossStride + c : job.spare + c;
        }
    }

    void Fill(int begin, int end) {
        std::uint8_t* t = tile_;
        if (pixels_) {
            // Four lines at a time: one pixel of one row (kLines is a multiple of four, so a
            // block of lines starts at a row).
            for (int x = begin; x < end; ++x, t += kLines)
                for (int l = 0; l < kLines; l += 4) std::memcpy(t + l, in_[l] + static_cast<std::ptrdiff_t>(x) * 4, 4);
            return;
        }
        for (int x = begin; x < end; ++x, t += kLines)
            for (int l = 0; l < kLines; ++l) t[l] = in_[l][static_cast<std::ptrdiff_t>(x) * bpp_];
    }
    [[gnu::always_inline]] FV At(int i, int v) const {
        return __builtin_convertvector(LoadBytes(tile_ + (i % kChunk) * kLines + v * kLanes), FV);
    }
    [[gnu::always_inline]] void Put(int i, int v, FV y) {
        y = y * 256.0f + 0.5f;
        y = y > 0.0f ? y : FV{};
        y = y < 65535.0f ? y : Splat(65535.0f);
        StoreWords(__builtin_convertvector(y, IV), words_ + (i % kChunk) * kLines + v * kLanes);
    }
    void Flush(int begin, int end) {
        const std::uint16_t* t = words_;
        if (pixels_) {
            for (int x = begin; x < end; ++x, t += kLines)
                for (int l = 0; l < kLines; l += 4) std::memcpy(out_[l] + static_cast<std::ptrdiff_t>(x) * 4, t + l, 8);
            return;
        }
        for (int x = begin; x < end; ++x, t += kLines)
            for (int l = 0; l < kLines; ++l) out_[l][static_cast<std::ptrdiff_t>(x) * bpp_] = t[l];
    }

  private:
    int bpp_;
    bool pixels_;
    const std::uint8_t* in_[kLines];
    std::uint16_t* out_[kLines];
    alignas(32) std::uint8_t tile_[kChunk * kLines];
    alignas(32) std::uint16_t words_[kChunk * kLines];
};

// Down the columns: adjacent values of the intermediate rows, rounded into the destination.
class DownLines {
  public:
    explicit DownLines(const DownJob& job) : job_(job), whole_(job.mask == (1 << job.bpp) - 1) {
        for (int l = 0; l < kLines; ++l)
            keep_[l] = l < job.count && (job.mask >> ((job.firstChannel + l) % job.bpp) & 1) != 0;
    }

    void Fill(int, int) {}
    [[gnu::always_inline]] FV At(int i, int v) const {
        const std::uint16_t* a = job_.across + static_cast<std::ptrdiff_t>(i) * job_.acrossStride + v * kLanes;
        return __builtin_convertvector(LoadWords(a), FV) * (1.0f / 256.0f);
    }
    [[gnu::always_inline]] void Put(int i, int v, FV y) {
        std::uint8_t* out = job_.out + static_cast<std::ptrdiff_t>(i) * job_.outRowBytes + v * kLanes;
        const int first = v * static_cast<int>(kLanes);
        if (whole_ && first + static_cast<int>(kLanes) <= job_.count) {
            Round(y, out);
            return;
        }
        std::uint8_t bytes[kLanes];
        Round(y, bytes);
        for (int j = 0; j < static_cast<int>(kLanes); ++j)
            if (keep_[first + j]) out[j] = bytes[j];
    }
    void Flush(int, int) {}

  private:
    const DownJob& job_;
    bool whole_;
    bool keep_[kLines];
};

void Along(const AlongJob& job) {
    AlongLines lines(job);
    FilterLines(*job.f, job.width, job.work, lines, lines);
}

void Down(const DownJob& job) {
    DownLines lines(job);
    FilterLines(*job.f, job.height, job.work, lines, lines);
}

}  // namespace
}  // namespace orv::kit::gaussian_recursive
