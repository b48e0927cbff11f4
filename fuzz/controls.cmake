# fuzz_controls: random input events and control messages for the control gallery, a
# dialog with every control class; every object made must be gone when it closes.
zef_add_fuzzer(fuzz_controls SOURCES ${CMAKE_CURRENT_LIST_DIR}/controls_fuzz.cpp LIBS kitlib21_static w16_gallery)
