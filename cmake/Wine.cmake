# Windows programs of this build run on the build machine under Wine (included by
# CMakeLists.txt on Windows): the tests, the test listing that gtest_discover_tests makes, and
# the tools the build itself runs (orvcore_isf for the shipped scripts). wine-run runs them in a
# scratch prefix of this build folder (wineprefix/), made at its first use with DejaVu fonts in
# its Windows font folder, so that text draws with the same font files as on Linux. It is the
# cross-compiling emulator of every target.
find_program(ORV_WINE wine REQUIRED)
set(ORV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
