# Runs a Windows program under Wine in WORK_DIR:
#   cmake -DWINE=... -DPREFIX=... -DWORK_DIR=... -DEXIT=<code>
#         -DEXPECT_FILE=<lines> -DFORBID_FILE=<texts> -P run_under_wine.cmake -- <program> [args...]
# Passes when the program exits with EXIT, its output (standard output and
# standard error) holds every line of EXPECT_FILE as a whole line, in that
# order, and none of the texts of FORBID_FILE.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)

set(command "")
set(after_separator FALSE)
foreach(index RANGE 1 ${CMAKE_ARGC})
  if(index EQUAL CMAKE_ARGC)
    break()
  endif()
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${index}}")
  elseif(CMAKE_ARGV${index} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "run_under_wine.cmake: no program after --")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# An installation folder for devhost: its main INI file, empty.
file(WRITE ${WORK_DIR}/EWIKLO.INI "")
execute_process(COMMAND ${WINE} ${command} WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 100)
string(REPLACE "\r\n" "\n" output "${output}")
message("${output}")

set(problems "")
if(NOT status STREQUAL "${EXIT}")
  string(APPEND problems "exit status ${status}, expected ${EXIT}\n")
endif()

# Each expected line must follow the previous one.
file(STRINGS ${EXPECT_FILE} expected ENCODING UTF-8)
string(REPLACE ";" "\\;" lines_text "${output}")
string(REPLACE "\n" ";" lines "${lines_text}")
set(position 0)
list(LENGTH lines line_count)
foreach(line IN LISTS expected)
  set(found FALSE)
  while(position LESS line_count)
    list(GET lines ${position} candidate)
    math(EXPR position "${position} + 1")
    if(candidate STREQUAL line)
      set(found TRUE)
      break()
    endif()
  endwhile()
  if(NOT found)
    string(APPEND problems "missing (or out of order): '${line}'\n")
    break()
  endif()
endforeach()

file(STRINGS ${FORBID_FILE} forbidden ENCODING UTF-8)
foreach(text IN LISTS forbidden)
  string(FIND "${output}" "${text}" at)
  if(NOT at EQUAL -1)
    string(APPEND problems "must not appear: '${text}'\n")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "${problems}")
endif()
