# fuzz_scanner: arbitrary bytes scanned to the end in a container with items.
zef_add_fuzzer(fuzz_scanner SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scanner_fuzz.cpp LIBS zef21_static)
