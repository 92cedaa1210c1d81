# Install, then uninstall, as the README gives the commands: `cmake --install --strip`, the MIME
# and desktop databases brought up to date, then share/quenmark/uninstall.cmake. The prefix must
# be as it was before: every file and folder the install made gone, the databases built again
# without the program's types where other programs' entries are left, removed where none are.
# Three prefixes: an empty folder; a missing one (installed twice, as an update does); one with
# another program's menu entry, MIME type and an empty bin/ folder.
#
#   cmake -DBUILD=<build tree> -DWORK=<scratch folder> -P test_Uninstall.cmake
cmake_minimum_required(VERSION 3.25)

find_program(UPDATE_MIME update-mime-database REQUIRED)
find_program(UPDATE_DESKTOP update-desktop-database REQUIRED)

function(run)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home/data
      XDG_CONFIG_HOME=${WORK}/home/config ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed:\n${out}")
  endif()
endfunction()

function(update_databases prefix)
  if(EXISTS "${prefix}/share/mime/packages")
    run(${UPDATE_MIME} "${prefix}/share/mime")
  endif()
  if(EXISTS "${prefix}/share/applications")
    run(${UPDATE_DESKTOP} "${prefix}/share/applications")
  endif()
endfunction()

# Every path under the prefix (folders end in /) and the text of the databases' readable files.
function(describe prefix out)
  set(state)
  if(EXISTS "${prefix}")
    set(state "prefix there")
    file(GLOB_RECURSE paths LIST_DIRECTORIES true RELATIVE "${prefix}" "${prefix}/*")
    list(SORT paths)
    foreach(path IN LISTS paths)
      if(IS_DIRECTORY "${prefix}/${path}")
        string(APPEND state "\n${path}/")
      else()
        string(APPEND state "\n${path}")
      endif()
      if(path MATCHES "(globs2|types|mimeinfo\\.cache)$")
        file(READ "${prefix}/${path}" text)
        string(APPEND state ": ${text}")
      endif()
    endforeach()
  endif()
  set(${out} "${state}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
foreach(case empty missing neighbours)
  set(prefix "${WORK}/${case}")
  set(installs 1)
  if(case STREQUAL "empty")
    file(MAKE_DIRECTORY "${prefix}")
  elseif(case STREQUAL "missing")
    set(installs 2)
  else()
    file(MAKE_DIRECTORY "${prefix}/bin")
    file(WRITE "${prefix}/share/applications/other.desktop" "[Desktop Entry]\nType=Application\n"
      "Name=Other\nExec=other %f\nMimeType=text/x-other-notes;\n")
    file(WRITE "${prefix}/share/mime/packages/other.xml"
      "<?xml version=\"1.0\"?>\n<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"text/x-other-notes\"><sub-class-of type=\"text/plain\"/>"
      "<comment>Other notes</comment><glob pattern=\"*.onotes\"/></mime-type>\n</mime-info>\n")
    update_databases("${prefix}")
  endif()
  describe("${prefix}" before)

  foreach(i RANGE 1 ${installs})
    run(${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}" --strip)
  endforeach()
  update_databases("${prefix}")
  file(READ "${prefix}/share/applications/mimeinfo.cache" cache)
  if(NOT cache MATCHES "application/x-quenmark-find-pressure=[^\n]*quenmark\\.desktop")
    message(FATAL_ERROR "${case}: the installed program is not associated with its files:\n${cache}")
  endif()

  run(${CMAKE_COMMAND} -P "${prefix}/share/quenmark/uninstall.cmake")
  describe("${prefix}" after)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "${case}: the uninstall leaves the prefix\n${after}\n\nnot as it was:\n${before}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
