// The 8-bit working copy that fills, selections and shapes draw into: SrcBuffer32, made from
// the current layer and loaded back through the mask.
#pragma once

#include "engine/engine_state.h"
#include "kit/image_view.h"

namespace orv {

// Makes SrcBuffer32 from the current layer, as ORV_IPLAllocSrcBuffer32 does (a failed
// allocation records "IPLAllocSrcBuffer32 Excpt" and leaves it none). False, making nothing,
// when there is no current layer whose plane covers the image; false after a failure.
bool MakeWorkingCopy(EngineState& s);

// SrcBuffer32 as a picture of the image's size (empty when it is not there at that size).
kit::ImageView WorkingCopy(EngineState& s);

// Loads the whole working copy into the current layer through the mask (the mask-weighted
// load), within the image and the layer.
void WriteBackWorkingCopy(EngineState& s);

void FreeWorkingCopy(EngineState& s);

// Frees the working copy when it leaves scope, whatever way the operation ends.
class WorkingCopyScope {
  public:
    explicit WorkingCopyScope(EngineState& s) : s_(s) {}
    ~WorkingCopyScope() { FreeWorkingCopy(s_); }
    WorkingCopyScope(const WorkingCopyScope&) = delete;
    WorkingCopyScope& operator=(const WorkingCopyScope&) = delete;

  private:
    EngineState& s_;
};

}  // namespace orv
