// The modal windows the program opens over the main window, each with the title it shows and the
// command that opens it (with Find Pressure the calculation shown), for the placement tests to
// open one after the other.
#pragma once

#include "ui/main/qmkFormMain.h"
#include "ui/windows/qmkFormFittingSymbolSelector.h"
#include "ui/windows/qmkFormGasDataCalculator.h"
#include "ui/windows/qmkFormTesting.h"

#include <functional>

namespace qmk::test {

struct SecondaryWindowOpener {
    const char* Title;
    std::function<void(TFormMain&)> Open;
};

inline const SecondaryWindowOpener SecondaryWindowOpeners[] = {
    {"Pipe Material", [](TFormMain& m) { m.ButtonMaterialClick(); }},
    {"Pipe Diameter", [](TFormMain& m) { m.ButtonInternalDiameterClick(); }},
    {"Fittings", [](TFormMain& m) { m.ButtonPipeFittingsClick(); }},
    {"Fluids", [](TFormMain& m) { m.ButtonLiquidDatabaseClick(); }},
    {"Fluids", [](TFormMain& m) { m.ButtonGasDatabasesClick(); }},
    {"Options", [](TFormMain& m) { m.ButtonOptionsClick(); }},
    {"Settings", [](TFormMain& m) { m.MenuItemToolsSettingsClick(); }},
    {"Gas Data Calculator",
     [](TFormMain&) {
         bool current = false;
         bool database = false;
         FormGasDataCalculator->OpenForm(current, database, 0xFFFAEBD7, UnitsSystemMetric);
     }},
    {"Choose Symbol",
     [](TFormMain&) { FormFittingSymbolSelector->OpenForm(CalculationFindPressure, 0); }},
    {"Testing", [](TFormMain&) { FormTesting->OpenForm(); }},
};

} // namespace qmk::test
