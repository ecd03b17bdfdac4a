# One warning level for every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wformat=2 -Wswitch)
if(SHOPLINK_WERROR)
  add_compile_options(-Werror)
endif()
# GCC 12 reports a false -Wrestrict inside libstdc++'s std::string
# concatenation when optimising (GCC bug 105329); the optimised Windows build
# would otherwise fail on correct code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()
# The format checks say gnu_printf, which MinGW needs for C99 formats and
# clang (the fuzz build) does not know, so clang would see every formatting
# helper as taking a non-literal format. GCC builds still check every format.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-Wno-ignored-attributes -Wno-format-nonliteral)
endif()
