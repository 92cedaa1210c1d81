// The unit combo boxes of the panels: which control of a kind holds a field, the unit of an
// item of the flow and pressure-loss lists, selecting a calculation's unit in its box or writing
// it into its result caption, and detaching the boxes' change handlers around programmatic
// selections.
#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/qmkUnitLists.h"
#include "foundation/widgets/qmkComboBoxUtils.h"
#include "foundation/widgets/qmkEditUtils.h"
#include "ui/main/qmkPanelBuilder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <span>

using namespace qmk::ui::panels;

namespace {

// Fallback units of GetComboBoxFlowUnit, indexed by TUnitsSystem.
struct TFlowFallbackUnits {
    TUnit Volume;
    TUnit Mass;
    TUnit Gas;
};
constexpr std::array<TFlowFallbackUnits, 2> FlowFallbackUnits = {
    {{unt_m3_sec, unt_kg_sec, unt_SCMH}, {unt_ft3_sec, unt_lb_sec, unt_SCFM}}};

// Nominal-size unit by TUnitsSystem.
constexpr std::array<TUnit, 2> NominalSizeUnits = {unt_mm, unt_inch};

void ShowUnitError(const std::string& Text) {
    MessageDlg(Translate(Text), mtError, {mbOK}, mbOK, IgnoreDialogResult);
}

bool IsKind(TEnumCalculations Kind) {
    return Kind < TEnumCalculationsCount;
}

bool IsMode(TEnumCalculationMode Mode) {
    return Mode == CalculationModeEdit || Mode == CalculationModeResults;
}

TCalculation* CalculationOf(TEnumCalculations Kind) {
    return IsKind(Kind) ? Calculations[Kind] : nullptr;
}

// The unit at an index of a list, tested as an unsigned number; Ok false outside it.
TUnit UnitAt(TEnumTypeOfUnit List, int ItemIndex, bool& Ok) {
    const std::span<const TUnit> units = GetUnitList(List);
    Ok = static_cast<unsigned>(ItemIndex) < units.size();
    return Ok ? units[static_cast<std::size_t>(ItemIndex)] : unt_m;
}

void SetText(QLabel* Label, const std::string& Text) {
    if (Label != nullptr) {
        Label->setText(QString::fromStdString(Text));
    }
}

QLabel* Label(const TFormMain& Form, TEnumCalculations Kind, TPanelControlId Pattern) {
    return Form.PanelControl<QLabel>(Kind, Pattern);
}

// Runs a selection; any failure shows the member's own message and is dropped.
template <class Selection> void SelectGuarded(const std::string& Message, Selection&& Select) {
    try {
        Select();
    } catch (const std::exception&) {
        ShowUnitError(Message);
    }
}

} // namespace

// ---- Control accessors ----

QLineEdit* TFormMain::GetPressureValueEdit(TEnumCalculations Kind) const {
    return IsKind(Kind) ? gPanels[Kind].PressureEdit : nullptr;
}

std::string TFormMain::GetFlowValueEditText(TEnumCalculations Kind) const {
    const QLineEdit* edit = IsKind(Kind) ? gPanels[Kind].FlowEdit : nullptr;
    return edit != nullptr ? edit->text().toStdString() : std::string();
}

double TFormMain::GetFlowEditValue(TEnumCalculations Kind) const {
    const QLineEdit* edit = IsKind(Kind) ? gPanels[Kind].FlowEdit : nullptr;
    if (edit == nullptr) {
        return 0;
    }
    const TAttributeInputRule& rule = AttributeInputRules[AttributeFlow];
    bool ok = false;
    const double value = GetEditFloatValue(edit, ok, rule.ZeroAccepted, rule.NegativeAccepted);
    return ok ? value : 0;
}

QLineEdit* TFormMain::GetFlowCalculatorVelocityEdit(TEnumCalculations Kind) const {
    return IsKind(Kind) ? gPanels[Kind].VelocityEdit : nullptr;
}

QComboBox* TFormMain::GetPressureUnitsComboBox(TEnumCalculations Kind) const {
    return IsKind(Kind) ? gPanels[Kind].PressureUnits : nullptr;
}

QComboBox* TFormMain::GetPressureLossUnitsComboBox(TEnumCalculations Kind) const {
    if (!IsKind(Kind)) {
        return nullptr;
    }
    return Kind == CalculationFindPressure ? gPanels[Kind].ResultsTotalPressureDropUnits
                                           : gPanels[Kind].PressureLossUnits;
}

QComboBox* TFormMain::GetFlowCalculatorVelocityUnitsComboBox(TEnumCalculations Kind) const {
    return IsKind(Kind) ? gPanels[Kind].VelocityUnits : nullptr;
}

double TFormMain::GetPressureEditValue(TEnumCalculations Kind) {
    QLineEdit* edit = GetPressureValueEdit(Kind);
    const TCalculation* calculation = CalculationOf(Kind);
    if (edit == nullptr || calculation == nullptr) {
        return 0;
    }
    const TAttributeInputRule& rule = AttributeInputRules[AttributePressure];
    bool ok = false;
    double value = 0;
    GetEditConvertedPressure(
        edit, calculation->PressureUnit, unt_Bar_G, ok, value, calculation->Fluid.density_kgs_m3,
        calculation->AtmosphericPressure_bar_a, 6, false, rule.NegativeAccepted, rule.ZeroAccepted);
    return ok ? value : 0;
}

// ---- Index to unit ----

TUnit TFormMain::GetComboBoxFlowUnit(int ItemIndex, TFlowType TheFlowRateType) const {
    const TCalculation* active = CalculationOf(GetActiveCalculation());
    const TUnitsSystem system = active != nullptr && active->UnitsSystem == UnitsSystemImperial
                                    ? UnitsSystemImperial
                                    : UnitsSystemMetric;
    const TFlowFallbackUnits& fallback = FlowFallbackUnits[system];
    // By TFlowType: the list of the type, its message and its fallback.
    struct TFlowList {
        TEnumTypeOfUnit List;
        const char* Message;
        TUnit Fallback;
    };
    const TFlowList lists[] = {
        {UnitOfFlowAll, "GetComboBoxFlowUnit - failed to get unit value for volume flow type",
         fallback.Volume},
        {UnitOfMassFlow, "GetComboBoxFlowUnit - failed to get unit value for mass flow type",
         fallback.Mass},
        {UnitOfGasFlow, "SetComboBoxFlowUnit - failed to get unit value for standard flow type",
         fallback.Gas}};
    if (static_cast<unsigned>(TheFlowRateType) < std::size(lists)) {
        const TFlowList& list = lists[TheFlowRateType];
        bool ok = false;
        const TUnit unit = UnitAt(list.List, ItemIndex, ok);
        if (ok) {
            return unit;
        }
        ShowUnitError(list.Message);
        return list.Fallback;
    }
    ShowUnitError("SetComboBoxFlowUnit - unknown flow rate type");
    return fallback.Volume;
}

TUnit TFormMain::GetComboBoxPressureLossUnit(int ItemIndex, bool FluidIsGas) const {
    bool ok = false;
    const TUnit unit =
        UnitAt(FluidIsGas ? UnitOfGasPressureLoss : UnitOfPressureLoss, ItemIndex, ok);
    if (ok) {
        return unit;
    }
    ShowUnitError(FluidIsGas ? "GetComboBoxPressureLossUnit - failed to determine gas unit value"
                             : "GetComboBoxPressureLossUnit - failed to determine liquid unit "
                               "value");
    return unt_m_hd_fluid;
}

// ---- Selecting a calculation's unit in its box ----

void TFormMain::PopulateFormComboBoxInternalRoughnessUnit(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr) {
        return;
    }
    SelectGuarded("PopulateFormComboBoxInternalRoughnessUnit - failed to set unit value", [&] {
        SetComboBoxUnitValue(gPanels[Kind].InternalRoughnessUnits, UnitOfRoughness,
                             calculation->InternalRoughnessUnit, true);
    });
}

void TFormMain::PopulateFormComboBoxInternalDiameterUnit(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr) {
        return;
    }
    const bool result = Kind == CalculationFindDiameter;
    SelectGuarded("PopulateFormComboBoxInternalDiameterUnit - failed to set unit value", [&] {
        SetComboBoxUnitValue(
            result ? gPanels[Kind].ResultsDiameterUnits : gPanels[Kind].InternalDiameterUnits,
            UnitOfDiameter,
            result ? calculation->ResultsDiameterUnit : calculation->InternalDiameterUnit, true);
    });
}

void TFormMain::PopulateFormComboBoxLengthUnit(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr) {
        return;
    }
    const bool result = Kind == CalculationFindLength;
    SelectGuarded("PopulateFormComboBoxLengthUnit - failed to set unit value", [&] {
        SetComboBoxUnitValue(
            result ? gPanels[Kind].ResultsLengthUnits : gPanels[Kind].LengthUnits, UnitOfLength,
            result ? calculation->ResultsLengthUnit : calculation->LengthUnit, true);
    });
}

void TFormMain::PopulateFormComboBoxElevationChangeUnit(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr) {
        return;
    }
    SelectGuarded("PopulateFormComboBoxElevationChangeUnit - failed to set unit value", [&] {
        SetComboBoxUnitValue(gPanels[Kind].ElevationChangeUnits, UnitOfElevation,
                             calculation->ElevationChangeUnit, true);
    });
}

void TFormMain::PopulateFormComboBoxFlowRateUnit(TEnumCalculations Kind, TUnit TheFlowRateUnit,
                                                 TFlowType TheFlowRateType) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr) {
        return;
    }
    const bool gas = calculation->Fluid.FluidIsGas;
    const char* typeName = "";
    if (static_cast<unsigned>(TheFlowRateType) <
        (gas ? GasFlowTypeNames.size() : LiquidFlowTypeNames.size())) {
        typeName = gas ? GasFlowTypeNames[TheFlowRateType] : LiquidFlowTypeNames[TheFlowRateType];
    }
    const std::string message =
        Translate("PopulateFormComboBoxFlowRateUnit - failed to set unit value for ") +
        Translate(typeName) + Translate(" flow type");
    const TCalculationPanel& panel = gPanels[Kind];
    try {
        if (Kind == CalculationFindFlow) {
            // The flow is a result here: the result boxes of the type.
            if (TheFlowRateType == MassFlow) {
                SetComboBoxUnitValue(panel.ResultsMassFlowUnits, UnitOfMassFlow, TheFlowRateUnit,
                                     true);
            } else if (TheFlowRateType == GasFlow) {
                SetComboBoxUnitValue(panel.ResultsStandardFlowUnits, UnitOfGasFlow, TheFlowRateUnit,
                                     true);
            } else if (gas) {
                SetComboBoxUnitValue(panel.ResultsFlowEntryCompressedUnits, UnitOfFlowGases,
                                     TheFlowRateUnit, true);
                SetComboBoxUnitValue(panel.ResultsFlowExitCompressedUnits, UnitOfFlowGases,
                                     TheFlowRateUnit, true);
            } else {
                SetComboBoxUnitValue(panel.ResultsVolumeFlowUnits, UnitOfFlowAll, TheFlowRateUnit,
                                     true);
            }
            return;
        }
        const TEnumTypeOfUnit list = TheFlowRateType == MassFlow  ? UnitOfMassFlow
                                     : TheFlowRateType == GasFlow ? UnitOfGasFlow
                                                                  : UnitOfFlowAll;
        SetComboBoxUnitValue(panel.FlowUnits, list, TheFlowRateUnit, true);
    } catch (const std::exception&) {
        MessageDlg(message, mtError, {mbOK}, mbOK, IgnoreDialogResult);
    }
}

void TFormMain::PopulateFormComboBoxPressureUnit(TEnumCalculations Kind, TUnit TheUnit) {
    QComboBox* box = GetPressureUnitsComboBox(Kind);
    if (box == nullptr) {
        return;
    }
    const std::span<const TUnit> units = GetUnitList(UnitOfPressure);
    int index = -1;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == TheUnit) {
            index = static_cast<int>(i); // the last match wins
        }
    }
    if (index < 0) {
        ShowUnitError("PopulateFormComboBoxPressureUnit - failed to set unit value");
        return;
    }
    // Set directly: the box's change handler runs unless the caller has detached it.
    box->setCurrentIndex(index);
}

void TFormMain::PopulateFormComboBoxPressureLossUnit(TEnumCalculations Kind, bool FluidIsGas) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr) {
        return;
    }
    const TUnit unit = Kind == CalculationFindPressure ? calculation->ResultsPressureLossUnit
                                                       : calculation->PressureLossUnit;
    SelectGuarded("PopulateFormComboBoxPressureLossUnit - failed to set unit value", [&] {
        SetComboBoxUnitValue(GetPressureLossUnitsComboBox(Kind),
                             FluidIsGas ? UnitOfGasPressureLoss : UnitOfPressureLoss, unit, true);
    });
    if (Kind != CalculationFindPressure) {
        SetText(Label(*this, Kind, IdLabelResultsPressureLossUnits),
                GetPressureLossUnitName(calculation->PressureLossUnit));
    }
}

// ---- The unit of a field, by mode ----

namespace {

// The unit of one field: in edit mode the input combo box (through Select), in results mode the
// unit caption of its result row. On the kind whose field is its answer (ResultBox) the field
// has no input, and its results show the unit in the answer's combo box instead.
void ShowFieldUnit(TFormMain& Form, TEnumCalculations Kind, TEnumCalculationMode Mode,
                   bool ResultBox, void (TFormMain::*Select)(TEnumCalculations),
                   TPanelControlId Caption, TUnit Unit) {
    if (CalculationOf(Kind) == nullptr || !IsMode(Mode)) {
        return;
    }
    if (ResultBox) {
        if (Mode == CalculationModeResults) {
            (Form.*Select)(Kind);
        }
    } else if (Mode == CalculationModeEdit) {
        (Form.*Select)(Kind);
    } else {
        SetText(Label(Form, Kind, Caption), GetUnitSymbol(Unit));
    }
}

} // namespace

void TFormMain::PopulateFormInternalRoughnessUnit(TEnumCalculations Kind,
                                                  TEnumCalculationMode Mode) {
    if (const TCalculation* calculation = CalculationOf(Kind)) {
        ShowFieldUnit(*this, Kind, Mode, false,
                      &TFormMain::PopulateFormComboBoxInternalRoughnessUnit,
                      IdLabelResultsInternalRoughnessUnits, calculation->InternalRoughnessUnit);
    }
}

void TFormMain::PopulateFormInternalDiameterUnit(TEnumCalculations Kind,
                                                 TEnumCalculationMode Mode) {
    if (const TCalculation* calculation = CalculationOf(Kind)) {
        ShowFieldUnit(*this, Kind, Mode, Kind == CalculationFindDiameter,
                      &TFormMain::PopulateFormComboBoxInternalDiameterUnit,
                      IdLabelResultsInternalDiameterUnits, calculation->InternalDiameterUnit);
    }
}

void TFormMain::PopulateFormLengthUnit(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    if (const TCalculation* calculation = CalculationOf(Kind)) {
        ShowFieldUnit(*this, Kind, Mode, Kind == CalculationFindLength,
                      &TFormMain::PopulateFormComboBoxLengthUnit, IdLabelResultsLengthUnits,
                      calculation->LengthUnit);
    }
}

void TFormMain::PopulateFormElevationChangeUnit(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    if (const TCalculation* calculation = CalculationOf(Kind)) {
        ShowFieldUnit(*this, Kind, Mode, false, &TFormMain::PopulateFormComboBoxElevationChangeUnit,
                      IdLabelResultsElevationChangeUnits, calculation->ElevationChangeUnit);
    }
}

void TFormMain::PopulateFormPressureUnit(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr || !IsMode(Mode)) {
        return;
    }
    if (Mode == CalculationModeEdit) {
        PopulateFormComboBoxPressureUnit(Kind, calculation->PressureUnit);
        return;
    }
    const std::string name = GetPressureUnitName(calculation->PressureUnit);
    for (TPanelControlId pattern :
         {IdLabelResultsDefinedFluidPressureUnits, IdLabelResultsEntryPressureUnits,
          IdLabelResultsExitPressureUnits}) {
        SetText(Label(*this, Kind, pattern), name);
    }
    SetText(Label(*this, Kind, IdLabelResultsPressureUnits),
            IsResultsRowExpanded(Kind, ResultsRowExitPressure) ? std::string() : name);
}

void TFormMain::PopulateFormVelocityUnit(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr || !IsMode(Mode)) {
        return;
    }
    if (Mode == CalculationModeEdit) {
        if (QComboBox* box = GetFlowCalculatorVelocityUnitsComboBox(Kind)) {
            SetComboBoxUnitValue(box, UnitOfVelocity, calculation->VelocityUnit, true);
        }
        return;
    }
    const std::string symbol = GetUnitSymbol(calculation->VelocityUnit);
    if (IsResultsRowExpanded(Kind, ResultsRowFluidVelocity)) {
        SetText(Label(*this, Kind, IdLabelResultsFluidVelocityUnits), {});
        SetText(Label(*this, Kind, IdLabelResultsEntryVelocityUnits), symbol);
        SetText(Label(*this, Kind, IdLabelResultsExitVelocityUnits), symbol);
    } else {
        SetText(Label(*this, Kind, IdLabelResultsFluidVelocityUnits), symbol);
    }
}

void TFormMain::PopulateFormFlowRateUnit(TEnumCalculations Kind, TEnumCalculationMode Mode) {
    TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr || !IsMode(Mode)) {
        return;
    }
    if (Kind == CalculationFindFlow) {
        if (Mode == CalculationModeEdit) {
            return; // the flow is a result here
        }
        PopulateFormComboBoxFlowRateUnit(Kind, calculation->ResultsFlowUnit, VolumeFlow);
        PopulateFormComboBoxFlowRateUnit(Kind, calculation->ResultsMassFlowUnit, MassFlow);
        PopulateFormComboBoxFlowRateUnit(Kind, calculation->ResultsGasFlowUnit, GasFlow);
        return;
    }
    if (Mode == CalculationModeEdit) {
        PopulateFormComboBoxFlowRateUnit(Kind, calculation->GetFlowUnitForFlowRateType(),
                                         calculation->FlowRateType);
        return;
    }
    SetText(Label(*this, Kind, IdLabelResultsFlow1Units),
            GetUnitSymbol(calculation->GetFlowUnitForFlowRateType()));
    // The second and third flows of the display order; a liquid has no third, and a liquid
    // whose flow-rate type is a standard flow orders as a volume flow.
    const std::span<const TFlowType> order =
        FlowTypeDisplayOrder(calculation->Fluid.FluidIsGas, calculation->FlowRateType);
    TPanelControlId units[] = {IdLabelResultsFlow2Units, IdLabelResultsFlow3Units};
    for (std::size_t i = 0; i < 2; ++i) {
        SetText(Label(*this, Kind, units[i]),
                i + 1 < order.size()
                    ? GetUnitSymbol(calculation->GetFlowUnitForAFlowRateType(order[i + 1], false))
                    : std::string());
    }
}

void TFormMain::PopulateFormNominalSizeUnit(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation == nullptr || Kind == CalculationFindDiameter) {
        return;
    }
    const TUnit unit = NominalSizeUnits[calculation->UnitsSystem == UnitsSystemImperial ? 1 : 0];
    SetText(Label(*this, Kind, IdLabelResultsNominalSizeUnits), GetUnitSymbol(unit));
}

void TFormMain::PopulateFormPressureLossUnit(TEnumCalculations Kind) {
    const TCalculation* calculation = CalculationOf(Kind);
    if (calculation != nullptr) {
        PopulateFormComboBoxPressureLossUnit(Kind, calculation->Fluid.FluidIsGas);
    }
}
