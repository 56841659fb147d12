# Third-party libraries the engine links. Each family adds its own here, for Linux and for
# Windows: ORV_THIRD_PARTY_LIBRARIES for the link, ORV_PKGCONFIG_REQUIRES for orvcore.pc's
# Requires.private (ORV_PKGCONFIG_LIBS_PRIVATE for a library without a pkg-config file), and a
# find_dependency line in orvcoreConfig.cmake.in.
#
# Windows: static archives of the same libraries, built for i686 by scripts/build-win32-deps
# into ORV_WIN32_PREFIX (the toolchain file searches only there and in mingw's own folder)
# and linked into orvcore.dll. There is no fontconfig there: text finds its fonts by name in
# the Windows font folder (src/kit/font_match_win32.cpp). The clipboard, the screen and the
# scanner are Windows services (src/os/*_win32.cpp), which need no library of ours.
if(WIN32 AND NOT ORV_WIN32_PREFIX)
  message(FATAL_ERROR "The Windows build needs ORV_WIN32_PREFIX, the folder that scripts/build-win32-deps "
                      "installs into: use `make win32`")
endif()
if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
endif()

find_package(ZLIB REQUIRED)
# The picture codecs of the imaging kit.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF REQUIRED)
set(ORV_THIRD_PARTY_LIBRARIES ZLIB::ZLIB PNG::PNG JPEG::JPEG TIFF::TIFF GIF::GIF)
set(ORV_PKGCONFIG_REQUIRES zlib libpng libjpeg libtiff-4 libgif)
if(WIN32)
  # A static archive does not name the libraries it needs itself.
  set_property(TARGET TIFF::TIFF APPEND PROPERTY INTERFACE_LINK_LIBRARIES JPEG::JPEG ZLIB::ZLIB)
endif()

# Smooth text: FreeType draws the glyphs; on Linux fontconfig finds the font a pattern names.
if(WIN32)
  find_package(Freetype REQUIRED)
  set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
  list(APPEND ORV_THIRD_PARTY_LIBRARIES Freetype::Freetype)
else()
  pkg_check_modules(FREETYPE2 REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  list(APPEND ORV_THIRD_PARTY_LIBRARIES PkgConfig::FREETYPE2 PkgConfig::FONTCONFIG)
  list(APPEND ORV_PKGCONFIG_REQUIRES freetype2 fontconfig)
endif()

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
if(WIN32)
  find_package(Lua51 REQUIRED)
  add_library(orv_lua51 INTERFACE)
  target_include_directories(orv_lua51 INTERFACE ${LUA_INCLUDE_DIR})
  target_link_libraries(orv_lua51 INTERFACE ${LUA_LIBRARIES})
  list(APPEND ORV_THIRD_PARTY_LIBRARIES orv_lua51)
else()
  pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
  list(APPEND ORV_THIRD_PARTY_LIBRARIES PkgConfig::LUA51)
  list(APPEND ORV_PKGCONFIG_REQUIRES lua5.1)
endif()

# Scanners on Linux: SANE, whose backends the library loads itself.
if(LINUX)
  pkg_check_modules(SANE REQUIRED IMPORTED_TARGET sane-backends)
  list(APPEND ORV_THIRD_PARTY_LIBRARIES PkgConfig::SANE)
  list(APPEND ORV_PKGCONFIG_REQUIRES sane-backends)
endif()
# PDF output: libharu, which ships no pkg-config file or CMake package (its static archive,
# as the Windows build makes it, is libhpdfs).
if(NOT TARGET libharu::hpdf)
  find_path(ORV_HPDF_INCLUDE_DIR hpdf.h REQUIRED)
  find_library(ORV_HPDF_LIBRARY NAMES hpdf hpdfs REQUIRED)
  add_library(libharu::hpdf UNKNOWN IMPORTED)
  set_target_properties(libharu::hpdf PROPERTIES IMPORTED_LOCATION "${ORV_HPDF_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${ORV_HPDF_INCLUDE_DIR}")
  if(WIN32)
    set_property(TARGET libharu::hpdf APPEND PROPERTY INTERFACE_LINK_LIBRARIES PNG::PNG ZLIB::ZLIB)
  endif()
endif()
list(APPEND ORV_THIRD_PARTY_LIBRARIES libharu::hpdf)
list(APPEND ORV_PKGCONFIG_LIBS_PRIVATE -lhpdf)
