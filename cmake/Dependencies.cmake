# Third-party libraries the engine links. Each family adds its own here:
# ORV_THIRD_PARTY_LIBRARIES for the link, ORV_PKGCONFIG_REQUIRES for orvcore.pc's
# Requires.private, and a find_dependency line in orvcoreConfig.cmake.in.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)

set(ORV_THIRD_PARTY_LIBRARIES ZLIB::ZLIB)
set(ORV_PKGCONFIG_REQUIRES zlib)
