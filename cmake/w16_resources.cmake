# w16_add_resources(<target> <file.rc> <qualified C++ function name>)
# Compiles a resource source with tools/rc at build time into a C++ source that defines the
# function (returning std::span<const w16::NamedResource>), and adds it to the target. The
# pictures the source names are dependencies of the generated file.
function(w16_add_resources target rc function)
  get_filename_component(source ${rc} ABSOLUTE)
  get_filename_component(name ${rc} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND w16rc ${source} ${function} ${out} ${out}.d
    DEPENDS w16rc ${source}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${rc}")
  target_sources(${target} PRIVATE ${out})
endfunction()
