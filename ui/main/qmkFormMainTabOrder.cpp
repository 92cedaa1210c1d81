// The Tab chain of the main window. Tab moves only through the active panel, row by row from
// the top: through its inputs in edit mode, through its expandable result rows (by their hidden
// tab-stop edits), the answer's unit boxes and the close button in results mode. Every other
// control of the window keeps its click focus and is passed over by Tab.
//
// Containers (layouts, scroll boxes, the tab control) take no focus of their own here, so the
// chain holds the controls of the rows; a control that is hidden at the moment (the closed
// flow-rate calculator, a row of another fluid) stays in the chain and Tab passes over it.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/widgets/qmkWidgetUtils.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>

namespace {

// The rows of the input side, in their Tab order per kind.
enum TInputTabRow {
    TabRowInternalRoughness,
    TabRowInternalDiameter,
    TabRowLength,
    TabRowElevationChange,
    TabRowFluid,
    TabRowFlow,
    TabRowFlowCalculator,
    TabRowPressureLoss,
    TabRowCalculate
};

const std::initializer_list<TInputTabRow> InputTabRows[TEnumCalculationsCount] = {
    // Find Pressure
    {TabRowInternalRoughness, TabRowInternalDiameter, TabRowLength, TabRowElevationChange,
     TabRowFluid, TabRowFlow, TabRowFlowCalculator, TabRowCalculate},
    // Find Flow
    {TabRowInternalRoughness, TabRowInternalDiameter, TabRowLength, TabRowElevationChange,
     TabRowFluid, TabRowPressureLoss, TabRowCalculate},
    // Find Diameter
    {TabRowInternalRoughness, TabRowLength, TabRowElevationChange, TabRowFluid, TabRowFlow,
     TabRowPressureLoss, TabRowCalculate},
    // Find Length
    {TabRowInternalRoughness, TabRowInternalDiameter, TabRowElevationChange, TabRowFluid,
     TabRowFlow, TabRowFlowCalculator, TabRowPressureLoss, TabRowCalculate},
};

// The controls of one input row. The pipe-fittings button closes the row that holds it: the
// length on Find Pressure, Find Flow and Find Diameter, the pressure loss on Find Length.
std::vector<QWidget*> InputRowControls(const TCalculationPanel& Panel, TInputTabRow Row) {
    const bool fittingsWithLength = Panel.Kind != CalculationFindLength;
    switch (Row) {
    case TabRowInternalRoughness:
        return {Panel.InternalRoughnessEdit, Panel.InternalRoughnessUnits, Panel.MaterialButton};
    case TabRowInternalDiameter:
        return {Panel.InternalDiameterEdit, Panel.InternalDiameterUnits,
                Panel.InternalDiameterButton};
    case TabRowLength:
        return {Panel.LengthEdit, Panel.LengthUnits,
                fittingsWithLength ? Panel.PipeFittingsButton : nullptr};
    case TabRowElevationChange:
        return {Panel.ElevationChangeEdit, Panel.ElevationChangeUnits, Panel.ElevationChangeType};
    case TabRowFluid:
        return {Panel.LiquidDatabaseButton, Panel.GasDatabaseButton, Panel.PressureEdit,
                Panel.PressureUnits, Panel.OptionsButton};
    case TabRowFlow:
        return {Panel.FlowExpanderTabStop, Panel.FlowEdit, Panel.FlowUnits, Panel.FlowRateType};
    case TabRowFlowCalculator:
        return {Panel.VelocityEdit, Panel.VelocityUnits, Panel.FlowCalculatorCancelButton,
                Panel.FlowCalculatorOKButton};
    case TabRowPressureLoss:
        return {Panel.PressureLossEdit, Panel.PressureLossUnits,
                fittingsWithLength ? nullptr : Panel.PipeFittingsButton};
    case TabRowCalculate:
        return {Panel.CalculateButton};
    }
    return {};
}

// Result rows that take part only for a gas.
bool IsGasOnlyResultsRow(int Row) {
    return Row == ResultsRowDefinedFluidPressure || Row == ResultsRowFluidVelocity ||
           Row == ResultsRowExitPressure || Row == ResultsRowExitFlow;
}

} // namespace

std::vector<QWidget*> TFormMain::TabOrderForCalculation(TEnumCalculations Kind) const {
    std::vector<QWidget*> chain;
    if (Kind >= TEnumCalculationsCount) {
        return chain;
    }
    const TCalculationPanel& panel = gPanels[Kind];
    const TCalculation* calculation = Calculations[Kind];
    if (calculation == nullptr || !calculation->IsResultsMode) {
        for (const TInputTabRow row : InputTabRows[Kind]) {
            const std::vector<QWidget*> controls = InputRowControls(panel, row);
            chain.insert(chain.end(), controls.begin(), controls.end());
        }
    } else {
        // A row takes part when its arrow is shown (and, for the gas rows, for a gas).
        const bool gas = calculation->Fluid.FluidIsGas;
        for (int row = 0; row < ResultsRowCount; ++row) {
            const QWidget* expander = panel.Expanders[row];
            if (expander == nullptr || expander->isHidden() || (IsGasOnlyResultsRow(row) && !gas)) {
                continue;
            }
            chain.push_back(panel.ExpanderTabStops[row]);
        }
        for (QWidget* units :
             {panel.ResultsTotalPressureDropUnits, panel.ResultsFlowEntryCompressedUnits,
              panel.ResultsFlowExitCompressedUnits, panel.ResultsVolumeFlowUnits,
              panel.ResultsMassFlowUnits, panel.ResultsStandardFlowUnits,
              panel.ResultsDiameterUnits, panel.ResultsLengthUnits}) {
            chain.push_back(units);
        }
        chain.push_back(panel.ResultsCloseButton);
    }
    std::erase(chain, nullptr);
    return chain;
}

void TFormMain::SetTabOrderForCalculation(TEnumCalculations Kind) {
    if (Kind >= TEnumCalculationsCount) {
        return;
    }
    DisableFormTabStops(this);
    QWidget* previous = nullptr;
    for (QWidget* control : TabOrderForCalculation(Kind)) {
        SetWidgetTabStop(control, true);
        if (previous != nullptr) {
            setTabOrder(previous, control);
        }
        previous = control;
    }
}
