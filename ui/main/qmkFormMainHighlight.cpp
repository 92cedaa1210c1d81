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
    const char* Pattern;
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

} // namespace

// The result fields, in the order of the table below.
enum TFormMain::TResultsHighlightField : int {
    FieldVelocityValues,
    FieldPressureValues,
    FieldDensityValues,
    FieldVolumeFlowValues,
    FieldMassFlowValue,
    FieldStandardFlowValue,
    FieldFrictionLossValue,
    FieldFittingsLossValues,
    FieldElevationLossValue,
    FieldPressureLossValue,
    FieldAtmosphericPressureValue,
    FieldViscosityValues,
    FieldFluidValues,
    FieldElevationChangeValue,
    FieldLengthValue,
    FieldInternalDiameterValue,
    FieldInternalRoughnessValue,
    FieldNominalSizeValue,
    FieldFittingKValues,
    FieldFrictionFactorValue,
    FieldVelocityUnits,
    FieldPressureUnits,
    FieldDensityUnits,
    FieldVolumeFlowUnits,
    FieldMassFlowUnits,
    FieldStandardFlowUnits,
    FieldPressureLossUnits,
    FieldAtmosphericPressureUnits,
    FieldViscosityUnits,
    FieldTemperatureUnits,
    FieldElevationChangeUnits,
    FieldLengthUnits,
    FieldInternalDiameterUnits,
    FieldInternalRoughnessUnits,
    FieldNominalSizeUnits,
    FieldFittingNames,
    FieldCount
};

namespace {

// Labels named on one panel only (Find Pressure's exit-flow names, Find Flow's answer rows,
// Find Diameter's answer) do not exist on the others, so one list serves the four panels.
const TResultsField ResultsFields[] = {
    {{{"Label%1ResultsFluidVelocityValue", ResultValue},
      {"Label%1ResultsEntryVelocityValue", ResultValue},
      {"Label%1ResultsExitVelocityValue", ResultValue}}},
    {{{"Label%1ResultsPressureValue", ResultValue},
      {"Label%1ResultsEntryPressureValue", ResultValue},
      {"Label%1ResultsExitPressureValue", ResultValue},
      {"Label%1ResultsDefinedFluidPressureValue", EchoedInput}}},
    {{{"Label%1ResultsEntryFlowDensityValue", ResultValue},
      {"Label%1ResultsExitFlowDensityValue", ResultValue},
      {"Label%1ResultsFluidDensityValue", EchoedInput},
      {"Label%1ResultsCompressedDensityValue", EchoedInput}}},
    {{{"Label%1ResultsExitCompressedFlowValueExpander", Active},
      {"Label%1ResultsEntryCompressedFlowValue", Active},
      {"Label%1ResultsExitCompressedFlowValue", Active},
      {"Label%1ResultsExitFlowExpanderValue", Active},
      {"Label%1ResultsEntryFlowCompressedValue", Active},
      {"Label%1ResultsExitFlowCompressedValue", Active},
      {"Label%1ResultsFlowEntryCompressedValue", Active},
      {"Label%1ResultsFlowExitCompressedValue", Active},
      {"Label%1ResultsVolumeFlowValue", Active}},
     FlowRowVolume},
    {{{"Label%1ResultsMassFlowValue", Active}}, FlowRowMass},
    {{{"Label%1ResultsStandardFlowValue", Active}}, FlowRowStandard},
    {{{"Label%1ResultsFrictionLossValue", ResultValue}}},
    {{{"Label%1ResultsFittingLossValue", ResultValue},
      {"Label%1ResultsFittingsEntryLossValue", FittingText},
      {"Label%1ResultsFittingsExitLossValue", FittingText}}},
    {{{"Label%1ResultsElevationLossValue", ResultValue}}},
    {{{"Label%1ResultsTotalPressureDropValue", Active},
      {"Label%1ResultsPressureLossValue", Active}}},
    {{{"Label%1ResultsAtmosphericPressureValue", EchoedInput}}},
    {{{"Label%1ResultsFluidViscosityValue", EchoedInput},
      {"Label%1ResultsCompressedViscosityValue", EchoedInput}}},
    {{{"Label%1ResultsFluidTitle", FluidTitle},
      {"Label%1ResultsFluidTemperatureValue", EchoedInput}}},
    {{{"Label%1ResultsElevationChangeValue", EchoedInput}}},
    {{{"Label%1ResultsLengthValue", EchoedInput}}},
    {{{"Label%1ResultsInternalDiameterValue", EchoedInput},
      {"Label%1ResultsDiameterValue", Active}}},
    {{{"Label%1ResultsInternalRoughnessValue", EchoedInput}}},
    {{{"Label%1ResultsNominalSizeValue", EchoedInput}}},
    {{{"Label%1ResultsFitting1KValue", FittingText},
      {"Label%1ResultsFitting2KValue", FittingText},
      {"Label%1ResultsFitting3KValue", FittingText},
      {"Label%1ResultsFitting4KValue", FittingText},
      {"Label%1ResultsFitting5KValue", FittingText},
      {"Label%1ResultsFitting1TotalKValue", FittingText},
      {"Label%1ResultsFitting2TotalKValue", FittingText},
      {"Label%1ResultsFitting3TotalKValue", FittingText},
      {"Label%1ResultsFitting4TotalKValue", FittingText},
      {"Label%1ResultsFitting5TotalKValue", FittingText},
      {"Label%1ResultsEntryTotalKValue", FittingText},
      {"Label%1ResultsExitTotalKValue", FittingText}}},
    {{{"Label%1ResultsFrictionFactorValue", ResultValue}}},
    {{{"Label%1ResultsFluidVelocityUnits", ResultValue},
      {"Label%1ResultsEntryVelocityUnits", ResultValue},
      {"Label%1ResultsExitVelocityUnits", ResultValue}}},
    {{{"Label%1ResultsPressureUnits", ResultValue},
      {"Label%1ResultsEntryPressureUnits", ResultValue},
      {"Label%1ResultsExitPressureUnits", ResultValue},
      {"Label%1ResultsDefinedFluidPressureUnits", EchoedInput}}},
    {{{"Label%1ResultsEntryFlowDensityUnits", ResultValue},
      {"Label%1ResultsExitFlowDensityUnits", ResultValue},
      {"Label%1ResultsFluidDensityUnits", EchoedInput},
      {"Label%1ResultsCompressedDensityUnits", EchoedInput}}},
    {{{"Label%1ResultsExitFlowExpanderUnits", Active},
      {"Label%1ResultsEntryCompressedFlowUnits", Active},
      {"Label%1ResultsExitCompressedFlowUnits", Active}},
     FlowRowVolume,
     true},
    {{{"Label%1ResultsMassFlowUnits", Active}}, FlowRowMass, true},
    {{{"Label%1ResultsStandardFlowUnits", Active}}, FlowRowStandard, true},
    {{{"Label%1ResultsFittingLossUnits", Active},
      {"Label%1ResultsFrictionLossUnits", Active},
      {"Label%1ResultsElevationLossUnits", Active},
      {"Label%1ResultsFittingsEntryLossUnits", FittingText},
      {"Label%1ResultsFittingsExitLossUnits", FittingText},
      {"Label%1ResultsPressureLossUnits", Active}}},
    {{{"Label%1ResultsAtmosphericPressureUnits", EchoedInput}}},
    {{{"Label%1ResultsFluidViscosityUnits", EchoedInput},
      {"Label%1ResultsCompressedViscosityUnits", EchoedInput}}},
    {{{"Label%1ResultsFluidTemperatureUnits", EchoedInput}}},
    {{{"Label%1ResultsElevationChangeUnits", EchoedInput}}},
    {{{"Label%1ResultsLengthUnits", EchoedInput}}},
    {{{"Label%1ResultsInternalDiameterUnits", EchoedInput}}},
    {{{"Label%1ResultsInternalRoughnessUnits", EchoedInput}}},
    {{{"Label%1ResultsNominalSizeUnits", EchoedInput}}},
    {{{"Label%1ResultsFitting1NomAndQty", FittingText},
      {"Label%1ResultsFitting2NomAndQty", FittingText},
      {"Label%1ResultsFitting3NomAndQty", FittingText},
      {"Label%1ResultsFitting4NomAndQty", FittingText},
      {"Label%1ResultsFitting5NomAndQty", FittingText}}},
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
    constexpr const char* values[] = {"Label%1ResultsFlow1Value", "Label%1ResultsFlow2Value",
                                      "Label%1ResultsFlow3Value"};
    constexpr const char* units[] = {"Label%1ResultsFlow1Units", "Label%1ResultsFlow2Units",
                                     "Label%1ResultsFlow3Units"};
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

void TFormMain::HighlightResultsFlowValue(TEnumCalculations Kind, TFlowType FlowType, QRgb Colour) {
    SetFontColour(FlowRowLabel(*this, Kind, FlowType, false), Colour);
}

void TFormMain::HighlightResultsFlowUnits(TEnumCalculations Kind, TFlowType FlowType, QRgb Colour) {
    SetFontColour(FlowRowLabel(*this, Kind, FlowType, true), Colour);
}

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

// ---- The named result members ----

#define QMK_RESULTS_FIELD(Name)                                                                    \
    void TFormMain::HighlightResults##Name(TEnumCalculations Kind, bool On) {                      \
        HighlightResultsField(Kind, Field##Name, On);                                              \
    }                                                                                              \
    void TFormMain::FlashResults##Name(TEnumCalculations Kind) {                                   \
        FlashResultsField(Kind, Field##Name);                                                      \
    }
QMK_RESULTS_FIELD(VelocityValues)
QMK_RESULTS_FIELD(PressureValues)
QMK_RESULTS_FIELD(DensityValues)
QMK_RESULTS_FIELD(VolumeFlowValues)
QMK_RESULTS_FIELD(MassFlowValue)
QMK_RESULTS_FIELD(StandardFlowValue)
QMK_RESULTS_FIELD(FrictionLossValue)
QMK_RESULTS_FIELD(FittingsLossValues)
QMK_RESULTS_FIELD(ElevationLossValue)
QMK_RESULTS_FIELD(PressureLossValue)
QMK_RESULTS_FIELD(AtmosphericPressureValue)
QMK_RESULTS_FIELD(ViscosityValues)
QMK_RESULTS_FIELD(FluidValues)
QMK_RESULTS_FIELD(ElevationChangeValue)
QMK_RESULTS_FIELD(LengthValue)
QMK_RESULTS_FIELD(InternalDiameterValue)
QMK_RESULTS_FIELD(InternalRoughnessValue)
QMK_RESULTS_FIELD(NominalSizeValue)
QMK_RESULTS_FIELD(FittingKValues)
QMK_RESULTS_FIELD(FrictionFactorValue)
QMK_RESULTS_FIELD(VelocityUnits)
QMK_RESULTS_FIELD(PressureUnits)
QMK_RESULTS_FIELD(DensityUnits)
QMK_RESULTS_FIELD(VolumeFlowUnits)
QMK_RESULTS_FIELD(MassFlowUnits)
QMK_RESULTS_FIELD(StandardFlowUnits)
QMK_RESULTS_FIELD(PressureLossUnits)
QMK_RESULTS_FIELD(AtmosphericPressureUnits)
QMK_RESULTS_FIELD(ViscosityUnits)
QMK_RESULTS_FIELD(TemperatureUnits)
QMK_RESULTS_FIELD(ElevationChangeUnits)
QMK_RESULTS_FIELD(LengthUnits)
QMK_RESULTS_FIELD(InternalDiameterUnits)
QMK_RESULTS_FIELD(InternalRoughnessUnits)
QMK_RESULTS_FIELD(NominalSizeUnits)
QMK_RESULTS_FIELD(FittingNames)
#undef QMK_RESULTS_FIELD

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
void HighlightInputWithLabels(const TFormMain& Form, TEnumCalculations Kind, const char* Rectangle,
                              std::initializer_list<const char*> Labels, bool On) {
    if (!IsKind(Kind)) {
        return;
    }
    ShowHighlightRectangle(Form.PanelControl(Kind, QString::fromLatin1(Rectangle)), On);
    for (const char* label : Labels) {
        SetFontColour(Label(Form, Kind, label), On ? Black : DimGrey);
    }
}

// One highlight rectangle per panel of the kinds: all in the highlight colour and hidden, then
// that of Kind shown when On.
void HighlightOneOfPanels(const TFormMain& Form, TEnumCalculations Kind, const char* Rectangle,
                          std::initializer_list<TEnumCalculations> Kinds, bool On) {
    for (const TEnumCalculations kind : Kinds) {
        ShowHighlightRectangle(Form.PanelControl(kind, QString::fromLatin1(Rectangle)),
                               On && kind == Kind);
    }
}

} // namespace

void TFormMain::HighlightInputDensity(TEnumCalculations Kind, bool On) {
    HighlightInputWithLabels(*this, Kind, "Rectangle%1DensityHighlight",
                             {"Label%1DensityValue", "Label%1DensityTitle", "Label%1DensityUnit"},
                             On);
}

void TFormMain::HighlightInputViscosity(TEnumCalculations Kind, bool On) {
    HighlightInputWithLabels(
        *this, Kind, "Rectangle%1ViscosityHighlight",
        {"Label%1ViscosityValue", "Label%1ViscosityTitle", "Label%1ViscosityUnit"}, On);
}

void TFormMain::HighlightInputEquation(TEnumCalculations Kind, bool On) {
    if (IsKind(Kind)) {
        HighlightInputWithLabels(*this, Kind, "RectangleDesktop%1EquationHighlight",
                                 {qmk::ui::panels::PanelKind(Kind).EquationLabel}, On);
    }
}

void TFormMain::HighlightInputZCompressibility(TEnumCalculations Kind, bool On) {
    HighlightInputWithLabels(*this, Kind, "RectangleDesktop%1ZCompressibilityHighlight",
                             {"LabelDesktop%1ZCompressionFactor"}, On);
}

void TFormMain::HighlightInputFlowValue(TEnumCalculations Kind, bool On) {
    HighlightOneOfPanels(*this, Kind, "Rectangle%1FlowValueHighlight",
                         {CalculationFindPressure, CalculationFindDiameter, CalculationFindLength},
                         On);
}

void TFormMain::HighlightInputPressureLossValue(TEnumCalculations Kind, bool On) {
    HighlightOneOfPanels(*this, Kind, "Rectangle%1PressureLossValueHighlight",
                         {CalculationFindFlow, CalculationFindDiameter, CalculationFindLength}, On);
}

void TFormMain::HighlightInputFlowCalculator(TEnumCalculations Kind, bool On) {
    if (Kind != CalculationFindPressure && Kind != CalculationFindLength) {
        return;
    }
    SetFillColour(PanelControl(Kind, "Rectangle%1FlowCalculatorFlowValue"), On ? Yellow : NoColour);
    for (const char* label :
         {"Label%1FlowCalculatorFlowTitle", "Label%1FlowCalculatorPressureTitle",
          "Label%1FlowCalculatorFlowValue", "Label%1FlowCalculatorPressureValue"}) {
        SetFontColour(Label(*this, Kind, label), On ? Black : DimGrey);
    }
}

void TFormMain::HighlightInputInternalDiameter(bool Force) {
    if (!managerHandBack_.PipeChosen && !Force) {
        return;
    }
    const TEnumCalculations kind = GetActiveCalculation();
    if (kind != CalculationFindDiameter) {
        SetFontColour(PanelControl(kind, "Rectangle%1InternalDiameterHighlight"), HighlightColour);
        SetFontColour(Label(*this, kind, "Label%1InternalDiameter"), HighlightColour);
    }
    TimerSelectionFlash().SetInterval(PipeFlashInterval);
}

void TFormMain::HighlightInputInternalRoughness(bool Force) {
    if (!managerHandBack_.MaterialChosen && !Force) {
        return;
    }
    const TEnumCalculations kind = GetActiveCalculation();
    SetFontColour(PanelControl(kind, "Rectangle%1InternalRoughnessHighlight"), HighlightColour);
    for (const char* label : {"Label%1InternalRoughness", "Label%1HeaderSelectedMaterial",
                              "Label%1HeaderSelectedPipe"}) {
        SetFontColour(Label(*this, kind, label), HighlightColour);
    }
    TimerSelectionFlash().SetInterval(PipeFlashInterval);
}

void TFormMain::HighlightInputFluid() {
    const TEnumCalculations kind = GetActiveCalculation();
    SetFontColour(PanelControl(kind, "Rectangle%1FluidValueHighlight"), HighlightColour);
    SetFontColour(Label(*this, kind, "Label%1FluidHeader"), HighlightColour);
    SetFontColour(Label(*this, kind, "Label%1FluidHeaderTemperature"), HighlightColour);
    TimerSelectionFlash().SetInterval(InputFlashInterval);
}

void TFormMain::HighlightInputPressureValue() {
    SetFontColour(PanelControl(GetActiveCalculation(), "Rectangle%1PressureValueHighlight"),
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
    SetFontColour(Label(*this, GetActiveCalculation(), "Label%1PipeFittings"), HighlightColour);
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
