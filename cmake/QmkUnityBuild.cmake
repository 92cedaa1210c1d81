# Unity builds: each target's sources are compiled 8 at a time, as one translation unit that
# includes them in turn. The Qt, GoogleTest and standard headers are parsed, and the code of
# their inline functions and templates made, once per 8 sources instead of once per source: a
# clean build takes about a third of the compile time. QMK_UNITY_BUILD=OFF compiles each source
# alone (quicker when one source is changed again and again); the fuzz build (clang) always does.
#
# The sources of one unit share one scope, so helpers of one name in unnamed namespaces (a Tr(),
# a constant CR, an ExpectNear()) clash. A source whose helpers clash with those of an earlier
# source of its target is compiled alone: QMK_UNITY_ALONE below lists them, from the source
# folder. The list holds every clash of the whole target (not only of its groups of 8), so a
# source added to a folder, which moves the others between groups, breaks no build. A new source
# that clashes fails to compile with "redefinition of" or "call of overloaded ... is ambiguous":
# rename its helper, or list it here.
set(qmk_unity_default ON)
if(QMK_FUZZ)
  set(qmk_unity_default OFF)
endif()
option(QMK_UNITY_BUILD "Compile each target's sources 8 at a time" ${qmk_unity_default})
set(CMAKE_UNITY_BUILD ${QMK_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
if(QMK_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC warns of a class that derives from one in an unnamed namespace when it is defined in an
  # included file, as every source of a unit is (a test fixture and its tests): not a fault there.
  add_compile_options(-Wno-subobject-linkage)
endif()

set(QMK_UNITY_ALONE
  calculation/qmkClassCalculationChecks.cpp
  calculation/qmkClassCalculationFile.cpp
  calculation/qmkClassCalculationSolver.cpp
  calculation/qmkClassReport.cpp
  docs/builder/qmkDocumentValues.cpp
  foundation/qmkDataFolder.cpp
  foundation/qmkUtils.cpp
  model/qmkClassComponentPressure.cpp
  model/qmkClassFlowControl.cpp
  model/qmkClassFluidDataSet.cpp
  model/qmkClassPipe.cpp
  model/qmkClassPipeNominalSizeSet.cpp
  model/qmkClassPump.cpp
  model/qmkClassPumpFile.cpp
  model/qmkClassPumpSpeed.cpp
  model/qmkGasDataFile.cpp
  platform/workbook/qmkXlsWriter.cpp
  resources/qmkImageList.cpp
  resources/qmkImageListIcons.cpp
  resources/qmkLogo.cpp
  tests/calculation/test_CalculationSolverGas.cpp
  tests/docs/test_VerificationTables.cpp
  tests/foundation/test_ClassSettings.cpp
  tests/foundation/test_UnitsFlowPressure.cpp
  tests/model/test_CalculationsGas.cpp
  tests/model/test_FittingSet.cpp
  tests/model/test_FluidDataSet.cpp
  tests/model/test_Pipe.cpp
  tests/model/test_PipeDiameterSet.cpp
  tests/model/test_PipeEvaluation.cpp
  tests/model/test_PipeNominalSizeSet.cpp
  tests/model/test_Pump.cpp
  tests/model/test_PumpFile.cpp
  tests/model/test_PumpSpeed.cpp
  tests/model/test_QuadraticCurves.cpp
  tests/resources/test_ImageList.cpp
  tests/ui/main/test_HighlightsRendered.cpp
  tests/ui/main/test_PopulateHighlight.cpp
  tests/ui/windows/test_FormPipeManagerEditing.cpp
  tests/ui/windows/test_WindowLookRendered.cpp
  ui/main/qmkFormMainFluid.cpp
  ui/main/qmkFormMainLife.cpp
  ui/main/qmkFormMainLifeFiles.cpp
  ui/main/qmkFormMainPopulate.cpp
  ui/main/qmkFormMainPopulateFlows.cpp
  ui/main/qmkFormMainPopulateResults.cpp
  ui/main/qmkFormMainReports.cpp
  ui/main/qmkFormMainUnitChanges.cpp
  ui/main/qmkFormMainUnitLists.cpp
  ui/main/qmkFormMainUnitsSystem.cpp
  ui/windows/qmkFormFittingSymbolSelector.cpp
  ui/windows/qmkFormFluidManager.cpp
  ui/windows/qmkFormFluidManagerDatabase.cpp
  ui/windows/qmkFormFluidManagerEditor.cpp
  ui/windows/qmkFormGasDataCalculator.cpp
  ui/windows/qmkFormOptions.cpp
  ui/windows/qmkFormOptionsOk.cpp
  ui/windows/qmkFormPipeManager.cpp
  ui/windows/qmkFormPipeManagerBuild.cpp
  ui/windows/qmkFormPipeManagerLists.cpp
  ui/windows/qmkFormPipeManagerModels.cpp
  ui/windows/qmkFormSettings.cpp
  ui/windows/qmkFormSettingsUnits.cpp
  ui/windows/qmkFormTesting.cpp)

# Marks the listed sources of every target of the folder and its sub-folders, and notes the
# sources of each target that go into its units for the test of clashing names
# (tests/tools/unity_clashes.py).
function(qmk_unity_alone folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(unity ${target} UNITY_BUILD)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY" OR NOT unity)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(in_units)
    foreach(source IN LISTS sources)
      get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
      file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
      if(relative IN_LIST QMK_UNITY_ALONE)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target}
          PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      elseif(path MATCHES "\\.cpp$")
        list(APPEND in_units "${path}")
      endif()
    endforeach()
    list(LENGTH in_units count)
    if(count GREATER 1)
      list(JOIN in_units ";" in_units)
      set_property(GLOBAL APPEND_STRING PROPERTY QMK_UNITY_UNITS "${target}:${in_units}\n")
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS folders)
    qmk_unity_alone(${sub})
  endforeach()
endfunction()

function(qmk_unity_finish)
  qmk_unity_alone(${PROJECT_SOURCE_DIR})
  get_property(units GLOBAL PROPERTY QMK_UNITY_UNITS)
  file(CONFIGURE OUTPUT ${QMK_UNITY_UNITS_FILE} CONTENT "${units}")
endfunction()

set(QMK_UNITY_UNITS_FILE ${CMAKE_BINARY_DIR}/qmk_unity_units.txt)
if(QMK_UNITY_BUILD)
  foreach(path IN LISTS QMK_UNITY_ALONE)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
      message(WARNING "cmake/QmkUnityBuild.cmake lists ${path}, which is gone: take it out")
    endif()
  endforeach()
  # At the end of the top folder, once every target is made (also after its early return).
  cmake_language(DEFER CALL qmk_unity_finish)
endif()
