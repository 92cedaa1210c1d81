# `cmake --install` straight after `make run`, which builds the program's target alone: every file
# the install copies out of the build folder must be made by that target. A program-only
# configuration in a scratch folder (configured, nothing built) gives the files its install reads
# from its build folder and, through ninja's graph of the program's target, every file building
# the program makes; a file that is there once configured counts as made. A folder installed
# whole stands for its files in the full build.
#
#   cmake -DSOURCE=<source folder> -DBUILD=<full build> -DWORK=<scratch folder> -DNINJA=<ninja>
#         -DCXX=<C++ compiler> -P test_ProgramOnlyInstall.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
set(tree "${WORK}/build")
# The configuration of `make build-program` in a fresh folder.
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${tree}" -G Ninja
    "-DCMAKE_MAKE_PROGRAM=${NINJA}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DQMK_BUILD_TESTS=OFF -DQMK_BUILD_BENCHMARKS=OFF
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the program-only configuration failed:\n${out}")
endif()

file(GLOB_RECURSE configured RELATIVE "${tree}" "${tree}/*")

execute_process(COMMAND "${NINJA}" -C "${tree}" -t graph quenmark
  RESULT_VARIABLE status OUTPUT_VARIABLE graph ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ninja -t graph quenmark: ${err}")
endif()
string(REGEX MATCHALL "label=\"[^\"]*\"" labels "${graph}")
set(made)
foreach(label IN LISTS labels)
  string(REGEX REPLACE "^label=\"(.*)\"$" "\\1" path "${label}")
  string(REPLACE "${tree}/" "" path "${path}")
  list(APPEND made "${path}")
endforeach()

# The install's sources in the build folder, from every install script of the configuration.
file(GLOB_RECURSE scripts "${tree}/cmake_install.cmake")
set(needed)
foreach(script IN LISTS scripts)
  file(READ "${script}" text)
  string(REGEX MATCHALL "file\\(INSTALL [^)]*\\)" rules "${text}")
  foreach(rule IN LISTS rules)
    string(REGEX REPLACE "^.* FILES" "" sources "${rule}")
    string(REGEX MATCHALL "\"[^\"]*\"" sources "${sources}")
    foreach(source IN LISTS sources)
      string(REGEX REPLACE "^\"(.*)\"$" "\\1" source "${source}")
      if(NOT source MATCHES "^${tree}/(.*[^/])/?$")
        continue()
      endif()
      set(relative "${CMAKE_MATCH_1}")
      if(rule MATCHES "TYPE DIRECTORY")
        file(GLOB_RECURSE inside RELATIVE "${BUILD}" "${BUILD}/${relative}/*")
        if(NOT inside)
          message(FATAL_ERROR "the full build holds nothing in ${relative}/, which is installed")
        endif()
        list(APPEND needed ${inside})
      else()
        list(APPEND needed "${relative}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(NOT "bin/quenmark" IN_LIST needed)
  message(FATAL_ERROR "no install of bin/quenmark found in the install scripts: ${needed}")
endif()

set(missing)
foreach(path IN LISTS needed)
  if(NOT path IN_LIST made AND NOT path IN_LIST configured)
    list(APPEND missing "${path}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "installed from the build folder but not made by the program's target:\n  ${missing}")
endif()
file(REMOVE_RECURSE "${WORK}")
