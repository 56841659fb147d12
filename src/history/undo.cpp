#include "history/undo.h"

#include <climits>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/error.h"
#include "kit/block_copy.h"
#include "layers/layer_table.h"
#include "os/memory_status.h"

namespace orv {

namespace {

int ClampToInt(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

long long AreaWidth(const Rect& r) { return static_cast<long long>(r.X1) - r.X0 + 1; }
long long AreaHeight(const Rect& r) { return static_cast<long long>(r.Y1) - r.Y0 + 1; }

long long EntryKB(const Rect& r, long long bytesPerPixel) {
    return bytesPerPixel * AreaWidth(r) * AreaHeight(r) / 1024;
}

bool BackBufferReady(const EngineState& s) {
    return s.undo.BackBuffer.Pixels.size() >= s.ImagePixels() * 4 && s.undo.BackBuffer.Mask.size() >= s.ImagePixels() &&
        s.mask.MaskPlane.size() >= s.ImagePixels();
}

// Image-sized planes as kit views.
kit::ImageView PixelView(const EngineState& s, std::uint16_t* plane) {
    return {reinterpret_cast<std::uint8_t*>(plane), s.ImageWidth, s.ImageHeight, 8,
            static_cast<std::ptrdiff_t>(s.ImageWidth) * 8};
}
kit::ImageView MaskView(const EngineState& s, std::uint16_t* plane) {
    return {reinterpret_cast<std::uint8_t*>(plane), s.ImageWidth, s.ImageHeight, 2,
            static_cast<std::ptrdiff_t>(s.ImageWidth) * 2};
}
kit::ImageView EntryView(UndoEntry& e, int bytesPerPixel) {
    const int w = e.Area.X1 - e.Area.X0 + 1, h = e.Area.Y1 - e.Area.Y0 + 1;
    std::uint16_t* p = bytesPerPixel == 8 ? e.Pixels.data() : e.Mask.data();
    return {reinterpret_cast<std::uint8_t*>(p), w, h, bytesPerPixel, static_cast<std::ptrdiff_t>(w) * bytesPerPixel};
}

struct EntryBlocks {
    kit::Buffer<std::uint16_t> pixels, mask;
};

// Resets an entry (flag, rectangle 0), taking what it held off UndoMemoryKB when `account`;
// hands its blocks back so that a caller may reuse them (dropping them frees them).
EntryBlocks ReleaseEntry(EngineState& s, UndoEntry& e, std::uint8_t flag, bool account) {
    if (account && e.Pixels) {
        s.undo.UndoMemoryKB = ClampToInt(s.undo.UndoMemoryKB - EntryKB(e.Area, 10));
        if (s.undo.UndoMemoryKB < 0) s.undo.UndoMemoryKB = 0;
    }
    EntryBlocks blocks{std::move(e.Pixels), std::move(e.Mask)};
    e.MaskFlag = flag;
    e.Area = Rect{};
    return blocks;
}

int Levels(const EngineState& s) {
    const int l = s.undo.UndoLevels;
    return l < 0 ? 0 : l > kUndoEntries ? kUndoEntries : l;
}

long long AutoBudgetKB() {
    const os::MemoryStatus m = os::ReadMemoryStatus();
    const std::uint64_t freeBytes =
        m.availablePhysical > m.availablePageFile ? m.availablePhysical : m.availablePageFile;
    return static_cast<long long>(0.75 * static_cast<double>(freeBytes >> 10));
}

// Exchanges entry e with its rectangle of the layer and the mask: layer <- entry,
// entry <- back buffer, back buffer <- layer.
void SwapEntry(EngineState& s, UndoEntry& e, LayerSlot& slot) {
    const int x = e.Area.X0, y = e.Area.Y0;
    const kit::ImageView entry = EntryView(e, 8);
    const kit::ImageView layer = PixelView(s, slot.Pixels.data());
    const kit::ImageView back = PixelView(s, s.undo.BackBuffer.Pixels.data());
    kit::CopyRect(layer, x, y, entry, 0, 0, entry.width, entry.height);
    kit::CopyRect(entry, 0, 0, back, x, y, entry.width, entry.height);
    kit::CopyRect(back, x, y, layer, x, y, entry.width, entry.height);
    if (!e.Mask) return;
    const kit::ImageView entryMask = EntryView(e, 2);
    const kit::ImageView mask = MaskView(s, s.mask.MaskPlane.data());
    const kit::ImageView backMask = MaskView(s, s.undo.BackBuffer.Mask.data());
    kit::CopyRect(mask, x, y, entryMask, 0, 0, entryMask.width, entryMask.height);
    kit::CopyRect(entryMask, 0, 0, backMask, x, y, entryMask.width, entryMask.height);
    kit::CopyRect(backMask, x, y, mask, x, y, entryMask.width, entryMask.height);
}

// Applies entry p (undo and redo alike). An entry whose layer no longer holds a plane of the
// image's size is not applied.
bool ApplyEntry(EngineState& s, int p) {
    UndoState& u = s.undo;
    UndoEntry& e = u.UndoTable[static_cast<std::size_t>(p)];
    const int layer = u.EntryLayer[static_cast<std::size_t>(p)];
    LayerSlot* target = SlotOrNone(s, layer);
    if (target == nullptr || !PlaneCoversImage(s, *target) || !BackBufferReady(s)) return false;
    if (s.layers.CurrentLayer != layer) SetLayer(s, layer);
    SwapEntry(s, e, *target);
    return true;
}

}  // namespace

Rect ResetDirtyRect(const EngineState& s) { return Rect{s.ImageWidth - 1, s.ImageHeight - 1, 0, 0}; }

void SaveUndoBackBuffer(EngineState& s, int layer) {
    LayerSlot* slot = SlotOrNone(s, layer);
    const std::size_t n = s.ImagePixels();
    if (slot != nullptr && PlaneCoversImage(s, *slot) && s.undo.BackBuffer.Pixels.size() >= n * 4 && n != 0)
        std::memcpy(s.undo.BackBuffer.Pixels.data(), slot->Pixels.data(), n * 8);
    if (s.mask.MaskPlane.size() >= n && s.undo.BackBuffer.Mask.size() >= n && n != 0)
        std::memcpy(s.undo.BackBuffer.Mask.data(), s.mask.MaskPlane.data(), n * 2);
}

void ReleaseUndoEntries(EngineState& s) {
    for (auto& e : s.undo.UndoTable) ReleaseEntry(s, e, s.mask.MaskActive, false);
}

void ClearUndo(EngineState& s) {
    s.undo.DirtyRect = ResetDirtyRect(s);
    s.undo.UndoPosition = 0;
    ReleaseUndoEntries(s);
    s.undo.UndoMemoryKB = static_cast<int>(s.ImagePixels() * 10 / 1024);
    SaveUndoBackBuffer(s, s.layers.CurrentLayer);
}

int SetUndoMB(EngineState& s, int megabytes) {
    if (megabytes != 0) {
        s.undo.UndoAutoLimit = 0;
        s.undo.UndoLimitKB = ClampToInt(static_cast<long long>(megabytes) * 1024);
    } else {
        s.undo.UndoAutoLimit = 1;
        s.undo.UndoLimitKB = ClampToInt(AutoBudgetKB());
    }
    return s.undo.UndoLimitKB;
}

int SetUndoLevels(EngineState& s, int levels) {
    ClearUndo(s);
    s.undo.UndoLevels = levels > kMaxUndoLevels ? kMaxUndoLevels : levels;
    return s.undo.UndoLevels;
}

namespace {

// Drops the entries that Redo would have applied again; the older ones move up to entry 0.
void DropRedoEntries(EngineState& s, int levels) {
    UndoState& u = s.undo;
    if (u.UndoPosition <= 0) return;
    const int p = u.UndoPosition > levels ? levels : u.UndoPosition;
    for (int i = 0; i < p; ++i) ReleaseEntry(s, u.UndoTable[static_cast<std::size_t>(i)], s.mask.MaskActive, true);
    for (int i = p; i < levels; ++i) {
        u.UndoTable[static_cast<std::size_t>(i - p)] = std::move(u.UndoTable[static_cast<std::size_t>(i)]);
        u.EntryLayer[static_cast<std::size_t>(i - p)] = u.EntryLayer[static_cast<std::size_t>(i)];
    }
    for (int i = levels - p; i < levels; ++i) {
        u.UndoTable[static_cast<std::size_t>(i)] = UndoEntry{};
        u.EntryLayer[static_cast<std::size_t>(i)] = 0;
    }
    u.UndoPosition = 0;
}

// The rectangle the new entry keeps: DirtyRect, or the whole image when nothing marked it
// (DirtyRect then says so too), cut to the image. None when no pixel of it is left.
std::optional<Rect> EntryArea(EngineState& s) {
    Rect r = s.undo.DirtyRect;
    if (r.X0 >= r.X1 || r.Y0 >= r.Y1) {
        r = Rect{0, 0, s.ImageWidth - 1, s.ImageHeight - 1};
        s.undo.DirtyRect = r;
    }
    if (r.X0 < 0) r.X0 = 0;
    if (r.Y0 < 0) r.Y0 = 0;
    if (r.X1 > s.ImageWidth - 1) r.X1 = s.ImageWidth - 1;
    if (r.Y1 > s.ImageHeight - 1) r.Y1 = s.ImageHeight - 1;
    if (AreaWidth(r) < 1 || AreaHeight(r) < 1) return std::nullopt;
    return r;
}

// Evicts entries from the oldest end until the new entry fits the budget, then allocates its
// two blocks; a mask block that cannot be had leaves the entry without one. Blocks of an
// evicted entry that have the size needed are taken over instead of being freed and allocated
// again: the same memory, already mapped. No pixel block when nothing fits.
EntryBlocks MakeRoomForEntry(EngineState& s, int levels, const Rect& area) {
    UndoState& u = s.undo;
    const long long pixelCount = AreaWidth(area) * AreaHeight(area);
    const std::size_t pixelValues = static_cast<std::size_t>(pixelCount) * 4,
                      maskValues = static_cast<std::size_t>(pixelCount);
    EntryBlocks made, spare;
    const auto obtain = [](kit::Buffer<std::uint16_t>& reusable, std::size_t values) {
        if (reusable.present() && reusable.size() == values) return std::move(reusable);
        reusable.reset();
        return kit::Buffer<std::uint16_t>::Allocate(values);
    };
    for (int i = levels - 1; i >= 0; --i) {
        UndoEntry& e = u.UndoTable[static_cast<std::size_t>(i)];
        if (e.Pixels) {
            EntryBlocks old = ReleaseEntry(s, e, 0, true);
            if (old.pixels.size() == pixelValues) spare.pixels = std::move(old.pixels);
            if (old.mask.size() == maskValues) spare.mask = std::move(old.mask);
        }
        if (u.UndoMemoryKB + pixelCount * 10 / 1024 < u.UndoLimitKB) {
            try {
                made.pixels = obtain(spare.pixels, pixelValues);
            } catch (const std::bad_alloc&) {
                continue;
            }
            u.UndoMemoryKB = ClampToInt(u.UndoMemoryKB + pixelCount * 8 / 1024);
            try {
                made.mask = obtain(spare.mask, maskValues);
                u.UndoMemoryKB = ClampToInt(u.UndoMemoryKB + pixelCount * 2 / 1024);
            } catch (const std::bad_alloc&) {
                // The entry goes on without its mask block.
            }
            break;
        }
    }
    return made;
}

// Moves every entry one place towards the oldest end and makes entry 0 the new one, of the
// current layer.
UndoEntry& PushEntry(EngineState& s, int levels, EntryBlocks blocks, const Rect& area) {
    UndoState& u = s.undo;
    for (int i = levels - 1; i > 0; --i) {
        u.UndoTable[static_cast<std::size_t>(i)] = std::move(u.UndoTable[static_cast<std::size_t>(i - 1)]);
        u.EntryLayer[static_cast<std::size_t>(i)] = u.EntryLayer[static_cast<std::size_t>(i - 1)];
    }
    UndoEntry& e = u.UndoTable[0];
    e.Pixels = std::move(blocks.pixels);
    e.Mask = std::move(blocks.mask);
    e.MaskFlag = s.mask.MaskActive;
    e.Area = area;
    u.EntryLayer[0] = s.layers.CurrentLayer;
    return e;
}

// Moves the rectangle's former state from the back buffer into the entry and brings the back
// buffer up to date with the layer and the mask. For the whole image the entry's former state
// is the back buffer itself: the two blocks change places and only the present state is copied.
void KeepFormerState(EngineState& s, UndoEntry& e, LayerSlot& slot) {
    UndoState& u = s.undo;
    const int x = e.Area.X0, y = e.Area.Y0;
    const bool wholeImage =
        x == 0 && y == 0 && AreaWidth(e.Area) == s.ImageWidth && AreaHeight(e.Area) == s.ImageHeight;
    if (wholeImage) {
        const std::size_t n = s.ImagePixels();
        std::swap(e.Pixels, u.BackBuffer.Pixels);
        std::memcpy(u.BackBuffer.Pixels.data(), slot.Pixels.data(), n * 8);
        if (e.Mask) std::swap(e.Mask, u.BackBuffer.Mask);
        std::memcpy(u.BackBuffer.Mask.data(), s.mask.MaskPlane.data(), n * 2);
        return;
    }
    const kit::ImageView entry = EntryView(e, 8);
    const kit::ImageView layer = PixelView(s, slot.Pixels.data());
    const kit::ImageView back = PixelView(s, u.BackBuffer.Pixels.data());
    kit::CopyRect(entry, 0, 0, back, x, y, entry.width, entry.height);
    kit::CopyRect(back, x, y, layer, x, y, entry.width, entry.height);
    const kit::ImageView maskPlane = MaskView(s, s.mask.MaskPlane.data());
    const kit::ImageView backMask = MaskView(s, u.BackBuffer.Mask.data());
    if (e.Mask) kit::CopyRect(EntryView(e, 2), 0, 0, backMask, x, y, entry.width, entry.height);
    kit::CopyRect(backMask, x, y, maskPlane, x, y, entry.width, entry.height);
}

}  // namespace

void SaveUndoBuffer(EngineState& s) {
    const int levels = Levels(s);
    LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || !BackBufferReady(s)) {
        // Nothing to take a copy from: the history stays as it is.
        SetLastError(s, TextOf(DepartingText::SaveUndoNoEntry));
        return;
    }
    DropRedoEntries(s, levels);
    const std::optional<Rect> area = EntryArea(s);
    if (!area) return;
    // A budget from free memory: the history may grow by three quarters of it.
    if (s.undo.UndoAutoLimit != 0) s.undo.UndoLimitKB = ClampToInt(AutoBudgetKB() + s.undo.UndoMemoryKB);
    EntryBlocks blocks = MakeRoomForEntry(s, levels, *area);
    if (!blocks.pixels) {
        SetLastError(s, TextOf(DepartingText::SaveUndoNoEntry));
        return;
    }
    UndoEntry& e = PushEntry(s, levels, std::move(blocks), *area);
    KeepFormerState(s, e, *slot);
    s.undo.DirtyRect = ResetDirtyRect(s);
}

void Undo(EngineState& s) {
    UndoState& u = s.undo;
    const int p = u.UndoPosition;
    if (p < 0 || p >= Levels(s) || !u.UndoTable[static_cast<std::size_t>(p)].Pixels) return;
    if (ApplyEntry(s, p)) u.UndoPosition = p + 1;
}

void Redo(EngineState& s) {
    UndoState& u = s.undo;
    if (u.UndoPosition <= 0) return;
    const int p = u.UndoPosition - 1;
    if (p >= Levels(s) || !u.UndoTable[static_cast<std::size_t>(p)].Pixels) return;
    if (ApplyEntry(s, p)) u.UndoPosition = p;
}

int CanUndo(const EngineState& s) {
    const auto p = static_cast<unsigned>(s.undo.UndoPosition);
    return p < static_cast<unsigned>(s.undo.UndoLevels) && p < static_cast<unsigned>(kUndoEntries) &&
            s.undo.UndoTable[p].Pixels
        ? 1
        : 0;
}

int CanRedo(const EngineState& s) { return s.undo.UndoPosition != 0 ? 1 : 0; }

}  // namespace orv
