# The Linux test build runs everything under ASan and UBSan.
set(SHOPLINK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(${SHOPLINK_SANITIZER_FLAGS})
add_link_options(${SHOPLINK_SANITIZER_FLAGS})
# The plug-in calls the host's operations through its own declarations of
# them (its types for host objects are opaque), as it does across the module
# boundary on Windows; clang's function-type check would take every such call
# for a fault.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fno-sanitize=function)
endif()
