# The 32-bit Windows targets are a cross build of their own, driven from the
# Linux build so that one build and one ctest run cover both.
find_program(SHOPLINK_MINGW_CXX i686-w64-mingw32-g++)
set(SHOPLINK_WINDOWS_BINARY_DIR ${CMAKE_BINARY_DIR}/windows)
if(SHOPLINK_WINDOWS AND SHOPLINK_MINGW_CXX)
  include(ExternalProject)
  ExternalProject_Add(windows_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${SHOPLINK_WINDOWS_BINARY_DIR}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DSHOPLINK_WERROR=${SHOPLINK_WERROR}
      -G ${CMAKE_GENERATOR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    USES_TERMINAL_BUILD ON)
  set(SHOPLINK_HAVE_WINDOWS_BUILD ON)
else()
  message(STATUS "No i686-w64-mingw32-g++: the Windows targets and their tests are left out")
  set(SHOPLINK_HAVE_WINDOWS_BUILD OFF)
endif()
