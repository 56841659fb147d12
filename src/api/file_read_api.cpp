// Exports: the staging picture and file reading.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "exchange/file_read.h"
#include "exchange/staging.h"

using orv::api::Engine;
using orv::api::Guarded;

extern "C" {

// Reads picture files, either through the engine or into a buffer the host supplies, and lets the
// host query and drop the engine's NewRGBA picture. The width and height queries read NewRGBA
// directly, so they must be called before ORV_DeleteNewRGBA if the old size is wanted.
ORV_EXPORT void ORV_CALL ORV_DeleteNewRGBA(void) {
    Guarded(ORV_EXCPT(DeleteNewRGBA), [&] { orv::DeleteNewRGBA(Engine()); });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetNewRGBAWidth(void) {
    return Guarded(ORV_EXCPT(GetNewRGBAWidth), 0, [&] { return Engine().NewRGBA.width; });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetNewRGBAHeight(void) {
    return Guarded(ORV_EXCPT(GetNewRGBAHeight), 0, [&] { return Engine().NewRGBA.height; });
}

// A 0 means either that the reader answered false or that an exception was caught; only the latter
// makes Guarded record a text.
ORV_EXPORT uint8_t ORV_CALL ORV_ReadFromFile(const char* path) {
    return Guarded(ORV_EXCPT(ReadFromFile), static_cast<uint8_t>(0),
                   [&] { return static_cast<uint8_t>(orv::ReadFromFile(Engine(), path) ? 1 : 0); });
}

ORV_EXPORT int32_t ORV_CALL ORV_ReadFromFileRGB24(uint8_t* rgb, int32_t width, int32_t height, const char* path) {
    // The closing 3 is the byte count of an RGB24 pixel; the RGBA32 export differs only in passing
    // 4.
    return Guarded(ORV_EXCPT(ReadFromFileRGB24), 0,
                   [&] { return orv::ReadFromFileIntoBuffer(Engine(), rgb, width, height, path, 3) ? 1 : 0; });
}

ORV_EXPORT int32_t ORV_CALL ORV_ReadFromFileRGBA32(uint8_t* rgba, int32_t width, int32_t height, const char* path) {
    return Guarded(ORV_EXCPT(ReadFromFileRGBA32), 0,
                   [&] { return orv::ReadFromFileIntoBuffer(Engine(), rgba, width, height, path, 4) ? 1 : 0; });
}

ORV_EXPORT int32_t ORV_CALL ORV_GetDPIFromFile(const char* path) {
    // The fallback is 72 and not 0, so the host gets a usable resolution after an exception but
    // cannot tell it from a file that really has 72 dpi.
    return Guarded(ORV_EXCPT(GetDPIFromFile), 72, [&] { return orv::GetDPIFromFile(path); });
}

}  // extern "C"
