/*
 * Lends the current layer out as 8-bit pixels: MakeWorkingCopy fills SrcBuffer32, callers draw
 * through the WorkingCopy view, and WriteBackWorkingCopy must load the result before the buffer is
 * freed.
 */
#include "process/working_copy.h"

#include <algorithm>
#include <new>

#include "engine/error.h"
#include "layers/layer_table.h"
#include "layers/transfer.h"
#include "process/processing.h"

namespace orv {

bool MakeWorkingCopy(EngineState& s) {
    if (CurrentImageSlot(s) == nullptr || s.ImagePixels() == 0) return false;
    try {
        AllocSrcBuffer32(s);
    } catch (const std::bad_alloc&) {
        // Covers a throw after the buffer was assigned too, so no half-filled copy stays behind.
        s.processing.SrcBuffer32.reset();
        SetLastError(s, ORV_EXCPT(IPLAllocSrcBuffer32));
        return false;
    }
    return Buffer32Ready(s, s.processing.SrcBuffer32);
}

kit::ImageView WorkingCopy(EngineState& s) { return Picture32(s.processing.SrcBuffer32, s.Size()); }

void WriteBackWorkingCopy(EngineState& s) {
    const LayerSlot* slot = CurrentImageSlot(s);
    if (slot == nullptr || !Buffer32Ready(s, s.processing.SrcBuffer32)) return;
    // The smaller side on each axis bounds the load, while the stride stays the image's.
    LoadRGBA32Layer(s, s.processing.SrcBuffer32.data(), static_cast<std::ptrdiff_t>(s.ImageWidth) * 4,
                    s.layers.CurrentLayer, std::min(slot->Width, s.ImageWidth), std::min(slot->Height, s.ImageHeight),
                    1);
}

void FreeWorkingCopy(EngineState& s) { s.processing.SrcBuffer32.reset(); }

}  // namespace orv
