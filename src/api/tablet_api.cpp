// Exports: the pen tablet.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "tablet/tablet.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

ORV_EXPORT int32_t ORV_CALL ORV_InitTablet(void* window) {
    // The tablet exports hand over Engine().tablet alone, so the tablet code is not given layers
    // or tool settings.
    return Guarded(ORV_EXCPT(InitTablet), 0, [&] { return orv::InitTablet(Engine().tablet, window); });
}

ORV_EXPORT int32_t ORV_CALL ORV_SetTabletOrigin(void) {
    return Guarded(ORV_EXCPT(SetTabletOrigin), 0, [&] { return orv::SetTabletOrigin(Engine().tablet); });
}

ORV_EXPORT int32_t ORV_CALL ORV_CloseTablet(void) {
    return Guarded(ORV_EXCPT(CloseTablet), 0, [&] { return orv::CloseTablet(Engine().tablet); });
}

ORV_EXPORT int32_t ORV_CALL ORV_ResetTabletPressure(void) {
    return Guarded(ORV_EXCPT(ResetTabletPressure), 0, [&] { return orv::ResetTabletPressure(Engine().tablet); });
}

ORV_EXPORT int32_t ORV_CALL ORV_ReadTabletPackets(void) {
    return Guarded(ORV_EXCPT(ReadTabletPackets), 0, [&] { return orv::ReadTabletPackets(Engine().tablet); });
}

ORV_EXPORT int32_t ORV_CALL ORV_ReadTabletPressure(uint32_t packet) {
    // This reader and the four after it run without Guarded, so they have no fallback value of
    // their own: the caller gets whatever the orv function returns. The packet number is unsigned,
    // so a host that passes -1 asks for packet 4294967295.
    return orv::ReadTabletPressure(Engine().tablet, packet);
}

ORV_EXPORT int32_t ORV_CALL ORV_IsPacketInvert(uint32_t packet) { return orv::IsPacketInvert(Engine().tablet, packet); }

ORV_EXPORT int32_t ORV_CALL ORV_PacketStatus(uint32_t packet) { return orv::PacketStatus(Engine().tablet, packet); }

ORV_EXPORT int32_t ORV_CALL ORV_ReadTabletX(uint32_t packet) { return orv::ReadTabletX(Engine().tablet, packet); }

ORV_EXPORT int32_t ORV_CALL ORV_ReadTabletY(uint32_t packet) { return orv::ReadTabletY(Engine().tablet, packet); }

}  // extern "C"
