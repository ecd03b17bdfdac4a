# One warning level for every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wformat=2 -Wswitch)
if(SHOPLINK_WERROR)
  add_compile_options(-Werror)
endif()
