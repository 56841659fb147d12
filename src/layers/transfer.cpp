/*
 * Moves pixels between host buffers and the 16-bit RGBA planes of the layers, and also picks
 * single colours and clears or converts whole buffers. Functions that touch a layer resolve its
 * slot first and return early when there is none to use. The RGBA32 and RGB24 loads can be
 * weighted: WeightsFor gathers mask and texture once per call and WeightedRow applies them row by
 * row, while unweighted rows are simply expanded. The compressed transfers pass through a
 * temporary buffer and reuse the plain RGBA32 load and read. Host row steps count bytes; a layer's
 * RowLength counts 16-bit values.
 */
#include "layers/transfer.h"

#include <algorithm>
#include <cstring>

#include "engine/error.h"
#include "kit/deflate.h"
#include "layers/layer_table.h"
#include "layers/pixel_rows.h"

namespace orv {

namespace {

// Negative sizes become 0 here; cast directly to size_t they would turn into huge loop bounds.
std::size_t Count(int v) { return v > 0 ? static_cast<std::size_t>(v) : 0; }

// The weight of pixel i of the image under the mask and the texture.
struct LoadWeights {
    // A null pointer means that plane takes no part in the weight; with both null, on() is false
    // and loads skip the weighting altogether.
    const std::uint16_t* mask = nullptr;    // MaskPlane when MaskActive
    const std::uint8_t* texture = nullptr;  // Texture when it exists
    std::size_t imageWidth = 0;

    bool on() const { return mask != nullptr || texture != nullptr; }
    // Weights run from 0 (keep the layer's pixel) to 0xFFFF (take the source). With both planes
    // the two weights are multiplied: a texture byte of 64 gives 32767, and a mask value of 0x8000
    // then makes it (32768 * 32767) >> 16 = 16383.
    std::uint32_t at(std::size_t x, std::size_t y) const {
        std::uint32_t k = 0xFFFF;
        const std::size_t i = y * imageWidth + x;
        if (texture != nullptr) k = TextureCoverage(texture[i]);
        // A full weight times m is m itself (so a mask of 0x8000 lands exactly halfway).
        if (mask != nullptr && mask[i] < 0xFFFF) k = k == 0xFFFF ? mask[i] : (mask[i] * k) >> 16;
        return k;
    }
};

// Mask and texture are read at the image's row length; a load reaching past the image area
// (a layer larger than the image) is weighted only where both planes exist, and unweighted
// beyond, since there is nothing there to weigh it with.
LoadWeights WeightsFor(const EngineState& s) {
    LoadWeights w;
    w.imageWidth = Count(s.ImageWidth);
    // A plane shorter than the image is ignored, because at() indexes it without a bounds check.
    if (s.mask.MaskActive != 0 && s.mask.MaskPlane.size() >= s.ImagePixels()) w.mask = s.mask.MaskPlane.data();
    if (s.tip.Texture && s.tip.Texture.size() >= s.ImagePixels()) w.texture = s.tip.Texture.data();
    return w;
}

// RowLength is already in 16-bit values, so it is not multiplied by four. Nothing is checked here:
// the caller has to know that the slot's plane reaches row y.
std::uint16_t* ImageRow(const EngineState& s, LayerSlot& slot, int y) {
    return slot.Pixels.data() + static_cast<std::size_t>(y) * Count(s.RowLength);
}

// The end of the run of fully selected mask values from x on (x itself when m[x] is not one).
std::size_t FullySelectedUntil(const std::uint16_t* m, std::size_t x, std::size_t cols) {
    // Four mask values are compared at once as one 64-bit word; all ones reads the same in either
    // byte order. A word that fails may still begin with selected pixels, so the loop below finds
    // the exact end one value at a time.
    for (; x + 4 <= cols; x += 4) {
        std::uint64_t four;
        std::memcpy(&four, m + x, 8);
        if (four != ~std::uint64_t{0}) break;
    }
    while (x < cols && m[x] == 0xFFFF) ++x;
    return x;
}

// Blends one source row into a layer row. The layer always advances four values per pixel while
// the source advances srcStride bytes, so with three channels the layer's alpha keeps its value.
template <int Channels>
void WeightedRow(const std::uint8_t* src, std::uint16_t* dst, std::size_t cols, std::size_t y, const LoadWeights& w,
                 int srcStride) {
    // Without a texture, a run of fully selected pixels of a four-channel load is a plain expansion.
    const std::uint16_t* runs =
        Channels == 4 && w.texture == nullptr && w.mask != nullptr ? w.mask + y * w.imageWidth : nullptr;
    for (std::size_t x = 0; x < cols; ++x) {
        if (runs != nullptr && runs[x] == 0xFFFF) {
            const std::size_t end = FullySelectedUntil(runs, x, cols);
            ExpandBytes(src + x * 4, dst + x * 4, (end - x) * 4);
            if (end == cols) break;
            // The pixel at end is known not to be fully selected, so it goes straight on to the
            // weighting below in this same pass.
            x = end;
        }
        const std::uint8_t* in = src + x * static_cast<std::size_t>(srcStride);
        std::uint16_t* out = dst + x * 4;
        const std::uint32_t k = w.at(x, y);
        // The two extremes are kept away from WeightedChannel, which expects a weight strictly
        // between them: full weight stores the plain expansion, and zero leaves the layer's pixel
        // untouched.
        if (k == 0xFFFF) {
            for (int c = 0; c < Channels; ++c) out[c] = static_cast<std::uint16_t>(in[c] << 8);
        } else if (k != 0) {
            // For example, a source byte of 200 at weight 0x8000 over a present value of 0 gives
            // 25600, half of the 51200 that a full load would store.
            for (int c = 0; c < Channels; ++c) out[c] = WeightedChannel(in[c], out[c], k);
        }
    }
}

}  // namespace

// Loads blue-first rows into the current layer and makes each loaded pixel opaque. Mask and
// texture are not consulted, and pixels outside the given width and height stay as they were.
void LoadBGR(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int width, int height) {
    LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || buffer == nullptr) return;
    const std::size_t cols = std::min(Count(width), Count(s.ImageWidth));
    const int rows = std::min(height, s.ImageHeight);
    for (int y = 0; y < rows; ++y) {
        // The step is signed, so a bottom-up bitmap can be read with a negative step and buffer
        // pointing at its top picture row.
        const std::uint8_t* src = buffer + y * rowStep;
        std::uint16_t* dst = ImageRow(s, *slot, y);
        for (std::size_t x = 0; x < cols; ++x) {
            dst[x * 4] = static_cast<std::uint16_t>(src[x * 3 + 2] << 8);
            dst[x * 4 + 1] = static_cast<std::uint16_t>(src[x * 3 + 1] << 8);
            dst[x * 4 + 2] = static_cast<std::uint16_t>(src[x * 3] << 8);
            dst[x * 4 + 3] = 0xFFFF;
        }
    }
}

int LoadRGBA32Layer(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int layer, int width,
                    int height, int useMask) {
    return LoadRGBA32LayerRows(s, buffer, rowStep, layer, width, 0, height, useMask);
}

// Loads a band of rows: the buffer begins with the row meant for firstRow, not with row 0 of the
// layer. Returns the number of rows loaded, 0 when the load is refused.
int LoadRGBA32LayerRows(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep, int layer, int width,
                        int firstRow, int height, int useMask) {
    LayerSlot* slot = SlotOrNone(s, layer);
    if (slot == nullptr || !slot->HasPlane() || buffer == nullptr || firstRow < 0) return 0;
    // The slot's stated size must fit the storage it really has, since the row loop below relies
    // on Width and Height alone.
    if (static_cast<std::size_t>(Count(slot->Width)) * Count(slot->Height) > slot->PixelCapacity()) return 0;
    const std::size_t cols = std::min(Count(width), Count(slot->Width));
    // The band is cut at the layer's bottom edge: 100 rows from row 950 of a layer 1000 rows high
    // load 50, and a start below the edge loads none.
    const int rows = std::min(std::max(height, 0), std::max(slot->Height - firstRow, 0));
    const std::size_t slotRow = Count(slot->RowLength);
    LoadWeights w;
    // Only the low byte of useMask counts, so 0x100 means no weighting. A default LoadWeights is
    // off, which sends the rows to the plain expansion.
    if ((useMask & 0xFF) != 0) w = WeightsFor(s);
    for (int y = firstRow; y < firstRow + rows; ++y) {
        const std::uint8_t* src = buffer + (y - firstRow) * rowStep;
        std::uint16_t* dst = slot->Pixels.data() + static_cast<std::size_t>(y) * slotRow;
        const bool weighted = w.on() && y < s.ImageHeight;
        if (!weighted) {
            ExpandBytes(src, dst, cols * 4);
            continue;
        }
        const std::size_t inside = std::min(cols, w.imageWidth);
        WeightedRow<4>(src, dst, inside, static_cast<std::size_t>(y), w, 4);
        if (cols > inside) ExpandBytes(src + inside * 4, dst + inside * 4, (cols - inside) * 4);
    }
    return rows;
}

// Takes red-first rows of the full image size, and weights them whenever a mask is active or a
// texture exists, with no flag to turn that off. The layer's alpha is never written.
void LoadRGB24(EngineState& s, const std::uint8_t* buffer, std::ptrdiff_t rowStep) {
    LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || buffer == nullptr) return;
    const LoadWeights w = WeightsFor(s);
    const std::size_t cols = Count(s.ImageWidth);
    for (int y = 0; y < s.ImageHeight; ++y) {
        const std::uint8_t* src = buffer + y * rowStep;
        std::uint16_t* dst = ImageRow(s, *slot, y);
        if (w.on()) {
            WeightedRow<3>(src, dst, cols, static_cast<std::size_t>(y), w, 3);
        } else {
            for (std::size_t x = 0; x < cols; ++x)
                for (int c = 0; c < 3; ++c) dst[x * 4 + c] = static_cast<std::uint16_t>(src[x * 3 + c] << 8);
        }
    }
}

void LoadRGBA32LayerCompressed(EngineState& s, const std::uint8_t* data, int dataLength, int layer) {
    LayerSlot* slot = SlotOrNone(s, layer);
    if (slot == nullptr || !slot->HasPlane() || data == nullptr || dataLength <= 0) return;
    try {
        // The expected size comes from the slot's own width and height, four bytes per pixel, and
        // not from the image's.
        const std::size_t n = Count(slot->Width) * Count(slot->Height) * 4;
        auto buffer = kit::Buffer<std::uint8_t>::Allocate(n);
        const kit::InflateResult r = kit::InflateBuffer(data, Count(dataLength), buffer.data(), n);
        // Data that does not fill the whole layer is refused rather than loaded in part, so
        // a damaged block never overwrites a layer with a mix of picture and zeros.
        if (r.produced != n) {
            SetLastError(s, "LoadRGBA32LayerCompressed Excpt");
            return;
        }
        // The decompressed rows are packed, hence a step of Width * 4 bytes. The final 0 turns
        // weighting off, so the block replaces the layer whatever the mask or texture.
        LoadRGBA32Layer(s, buffer.data(), static_cast<std::ptrdiff_t>(Count(slot->Width)) * 4, layer, slot->Width,
                        slot->Height, 0);
    } catch (...) {
        SetLastError(s, "LoadRGBA32LayerCompressed Excpt");
    }
}

void GetRGBA64Layer(EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int layer) {
    LayerSlot* slot = SlotOrNone(s, layer);
    // An image of no pixels has nothing to copy (and its plane no array to copy from).
    if (slot == nullptr || buffer == nullptr || !PlaneCoversImage(s, *slot) || s.ImagePixels() == 0) return;
    const std::size_t bytes = Count(s.ImageWidth) * 8;
    // When the host rows are packed, the whole plane goes out in one copy. This relies on the
    // layer's rows following each other without gaps as well.
    if (rowStep == static_cast<std::ptrdiff_t>(bytes)) {
        std::memcpy(buffer, slot->Pixels.data(), bytes * Count(s.ImageHeight));
        return;
    }
    for (int y = 0; y < s.ImageHeight; ++y) std::memcpy(buffer + y * rowStep, ImageRow(s, *slot, y), bytes);
}

void GetRGBA32Layer(EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int layer) {
    LayerSlot* slot = SlotOrNone(s, layer);
    if (slot == nullptr || buffer == nullptr || !PlaneCoversImage(s, *slot)) return;
    const std::size_t values = Count(s.ImageWidth) * 4;
    if (rowStep == static_cast<std::ptrdiff_t>(values)) {
        HighBytes(slot->Pixels.data(), buffer, values * Count(s.ImageHeight));
        return;
    }
    // With any other step the rows are written one at a time, leaving the host's padding bytes
    // untouched.
    for (int y = 0; y < s.ImageHeight; ++y) HighBytes(ImageRow(s, *slot, y), buffer + y * rowStep, values);
}

void GetRGB24(EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep) {
    LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || buffer == nullptr) return;
    for (int y = 0; y < s.ImageHeight; ++y)
        HighBytesRGB(ImageRow(s, *slot, y), buffer + y * rowStep, Count(s.ImageWidth));
}

int GetRGBA32LayerCompressed(EngineState& s, std::uint8_t* output, int outputCapacity, int layer) {
    LayerSlot* slot = SlotOrNone(s, layer);
    if (slot == nullptr || !slot->HasPlane() || output == nullptr || outputCapacity <= 0) return 0;
    if (!PlaneCoversImage(s, *slot)) return 0;
    try {
        // The block holds the image area at 8 bits per channel, read through GetRGBA32Layer with a
        // packed step.
        const std::size_t n = s.ImagePixels() * 4;
        auto buffer = kit::Buffer<std::uint8_t>::Allocate(n);
        GetRGBA32Layer(s, buffer.data(), static_cast<std::ptrdiff_t>(Count(s.ImageWidth)) * 4, layer);
        return static_cast<int>(kit::DeflateBuffer(buffer.data(), n, output, Count(outputCapacity)));
    } catch (...) {
        SetLastError(s, "GetRGBA32Layer Excpt");
        return 0;
    }
}

// Gives the stored 16-bit value without reducing it to a byte. A position outside the image gives
// 0, which is also a possible channel value.
int GetChannel64(EngineState& s, int x, int y, int channel) {
    LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || x < 0 || y < 0 || x >= s.ImageWidth || y >= s.ImageHeight) return 0;
    return ImageRow(s, *slot, y)[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(channel)];
}

int ColorAt(const EngineState& s, int x, int y, const std::uint16_t* plane) {
    if (plane == nullptr || s.ImageWidth <= 0 || s.ImageHeight <= 0) return kNoColor;
    // Positions outside the image take the colour of the nearest edge pixel instead of being
    // refused.
    x = std::clamp(x, 0, s.ImageWidth - 1);
    y = std::clamp(y, 0, s.ImageHeight - 1);
    const std::uint16_t* p = plane + static_cast<std::size_t>(y) * Count(s.RowLength) + static_cast<std::size_t>(x) * 4;
    // Alpha below 256 has a high byte of 0 and counts as no colour, even if the colour channels
    // hold something.
    if ((p[3] >> 8) == 0) return kNoColor;
    // Red ends up in the highest of the three bytes: 0xFF00, 0x8000, 0x4000 gives 0xFF8040.
    return ((p[0] >> 8) << 16) | ((p[1] >> 8) << 8) | (p[2] >> 8);
}

int ColorAtLayer(EngineState& s, int x, int y, int layer) {
    LayerSlot* slot = SlotOrNone(s, layer);
    // ColorAt checks only that the plane pointer is not null, so the plane's size has to be
    // settled before the call.
    if (slot == nullptr || !PlaneCoversImage(s, *slot)) return kNoColor;
    return ColorAt(s, x, y, slot->Pixels.data());
}

int ColorAtSurface(EngineState& s, int x, int y) {
    LayerSlot* slot = CurrentImageSlot(s);
    return slot == nullptr ? kNoColor : ColorAt(s, x, y, slot->Pixels.data());
}

int ColorAtUnderLayer(EngineState& s, int x, int y) {
    // The size is counted in 16-bit values, four per pixel.
    if (s.undo.BackBuffer.Pixels.size() < s.ImagePixels() * 4) return kNoColor;
    return ColorAt(s, x, y, s.undo.BackBuffer.Pixels.data());
}

// The undo entry is only tested for presence; the colour itself is read from the back buffer.
int ColorAtHistory(EngineState& s, int x, int y) {
    const UndoState& u = s.undo;
    // As unsigned, a position of -1 becomes the largest value and fails the upper bounds, so no
    // separate test for negatives is needed.
    const auto p = static_cast<unsigned>(u.UndoPosition);
    if (p >= static_cast<unsigned>(u.UndoLevels) || p >= static_cast<unsigned>(kUndoEntries) || !u.UndoTable[p].Pixels)
        return 0;
    return ColorAtUnderLayer(s, x, y);
}

int ColorAtTrace(EngineState& s, int x, int y) {
    LayerSlot& trace = s.layers.Layers[static_cast<std::size_t>(s.layers.TraceSlot)];
    // Without a usable tracing plane the answer is 0, whereas ColorAtLayer answers kNoColor in the
    // same case.
    if (!PlaneCoversImage(s, trace)) return 0;
    return ColorAt(s, x, y, trace.Pixels.data());
}

void Clear(EngineState& s, int red, int green, int blue, int alpha) {
    LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr) return;
    // Levels are given as 0 to 255 and stored in the high byte, so an alpha of 255 becomes 0xFF00,
    // not the 0xFFFF that LoadBGR writes.
    const std::uint16_t v[4] = {static_cast<std::uint16_t>(red << 8), static_cast<std::uint16_t>(green << 8),
                                static_cast<std::uint16_t>(blue << 8), static_cast<std::uint16_t>(alpha << 8)};
    std::uint16_t* p = slot->Pixels.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) p[i * 4 + static_cast<std::size_t>(c)] = v[c];
}

// Fills a host buffer of the image's size, not a layer. The levels are already 16-bit and are
// stored unshifted.
void ClearRGBA64(const EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int red, int green, int blue,
                 int alpha) {
    if (buffer == nullptr) return;
    const std::uint16_t v[4] = {static_cast<std::uint16_t>(red), static_cast<std::uint16_t>(green),
                                static_cast<std::uint16_t>(blue), static_cast<std::uint16_t>(alpha)};
    for (int y = 0; y < s.ImageHeight; ++y) {
        std::uint8_t* row = buffer + y * rowStep;
        // Copying bytes lets the host's rows start at any address, where a 16-bit store would need
        // alignment.
        for (std::size_t x = 0; x < Count(s.ImageWidth); ++x) std::memcpy(row + x * 8, v, 8);
    }
}

void ClearRGBA32(const EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int red, int green, int blue,
                 int alpha) {
    if (buffer == nullptr) return;
    const std::uint8_t v[4] = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                               static_cast<std::uint8_t>(blue), static_cast<std::uint8_t>(alpha)};
    for (int y = 0; y < s.ImageHeight; ++y) {
        std::uint8_t* row = buffer + y * rowStep;
        for (std::size_t x = 0; x < Count(s.ImageWidth); ++x) std::memcpy(row + x * 4, v, 4);
    }
}

namespace {

// Host RGBA64 rows may sit at any byte address; they are read through memcpy.
void HighBytesUnaligned(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels, bool keepAlpha) {
    // The stride sets both the output spacing and the number of channels copied, so a stride of 3
    // stops before alpha.
    const std::size_t outStride = keepAlpha ? 4 : 3;
    for (std::size_t i = 0; i < pixels; ++i) {
        std::uint16_t p[4];
        std::memcpy(p, in + i * 8, 8);
        for (std::size_t c = 0; c < outStride; ++c) out[i * outStride + c] = static_cast<std::uint8_t>(p[c] >> 8);
    }
}

}  // namespace

void RGBA32FromRGBA64(const EngineState& s, std::uint8_t* out, std::ptrdiff_t outStep, const std::uint8_t* in,
                      std::ptrdiff_t inStep) {
    if (out == nullptr || in == nullptr) return;
    for (int y = 0; y < s.ImageHeight; ++y)
        HighBytesUnaligned(in + y * inStep, out + y * outStep, Count(s.ImageWidth), true);
}

void RGB24FromRGBA64(const EngineState& s, std::uint8_t* out, std::ptrdiff_t outStep, const std::uint8_t* in,
                     std::ptrdiff_t inStep) {
    if (out == nullptr || in == nullptr) return;
    for (int y = 0; y < s.ImageHeight; ++y)
        HighBytesUnaligned(in + y * inStep, out + y * outStep, Count(s.ImageWidth), false);
}

// Copies a rectangle out of a larger RGBA64 picture into rows without padding. An outBytesPerPixel
// of 4 keeps the alpha and 3 drops it. The rectangle is not clipped, so it has to lie within the
// input.
void RGBA64RectToPacked(const std::uint16_t* in, int x, int y, int width, int height, int inputRowPixels,
                        std::uint8_t* out, int outBytesPerPixel) {
    if (in == nullptr || out == nullptr || width <= 0 || height <= 0) return;
    const std::size_t w = Count(width);
    for (int r = 0; r < height; ++r) {
        // The input row length is in pixels of 8 bytes: with 100 pixels a row, x = 5 and y = 2,
        // the first pixel lies (2 * 100 + 5) * 8 = 1640 bytes in.
        const std::uint8_t* src =
            reinterpret_cast<const std::uint8_t*>(in) + ((static_cast<std::ptrdiff_t>(y) + r) * inputRowPixels + x) * 8;
        HighBytesUnaligned(src, out + static_cast<std::size_t>(r) * w * Count(outBytesPerPixel), w,
                           outBytesPerPixel == 4);
    }
}

void SetPixelRGB24(const EngineState& s, std::uint8_t* buffer, std::ptrdiff_t rowStep, int x, int y, int red, int green,
                   int blue) {
    if (buffer == nullptr || x < 0 || y < 0 || x >= s.ImageWidth || y >= s.ImageHeight) return;
    std::uint8_t* p = buffer + y * rowStep + static_cast<std::ptrdiff_t>(x) * 3;
    // Colours arrive as 16-bit levels and keep their high byte, so 0xFF00 is written as 255.
    p[0] = static_cast<std::uint8_t>((red >> 8) & 0xFF);
    p[1] = static_cast<std::uint8_t>((green >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>((blue >> 8) & 0xFF);
}

void ConvertRGBA32ToRGBA64(const std::uint8_t* in, std::uint16_t* out, int width, int rows) {
    if (in == nullptr || out == nullptr) return;
    // All rows are converted as one packed run. The row kernels take restrict pointers, so input
    // and output must not overlap.
    ExpandBytes(in, out, Count(width) * Count(rows) * 4);
}

void ConvertRGBA64ToRGBA32(const std::uint16_t* in, std::uint8_t* out, int width, int rows) {
    if (in == nullptr || out == nullptr) return;
    HighBytes(in, out, Count(width) * Count(rows) * 4);
}

void SetAlphaRGBA32(std::uint8_t* buffer, int width, int height, int alpha) {
    if (buffer == nullptr) return;
    const std::size_t n = Count(width) * Count(height);
    for (std::size_t i = 0; i < n; ++i) buffer[i * 4 + 3] = static_cast<std::uint8_t>(alpha);
}

// Works on a packed buffer of the image's size and changes nothing but its alpha bytes. MaskActive
// is not consulted: a mask plane that is large enough is applied even while the mask is switched
// off.
void ApplyMaskToAlpha(const EngineState& s, std::uint8_t* rgba) {
    if (rgba == nullptr || !s.mask.MaskPlane.present() || s.mask.MaskPlane.size() < s.ImagePixels()) return;
    const std::uint16_t* m = s.mask.MaskPlane.data();
    const std::size_t n = s.ImagePixels();
    for (std::size_t i = 0; i < n; ++i) rgba[i * 4 + 3] = MaskedAlpha(m[i], rgba[i * 4 + 3]);
}

}  // namespace orv
