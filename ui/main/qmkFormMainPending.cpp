// Minimal bodies of members whose owners build them elsewhere; each is replaced by its owner's.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"

// populate
void TFormMain::PopulateFormAllCalculations() {}

// calculate
void TFormMain::SetAllCalculationsUnitsSystem(TUnitsSystem UnitsSystem) {
    for (TCalculation* calculation : Calculations) {
        if (calculation != nullptr) {
            calculation->UnitsSystem = UnitsSystem;
        }
    }
}
void TFormMain::MenuItemCopyToCalculationClick(TEnumCalculations) {}
void TFormMain::MenuItemCopyToCalculationClickAll() {}

// files
void TFormMain::MenuItemFileOpenClick() {}
void TFormMain::SaveCalculation(TEnumCalculations, bool) {}
void TFormMain::MenuItemFileRecentFileClick(QAction*) {}
void TFormMain::InitialiseRecentFiles() {}

// life
void TFormMain::ExitApplication() {
    close();
}
