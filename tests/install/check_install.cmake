# Installs the build into two prefixes (moving the second after its install), and from each
# builds a small consumer with find_package and with pkg-config and runs it, runs the
# installed zef, and reads its manual page with man. Nothing in an installed tree may name
# the prefix it was configured for: each consumer must take the headers and libraries of
# its own prefix.
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for \"${pattern}\" in:\n${text}")
  endif()
endfunction()

# The consumer's output names the libzef21 it loaded; that file must lie in the prefix.
function(expect_library_of prefix output what)
  expect("${output}" "container 1, number 1234\nlibzef21 ${VERSION}\n" "${what}")
  string(REGEX MATCH "[^\n]*libzef21[^\n]*\n$" loaded "${output}")
  string(STRIP "${loaded}" loaded)
  file(REAL_PATH "${loaded}" loaded)
  file(REAL_PATH "${prefix}" real_prefix)
  string(FIND "${loaded}" "${real_prefix}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${what} loaded ${loaded}, not the library of ${real_prefix}")
  endif()
endfunction()

function(check_prefix prefix name)
  set(libdir ${prefix}/${LIBDIR})
  # find_package: the consumer's build gets the run path of the imported libraries.
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/consumer -B ${WORK_DIR}/${name}-cmake -DCMAKE_PREFIX_PATH=${prefix}
      "-DCMAKE_C_FLAGS=${CONSUMER_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/${name}-cmake)
  run(${WORK_DIR}/${name}-cmake/consumer)
  expect_library_of(${prefix} "${last_output}" "the find_package consumer of ${name}")

  # pkg-config: the flags must lead into this prefix.
  set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
  run(pkg-config --cflags --libs zef21)
  string(STRIP "${last_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(pkg-config --variable=libdir zef21)
  string(STRIP "${last_output}" pc_libdir)
  run(pkg-config --variable=includedir zef21)
  string(STRIP "${last_output}" pc_includedir)
  file(REAL_PATH "${pc_includedir}" pc_includedir)
  file(REAL_PATH "${prefix}/include" includedir)
  if(NOT pc_includedir STREQUAL includedir)
    message(FATAL_ERROR "pkg-config of ${name} gives the headers of ${pc_includedir}, not ${includedir}")
  endif()
  separate_arguments(consumer_flags UNIX_COMMAND "${CONSUMER_FLAGS}")
  run(${C_COMPILER} ${consumer_flags} ${SOURCE_DIR}/consumer/main.c ${flags} -Wl,-rpath,${pc_libdir}
      -o ${WORK_DIR}/${name}-pkgconfig)
  run(${WORK_DIR}/${name}-pkgconfig)
  expect_library_of(${prefix} "${last_output}" "the pkg-config consumer of ${name}")

  # zef finds the libraries installed beside it; its manual page lists every command.
  run(${prefix}/bin/zef --version)
  expect("${last_output}" "^zef ${VERSION}\nlibzef21 ${VERSION}\n" "zef --version of ${name}")
  run(${prefix}/bin/zef --help)
  string(REGEX MATCH "\nSubcommands:\n(  [^\n]*\n)+" listed "${last_output}")
  string(REGEX MATCHALL "\n  [^ \n]+" commands "${listed}")
  list(LENGTH commands count)
  if(count LESS 4)
    message(FATAL_ERROR "zef --help of ${name} lists ${count} commands:\n${last_output}")
  endif()
  set(ENV{MANWIDTH} 100)
  set(ENV{LC_ALL} C)
  run(man -l ${prefix}/share/man/man1/zef.1)
  set(page "${last_output}")
  # With the prefix's bin in PATH, man finds the page by its name, as a user asks for it.
  unset(ENV{MANPATH})
  run(${CMAKE_COMMAND} -E env "PATH=${prefix}/bin:$ENV{PATH}" man zef)
  if(NOT last_output STREQUAL page)
    message(FATAL_ERROR "man zef with ${prefix}/bin in PATH does not show the installed page")
  endif()
  foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    expect("${page}" "\n   zef ${command} [^\n]*\n" "the manual page of ${name}, command ${command}")
  endforeach()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/a)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/b)
file(RENAME ${WORK_DIR}/b ${WORK_DIR}/b-moved)
check_prefix(${WORK_DIR}/a a)
check_prefix(${WORK_DIR}/b-moved b-moved)
