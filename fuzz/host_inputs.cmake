# fuzz_host_inputs: the zef host's readers on arbitrary bytes: a CSV file with type
# inference and typed values, read whole and in the parts the worker processes get, the
# values of its columns as zef edit lists them, and the leading parts of a container block.
zef_add_fuzzer(fuzz_host_inputs SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_inputs_fuzz.cpp LIBS zef21_static)
target_link_libraries(fuzz_host_inputs PRIVATE zef_host)
