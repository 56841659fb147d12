# Writes the export list of orvcore.dll from the declarations of include/orvcore.h, so that the
# header and the DLL's export table cannot drift apart:
#
#   cmake -DHEADER=include/orvcore.h -DOUTPUT=orvcore.def -P cmake/WindowsExports.cmake
#
# Every `ORV_EXPORT <result> ORV_CALL ORV_Name(<parameters>);` becomes one line
#   ORV_Name@N == _ORV_Name@N
# which exports the __stdcall function (symbol ORV_Name@N to the linker) under the name
# hosts look up, "_ORV_Name@N", N being the bytes of its arguments. The import library made
# with it maps the same symbol to that name. A parameter type without a known size stops the
# build, so that a new kind of argument is looked at once.
if(NOT HEADER OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DHEADER=... -DOUTPUT=... -P WindowsExports.cmake")
endif()

file(READ ${HEADER} text)
# One declaration a match (without its ";", which would split the list); declarations may
# wrap over lines.
string(REGEX MATCHALL "ORV_EXPORT[^;]*ORV_CALL[ \t\r\n]+ORV_[A-Za-z0-9_]+[ \t\r\n]*\\([^)]*\\)" declarations
       "${text}")

set(lines "LIBRARY orvcore.dll\nEXPORTS\n")
set(count 0)
foreach(declaration IN LISTS declarations)
  string(REGEX MATCH "ORV_CALL[ \t\r\n]+(ORV_[A-Za-z0-9_]+)[ \t\r\n]*\\(([^)]*)\\)" _ "${declaration}")
  set(name ${CMAKE_MATCH_1})
  string(REGEX REPLACE "[ \t\r\n]+" " " parameters "${CMAKE_MATCH_2}")
  string(STRIP "${parameters}" parameters)
  set(bytes 0)
  if(NOT parameters STREQUAL "void")
    string(REPLACE "," ";" parameters "${parameters}")
    foreach(parameter IN LISTS parameters)
      string(STRIP "${parameter}" parameter)
      # Drop the parameter's name: what is left is its type.
      string(REGEX REPLACE "[ ]*[A-Za-z_][A-Za-z0-9_]*$" "" type "${parameter}")
      string(REPLACE " *" "*" type "${type}")
      if(type MATCHES "\\*$" OR type MATCHES "^(const )?(u?int(8|16|32)_t|float|int|unsigned)$")
        math(EXPR bytes "${bytes} + 4")
      elseif(type MATCHES "^(const )?(u?int64_t|double)$")
        math(EXPR bytes "${bytes} + 8")
      else()
        message(FATAL_ERROR "${HEADER}: ${name}: no argument size known for the type '${type}'")
      endif()
    endforeach()
  endif()
  string(APPEND lines "  ${name}@${bytes} == _${name}@${bytes}\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${HEADER}: no ORV_ declaration found")
endif()

# Rewritten only when it changes, so that the DLL is not linked again for nothing.
file(WRITE ${OUTPUT}.new "${lines}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
