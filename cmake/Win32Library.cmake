# orvcore.dll for 32-bit Windows (included by CMakeLists.txt on Windows):
#  - the exports are exactly the header's functions under their decorated __stdcall names
#    ("_ORV_CreateImage@20"), from an export list that cmake/WindowsExports.cmake writes from
#    the header at every change of it; the import library (liborvcore.dll.a) maps the
#    header's declarations to those names;
#  - the C++ runtime, libgcc and winpthread are linked in (-static, as the toolchain file sets
#    it for every program and DLL), so the DLL needs nothing beside itself and the system's
#    DLLs;
#  - marked large-address-aware: it makes no assumption that addresses stay below 2 GB, so a
#    host whose program carries the flag may hand it buffers above that.
set(ORV_DEF_FILE ${CMAKE_BINARY_DIR}/orvcore.def)
add_custom_command(OUTPUT ${ORV_DEF_FILE}
  COMMAND ${CMAKE_COMMAND} -DHEADER=${CMAKE_SOURCE_DIR}/include/orvcore.h -DOUTPUT=${ORV_DEF_FILE}
          -P ${CMAKE_SOURCE_DIR}/cmake/WindowsExports.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/include/orvcore.h ${CMAKE_SOURCE_DIR}/cmake/WindowsExports.cmake
  COMMENT "Export list of orvcore.dll from include/orvcore.h"
  VERBATIM)
target_sources(orvcore PRIVATE ${ORV_DEF_FILE})
set_target_properties(orvcore PROPERTIES PREFIX "" OUTPUT_NAME orvcore)
target_link_options(orvcore PRIVATE -Wl,--large-address-aware)
