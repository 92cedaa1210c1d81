// Minimal bodies of members that other concerns complete; each goes when its owner writes it.
#include "ui/main/qmkFormMain.h"

// populate
void TFormMain::PopulateFormAllCalculations() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        PopulateFormCalculationInputs(static_cast<TEnumCalculations>(kind), true);
        PopulateFormCalculationResults(static_cast<TEnumCalculations>(kind));
    }
}

// calculate
void TFormMain::HideAllResults() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        ShowHideResults(static_cast<TEnumCalculations>(kind), false);
    }
}

// files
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

// menu
void TFormMain::InitialiseMainMenu() {}
void TFormMain::InitialiseCopyToCalculationMenu() {}
