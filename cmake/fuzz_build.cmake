# The fuzz targets are a clang build of their own (libFuzzer), driven from the
# Linux build like the Windows targets, so that one build and one ctest run
# cover them. Each target gets a short run as a test; tests/fuzz/run.sh runs
# one for longer (docs/fuzzing.md).
find_program(SHOPLINK_CLANG_CXX NAMES clang++-14 clang++)
find_program(SHOPLINK_CLANG_C NAMES clang-14 clang)
set(SHOPLINK_FUZZ_BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(SHOPLINK_HAVE_FUZZ_BUILD OFF)
if(SHOPLINK_CLANG_CXX AND SHOPLINK_CLANG_C)
  execute_process(COMMAND ${SHOPLINK_CLANG_CXX} -print-file-name=libclang_rt.fuzzer-x86_64.a
                  OUTPUT_VARIABLE fuzzer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(EXISTS "${fuzzer_runtime}")
    set(SHOPLINK_HAVE_FUZZ_BUILD ON)
  endif()
endif()
if(SHOPLINK_HAVE_FUZZ_BUILD)
  # Only the targets: the plug-in's objects and the host's core, not its
  # programs.
  include(${CMAKE_SOURCE_DIR}/tests/fuzz/targets.cmake)
  set(fuzz_build_targets "")
  foreach(name IN LISTS SHOPLINK_FUZZ_TARGETS)
    list(APPEND fuzz_build_targets --target ${name}_fuzz)
  endforeach()
  include(ExternalProject)
  ExternalProject_Add(fuzz_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${SHOPLINK_FUZZ_BINARY_DIR}
    CMAKE_ARGS
      -DCMAKE_CXX_COMPILER=${SHOPLINK_CLANG_CXX}
      -DCMAKE_C_COMPILER=${SHOPLINK_CLANG_C}
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DSHOPLINK_FUZZ=ON
      -DSHOPLINK_SANITIZE=ON
      -DSHOPLINK_WINDOWS=OFF
      # GCC's builds are the warning gate; a warning only clang gives must
      # not stop the build.
      -DSHOPLINK_WERROR=OFF
      -G ${CMAKE_GENERATOR}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${SHOPLINK_FUZZ_BINARY_DIR} ${fuzz_build_targets}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
else()
  message(STATUS "No clang with libFuzzer (clang-14, libclang-rt-14-dev): the fuzz targets and their runs are left out")
endif()
