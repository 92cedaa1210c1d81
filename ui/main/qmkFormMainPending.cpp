// Minimal bodies of members that other work completes; each is replaced by its owner's source.
#include "ui/main/qmkFormMain.h"

// files: the rows of a gas or a liquid on the input side, the fluid change and the flow-rate
// calculator's velocity edit.
void TFormMain::PositionCalculationInputRows(TEnumCalculations, bool) {}
void TFormMain::ProcessFluidChange(TEnumCalculations) {}
void TFormMain::ProcessEditFlowCalculatorVelocityExit(TEnumCalculations, QObject*) {}
void TFormMain::EditVelocityValueTyping(TEnumCalculations) {}
