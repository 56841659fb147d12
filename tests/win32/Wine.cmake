# Test programs of the Windows build run under Wine (included by tests/CMakeLists.txt on
# Windows). GoogleTest is built here from the sources that Debian's libgtest-dev ships
# (/usr/src/googletest). Every test program, and the test listing that gtest_discover_tests
# makes at build time, runs through wine-run: Wine in a scratch prefix of this build folder
# (wineprefix/), made at its first use with DejaVu fonts in its Windows font folder, so that
# text draws with the same font files as on Linux. No test needs a display, except the ones
# that start their own Xvfb.
set(ORV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's libgtest-dev)")
if(NOT EXISTS ${ORV_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${ORV_GTEST_SOURCE_DIR}: run scripts/install-deps")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${ORV_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

find_program(ORV_WINE wine REQUIRED)
set(ORV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
