# fuzz_host_inputs: the zef host's readers on arbitrary bytes: a CSV file with type
# inference and typed values, read whole and in the parts the worker processes get, the
# values of its columns as zef edit lists them, and the leading parts of a container block.
zef_add_fuzzer(fuzz_host_inputs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/host_inputs_fuzz.cpp
          ${PROJECT_SOURCE_DIR}/host/block_file.cpp ${PROJECT_SOURCE_DIR}/host/chunk_plan.cpp
          ${PROJECT_SOURCE_DIR}/host/csv_reader.cpp ${PROJECT_SOURCE_DIR}/host/data_table.cpp
          ${PROJECT_SOURCE_DIR}/host/input_source.cpp ${PROJECT_SOURCE_DIR}/host/output.cpp
          ${PROJECT_SOURCE_DIR}/host/progress.cpp ${PROJECT_SOURCE_DIR}/host/record_stream.cpp
          ${PROJECT_SOURCE_DIR}/host/row_formats.cpp ${PROJECT_SOURCE_DIR}/host/value_listings.cpp
          ${PROJECT_SOURCE_DIR}/host/values.cpp
  LIBS zef21_static)
target_include_directories(fuzz_host_inputs PRIVATE ${PROJECT_SOURCE_DIR}/host)
