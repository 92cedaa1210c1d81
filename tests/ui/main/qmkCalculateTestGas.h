// The calculation of a panel made a gas for the calculate tests and benchmark: the default gas
// of the fluid database at its own conditions, the general equation, the CNGA Z model, losses
// in bar, and the panel's inputs filled again.
#pragma once

#include "calculation/qmkClassCalculation.h"
#include "model/qmkFluidDatabase.h"
#include "ui/main/qmkFormMain.h"

namespace qmk::test {

inline void MakeDefaultGas(TFormMain& Form, TCalculation& Calculation, TEnumCalculations Kind) {
    TFluid gas;
    FluidDatabase().GetDefaultFluid(gas, FluidTypeGas);
    Calculation.Fluid.CopyFluid(gas);
    Form.CopyFluidConditionsToCalculation(Kind, Calculation.Fluid, true, true);
    Calculation.GasMethodOfCalculation = GeneralIsothermalFlowEquation;
    Calculation.ZCompressibilityModel = CNGAModel;
    Calculation.PressureLossUnit = unt_Bar_A;
    Calculation.ResultsPressureLossUnit = unt_Bar_A;
    Calculation.SetFlowUnitForRateRateTypeAndUnitsSystem();
    Form.PopulateFormCalculationInputs(Kind, true);
}

} // namespace qmk::test
