# fuzz_block_reader: ZEFSETECCONTENTS over arbitrary blocks, seeded with valid blocks of
# versions 0 to 3 (fuzz/seeds/fuzz_block_reader/).
zef_add_fuzzer(fuzz_block_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/block_reader.cpp LIBS zef21_static)
