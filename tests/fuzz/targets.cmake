# The fuzz targets: tests/fuzz/<name>_fuzz.cpp, seeds in tests/fuzz/corpus/<name>/.
set(SHOPLINK_FUZZ_TARGETS escape blank_markup address_split answer ini store)
