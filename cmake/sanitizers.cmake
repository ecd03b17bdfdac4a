# The Linux test build runs everything under ASan and UBSan.
set(SHOPLINK_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(${SHOPLINK_SANITIZER_FLAGS})
add_link_options(${SHOPLINK_SANITIZER_FLAGS})
