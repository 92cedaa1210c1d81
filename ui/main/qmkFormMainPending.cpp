// Minimal bodies of operations whose owners complete them: until then they leave everything as
// it is.
#include "ui/main/qmkFormMain.h"

// ---- populate ----
void TFormMain::PopulateFormMaterialAndPipeSize(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::PopulateFormFluidValue(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::PopulateFormResultsFluidVelocity(TEnumCalculations) {}
void TFormMain::PopulateFormResultsFluidPressure(TEnumCalculations) {}
void TFormMain::PopulateFormResultsFlows(TEnumCalculations) {}
void TFormMain::PopulateFormResultsFlowUnits(TEnumCalculations) {}
void TFormMain::PopulateFormFluidVelocities(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::PopulateFormPressureValue(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::PopulateFormDensityValueAndUnit(TEnumCalculations, TEnumCalculationMode, bool) {}
void TFormMain::PopulateFormZCompressibilityFactor(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::HighlightInputDensity(TEnumCalculations, bool) {}
void TFormMain::ShowCompressibilityAndDensityCalcErrorsAsNeeded(TEnumCalculations, bool,
                                                                const std::string&, bool) {}

// ---- files ----
void TFormMain::ProcessFluidChange(TEnumCalculations) {}
void TFormMain::ProcessEditFlowCalculatorVelocityExit(TEnumCalculations, QObject*) {}
void TFormMain::EditVelocityValueTyping(TEnumCalculations) {}
