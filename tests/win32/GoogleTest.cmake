# GoogleTest for the Windows build (included by tests/CMakeLists.txt on Windows), built here
# from the sources that Debian's libgtest-dev ships (/usr/src/googletest). The test programs,
# and the test listing that gtest_discover_tests makes at build time, run under Wine through
# wine-run (cmake/Wine.cmake).
set(ORV_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's libgtest-dev)")
if(NOT EXISTS ${ORV_GTEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${ORV_GTEST_SOURCE_DIR}: run scripts/install-deps")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${ORV_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
