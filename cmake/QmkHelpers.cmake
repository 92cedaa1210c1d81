# A configure run (a source added or removed in a folder) makes the next build scan the target's
# headers for Qt classes again: Ninja's meta-object step otherwise keeps its old list and a new
# window class links without its generated code.
function(qmk_rescan_moc_on_configure target)
  file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
endfunction()

# One library per source folder. Sources are picked up from the folder itself (not its
# sub-folders), so adding a unit needs no edit here.
#
#   qmk_folder_library(<target> [QT] [LINKS <targets>...])
function(qmk_folder_library target)
  cmake_parse_arguments(ARG "QT" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    if(ARG_QT)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      qmk_rescan_moc_on_configure(${target})
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# One GoogleTest program per test folder, registered with CTest.
#
#   qmk_folder_tests(<name> [QT] LINKS <targets>...)
function(qmk_folder_tests name)
  cmake_parse_arguments(ARG "QT" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target qmk_tests_${name})
  add_executable(${target} ${sources})
  add_dependencies(qmk_test_programs ${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE ${QMK_TEST_COMPILE_OPTIONS})
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    qmk_rescan_moc_on_configure(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} qmk_test_qt_main Qt6::Test GTest::gtest GTest::gmock)
    set(env "QT_QPA_PLATFORM=offscreen")
  else()
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} qmk_test_main GTest::gtest GTest::gmock)
    set(env "")
  endif()
  if(QMK_TEST_SANITIZER_ENVIRONMENT)
    set(env ${QMK_TEST_SANITIZER_ENVIRONMENT})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
