# Target orv_mingw_syntax: every library source that a 32-bit Windows build compiles (the
# common sources and src/os/*_win32.cpp) goes through the mingw-w64 compiler with
# -fsyntax-only, so that code which only Linux accepts (a POSIX header, a 64-bit `long`, an
# ELF-only attribute) is caught before the Windows build exists. Not part of `all`;
# `make test-mingw-syntax` runs it.
#
# mingw-w64 brings the C and C++ runtime and zlib (libz-mingw-w64-dev), but none of the other
# libraries the engine calls (libpng, libjpeg, libtiff, giflib, FreeType, fontconfig, Lua,
# libharu). For those, the check reads the build machine's own headers through a folder made
# here that holds links to just those headers and their configuration headers, searched after mingw's own
# (-idirafter). Linking single headers, rather than adding /usr/include, keeps glibc's and
# Linux's headers out of sight: a source that includes <dlfcn.h> or <sys/mman.h> still fails.
# The configuration headers (jconfig.h, tiffconf.h, pnglibconf.h, luaconf.h, FreeType's) describe
# the x86-64 Linux builds of those libraries; they are consistent C declarations, so our calls
# into those interfaces are checked, not the Windows builds' type sizes. A new third-party
# header the library includes is added to the list below.
set(ORV_MINGW_CXX_NAME i686-w64-mingw32-g++-posix)
find_program(ORV_MINGW_CXX ${ORV_MINGW_CXX_NAME})

if(NOT ORV_MINGW_CXX)
  add_custom_target(orv_mingw_syntax
    COMMAND ${CMAKE_COMMAND} -E echo "${ORV_MINGW_CXX_NAME} not found: run scripts/install-deps"
    COMMAND ${CMAKE_COMMAND} -E false)
  return()
endif()

# Header (or header folder) to link, and the folders where the build machine keeps it.
set(ORV_MINGW_SHIM_DIR ${CMAKE_BINARY_DIR}/mingw-syntax-include)
set(ORV_MINGW_SHIM_HEADERS
  png.h pngconf.h pnglibconf.h
  jpeglib.h jerror.h jmorecfg.h jconfig.h
  tiffio.h tiff.h tiffconf.h tiffvers.h
  gif_lib.h
  ft2build.h freetype
  fontconfig
  lua.hpp lua.h luaconf.h lualib.h lauxlib.h)
# libharu's header includes a dozen hpdf_*.h of its own: all of them.
find_path(ORV_MINGW_HPDF_DIR NAMES hpdf.h NO_CACHE)
if(ORV_MINGW_HPDF_DIR)
  file(GLOB ORV_MINGW_HPDF_HEADERS RELATIVE ${ORV_MINGW_HPDF_DIR} ${ORV_MINGW_HPDF_DIR}/hpdf*.h)
  list(APPEND ORV_MINGW_SHIM_HEADERS ${ORV_MINGW_HPDF_HEADERS})
endif()
set(ORV_MINGW_SHIM_HINTS
  ${PNG_INCLUDE_DIRS} ${JPEG_INCLUDE_DIRS} ${TIFF_INCLUDE_DIRS} ${GIF_INCLUDE_DIRS}
  ${FREETYPE2_INCLUDE_DIRS} ${FONTCONFIG_INCLUDE_DIRS} ${LUA51_INCLUDE_DIRS})
file(MAKE_DIRECTORY ${ORV_MINGW_SHIM_DIR})
foreach(header ${ORV_MINGW_SHIM_HEADERS})
  string(MAKE_C_IDENTIFIER ${header} key)
  find_path(ORV_MINGW_SHIM_${key} NAMES ${header} HINTS ${ORV_MINGW_SHIM_HINTS} NO_CACHE)
  if(NOT ORV_MINGW_SHIM_${key})
    message(FATAL_ERROR "mingw syntax check: ${header} not found among the build machine's headers")
  endif()
  cmake_path(APPEND ORV_MINGW_SHIM_${key} ${header} OUTPUT_VARIABLE target)
  cmake_path(NORMAL_PATH target)
  file(CREATE_LINK ${target} ${ORV_MINGW_SHIM_DIR}/${header} SYMBOLIC)
endforeach()

# The flags of the library's own build, for the Windows target.
set(ORV_MINGW_FLAGS -std=c++20 -fsyntax-only -msse2 -mfpmath=sse -ffp-contract=off ${ORV_WARNINGS}
  -DORV_BUILDING_LIBRARY -I${CMAKE_SOURCE_DIR}/include -I${CMAKE_SOURCE_DIR}/src
  -idirafter ${ORV_MINGW_SHIM_DIR})

# One stamp per source, so that ninja checks them in parallel and again only after a change.
set(ORV_MINGW_STAMPS)
foreach(source ${ORV_COMMON_SOURCES} ${ORV_WIN32_SOURCES})
  file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
  set(stamp ${CMAKE_BINARY_DIR}/mingw-syntax/${name}.checked)
  # A SIMD level's file gets the level's flags, as in the library's own build (CMakeLists.txt);
  # without them it would check nothing.
  set(level_flags)
  if(source MATCHES "_(sse2|sse41|avx2)\\.cpp$")
    set(level_flags ${ORV_LEVEL_FLAGS_${CMAKE_MATCH_1}})
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${ORV_MINGW_CXX} ${ORV_MINGW_FLAGS} ${level_flags} -MD -MF ${stamp}.d -MT ${stamp} ${source}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${source}
    DEPFILE ${stamp}.d
    COMMENT "mingw syntax check of ${name}"
    VERBATIM)
  list(APPEND ORV_MINGW_STAMPS ${stamp})
endforeach()
add_custom_target(orv_mingw_syntax DEPENDS ${ORV_MINGW_STAMPS})
