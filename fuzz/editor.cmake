# fuzz_editor: the open Formula Editor driven by random input events over a container of
# every kind of item and expression; after each event the formulas list must name exactly
# the container's listed expressions.
zef_add_fuzzer(fuzz_editor SOURCES ${CMAKE_CURRENT_LIST_DIR}/editor_fuzz.cpp LIBS zef21_static)
set_property(TARGET fuzz_editor PROPERTY LINK_LIBRARY_OVERRIDE_kitlib21_static WHOLE_ARCHIVE)
