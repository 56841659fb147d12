// Exports: undo and redo.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "history/undo.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Gives the host control of the undo store: its limits, the saving of states, stepping back and
// forth, and its memory figures. The history lives in the shared engine, so the calls act on one
// common store. Those that return an integer give 0 after a caught exception, so a 0 alone does
// not show whether the call failed.
ORV_EXPORT int32_t ORV_CALL ORV_SetUndoMB(int32_t megabytes) {
    return Guarded(ORV_EXCPT(SetUndoMB), 0, [&] { return orv::SetUndoMB(Engine(), megabytes); });
}

ORV_EXPORT int32_t ORV_CALL ORV_SetUndoLevels(int32_t levels) {
    return Guarded(ORV_EXCPT(SetUndoLevels), 0, [&] { return orv::SetUndoLevels(Engine(), levels); });
}

ORV_EXPORT void ORV_CALL ORV_SaveUndoBackBuffer(int32_t layer) {
    Guarded(ORV_EXCPT(SaveUndoBackBuffer), [&] { orv::SaveUndoBackBuffer(Engine(), layer); });
}

ORV_EXPORT void ORV_CALL ORV_SaveUndoBuffer(void) {
    Guarded(TextOf(orv::DepartingText::SaveUndoBuffer), [&] { orv::SaveUndoBuffer(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_Undo(void) {
    Guarded(ORV_EXCPT(Undo), [&] { orv::Undo(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_Redo(void) {
    Guarded(ORV_EXCPT(Redo), [&] { orv::Redo(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_ClearUndo(void) {
    Guarded(ORV_EXCPT(ClearUndo), [&] { orv::ClearUndo(Engine()); });
}

ORV_EXPORT int32_t ORV_CALL ORV_CanUndo(void) {
    // The integer from orv::CanUndo is passed on as it is, not reduced to 0 or 1 here.
    return Guarded(ORV_EXCPT(CanUndo), 0, [&] { return orv::CanUndo(Engine()); });
}

ORV_EXPORT int32_t ORV_CALL ORV_CanRedo(void) {
    return Guarded(ORV_EXCPT(CanRedo), 0, [&] { return orv::CanRedo(Engine()); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetTotalUndoMemory(void) {
    // The limit is kept in KB and reported in whole MB, rounded down: 1536 KB gives 1.
    return Guarded(ORV_EXCPT(GetTotalUndoMemory), 0, [&] { return Engine().undo.UndoLimitKB / 1024; });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetCurrentUndoMemory(void) {
    // The same rounding makes small histories vanish: 1000 KB in use reports 0, so a 0 does not
    // prove that the history is empty.
    return Guarded(ORV_EXCPT(GetCurrentUndoMemory), 0, [&] { return Engine().undo.UndoMemoryKB / 1024; });
}

}  // extern "C"
