// Minimal bodies of members that other work completes; each is replaced by its owner's source.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"

// calculate: the input edits' clear buttons, the result units, the fitting rows' places.
void TFormMain::SetClearEditButtonsVisible() {}
void TFormMain::UpdateResultsUnitsFromInputUnits(TEnumCalculations) {}
void TFormMain::PositionResultsFittingRows(TEnumCalculations) {}

// calculate: the units system of the four calculations, the Copy menu's items.
void TFormMain::SetAllCalculationsUnitsSystem(TUnitsSystem UnitsSystem) {
    for (TCalculation* calculation : Calculations) {
        if (calculation != nullptr) {
            calculation->UnitsSystem = UnitsSystem;
        }
    }
}
void TFormMain::MenuItemCopyToCalculationClick(TEnumCalculations) {}
void TFormMain::MenuItemCopyToCalculationClickAll() {}

// calculate: the commit of a panel's inputs, the fluid's conditions into a calculation.
void TFormMain::CommitCalculationInputs(TEnumCalculations) {}
void TFormMain::CopyFluidConditionsToCalculation(TEnumCalculations, const TFluid&, bool, bool) {}

// life: File > Exit.
void TFormMain::ExitApplication() {
    close();
}
