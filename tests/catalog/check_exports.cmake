# Checks that libdialex21.so exports exactly the catalog's C interface: the defined dynamic
# symbols, less those the toolchain adds (_init, _fini, the linker's section markers and
# names reserved to the implementation, such as the sanitizers' __asan_ and __ubsan_ ones).
# Run as: cmake -DNM=<nm> -DLIBRARY=<path> -P check_exports.cmake
set(expected
  DIALEXCOLTYPEINFOFORTYPE DIALEXGETVERSION DIALEXQUERYCOLTYPEINFO DIALEXQUERYFUNCTIONSTR DIALEXQUERYPARMKEYWORDSTR
  DIALEXQUERYSERVERBOOL DIALEXQUERYSERVERINT DIALEXQUERYSERVERSTR DIALEXQUERYSQLPARAMLIST
  DIALEXQUERYSUPPORTEDSERVERS DIALEXQUERYSYSTEMTABLES LIBMAIN WEP)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(exported "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)")
    set(name ${CMAKE_MATCH_1})
    if(NOT name MATCHES "^(_init|_fini|_edata|_end|__bss_start|__.*)$")
      list(APPEND exported ${name})
    endif()
  endif()
endforeach()
list(SORT exported)
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "libdialex21.so exports\n  ${exported}\ninstead of\n  ${expected}")
endif()
