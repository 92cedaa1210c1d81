// Minimal bodies of members that other work completes; each is replaced by its owner's source.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"

// calculate: the input edits' clear buttons, the result units, the fitting rows' places.
void TFormMain::SetClearEditButtonsVisible() {}
void TFormMain::UpdateResultsUnitsFromInputUnits(TEnumCalculations) {}
void TFormMain::PositionResultsFittingRows(TEnumCalculations) {}
// calculate: every results panel hidden.
void TFormMain::HideAllResults() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        ShowHideResults(static_cast<TEnumCalculations>(kind), false);
    }
}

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

// files: the rows of a gas or a liquid on the input side.
void TFormMain::PositionCalculationInputRows(TEnumCalculations, bool) {}

// files: File > Load, the Save items, the recent files; the automatic saves, a named
// calculation file, the flow-rate calculator's state.
void TFormMain::MenuItemFileOpenClick() {}
void TFormMain::SaveCalculation(TEnumCalculations, bool) {}
void TFormMain::MenuItemFileRecentFileClick(QAction*) {}
void TFormMain::InitialiseRecentFiles() {}
void TFormMain::LoadCalculationOfName(TEnumCalculations, bool& Success, bool) {
    Success = false;
}
void TFormMain::LoadCalculationFile(const std::string&, bool& Success) {
    Success = false;
}
bool TFormMain::IsFlowCalculatorVisible(TEnumCalculations) const {
    return false;
}
