// Minimal bodies of members that other work completes; each is replaced by its owner's source.
#include "ui/main/qmkFormMain.h"

// files: the rows of a gas or a liquid on the input side.
void TFormMain::PositionCalculationInputRows(TEnumCalculations, bool) {}
void TFormMain::ProcessFluidChange(TEnumCalculations) {}
void TFormMain::ProcessEditFlowCalculatorVelocityExit(TEnumCalculations, QObject*) {}
void TFormMain::EditVelocityValueTyping(TEnumCalculations) {}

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
