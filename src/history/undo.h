// Undo and redo of rectangular pieces of single layers, with the matching piece of the mask,
// against a back buffer that holds the current layer and the mask as they were before the
// latest change. Bounded by a number of levels (at most 500) and by a memory budget in KB.
#pragma once

#include "engine/engine_state.h"

namespace orv {

inline constexpr int kMaxUndoLevels = kUndoEntries;

// The DirtyRect that marks "nothing changed yet".
Rect ResetDirtyRect(const EngineState& s);

void SaveUndoBackBuffer(EngineState& s, int layer);
// Empties the history and snapshots the current layer; it only releases and copies, so it
// cannot fail.
void ClearUndo(EngineState& s);
// Releases both copies of every entry, keeping the records (flag = MaskActive, rectangle 0).
void ReleaseUndoEntries(EngineState& s);

int SetUndoMB(EngineState& s, int megabytes);
int SetUndoLevels(EngineState& s, int levels);
// Turns DirtyRect into a new entry. A block that cannot be allocated is absorbed by the
// eviction; when no entry can be made, "SaveUndo no rgba" is recorded.
void SaveUndoBuffer(EngineState& s);
void Undo(EngineState& s);
void Redo(EngineState& s);
int CanUndo(const EngineState& s);
int CanRedo(const EngineState& s);

}  // namespace orv
