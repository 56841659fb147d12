// Exports: undo and redo.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "history/undo.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT int32_t ORV_CALL ORV_SetUndoMB(int32_t megabytes) {
    return Guarded("SetUndoMB Excpt", 0, [&] { return orv::SetUndoMB(Engine(), megabytes); });
}

ORV_EXPORT int32_t ORV_CALL ORV_SetUndoLevels(int32_t levels) {
    return Guarded("SetUndoLevels Excpt", 0, [&] { return orv::SetUndoLevels(Engine(), levels); });
}

ORV_EXPORT void ORV_CALL ORV_SaveUndoBackBuffer(int32_t layer) {
    Guarded("SaveUndoBackBuffer Excpt", [&] { orv::SaveUndoBackBuffer(Engine(), layer); });
}

ORV_EXPORT void ORV_CALL ORV_SaveUndoBuffer(void) {
    Guarded("SaveUndoBuf Excpt", [&] { orv::SaveUndoBuffer(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_Undo(void) {
    Guarded("Undo Excpt", [&] { orv::Undo(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_Redo(void) {
    Guarded("Redo Excpt", [&] { orv::Redo(Engine()); });
}

ORV_EXPORT void ORV_CALL ORV_ClearUndo(void) {
    Guarded("ClearUndo Excpt", [&] { orv::ClearUndo(Engine()); });
}

ORV_EXPORT int32_t ORV_CALL ORV_CanUndo(void) {
    return Guarded("CanUndo Excpt", 0, [&] { return orv::CanUndo(Engine()); });
}

ORV_EXPORT int32_t ORV_CALL ORV_CanRedo(void) {
    return Guarded("CanRedo Excpt", 0, [&] { return orv::CanRedo(Engine()); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetTotalUndoMemory(void) {
    return Guarded("GetTotalUndoMemory Excpt", 0, [&] { return Engine().undo.UndoLimitKB / 1024; });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetCurrentUndoMemory(void) {
    return Guarded("GetCurrentUndoMemory Excpt", 0, [&] { return Engine().undo.UndoMemoryKB / 1024; });
}

}  // extern "C"
