// Minimal bodies of members that other parts of the main window complete; each leaves
// everything as it is until its own source replaces it.
#include "ui/main/qmkFormMain.h"

// calculate
void TFormMain::CommitCalculationInputs(TEnumCalculations) {}
void TFormMain::CopyFluidConditionsToCalculation(TEnumCalculations, const TFluid&, bool, bool) {}

// populate
void TFormMain::PopulateFormInternalRoughnessValue(TEnumCalculations, TEnumCalculationMode, bool) {}
void TFormMain::PopulateFormInternalDiameterValue(TEnumCalculations, TEnumCalculationMode, bool) {}
void TFormMain::PopulateFormLengthValue(TEnumCalculations, TEnumCalculationMode, bool) {}
void TFormMain::PopulateFormElevationChangeValue(TEnumCalculations, TEnumCalculationMode, bool) {}
void TFormMain::PopulateFormFlowRateValue(TEnumCalculations, TEnumCalculationMode, bool) {}
void TFormMain::PopulateFormPressureValue(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::PopulateFormPressureLossValue(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::PopulateFormDensityValueAndUnit(TEnumCalculations, TEnumCalculationMode, bool) {}
void TFormMain::PopulateFormViscosityValueAndUnit(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::PopulateFormFlowRateType(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::PopulateFormFluidVelocities(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::PopulateFormFluidProperties(TEnumCalculations, TEnumCalculationMode, bool) {}
void TFormMain::PopulateFormFlowRateCalculatorFlowRateValue(TEnumCalculations, bool, bool) {}
void TFormMain::SetFlowRateTypeLabels(TEnumCalculations, TEnumCalculationMode) {}
void TFormMain::ShowCompressibilityAndDensityCalcErrorsAsNeeded(TEnumCalculations, bool,
                                                                const std::string&, bool) {}
void TFormMain::HighlightInputFluid() {}
void TFormMain::HighlightInputPressureValue() {}
void TFormMain::HighlightInputFlowCalculator(TEnumCalculations, bool) {}
void TFormMain::FlashInputDensity() {}
void TFormMain::FlashInputViscosity() {}
void TFormMain::FlashInputFlowValue() {}
void TFormMain::FlashInputPressureLossValue() {}
