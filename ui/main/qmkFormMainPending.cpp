// Minimal bodies of members that other work completes; each is replaced by its owner's source.
#include "ui/main/qmkFormMain.h"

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

// files: the rows of a gas or a liquid on the input side.
void TFormMain::PositionCalculationInputRows(TEnumCalculations, bool) {}
// files: the automatic saves, a named calculation file, the flow-rate calculator's state.
void TFormMain::SaveCalculation(TEnumCalculations, bool) {}
void TFormMain::LoadCalculationOfName(TEnumCalculations, bool& Success, bool) {
    Success = false;
}
void TFormMain::LoadCalculationFile(const std::string&, bool& Success) {
    Success = false;
}
bool TFormMain::IsFlowCalculatorVisible(TEnumCalculations) const {
    return false;
}

// menu: the main menu and the copy-to-calculation menu.
void TFormMain::InitialiseMainMenu() {}
void TFormMain::InitialiseCopyToCalculationMenu() {}
