// The transform list and its processing. A list of whole-pixel shifts (the common pan) is
// done row by row from a column table; it gives exactly what the sampler would, since every
// sampler returns the pixel itself at a zero fraction. The transforms themselves live in
// kit/distort/, one file each.
#include "kit/transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "kit/buffer.h"

namespace orv::kit {

namespace {

// Bounds a shift before the cast to long long, which is undefined for a double out of range. 1e12
// is beyond any int picture size, so a clamped shift still lies wholly outside the picture.
constexpr double kFar = 1e12;

// Copies B-byte pixels shifted by (dx, dy), which must be whole numbers because the casts below
// would cut off a fraction. A negative result from EdgeIndex selects the fill colour.
template <int B>
void ShiftRows(const ImageView& s, const ImageView& d, double dx, double dy, EdgeMode edge, const std::uint8_t* fill) {
    // Wrapping shifts reduce exactly to one period first, so that huge offsets stay exact.
    if (edge == EdgeMode::Wrap || edge == EdgeMode::Mirror) {
        // Mirroring repeats after the picture and its reflection, hence two widths: at width 100 a
        // shift of 250 becomes 50.
        const double k = edge == EdgeMode::Wrap ? 1 : 2;
        dx = std::fmod(dx, k * s.width);
        dy = std::fmod(dy, k * s.height);
    }
    const long long sx = static_cast<long long>(std::clamp(dx, -kFar, kFar));
    const long long sy = static_cast<long long>(std::clamp(dy, -kFar, kFar));
    Buffer<long long> columns = Buffer<long long>::Allocate(static_cast<std::size_t>(d.width));
    // The source column depends on x alone, so one table serves every row; with sx = 3, column 5
    // reads from column 2.
    for (int x = 0; x < d.width; ++x) columns[static_cast<std::size_t>(x)] = EdgeIndex(x - sx, s.width, edge);
    for (int y = 0; y < d.height; ++y) {
        const long long row = EdgeIndex(y - sy, s.height, edge);
        std::uint8_t* out = d.row(y);
        const std::uint8_t* in = row < 0 ? nullptr : s.row(static_cast<int>(row));
        for (int x = 0; x < d.width; ++x, out += B) {
            const long long c = columns[static_cast<std::size_t>(x)];
            std::memcpy(out, (in == nullptr || c < 0) ? fill : in + c * B, B);
        }
    }
}

}  // namespace

void TransformList::Clear() {
    steps_.clear();
    width_ = height_ = 0;
    edge_ = EdgeMode::Fill;
}

// The first step fixes the list's size; while the list is empty, any positive size fits.
bool TransformList::Fits(int width, int height) const {
    if (width <= 0 || height <= 0) return false;
    return steps_.empty() || (width == width_ && height == height_);
}

bool TransformList::EdgeOf(int value, EdgeMode& edge) {
    if (value < 0 || value >= kEdgeModeCount) return false;
    edge = static_cast<EdgeMode>(value);
    return true;
}

bool TransformList::Add(int width, int height, RowMapping mapping, EdgeMode edge) {
    if (!Fits(width, height) || !mapping) return false;
    // Pushed before the size and mode are set, so a throw here leaves the list as it was. A later
    // step's edge mode replaces an earlier one's for the whole list.
    steps_.push_back({std::move(mapping), 0, 0});
    width_ = width;
    height_ = height;
    edge_ = edge;
    return true;
}

bool TransformList::AddOffset(int width, int height, double dx, double dy, int edgeMode) {
    EdgeMode edge{};
    if (!Fits(width, height) || !std::isfinite(dx) || !std::isfinite(dy) || !EdgeOf(edgeMode, edge)) return false;
    steps_.push_back({RowMapping{}, dx, dy});
    width_ = width;
    height_ = height;
    edge_ = edge;
    return true;
}

bool TransformList::AddMapping(int width, int height, SourceMapping mapping) {
    // Checked here because the lambda below is never empty and would pass Add's own check.
    if (!mapping) return false;
    const EdgeMode keep = edge_;
    return Add(width, height, Pointwise([m = std::move(mapping)](PointF p) { return m(p); }), keep);
}

bool TransformList::Process(const ImageView& source, const ImageView& destination, int sampling,
                            std::uint32_t fillColour) const {
    if (source.empty() || destination.empty() || source.bytesPerPixel != destination.bytesPerPixel) return false;
    const int bpp = source.bytesPerPixel;
    if (bpp != 1 && bpp != 3 && bpp != 4) return false;
    if (sampling < 0 || sampling >= kSamplingCount) return false;
    if (!steps_.empty() && (source.width != width_ || source.height != height_)) return false;

    bool shiftsOnly = true;
    double dx = 0, dy = 0;
    // Shifts add up, so two of 0.5 make a whole shift of 1 and take the row path; an empty list
    // sums to zero and copies.
    for (const Step& st : steps_) {
        if (st.mapping) shiftsOnly = false;
        dx += st.dx;
        dy += st.dy;
    }
    if (shiftsOnly && dx == std::floor(dx) && dy == std::floor(dy)) {
        std::uint8_t fill[4];
        // Lowest byte first: 0x00332211 gives 0x11, 0x22, 0x33, 0.
        for (int k = 0; k < 4; ++k) fill[k] = static_cast<std::uint8_t>(fillColour >> (8 * k));
        switch (bpp) {
        case 1: ShiftRows<1>(source, destination, dx, dy, edge_, fill); break;
        case 3: ShiftRows<3>(source, destination, dx, dy, edge_, fill); break;
        default: ShiftRows<4>(source, destination, dx, dy, edge_, fill); break;
        }
        return true;
    }
    const std::vector<Step>& steps = steps_;
    // Runs the steps in list order over the points in place, so a step reads what the one before
    // it left. A shift cannot in general be moved past a mapping without changing the result, so
    // the sums are not used here.
    const RowMapping all = [&steps](PointF* points, int count) {
        for (const Step& st : steps) {
            if (st.mapping) {
                st.mapping(points, count);
            } else {
                for (int x = 0; x < count; ++x) points[x] = {points[x].x - st.dx, points[x].y - st.dy};
            }
        }
    };
    return Remap(source, destination, all, sampling, edge_, fillColour);
}

}  // namespace orv::kit
