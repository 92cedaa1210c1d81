// Minimal bodies of members that other work completes; each is replaced by its owner's source.
#include "ui/main/qmkFormMain.h"

// calculate: the input edits' clear buttons, the result units, the fitting rows' places.
void TFormMain::SetClearEditButtonsVisible() {}
void TFormMain::UpdateResultsUnitsFromInputUnits(TEnumCalculations) {}
void TFormMain::PositionResultsFittingRows(TEnumCalculations) {}

// files: the rows of a gas or a liquid on the input side.
void TFormMain::PositionCalculationInputRows(TEnumCalculations, bool) {}
