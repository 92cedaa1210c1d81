# Puts the standard databases into the user's data folder, only where a file is absent: a file
# that is there (one the user changed, or a standard file in which the user marked a material
# deleted) is never replaced. Creates the data folder and its sub-folders when missing.
#
#   cmake -DQMK_DATA_SOURCE=<the data folder of the source tree> -P QmkSeedUserData.cmake
#
# The user's data folder is the one the program's data-path file names:
# "{PUBLICDOCUMENTSDIR}Quenmark", the public documents folder being $XDG_DATA_HOME (an absolute
# path), else $HOME/.local/share. QMK_USER_DATA_DIR names another folder.
cmake_minimum_required(VERSION 3.25)

if(NOT QMK_DATA_SOURCE OR NOT IS_DIRECTORY "${QMK_DATA_SOURCE}")
  message(FATAL_ERROR "QMK_DATA_SOURCE must name the folder of the standard databases")
endif()

if(NOT QMK_USER_DATA_DIR)
  if(DEFINED ENV{XDG_DATA_HOME} AND IS_ABSOLUTE "$ENV{XDG_DATA_HOME}")
    set(public_documents "$ENV{XDG_DATA_HOME}")
  elseif(DEFINED ENV{HOME} AND IS_ABSOLUTE "$ENV{HOME}")
    set(public_documents "$ENV{HOME}/.local/share")
  else()
    message(FATAL_ERROR "No home folder: set XDG_DATA_HOME or QMK_USER_DATA_DIR")
  endif()
  set(QMK_USER_DATA_DIR "${public_documents}/Quenmark")
endif()

foreach(sub IN ITEMS "" FluidTables PipeTables FittingTables RecentFiles AutoSaveFiles)
  file(MAKE_DIRECTORY "${QMK_USER_DATA_DIR}/${sub}")
endforeach()

set(added 0)
foreach(folder IN ITEMS FluidTables PipeTables FittingTables)
  file(GLOB standard_files LIST_DIRECTORIES false RELATIVE "${QMK_DATA_SOURCE}/${folder}"
       "${QMK_DATA_SOURCE}/${folder}/*")
  foreach(name IN LISTS standard_files)
    set(target "${QMK_USER_DATA_DIR}/${folder}/${name}")
    if(NOT EXISTS "${target}" AND NOT IS_SYMLINK "${target}")
      # Through a temporary name in the same folder: an interrupted copy never leaves a
      # half-written database under the real name.
      set(partial "${QMK_USER_DATA_DIR}/${folder}/.${name}.seeding")
      file(COPY_FILE "${QMK_DATA_SOURCE}/${folder}/${name}" "${partial}")
      file(RENAME "${partial}" "${target}" NO_REPLACE RESULT renamed)
      # (A no-replace rename may leave the temporary name as a second link.)
      file(REMOVE "${partial}")
      if(renamed EQUAL 0)
        math(EXPR added "${added} + 1")
      endif()
    endif()
  endforeach()
endforeach()
message(STATUS "Quenmark data folder ${QMK_USER_DATA_DIR}: ${added} standard file(s) added")
