// Median-cut colour quantiser with an exact path for pictures of few colours and optional
// Floyd-Steinberg dithering.
#include "kit/quantize.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "kit/buffer.h"

namespace orv::kit {
namespace {

constexpr int kBits = 5;                       // histogram precision, a channel
constexpr int kSide = 1 << kBits;              // cells along one side of the colour cube
constexpr int kCells = kSide * kSide * kSide;  // 32768
constexpr int kMapBits = 6;                    // precision of the nearest-entry cache
constexpr int kMapCells = 1 << (3 * kMapBits);

constexpr std::uint32_t PackRgb(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}
constexpr int CellOf(int r, int g, int b) {
    return ((r >> (8 - kBits)) << (2 * kBits)) | ((g >> (8 - kBits)) << kBits) | (b >> (8 - kBits));
}
constexpr int MapCellOf(int r, int g, int b) {
    return ((r >> (8 - kMapBits)) << (2 * kMapBits)) | ((g >> (8 - kMapBits)) << kMapBits) | (b >> (8 - kMapBits));
}
constexpr int DistanceSquared(int r, int g, int b, const std::uint8_t* entry) {
    const int dr = r - entry[0], dg = g - entry[1], db = b - entry[2];
    return dr * dr + dg * dg + db * db;
}

// Open-addressed set of up to `limit` colours, for the exact path.
class ColourSet {
  public:
    explicit ColourSet(int limit) : limit_(limit) { keys_.fill(kEmpty); }

    // Adds a colour; false once more than `limit` distinct colours were seen.
    bool Add(std::uint32_t colour) {
        std::size_t slot = Find(colour);
        if (keys_[slot] == colour) return true;
        if (count_ == limit_) return false;
        keys_[slot] = colour;
        ++count_;
        return true;
    }
    void AssignIndices(Palette& palette) {
        std::vector<std::uint32_t> colours;
        for (std::uint32_t key : keys_)
            if (key != kEmpty) colours.push_back(key);
        std::sort(colours.begin(), colours.end());
        palette.count = static_cast<int>(colours.size());
        for (std::size_t i = 0; i < colours.size(); ++i) {
            palette.rgb[i][0] = static_cast<std::uint8_t>(colours[i] >> 16);
            palette.rgb[i][1] = static_cast<std::uint8_t>(colours[i] >> 8);
            palette.rgb[i][2] = static_cast<std::uint8_t>(colours[i]);
            values_[Find(colours[i])] = static_cast<std::uint8_t>(i);
        }
    }
    std::uint8_t IndexOf(std::uint32_t colour) const { return values_[Find(colour)]; }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;  // no 24-bit colour has this value
    static constexpr std::size_t kSlots = 1024;           // more than four times the limit

    std::size_t Find(std::uint32_t colour) const {
        std::size_t slot = (colour * 2654435761u) >> 22;
        while (keys_[slot] != kEmpty && keys_[slot] != colour) slot = (slot + 1) & (kSlots - 1);
        return slot;
    }

    std::array<std::uint32_t, kSlots> keys_;
    std::array<std::uint8_t, kSlots> values_{};
    int limit_;
    int count_ = 0;
};

bool QuantizeExactly(const ImageView& rgb, const ImageView& indices, int maxColours, Palette& palette) {
    ColourSet set(maxColours);
    for (int y = 0; y < rgb.height; ++y) {
        const std::uint8_t* p = rgb.row(y);
        for (int x = 0; x < rgb.width; ++x, p += rgb.bytesPerPixel)
            if (!set.Add(PackRgb(p))) return false;
    }
    set.AssignIndices(palette);
    for (int y = 0; y < rgb.height; ++y) {
        const std::uint8_t* p = rgb.row(y);
        std::uint8_t* out = indices.row(y);
        for (int x = 0; x < rgb.width; ++x, p += rgb.bytesPerPixel) out[x] = set.IndexOf(PackRgb(p));
    }
    return true;
}

struct Histogram {
    Buffer<std::uint64_t> count = Buffer<std::uint64_t>::Allocate(kCells);
    Buffer<std::uint64_t> sum = Buffer<std::uint64_t>::Allocate(kCells * 3);
};

struct Box {
    int low[3];
    int high[3];  // inclusive
    std::uint64_t pixels = 0;

    int LongestAxis() const {
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (high[a] - low[a] > high[axis] - low[axis]) axis = a;
        return axis;
    }
    int Extent(int axis) const { return high[axis] - low[axis]; }
};

constexpr int Cell(const int c[3]) { return (c[0] << (2 * kBits)) | (c[1] << kBits) | c[2]; }

template <class F>
void ForEachCell(const Box& box, F&& f) {
    int c[3];
    for (c[0] = box.low[0]; c[0] <= box.high[0]; ++c[0])
        for (c[1] = box.low[1]; c[1] <= box.high[1]; ++c[1])
            for (c[2] = box.low[2]; c[2] <= box.high[2]; ++c[2]) f(c, Cell(c));
}

// Narrows a box to the occupied cells inside it and counts its pixels.
void Shrink(Box& box, const Histogram& histogram) {
    int low[3] = {kSide, kSide, kSide}, high[3] = {-1, -1, -1};
    std::uint64_t pixels = 0;
    ForEachCell(box, [&](const int c[3], int cell) {
        if (histogram.count[cell] == 0) return;
        pixels += histogram.count[cell];
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], c[a]);
            high[a] = std::max(high[a], c[a]);
        }
    });
    std::copy(low, low + 3, box.low);
    std::copy(high, high + 3, box.high);
    box.pixels = pixels;
}

// Splits at the first plane where the lower part holds at least half the box's pixels,
// keeping both parts non-empty.
void Split(const Box& box, const Histogram& histogram, Box& lower, Box& upper) {
    const int axis = box.LongestAxis();
    std::array<std::uint64_t, kSide> along{};
    ForEachCell(box, [&](const int c[3], int cell) { along[c[axis]] += histogram.count[cell]; });
    std::uint64_t below = 0;
    int cut = box.low[axis];
    for (; cut < box.high[axis] - 1; ++cut) {
        below += along[cut];
        if (2 * below >= box.pixels) break;
    }
    lower = upper = box;
    lower.high[axis] = cut;
    upper.low[axis] = cut + 1;
    Shrink(lower, histogram);
    Shrink(upper, histogram);
}

void MedianCut(const ImageView& rgb, int maxColours, Palette& palette) {
    Histogram histogram;
    for (int y = 0; y < rgb.height; ++y) {
        const std::uint8_t* p = rgb.row(y);
        for (int x = 0; x < rgb.width; ++x, p += rgb.bytesPerPixel) {
            const int cell = CellOf(p[0], p[1], p[2]);
            ++histogram.count[cell];
            histogram.sum[3 * cell] += p[0];
            histogram.sum[3 * cell + 1] += p[1];
            histogram.sum[3 * cell + 2] += p[2];
        }
    }
    std::vector<Box> boxes;
    boxes.push_back(Box{{0, 0, 0}, {kSide - 1, kSide - 1, kSide - 1}});
    Shrink(boxes[0], histogram);
    while (static_cast<int>(boxes.size()) < maxColours) {
        std::size_t best = boxes.size();
        std::uint64_t bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const std::uint64_t score =
                boxes[i].pixels * static_cast<std::uint64_t>(boxes[i].Extent(boxes[i].LongestAxis()));
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (best == boxes.size()) break;  // every box is a single cell
        Box lower, upper;
        Split(boxes[best], histogram, lower, upper);
        boxes[best] = lower;
        boxes.push_back(upper);
    }
    palette.count = static_cast<int>(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::uint64_t sums[3] = {0, 0, 0};
        ForEachCell(boxes[i], [&](const int[3], int cell) {
            for (int a = 0; a < 3; ++a) sums[a] += histogram.sum[3 * cell + a];
        });
        for (int a = 0; a < 3; ++a)
            palette.rgb[i][a] = static_cast<std::uint8_t>((sums[a] + boxes[i].pixels / 2) / boxes[i].pixels);
    }
}

// The palette entry nearest each cell centre of a 6-bit colour grid, found on first use.
class NearestEntry {
  public:
    explicit NearestEntry(const Palette& palette) : palette_(palette) { std::fill_n(cache_.data(), kMapCells, -1); }

    std::uint8_t operator()(int r, int g, int b) {
        std::int16_t& entry = cache_[MapCellOf(r, g, b)];
        if (entry < 0) entry = static_cast<std::int16_t>(Search(r | kHalf, g | kHalf, b | kHalf));
        return static_cast<std::uint8_t>(entry);
    }

  private:
    static constexpr int kHalf = 1 << (7 - kMapBits);

    int Search(int r, int g, int b) const {
        int best = 0, bestDistance = DistanceSquared(r, g, b, palette_.rgb[0]);
        for (int i = 1; i < palette_.count; ++i) {
            const int d = DistanceSquared(r, g, b, palette_.rgb[i]);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    }

    const Palette& palette_;
    Buffer<std::int16_t> cache_ = Buffer<std::int16_t>::Allocate(kMapCells);
};

void MapPlain(const ImageView& rgb, const ImageView& indices, NearestEntry& nearest) {
    for (int y = 0; y < rgb.height; ++y) {
        const std::uint8_t* p = rgb.row(y);
        std::uint8_t* out = indices.row(y);
        for (int x = 0; x < rgb.width; ++x, p += rgb.bytesPerPixel) out[x] = nearest(p[0], p[1], p[2]);
    }
}

// Floyd-Steinberg: 7/16 of a pixel's error goes right, 3/16, 5/16 and 1/16 to the row below.
// Errors are kept in sixteenths.
void MapDithered(const ImageView& rgb, const ImageView& indices, const Palette& palette, NearestEntry& nearest) {
    const std::size_t span = (static_cast<std::size_t>(rgb.width) + 2) * 3;
    Buffer<int> thisRow = Buffer<int>::Allocate(span), nextRow = Buffer<int>::Allocate(span);
    int* here = thisRow.data();
    int* below = nextRow.data();
    for (int y = 0; y < rgb.height; ++y) {
        const std::uint8_t* p = rgb.row(y);
        std::uint8_t* out = indices.row(y);
        std::fill_n(below, span, 0);
        for (int x = 0; x < rgb.width; ++x, p += rgb.bytesPerPixel) {
            int* error = here + 3 * (x + 1);
            int value[3];
            for (int a = 0; a < 3; ++a) value[a] = std::clamp(p[a] + (error[a] + (error[a] < 0 ? -8 : 8)) / 16, 0, 255);
            const std::uint8_t index = nearest(value[0], value[1], value[2]);
            out[x] = index;
            int* under = below + 3 * (x + 1);
            for (int a = 0; a < 3; ++a) {
                const int e = value[a] - palette.rgb[index][a];
                error[a + 3] += 7 * e;
                under[a - 3] += 3 * e;
                under[a] += 5 * e;
                under[a + 3] += e;
            }
        }
        std::swap(here, below);
    }
}

}  // namespace

bool QuantizeToPalette(const ImageView& rgb, const ImageView& indices, int maxColours, bool dither, Palette& palette) {
    if (rgb.empty() || (rgb.bytesPerPixel != 3 && rgb.bytesPerPixel != 4) || indices.empty() ||
        indices.bytesPerPixel != 1 || indices.width != rgb.width || indices.height != rgb.height || maxColours < 1 ||
        maxColours > 256)
        return false;
    palette = Palette{};
    if (QuantizeExactly(rgb, indices, maxColours, palette)) return true;
    MedianCut(rgb, maxColours, palette);
    NearestEntry nearest(palette);
    if (dither)
        MapDithered(rgb, indices, palette, nearest);
    else
        MapPlain(rgb, indices, nearest);
    return true;
}

}  // namespace orv::kit
