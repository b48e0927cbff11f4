# Installation: headers, libraries, a CMake package (find_package(zef21)) and a pkg-config
# file per library. Both are relocatable: they find the prefix from where they lie (the
# pkg-config files through ${pcfiledir}), so a tree installed with --prefix, or moved
# afterwards, works wherever it is.
include(CMakePackageConfigHelpers)

install(FILES include/zef21.h include/dialex21.h include/kitlib21.h include/decmat21.h include/w16.h
              include/w16web.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
set(zef_install_targets w16 w16web decmat21 kitlib21 zef21)
if(TARGET dialex21)
  list(APPEND zef_install_targets dialex21)
endif()
install(TARGETS ${zef_install_targets} EXPORT zef21Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT zef21Targets NAMESPACE zef21:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zef21)
configure_package_config_file(cmake/zef21Config.cmake.in ${PROJECT_BINARY_DIR}/zef21Config.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zef21)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zef21ConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zef21Config.cmake ${PROJECT_BINARY_DIR}/zef21ConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zef21)

file(RELATIVE_PATH PC_PREFIX_FROM_PCFILEDIR ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PC_PREFIX_FROM_PCFILEDIR "${PC_PREFIX_FROM_PCFILEDIR}")
foreach(lib IN LISTS zef_install_targets)
  set(PC_NAME ${lib})
  if(lib STREQUAL "zef21")
    set(PC_REQUIRES "kitlib21 decmat21 w16")
  elseif(lib STREQUAL "kitlib21" OR lib STREQUAL "dialex21" OR lib STREQUAL "w16web")
    set(PC_REQUIRES "w16")
  else()
    set(PC_REQUIRES "")
  endif()
  configure_file(cmake/library.pc.in ${PROJECT_BINARY_DIR}/${lib}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
