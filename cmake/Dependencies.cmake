# Third-party libraries the engine links. Each family adds its own here:
# ORV_THIRD_PARTY_LIBRARIES for the link, ORV_PKGCONFIG_REQUIRES for orvcore.pc's
# Requires.private (ORV_PKGCONFIG_LIBS_PRIVATE for a library without a pkg-config file), and a
# find_dependency line in orvcoreConfig.cmake.in.
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)
# The picture codecs of the imaging kit.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF REQUIRED)
# Smooth text: FreeType draws the glyphs, fontconfig finds the font a pattern names.
pkg_check_modules(FREETYPE2 REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

set(ORV_THIRD_PARTY_LIBRARIES ZLIB::ZLIB PNG::PNG JPEG::JPEG TIFF::TIFF GIF::GIF PkgConfig::FREETYPE2 PkgConfig::FONTCONFIG)
set(ORV_PKGCONFIG_REQUIRES zlib libpng libjpeg libtiff-4 libgif freetype2 fontconfig)

# The clipboard and the screen on Linux: X11 through xcb. The thread that keeps a copied
# picture on offer needs the thread library.
if(LINUX)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
  list(APPEND ORV_THIRD_PARTY_LIBRARIES PkgConfig::XCB)
  list(APPEND ORV_PKGCONFIG_REQUIRES xcb)
endif()
find_package(Threads REQUIRED)
list(APPEND ORV_THIRD_PARTY_LIBRARIES Threads::Threads)

# The script filter: Lua 5.1.
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
list(APPEND ORV_THIRD_PARTY_LIBRARIES PkgConfig::LUA51)
list(APPEND ORV_PKGCONFIG_REQUIRES lua5.1)

# Scanners: SANE, whose backends the library loads itself.
pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
# PDF output: libharu, which ships no pkg-config file or CMake package.
if(NOT TARGET libharu::hpdf)
  find_path(ORV_HPDF_INCLUDE_DIR hpdf.h REQUIRED)
  find_library(ORV_HPDF_LIBRARY hpdf REQUIRED)
  add_library(libharu::hpdf UNKNOWN IMPORTED)
  set_target_properties(libharu::hpdf PROPERTIES IMPORTED_LOCATION "${ORV_HPDF_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ORV_HPDF_INCLUDE_DIR}")
endif()
list(APPEND ORV_THIRD_PARTY_LIBRARIES PkgConfig::SANE libharu::hpdf)
list(APPEND ORV_PKGCONFIG_REQUIRES sane-backends)
list(APPEND ORV_PKGCONFIG_LIBS_PRIVATE -lhpdf)
