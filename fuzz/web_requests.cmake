# fuzz_web_requests: what a page or any program on the machine may send the web display:
# input batches (POST /input bodies) and the request facts the guard checks.
zef_add_fuzzer(fuzz_web_requests SOURCES ${CMAKE_CURRENT_LIST_DIR}/web_requests_fuzz.cpp)
target_link_libraries(fuzz_web_requests PRIVATE w16web_core)
