// Field highlighting: labels coloured DodgerBlue and highlight rectangles shown around inputs so
// that the user sees what a command changed, ended together by the selection-flash timer
// (qmkFormMainColours.cpp). The result fields are one table: the labels of each field with
// their normal colours; a label a panel does not have is passed over.
#include "ui/main/qmkFormMain.h"

#include "foundation/qmkUiTables.h"
#include "foundation/widgets/qmkTimer.h"
#include "ui/main/qmkFormMainPopulateShared.h"
#include "ui/main/qmkPanelBuilder.h"

#include <QFrame>
#include <QLabel>

#include <vector>

using namespace qmk::ui::populate;

namespace {

constexpr int ResultFlashInterval = 4000;
constexpr int InputFlashInterval = 2000;
constexpr int PipeFlashInterval = 1000;

// The normal colour of a result label.
enum TNormal : unsigned char {
    ResultValue, // black
    EchoedInput, // grey: a result row that repeats an input
    Active,      // black on the active panel, grey on the others
    FittingText, // dim grey
    FluidTitle,  // echoed input, and only while the fluid row is collapsed
};

struct TLabelColour {
    TPanelControlId Pattern;
    TNormal Normal;
};

// The result flow row (Flow1 .. Flow3) that the member colours last, by its flow type.
enum TFlowRow : signed char { NoFlowRow = -1, FlowRowVolume, FlowRowMass, FlowRowStandard };

struct TResultsField {
    std::vector<TLabelColour> Labels;
    TFlowRow FlowRow = NoFlowRow;
    bool Units = false; // the flow row's unit label rather than its value
};

QRgb NormalColour(TNormal Normal, bool ActivePanel) {
    switch (Normal) {
    case ResultValue:
        return Black;
    case EchoedInput:
    case FluidTitle:
        return Grey;
    case Active:
        return ActivePanel ? Black : Grey;
    case FittingText:
        return DimGrey;
    }
    return Black;
}

// The labels of each result field, in the order of TFormMain::TResultsHighlightField. Labels
// named on one panel only (Find Pressure's exit-flow names, Find Flow's answer rows, Find
// Diameter's answer) do not exist on the others, so one list serves the four panels.
const TResultsField ResultsFields[] = {
    {{{IdLabelResultsFluidVelocityValue, ResultValue},
      {IdLabelResultsEntryVelocityValue, ResultValue},
      {IdLabelResultsExitVelocityValue, ResultValue}}},
    {{{IdLabelResultsPressureValue, ResultValue},
      {IdLabelResultsEntryPressureValue, ResultValue},
      {IdLabelResultsExitPressureValue, ResultValue},
      {IdLabelResultsDefinedFluidPressureValue, EchoedInput}}},
    {{{IdLabelResultsEntryFlowDensityValue, ResultValue},
      {IdLabelResultsExitFlowDensityValue, ResultValue},
      {IdLabelResultsFluidDensityValue, EchoedInput},
      {IdLabelResultsCompressedDensityValue, EchoedInput}}},
    {{{IdLabelResultsExitCompressedFlowValueExpander, Active},
      {IdLabelResultsEntryCompressedFlowValue, Active},
      {IdLabelResultsExitCompressedFlowValue, Active},
      {IdLabelResultsExitFlowExpanderValue, Active},
      {IdLabelResultsEntryFlowCompressedValue, Active},
      {IdLabelResultsExitFlowCompressedValue, Active},
      {IdLabelResultsFlowEntryCompressedValue, Active},
      {IdLabelResultsFlowExitCompressedValue, Active},
      {IdLabelResultsVolumeFlowValue, Active}},
     FlowRowVolume},
    {{{IdLabelResultsMassFlowValue, Active}}, FlowRowMass},
    {{{IdLabelResultsStandardFlowValue, Active}}, FlowRowStandard},
    {{{IdLabelResultsFrictionLossValue, ResultValue}}},
    {{{IdLabelResultsFittingLossValue, ResultValue},
      {IdLabelResultsFittingsEntryLossValue, FittingText},
      {IdLabelResultsFittingsExitLossValue, FittingText}}},
    {{{IdLabelResultsElevationLossValue, ResultValue}}},
    {{{IdLabelResultsTotalPressureDropValue, Active}, {IdLabelResultsPressureLossValue, Active}}},
    {{{IdLabelResultsAtmosphericPressureValue, EchoedInput}}},
    {{{IdLabelResultsFluidViscosityValue, EchoedInput},
      {IdLabelResultsCompressedViscosityValue, EchoedInput}}},
    {{{IdLabelResultsFluidTitle, FluidTitle}, {IdLabelResultsFluidTemperatureValue, EchoedInput}}},
    {{{IdLabelResultsElevationChangeValue, EchoedInput}}},
    {{{IdLabelResultsLengthValue, EchoedInput}}},
    {{{IdLabelResultsInternalDiameterValue, EchoedInput}, {IdLabelResultsDiameterValue, Active}}},
    {{{IdLabelResultsInternalRoughnessValue, EchoedInput}}},
    {{{IdLabelResultsNominalSizeValue, EchoedInput}}},
    {{{IdLabelResultsFitting1KValue, FittingText},
      {IdLabelResultsFitting2KValue, FittingText},
      {IdLabelResultsFitting3KValue, FittingText},
      {IdLabelResultsFitting4KValue, FittingText},
      {IdLabelResultsFitting5KValue, FittingText},
      {IdLabelResultsFitting1TotalKValue, FittingText},
      {IdLabelResultsFitting2TotalKValue, FittingText},
      {IdLabelResultsFitting3TotalKValue, FittingText},
      {IdLabelResultsFitting4TotalKValue, FittingText},
      {IdLabelResultsFitting5TotalKValue, FittingText},
      {IdLabelResultsEntryTotalKValue, FittingText},
      {IdLabelResultsExitTotalKValue, FittingText}}},
    {{{IdLabelResultsFrictionFactorValue, ResultValue}}},
    {{{IdLabelResultsFluidVelocityUnits, ResultValue},
      {IdLabelResultsEntryVelocityUnits, ResultValue},
      {IdLabelResultsExitVelocityUnits, ResultValue}}},
    {{{IdLabelResultsPressureUnits, ResultValue},
      {IdLabelResultsEntryPressureUnits, ResultValue},
      {IdLabelResultsExitPressureUnits, ResultValue},
      {IdLabelResultsDefinedFluidPressureUnits, EchoedInput}}},
    {{{IdLabelResultsEntryFlowDensityUnits, ResultValue},
      {IdLabelResultsExitFlowDensityUnits, ResultValue},
      {IdLabelResultsFluidDensityUnits, EchoedInput},
      {IdLabelResultsCompressedDensityUnits, EchoedInput}}},
    {{{IdLabelResultsExitFlowExpanderUnits, Active},
      {IdLabelResultsEntryCompressedFlowUnits, Active},
      {IdLabelResultsExitCompressedFlowUnits, Active}},
     FlowRowVolume,
     true},
    {{{IdLabelResultsMassFlowUnits, Active}}, FlowRowMass, true},
    {{{IdLabelResultsStandardFlowUnits, Active}}, FlowRowStandard, true},
    {{{IdLabelResultsFittingLossUnits, Active},
      {IdLabelResultsFrictionLossUnits, Active},
      {IdLabelResultsElevationLossUnits, Active},
      {IdLabelResultsFittingsEntryLossUnits, FittingText},
      {IdLabelResultsFittingsExitLossUnits, FittingText},
      {IdLabelResultsPressureLossUnits, Active}}},
    {{{IdLabelResultsAtmosphericPressureUnits, EchoedInput}}},
    {{{IdLabelResultsFluidViscosityUnits, EchoedInput},
      {IdLabelResultsCompressedViscosityUnits, EchoedInput}}},
    {{{IdLabelResultsFluidTemperatureUnits, EchoedInput}}},
    {{{IdLabelResultsElevationChangeUnits, EchoedInput}}},
    {{{IdLabelResultsLengthUnits, EchoedInput}}},
    {{{IdLabelResultsInternalDiameterUnits, EchoedInput}}},
    {{{IdLabelResultsInternalRoughnessUnits, EchoedInput}}},
    {{{IdLabelResultsNominalSizeUnits, EchoedInput}}},
    {{{IdLabelResultsFitting1NomAndQty, FittingText},
      {IdLabelResultsFitting2NomAndQty, FittingText},
      {IdLabelResultsFitting3NomAndQty, FittingText},
      {IdLabelResultsFitting4NomAndQty, FittingText},
      {IdLabelResultsFitting5NomAndQty, FittingText}}},
};
static_assert(std::size(ResultsFields) == static_cast<std::size_t>(TFormMain::FieldCount));

constexpr TFlowType FlowRowTypes[] = {VolumeFlow, MassFlow, GasFlow};

} // namespace

namespace {

// The value or unit label of the result flow row (Flow1 .. Flow3) that shows the flow type;
// nullptr when the panel has no flow rows or does not show the type.
QLabel* FlowRowLabel(const TFormMain& Form, TEnumCalculations Kind, TFlowType FlowType,
                     bool Units) {
    const TCalculation* c = CalculationOf(Kind);
    if (c == nullptr || Kind == CalculationFindFlow) {
        return nullptr;
    }
    constexpr TPanelControlId values[] = {IdLabelResultsFlow1Value, IdLabelResultsFlow2Value,
                                          IdLabelResultsFlow3Value};
    constexpr TPanelControlId units[] = {IdLabelResultsFlow1Units, IdLabelResultsFlow2Units,
                                         IdLabelResultsFlow3Units};
    const std::span<const TFlowType> order =
        FlowTypeDisplayOrder(c->Fluid.FluidIsGas, c->FlowRateType);
    for (std::size_t i = 0; i < order.size() && i < std::size(values); ++i) {
        if (order[i] == FlowType) {
            return Label(Form, Kind, Units ? units[i] : values[i]);
        }
    }
    return nullptr;
}

} // namespace

void TFormMain::HighlightResultsField(TEnumCalculations Kind, TResultsHighlightField Field, bool On,
                                      bool OnlyHighlighted) {
    if (!IsKind(Kind) || Field < 0 || Field >= FieldCount) {
        return;
    }
    const TResultsField& field = ResultsFields[Field];
    const bool active = Kind == GetActiveCalculation();
    // Switching off only what is highlighted leaves every other label in the colour of its
    // panel's look.
    const auto colour = [&](QLabel* Target, TNormal Normal) {
        if (Target != nullptr && (!OnlyHighlighted || FontColour(Target) == HighlightColour)) {
            SetFontColour(Target, On ? HighlightColour : NormalColour(Normal, active));
        }
    };
    for (const TLabelColour& label : field.Labels) {
        if (label.Normal == FluidTitle && IsResultsRowExpanded(Kind, ResultsRowFluid)) {
            continue; // the expanded row's title names no value
        }
        colour(Label(*this, Kind, label.Pattern), label.Normal);
    }
    if (field.FlowRow != NoFlowRow) {
        colour(FlowRowLabel(*this, Kind, FlowRowTypes[field.FlowRow], field.Units), Active);
    }
}

void TFormMain::FlashResultsField(TEnumCalculations Kind, TResultsHighlightField Field) {
    HighlightResultsField(Kind, Field, true);
    TimerSelectionFlash().SetInterval(ResultFlashInterval);
}

// ---- Input fields ----

namespace {

// A highlight rectangle around an input: shown in the highlight colour, or hidden.
void ShowHighlightRectangle(QWidget* Rectangle, bool On) {
    if (Rectangle != nullptr) {
        SetFontColour(Rectangle, HighlightColour);
        Rectangle->setVisible(On);
    }
}

// The rectangle shown and its labels black, or hidden and the labels dim grey.
void HighlightInputWithLabels(const TFormMain& Form, TEnumCalculations Kind,
                              TPanelControlId Rectangle, std::initializer_list<QLabel*> Labels,
                              bool On) {
    if (!IsKind(Kind)) {
        return;
    }
    ShowHighlightRectangle(Form.PanelControl(Kind, Rectangle), On);
    for (QLabel* label : Labels) {
        SetFontColour(label, On ? Black : DimGrey);
    }
}

// One highlight rectangle per panel of the kinds: all in the highlight colour and hidden, then
// that of Kind shown when On.
void HighlightOneOfPanels(const TFormMain& Form, TEnumCalculations Kind, TPanelControlId Rectangle,
                          std::initializer_list<TEnumCalculations> Kinds, bool On) {
    for (const TEnumCalculations kind : Kinds) {
        ShowHighlightRectangle(Form.PanelControl(kind, Rectangle), On && kind == Kind);
    }
}

} // namespace

void TFormMain::HighlightInputDensity(TEnumCalculations Kind, bool On) {
    HighlightInputWithLabels(*this, Kind, IdRectangleDensityHighlight,
                             {Label(*this, Kind, IdLabelDensityValue),
                              Label(*this, Kind, IdLabelDensityTitle),
                              Label(*this, Kind, IdLabelDensityUnit)},
                             On);
}

void TFormMain::HighlightInputViscosity(TEnumCalculations Kind, bool On) {
    HighlightInputWithLabels(*this, Kind, IdRectangleViscosityHighlight,
                             {Label(*this, Kind, IdLabelViscosityValue),
                              Label(*this, Kind, IdLabelViscosityTitle),
                              Label(*this, Kind, IdLabelViscosityUnit)},
                             On);
}

void TFormMain::HighlightInputEquation(TEnumCalculations Kind, bool On) {
    if (IsKind(Kind)) {
        HighlightInputWithLabels(*this, Kind, IdRectangleDesktopEquationHighlight,
                                 {gPanels[Kind].EquationLabel}, On);
    }
}

void TFormMain::HighlightInputZCompressibility(TEnumCalculations Kind, bool On) {
    HighlightInputWithLabels(*this, Kind, IdRectangleDesktopZCompressibilityHighlight,
                             {Label(*this, Kind, IdLabelDesktopZCompressionFactor)}, On);
}

void TFormMain::HighlightInputFlowValue(TEnumCalculations Kind, bool On) {
    HighlightOneOfPanels(*this, Kind, IdRectangleFlowValueHighlight,
                         {CalculationFindPressure, CalculationFindDiameter, CalculationFindLength},
                         On);
}

void TFormMain::HighlightInputPressureLossValue(TEnumCalculations Kind, bool On) {
    HighlightOneOfPanels(*this, Kind, IdRectanglePressureLossValueHighlight,
                         {CalculationFindFlow, CalculationFindDiameter, CalculationFindLength}, On);
}

void TFormMain::HighlightInputFlowCalculator(TEnumCalculations Kind, bool On) {
    if (Kind != CalculationFindPressure && Kind != CalculationFindLength) {
        return;
    }
    SetFillColour(PanelControl(Kind, IdRectangleFlowCalculatorFlowValue), On ? Yellow : NoColour);
    for (TPanelControlId label :
         {IdLabelFlowCalculatorFlowTitle, IdLabelFlowCalculatorPressureTitle,
          IdLabelFlowCalculatorFlowValue, IdLabelFlowCalculatorPressureValue}) {
        SetFontColour(Label(*this, Kind, label), On ? Black : DimGrey);
    }
}

void TFormMain::HighlightInputInternalDiameter(bool Force) {
    if (!managerHandBack_.PipeChosen && !Force) {
        return;
    }
    const TEnumCalculations kind = GetActiveCalculation();
    if (kind != CalculationFindDiameter) {
        SetFontColour(PanelControl(kind, IdRectangleInternalDiameterHighlight), HighlightColour);
        SetFontColour(Label(*this, kind, IdLabelInternalDiameter), HighlightColour);
    }
    TimerSelectionFlash().SetInterval(PipeFlashInterval);
}

void TFormMain::HighlightInputInternalRoughness(bool Force) {
    if (!managerHandBack_.MaterialChosen && !Force) {
        return;
    }
    const TEnumCalculations kind = GetActiveCalculation();
    SetFontColour(PanelControl(kind, IdRectangleInternalRoughnessHighlight), HighlightColour);
    for (TPanelControlId label :
         {IdLabelInternalRoughness, IdLabelHeaderSelectedMaterial, IdLabelHeaderSelectedPipe}) {
        SetFontColour(Label(*this, kind, label), HighlightColour);
    }
    TimerSelectionFlash().SetInterval(PipeFlashInterval);
}

void TFormMain::HighlightInputFluid() {
    const TEnumCalculations kind = GetActiveCalculation();
    SetFontColour(PanelControl(kind, IdRectangleFluidValueHighlight), HighlightColour);
    SetFontColour(Label(*this, kind, IdLabelFluidHeader), HighlightColour);
    SetFontColour(Label(*this, kind, IdLabelFluidHeaderTemperature), HighlightColour);
    TimerSelectionFlash().SetInterval(InputFlashInterval);
}

void TFormMain::HighlightInputPressureValue() {
    SetFontColour(PanelControl(GetActiveCalculation(), IdRectanglePressureValueHighlight),
                  HighlightColour);
    TimerSelectionFlash().SetInterval(InputFlashInterval);
}

void TFormMain::FlashInputField(void (TFormMain::*Highlight)(TEnumCalculations, bool)) {
    (this->*Highlight)(GetActiveCalculation(), true);
    TimerSelectionFlash().SetInterval(InputFlashInterval);
}

void TFormMain::FlashInputDensity() {
    FlashInputField(&TFormMain::HighlightInputDensity);
}
void TFormMain::FlashInputViscosity() {
    FlashInputField(&TFormMain::HighlightInputViscosity);
}
void TFormMain::FlashInputEquation() {
    FlashInputField(&TFormMain::HighlightInputEquation);
}
void TFormMain::FlashInputZCompressibility() {
    FlashInputField(&TFormMain::HighlightInputZCompressibility);
}
void TFormMain::FlashInputFlowValue() {
    FlashInputField(&TFormMain::HighlightInputFlowValue);
}
void TFormMain::FlashInputPressureLossValue() {
    FlashInputField(&TFormMain::HighlightInputPressureLossValue);
}

void TFormMain::FlashPipeFittingsLabelAsNeeded() {
    if (!managerHandBack_.PipeOnMainFormModified) {
        return;
    }
    SetFontColour(Label(*this, GetActiveCalculation(), IdLabelPipeFittings), HighlightColour);
    TimerSelectionFlash().SetInterval(PipeFlashInterval);
}

// ---- After the settings window ----

namespace {

using TField = TFormMain::TResultsHighlightField;

struct TSettingsFlash {
    int Element; // a TEnumDecimals or a TEnumTypeOfUnit
    std::vector<TField> Fields;
};

const TSettingsFlash DecimalsFlashes[] = {
    {DecimalsVelocity, {TFormMain::FieldVelocityValues}},
    {DecimalsPressure, {TFormMain::FieldPressureValues}},
    {DecimalsDensity, {TFormMain::FieldDensityValues}},
    {DecimalsFlowRate, {TFormMain::FieldVolumeFlowValues}},
    {DecimalsMassFlow, {TFormMain::FieldMassFlowValue}},
    {DecimalsGasFlow, {TFormMain::FieldStandardFlowValue}},
    {DecimalsPressureLoss,
     {TFormMain::FieldFrictionLossValue, TFormMain::FieldFittingsLossValues,
      TFormMain::FieldElevationLossValue, TFormMain::FieldPressureLossValue}},
    {DecimalsAtmosphericPressure, {TFormMain::FieldAtmosphericPressureValue}},
    {DecimalsViscosity, {TFormMain::FieldViscosityValues}},
    {DecimalsTemperature, {TFormMain::FieldFluidValues}},
    {DecimalsElevation, {TFormMain::FieldElevationChangeValue}},
    {DecimalsLength, {TFormMain::FieldLengthValue}},
    {DecimalsDiameter, {TFormMain::FieldInternalDiameterValue}},
    {DecimalsRoughness, {TFormMain::FieldInternalRoughnessValue}},
    {DecimalsKValue, {TFormMain::FieldFittingKValues}},
    {DecimalsFrictionFactor, {TFormMain::FieldFrictionFactorValue}},
};

const TSettingsFlash UnitsFlashes[] = {
    {UnitOfVelocity, {TFormMain::FieldVelocityValues, TFormMain::FieldVelocityUnits}},
    {UnitOfPressure, {TFormMain::FieldPressureValues, TFormMain::FieldPressureUnits}},
    {UnitOfDensity, {TFormMain::FieldDensityValues, TFormMain::FieldDensityUnits}},
    {UnitOfFlowAll, {TFormMain::FieldVolumeFlowValues, TFormMain::FieldVolumeFlowUnits}},
    {UnitOfMassFlow, {TFormMain::FieldMassFlowValue, TFormMain::FieldMassFlowUnits}},
    {UnitOfGasFlow, {TFormMain::FieldStandardFlowValue, TFormMain::FieldStandardFlowUnits}},
    {UnitOfPressureLoss,
     {TFormMain::FieldFrictionLossValue, TFormMain::FieldFittingsLossValues,
      TFormMain::FieldElevationLossValue, TFormMain::FieldPressureLossValue,
      TFormMain::FieldPressureLossUnits}},
    {UnitOfAtmosphericPressure,
     {TFormMain::FieldAtmosphericPressureValue, TFormMain::FieldAtmosphericPressureUnits}},
    {UnitOfViscosity, {TFormMain::FieldViscosityValues, TFormMain::FieldViscosityUnits}},
    {UnitOfTemperature, {TFormMain::FieldFluidValues, TFormMain::FieldTemperatureUnits}},
    {UnitOfElevation, {TFormMain::FieldElevationChangeValue, TFormMain::FieldElevationChangeUnits}},
    {UnitOfLength, {TFormMain::FieldLengthValue, TFormMain::FieldLengthUnits}},
    {UnitOfDiameter,
     {TFormMain::FieldInternalDiameterValue, TFormMain::FieldInternalDiameterUnits,
      TFormMain::FieldFittingNames}},
    {UnitOfRoughness,
     {TFormMain::FieldInternalRoughnessValue, TFormMain::FieldInternalRoughnessUnits,
      TFormMain::FieldNominalSizeValue, TFormMain::FieldNominalSizeUnits}},
};

} // namespace

void TFormMain::FlashUpdatedDecimalsFields() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        for (const TSettingsFlash& flash : DecimalsFlashes) {
            if (!settingsChanges_.Decimals.test(static_cast<std::size_t>(flash.Element))) {
                continue;
            }
            if (flash.Element == DecimalsTemperature &&
                !IsResultsRowExpanded(Kind, ResultsRowFluid)) {
                continue; // the collapsed row's title shows the temperature with 2 decimals
            }
            for (const TField field : flash.Fields) {
                FlashResultsField(Kind, field);
            }
        }
    }
}

void TFormMain::FlashUpdatedUnitsFields() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        for (const TSettingsFlash& flash : UnitsFlashes) {
            if (!settingsChanges_.Units[kind].test(static_cast<std::size_t>(flash.Element))) {
                continue;
            }
            for (const TField field : flash.Fields) {
                FlashResultsField(Kind, field);
            }
        }
    }
}

void TFormMain::ClearAllFieldHighlights() {
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const auto Kind = static_cast<TEnumCalculations>(kind);
        for (int field = 0; field < FieldCount; ++field) {
            HighlightResultsField(Kind, static_cast<TResultsHighlightField>(field), false, true);
        }
        HighlightInputDensity(Kind, false);
        HighlightInputViscosity(Kind, false);
        HighlightInputEquation(Kind, false);
        HighlightInputZCompressibility(Kind, false);
        HighlightInputFlowCalculator(Kind, false);
    }
    HighlightInputFlowValue(CalculationFindPressure, false);
    HighlightInputPressureLossValue(CalculationFindFlow, false);
}
