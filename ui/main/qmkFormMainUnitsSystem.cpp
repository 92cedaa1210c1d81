// The lists of a panel that follow its calculation (units system, flow units, pressure-loss
// units, flow-rate types), the switch of a panel's units system, and the reset of the four
// calculations to their starting state.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "ui/main/qmkInputFieldControls.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

TCalculation* CalculationOf(TEnumCalculations Kind) {
    return Kind < TEnumCalculationsCount ? Calculations[Kind] : nullptr;
}

// Refills a unit box in place, not bold and at the default font size; item 0 ends up selected.
void RefillUnitComboBox(QComboBox* Box, TEnumTypeOfUnit TypeOfUnit) {
    if (Box != nullptr) {
        PopulateUnitComboBox(Box, TypeOfUnit, false, TPositionX{Box->x()}, TPositionY{Box->y()});
    }
}

} // namespace

void TFormMain::PopulateFormComboBoxUnitsSystem(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr || gPanels[Kind].UnitsSystem == nullptr) {
        return;
    }
    // Set directly: the box's change handler runs when it is attached and the index changes.
    gPanels[Kind].UnitsSystem->setCurrentIndex(static_cast<int>(calculation->UnitsSystem));
}

void TFormMain::FillComboBoxFlowUnits(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr || Kind == CalculationFindFlow) {
        return;
    }
    TEnumTypeOfUnit list = UnitOfFlowAll;
    switch (calculation->FlowRateType) {
    case VolumeFlow:
        list = calculation->Fluid.FluidIsGas ? UnitOfFlowGases : UnitOfFlowAll;
        break;
    case MassFlow:
        list = UnitOfMassFlow;
        break;
    case GasFlow:
        list = UnitOfGasFlow;
        break;
    }
    RefillUnitComboBox(gPanels[Kind].FlowUnits, list);
}

void TFormMain::FillComboBoxPressureLossUnits(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr) {
        return;
    }
    try {
        RefillUnitComboBox(GetPressureLossUnitsComboBox(Kind), calculation->Fluid.FluidIsGas
                                                                   ? UnitOfGasPressureLoss
                                                                   : UnitOfPressureLoss);
    } catch (const std::exception&) {
        // A list that cannot be refilled keeps what it had; nothing to tell the user.
    }
}

void TFormMain::FillComboBoxFlowRateType(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr || Kind == CalculationFindFlow) {
        return;
    }
    PopulateFlowRateTypeComboBox(gPanels[Kind].FlowRateType,
                                 calculation->Fluid.GetFluidType() == FluidTypeGas);
}

void TFormMain::ProcessUnitsSystemChange(TEnumCalculations Kind) {
    TCalculation* calculation = CalculationOf(Kind);
    QComboBox* box = Kind < TEnumCalculationsCount ? gPanels[Kind].UnitsSystem : nullptr;
    if (calculation == nullptr || box == nullptr) {
        return;
    }
    bool undone = false;
    UndoComboBoxWheelUnitsSystemChange(box, calculation->UnitsSystem, undone);
    if (undone || box->currentIndex() < 0) {
        return;
    }
    // What was typed is read in the units it was typed in before they change.
    QLineEdit* velocity = InputEdit(Kind, AttributeFluidVelocity);
    const bool storedVelocity = VelocityEditShowsStoredVelocity(velocity, *calculation);
    CommitModifiedInputs(Kind);
    // Only units change: every stored value stays as it is, shown again in the new units.
    calculation->UnitsSystem = box->currentIndex() == 1 ? UnitsSystemImperial : UnitsSystemMetric;
    calculation->SetAllUnitsForUnitsSystem();
    PopulateFormComboBoxUnitsSystem(Kind);
    PopulateFormCalculationInputs(Kind, false);
    if (storedVelocity) {
        // The flow-rate calculator keeps the velocity the user gave it.
        ShowStoredVelocity(velocity, *calculation);
        PopulateFormFlowRateCalculatorFlowRateValue(Kind, false, false);
    }
    PopulateFormCalculationResults(Kind);
}

void TFormMain::ResetAllCalculations(bool UpdatedSinceLoad) {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        ResetCalculation(static_cast<TEnumCalculations>(kind), UpdatedSinceLoad);
    }
}

void TFormMain::ResetCalculation(TEnumCalculations Kind, bool UpdatedSinceLoad) {
    TCalculation* calculation = Kind < TEnumCalculationsCount ? Calculations[Kind] : nullptr;
    if (calculation == nullptr) {
        return;
    }
    // The units stay: a reset clears the calculation, not the user's choice of units.
    calculation->Clear(false);
    calculation->UpdatedSinceLoad = UpdatedSinceLoad;
    ApplyDefaultPipeAndFluid(*calculation);
    // The fluid's conditions are the calculation's: temperature, inlet density, pressure, and
    // the volume flow of a liquid.
    const TFluid& fluid = calculation->Fluid;
    calculation->Temperature_k = fluid.degrees_K;
    calculation->EntryDensity_kgs_m3 = fluid.density_kgs_m3;
    calculation->Pressure_bar_g = fluid.pressure_bar_g;
    calculation->FlowRateType = VolumeFlow;
}

void TFormMain::ApplyDefaultPipeAndFluid(TCalculation& Calculation) {
    // The objects stay the calculation's own; only their contents are replaced. Without loaded
    // data the cleared pipe and water remain.
    PipeDatabase().GetDefaultPipe(Calculation.Pipe);
    FluidDatabase().GetDefaultFluid(Calculation.Fluid, FluidTypeLiquid);
}
