# MODE=create: a fresh 32-bit prefix at PREFIX, booted and settled.
# MODE=stop: stops the prefix's wine server, so that nothing outlives the
# tests.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/wine_environment.cmake)

# A server left over from an earlier run would still hold the old prefix.
execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
if(MODE STREQUAL "stop")
  return()
endif()

file(REMOVE_RECURSE ${PREFIX})
file(MAKE_DIRECTORY ${PREFIX})
execute_process(COMMAND ${WINEBOOT} -i RESULT_VARIABLE boot OUTPUT_VARIABLE output ERROR_VARIABLE output
                TIMEOUT 240)
if(NOT boot EQUAL 0)
  message(FATAL_ERROR "wineboot -i failed (${boot}):\n${output}")
endif()
# Wait until the first start has finished writing the prefix.
execute_process(COMMAND ${WINESERVER} -w TIMEOUT 240 RESULT_VARIABLE wait)
if(NOT wait EQUAL 0)
  message(FATAL_ERROR "wineserver -w: ${wait}")
endif()
if(NOT EXISTS ${PREFIX}/system.reg)
  message(FATAL_ERROR "no prefix at ${PREFIX}")
endif()
message(STATUS "32-bit prefix ready at ${PREFIX}")
