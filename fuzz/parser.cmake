# fuzz_parser: arbitrary formula text parsed in a container with items, then destroyed.
zef_add_fuzzer(fuzz_parser SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/parser_fuzz.cpp LIBS zef21_static)
