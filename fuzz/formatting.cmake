# fuzz_formatting: the date-time and number readers and the picture writers on arbitrary text.
zef_add_fuzzer(fuzz_formatting SOURCES ${CMAKE_CURRENT_LIST_DIR}/formatting_fuzzer.cpp LIBS kitlib21_static)
