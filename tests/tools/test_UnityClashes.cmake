# The unity build's sources share their units' scope (cmake/QmkUnityBuild.cmake): no two sources of
# one target that go into its units may keep a helper of one name to themselves. First the check
# itself, on two sources that share three such names (a helper whose calls the other's overload
# would take, an enumerator against a constant, two static variables) and two that do not clash
# (a namespace alias, a test macro); then every target of the build.
#
#   cmake -DPYTHON=<python3> -DSOURCE=<source folder> -DUNITS=<build>/qmk_unity_units.txt
#         -DWORK=<scratch folder> -P test_UnityClashes.cmake
cmake_minimum_required(VERSION 3.25)

set(check "${SOURCE}/tests/tools/unity_clashes.py")
set(fixtures "${SOURCE}/tests/fixtures/unity")
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/units.txt" "fixture:${fixtures}/first.cpp;${fixtures}/second.cpp\n")
execute_process(COMMAND "${PYTHON}" "${check}" "${WORK}/units.txt"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX MATCHALL "fixture: [A-Za-z]+ in" found "${out}")
list(TRANSFORM found REPLACE "fixture: ([A-Za-z]+) in" "\\1")
list(SORT found)
if(NOT status EQUAL 1 OR NOT found STREQUAL "ColumnSize;Count;ErrorOf")
  message(FATAL_ERROR "the check finds ${found} (status ${status}), not ColumnSize;Count;ErrorOf:\n${out}")
endif()

execute_process(COMMAND "${PYTHON}" "${check}" "${UNITS}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
