// Exports: host utilities (memory figures, system colours, the system directory, renaming a
// file, the script filter). None of them touches the picture.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "os/memory_status.h"
#include "os/system_colours.h"
#include "util/host_utilities.h"
#include "util/lua_filter.h"

using orv::WholeMegabytes;
using orv::api::Engine;
using orv::api::Guarded;
using orv::os::MemoryStatus;
using orv::os::ReadMemoryStatus;

namespace {

// One memory figure, read afresh, in whole megabytes.
int32_t Megabytes(const char* failureText, std::uint64_t MemoryStatus::*figure) noexcept {
    // The member pointer selects which field to return, so the six exports share this one body.
    // Each call takes its own reading, so a total and an available figure fetched one after the
    // other come from different moments and need not agree exactly. The fallback is 0.
    return Guarded(failureText, 0, [&] { return WholeMegabytes(ReadMemoryStatus().*figure); });
}

}  // namespace

extern "C" {

ORV_EXPORT int32_t ORV_CALL ORV_GetTotalPhyMemory(void) {
    return Megabytes(ORV_EXCPT(GetTotalPhyMemory), &MemoryStatus::totalPhysical);
}

ORV_EXPORT int32_t ORV_CALL ORV_GetAvailPhyMemory(void) {
    return Megabytes(ORV_EXCPT(GetAvailPhyMemory), &MemoryStatus::availablePhysical);
}

ORV_EXPORT int32_t ORV_CALL ORV_GetTotalPgMemory(void) {
    return Megabytes(ORV_EXCPT(GetTotalPgMemory), &MemoryStatus::totalPageFile);
}

ORV_EXPORT int32_t ORV_CALL ORV_GetAvailPgMemory(void) {
    return Megabytes(ORV_EXCPT(GetAvailPgMemory), &MemoryStatus::availablePageFile);
}

ORV_EXPORT int32_t ORV_CALL ORV_GetTotalVirMemory(void) {
    return Megabytes(ORV_EXCPT(GetTotalVirMemory), &MemoryStatus::totalVirtual);
}

ORV_EXPORT int32_t ORV_CALL ORV_GetAvailVirMemory(void) {
    return Megabytes(ORV_EXCPT(GetAvailVirMemory), &MemoryStatus::availableVirtual);
}

// The window background is answered with the button face colour, and the window text below with
// the button text colour. Both are read again on each call, so a changed system theme shows up
// without any refresh.
ORV_EXPORT int32_t ORV_CALL ORV_GetWindowBackgroundColor(void) { return orv::os::ReadButtonColours().face; }

ORV_EXPORT int32_t ORV_CALL ORV_GetWindowTextColor(void) { return orv::os::ReadButtonColours().text; }

// The only export here that uses the engine; it passes just the utilities part.
ORV_EXPORT const char* ORV_CALL ORV_GetDirInfo(void) { return orv::GetDirInfo(Engine().utilities); }

ORV_EXPORT int32_t ORV_CALL ORV_RenameFile(const char* oldPath, const char* newPath) {
    // The old path comes first, and the result of orv::RenameFile is returned unchanged.
    return orv::RenameFile(oldPath, newPath);
}

// The parameter only keeps the signature; its value has no effect.
ORV_EXPORT void ORV_CALL ORV_LuaFilter(int32_t /*unused*/) { orv::LuaFilter(); }

}  // extern "C"
