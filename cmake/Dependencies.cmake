# Third-party libraries the engine links. Each family adds its own here:
# ORV_THIRD_PARTY_LIBRARIES for the link, ORV_PKGCONFIG_REQUIRES for orvcore.pc's
# Requires.private, and a find_dependency line in orvcoreConfig.cmake.in.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
# The kit's codecs.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF REQUIRED)

set(ORV_THIRD_PARTY_LIBRARIES ZLIB::ZLIB PNG::PNG JPEG::JPEG TIFF::TIFF GIF::GIF)
set(ORV_PKGCONFIG_REQUIRES zlib libpng libjpeg libtiff-4 libgif)
