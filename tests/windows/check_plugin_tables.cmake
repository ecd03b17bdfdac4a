# Checks the export and import tables of shoplink.dll:
#   cmake -DOBJDUMP=... -DMODULE=.../shoplink.dll -P check_plugin_tables.cmake
# Exactly the ordinals 30001, 30008, 30009 and 30010, none with a name; imports
# from system DLLs only, never from the host module.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${OBJDUMP} -p ${MODULE} RESULT_VARIABLE status OUTPUT_VARIABLE tables ERROR_VARIABLE tables)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed:\n${tables}")
endif()

set(problems "")

string(REGEX MATCHALL "\\+base\\[([0-9]+)\\]" exports "${tables}")
string(REGEX REPLACE "\\+base\\[([0-9]+)\\]" "\\1" exports "${exports}")
if(NOT exports STREQUAL "30001;30008;30009;30010")
  string(APPEND problems "exported ordinals: '${exports}', expected 30001;30008;30009;30010\n")
endif()
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" names "${tables}")
string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" named "${names}")
if(named)
  string(APPEND problems "named exports:${named}\n")
endif()

set(allowed KERNEL32.dll msvcrt.dll USER32.dll SHELL32.dll)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${tables}")
foreach(line IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOUPPER "${dll}" upper)
  set(known FALSE)
  foreach(system IN LISTS allowed)
    string(TOUPPER "${system}" system_upper)
    if(upper STREQUAL system_upper)
      set(known TRUE)
    endif()
  endforeach()
  if(NOT known)
    string(APPEND problems "imports from ${dll}\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "${MODULE}:\n${problems}")
endif()
string(REPLACE "DLL Name: " "" imports "${imports}")
message(STATUS "${MODULE}: exports ${exports} by ordinal only; imports ${imports}")
