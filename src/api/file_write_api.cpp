// Exports: file writing by extension, thumbnails and web pictures.
#include "orvcore.h"

#include "api/engine_instance.h"
#include "exchange/file_write.h"
#include "exchange/preview.h"

using orv::api::Guarded;

extern "C" {

// Writes host pictures to files and makes thumbnails and web pictures from one path to another.
// The work takes its input from the arguments alone and is handed no engine; the engine comes in
// only when Guarded records a failure. The two writers pass on the integer they get, or 0 after an
// exception.
ORV_EXPORT int32_t ORV_CALL ORV_WriteToFileRGB24(const uint8_t* rgb, int32_t width, int32_t height, const char* path,
                                                 const char* extension, int32_t dpi) {
    return Guarded(ORV_EXCPT(WriteToFileRGB24), 0,
                   [&] { return orv::WriteToFileRGB24(rgb, width, height, path, extension, dpi); });
}

ORV_EXPORT int32_t ORV_CALL ORV_WriteToFileRGBA32(const uint8_t* rgba, int32_t width, int32_t height, const char* path,
                                                  const char* extension, int32_t dpi) {
    return Guarded(ORV_EXCPT(WriteToFileRGBA32), 0,
                   [&] { return orv::WriteToFileRGBA32(rgba, width, height, path, extension, dpi); });
}

ORV_EXPORT uint8_t ORV_CALL ORV_MakeThumbnail(const char* source, const char* destination) {
    // TextOf needs no qualification because the compiler also looks in namespace orv, where its
    // argument's type lives.
    Guarded(TextOf(orv::DepartingText::MakeThumbnail), [&] { orv::MakeThumbnail(source, destination); });
    // Reached after success and after a caught exception alike, so the value says nothing about
    // the outcome.
    return 0;
}

ORV_EXPORT uint8_t ORV_CALL ORV_MakeWebPic(const char* source, const char* destination, int32_t boxWidth,
                                           int32_t boxHeight) {
    Guarded(ORV_EXCPT(MakeWebPic), [&] { orv::MakeWebPic(source, destination, boxWidth, boxHeight); });
    // As with the thumbnail, 0 is returned on both paths.
    return 0;
}

}  // extern "C"
