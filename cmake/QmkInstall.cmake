# The installation keeps a record of itself for its uninstall: share/quenmark/installed.txt lists
# every file the install wrote and every folder it made (relative to the prefix; a folder ends in
# "/", the prefix itself is "./"), and share/quenmark/uninstall.cmake removes them all:
#   sudo cmake -P /usr/local/share/quenmark/uninstall.cmake
# A folder is the install's own when it was missing as the install began. A new install into the
# same prefix keeps what the earlier record lists and is still there, so updating and then
# uninstalling leaves nothing behind. The build folder is not needed to uninstall.
#
#   qmk_install_record_begin()        before the first install rule
#   qmk_installs_into(<folder>...)    every folder (relative to the prefix) an install rule writes into
#   qmk_install_record_end()          after the last install rule
include(GNUInstallDirs)

set(QMK_INSTALL_FOLDERS_FILE ${CMAKE_BINARY_DIR}/qmk_install_folders.txt)

function(qmk_installs_into)
  set_property(GLOBAL APPEND PROPERTY QMK_INSTALL_FOLDERS ${ARGN})
endfunction()

function(qmk_install_record_begin)
  install(CODE "set(QMK_INSTALL_STEP begin)
set(QMK_INSTALL_FOLDERS_FILE \"${QMK_INSTALL_FOLDERS_FILE}\")
set(QMK_INSTALL_RECORD \"${CMAKE_INSTALL_DATADIR}/quenmark/installed.txt\")
include(\"${PROJECT_SOURCE_DIR}/cmake/QmkInstallRecord.cmake\")")
endfunction()

function(qmk_install_record_end)
  get_property(folders GLOBAL PROPERTY QMK_INSTALL_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  list(JOIN folders "\n" text)
  # Rewritten only when it changes: nothing is rebuilt by a configure run.
  file(CONFIGURE OUTPUT ${QMK_INSTALL_FOLDERS_FILE} CONTENT "${text}\n")
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/QmkUninstall.cmake
    DESTINATION ${CMAKE_INSTALL_DATADIR}/quenmark RENAME uninstall.cmake)
  install(CODE "set(QMK_INSTALL_STEP end)
include(\"${PROJECT_SOURCE_DIR}/cmake/QmkInstallRecord.cmake\")")
endfunction()
