# The scanner tables: lexgen turns scanner.rules into the source of the scanner resource
# (and a flex input of the same rules for the side-by-side benchmark).
set(ZEF_SCANNER_RULES ${CMAKE_CURRENT_SOURCE_DIR}/scanner.rules CACHE INTERNAL "")
set(ZEF_SCANNER_FLEX_INPUT ${CMAKE_CURRENT_BINARY_DIR}/scanner_rules.l CACHE INTERNAL "")
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/scanner_resource.cpp ${ZEF_SCANNER_FLEX_INPUT}
  COMMAND lexgen ${ZEF_SCANNER_RULES} ${CMAKE_CURRENT_BINARY_DIR}/scanner_resource.cpp
          --flex ${ZEF_SCANNER_FLEX_INPUT}
  DEPENDS lexgen ${ZEF_SCANNER_RULES}
  COMMENT "Generating the scanner tables"
  VERBATIM)
target_sources(zef_language PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/scanner_resource.cpp)
add_custom_target(zef_scanner_flex_input DEPENDS ${ZEF_SCANNER_FLEX_INPUT})
