# The seeding of the user's data folder: absent standard files are added, sub-folders created,
# and a file that is there (changed by the user) is never replaced.
#   cmake -DQMK_SOURCE_DIR=<source tree> -DWORK=<scratch folder> -P test_SeedUserData.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
set(user "${WORK}/home/Quenmark")
set(seed ${CMAKE_COMMAND} -DQMK_DATA_SOURCE=${QMK_SOURCE_DIR}/data -DQMK_USER_DATA_DIR=${user}
    -P ${QMK_SOURCE_DIR}/cmake/QmkSeedUserData.cmake)

execute_process(COMMAND ${seed} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the first seeding failed")
endif()
foreach(sub FluidTables PipeTables FittingTables RecentFiles AutoSaveFiles)
  if(NOT IS_DIRECTORY "${user}/${sub}")
    message(FATAL_ERROR "no ${sub} folder")
  endif()
endforeach()
file(READ "${QMK_SOURCE_DIR}/data/PipeTables/Steel_Ansi_Sch40.qmpi" shipped)
file(READ "${user}/PipeTables/Steel_Ansi_Sch40.qmpi" seeded)
if(NOT seeded STREQUAL shipped)
  message(FATAL_ERROR "a standard file was not copied as shipped")
endif()
file(GLOB leftovers "${user}/*/.*.seeding")
if(leftovers)
  message(FATAL_ERROR "temporary files left: ${leftovers}")
endif()

# The user marks a material deleted and removes another file; a second seeding restores only
# the removed one.
file(WRITE "${user}/PipeTables/Steel_Ansi_Sch40.qmpi" "changed by the user")
file(REMOVE "${user}/FluidTables/qmn_Liquids.qmli")
execute_process(COMMAND ${seed} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the second seeding failed")
endif()
file(READ "${user}/PipeTables/Steel_Ansi_Sch40.qmpi" kept)
if(NOT kept STREQUAL "changed by the user")
  message(FATAL_ERROR "a file the user changed was replaced")
endif()
if(NOT EXISTS "${user}/FluidTables/qmn_Liquids.qmli")
  message(FATAL_ERROR "an absent standard file was not added")
endif()
file(REMOVE_RECURSE "${WORK}")
