# zef_add_library(NAME OUTPUT <name> OBJECTS <object libraries...> LINK <libraries...>)
# Builds a shared library lib<output>.so and a static variant NAME_static (for tests)
# from the same object libraries. LINK names the shared libraries it depends on; the
# static variant links their static variants.
function(zef_add_library name)
  cmake_parse_arguments(ARG "" "OUTPUT" "OBJECTS;LINK" ${ARGN})
  set(objects "")
  foreach(obj IN LISTS ARG_OBJECTS)
    list(APPEND objects $<TARGET_OBJECTS:${obj}>)
  endforeach()
  add_library(${name} SHARED ${objects})
  add_library(${name}_static STATIC ${objects})
  # Installed, a library finds the libraries it needs beside it, wherever the prefix is.
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT}
                        VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "$ORIGIN")
  set_target_properties(${name}_static PROPERTIES OUTPUT_NAME ${ARG_OUTPUT}_static)
  foreach(target ${name} ${name}_static)
    target_include_directories(${target} PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  endforeach()
  foreach(dep IN LISTS ARG_LINK)
    target_link_libraries(${name} PUBLIC ${dep})
    target_link_libraries(${name}_static PUBLIC ${dep}_static)
  endforeach()
endfunction()

# zef_add_object_library(NAME SOURCES...): an object library with the public headers and
# the internal include roots. ZEF21_VERSION is the version that each library reports
# (ZEFGETVERSION, DIALEXGETVERSION, ...), the one in the name of its shared object file.
function(zef_add_object_library name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name} PRIVATE ZEF21_VERSION="${PROJECT_VERSION}")
endfunction()
