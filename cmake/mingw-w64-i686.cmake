# Toolchain of the 32-bit Windows build (orvcore.dll): Debian's mingw-w64 for i686, posix
# thread model (std::thread). `make win32` uses it; so does scripts/build-win32-deps for the
# third-party libraries, which must be built with the same flags.
#
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#         -DORV_WIN32_PREFIX=build-win32/thirdparty/prefix
#
# ORV_WIN32_PREFIX is the folder where build-win32-deps installed the third-party libraries;
# packages are searched there and in mingw's own folder, never among the build machine's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORV_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ORV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORV_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${ORV_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${ORV_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

# Floating point exactly as on x86-64: SSE2 arithmetic, never the x87 unit's excess precision,
# no contraction into fused multiply-add. A host built by another compiler may call in with
# the stack aligned to 4 bytes only (the 32-bit Windows convention), so no function may
# assume more: those that keep SSE values on the stack realign it themselves.
set(ORV_WIN32_FLAGS "-msse2 -mfpmath=sse -ffp-contract=off -mincoming-stack-boundary=2")
set(CMAKE_C_FLAGS_INIT "${ORV_WIN32_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${ORV_WIN32_FLAGS}")

# Every program and DLL of this build carries the C++ runtime, libgcc and winpthread in it, so
# that it needs nothing beside itself and the system's DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORV_WIN32_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${ORV_MINGW_TRIPLE})
if(ORV_WIN32_PREFIX)
  get_filename_component(ORV_WIN32_PREFIX "${ORV_WIN32_PREFIX}" ABSOLUTE)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${ORV_WIN32_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${ORV_WIN32_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static archives only: the DLL carries its third-party code inside it.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
