# fuzz_evaluator: arbitrary formula text parsed and, when it parses, evaluated through a
# kept plan and by the plain walk of its tree, which must agree.
zef_add_fuzzer(fuzz_evaluator SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/evaluator_fuzz.cpp LIBS zef21_static)
