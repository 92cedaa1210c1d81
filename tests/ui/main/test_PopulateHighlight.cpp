// Field highlights and their flashes, and a panel filled from a calculation file of its kind.
#include "qmkPanelsTestFixture.h"
#include "qmkPopulateTestPipe.h"

#include "foundation/widgets/qmkTimer.h"
#include "support/qmkTimerTestSupport.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <string>

using qmk::test::PanelsFixture;

namespace {

// Colours expected from the highlight code, compared as full RGBA values read from each widget's
// WindowText palette role.
constexpr QRgb DodgerBlue = 0xFF1E90FF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Grey = 0xFF808080;
constexpr QRgb DimGrey = 0xFF696969;

// Reads the colour a widget's text is painted in; highlights and normal looks are told apart by it
// alone.
QRgb Colour(const QWidget* control) {
    return control->palette().color(QPalette::WindowText).rgba();
}

std::string Text(const QLabel* label) {
    return label != nullptr ? label->text().toStdString() : "<no label>";
}

std::string Text(const QLineEdit* edit) {
    return edit != nullptr ? edit->text().toStdString() : "<no edit>";
}

} // namespace

// One timer serves every flash: a results flash starts it at 4000, an input flash restarts it at
// 2000, and when it fires both highlights end together.
TEST_F(PanelsFixture, HighlightsFlashedOneAfterTheOtherEndTogether) {
    const TEnumCalculations kind = CalculationFindPressure;
    form->GoToCalculation(kind, true);
    TQmkTimer& timer = form->TimerSelectionFlash();
    QLabel* velocity = Control<QLabel>(kind, "Label%1ResultsFluidVelocityValue");
    QWidget* density = Control(kind, "Rectangle%1DensityHighlight");

    form->FlashResultsField(kind, TFormMain::FieldVelocityValues);
    EXPECT_EQ(timer.Interval(), 4000);
    EXPECT_EQ(Colour(velocity), DodgerBlue);
    form->FlashInputDensity();
    EXPECT_EQ(timer.Interval(), 2000); // the countdown starts again, shorter
    EXPECT_FALSE(density->isHidden());
    EXPECT_EQ(Colour(density), DodgerBlue);
    // The density flash colours its highlight rectangle, not the value label beside it.
    EXPECT_EQ(Colour(Control(kind, "Label%1DensityValue")), Black);

    // After the interval the timer stops, the velocity returns to black, the rectangle hides and
    // the density value takes its dim grey look.
    qmk::test::LetIntervalPass(timer);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(Colour(velocity), Black);
    EXPECT_TRUE(density->isHidden());
    EXPECT_EQ(Colour(Control(kind, "Label%1DensityValue")), DimGrey);

    // A second result flash during the first keeps its countdown.
    form->FlashResultsField(kind, TFormMain::FieldPressureValues);
    QTest::qWait(200);
    form->FlashResultsField(kind, TFormMain::FieldMassFlowValue);
    // Had the second flash restarted the countdown it would be near 4000; after 200 ms of the
    // first it is at most about 3800, below 3900.
    EXPECT_LT(timer.RemainingTime(), 3900);
    // Calling the timer's handler directly ends the flash and stops the timer.
    form->TimerSelectionFlashTimer();
    EXPECT_FALSE(timer.IsRunning());
}

// Checks the colour each result label takes when its highlight is turned off, which depends on
// whether its panel is the active one and on the kind of label.
TEST_F(PanelsFixture, ResultHighlightsReturnToTheNormalColourOfTheirPanel) {
    form->GoToCalculation(CalculationFindPressure, true);
    // "Active" labels: black on the active panel, grey on the others.
    form->HighlightResultsField(CalculationFindFlow, TFormMain::FieldPressureLossValue, true);
    // Find Flow is not the active panel, so after the highlight its loss value returns to grey
    // rather than black.
    EXPECT_EQ(Colour(Control(CalculationFindFlow, "Label%1ResultsPressureLossValue")), DodgerBlue);
    form->HighlightResultsField(CalculationFindFlow, TFormMain::FieldPressureLossValue, false);
    EXPECT_EQ(Colour(Control(CalculationFindFlow, "Label%1ResultsPressureLossValue")), Grey);
    // The total pressure drop value on the active panel is expected black after the loss field is
    // unhighlighted.
    form->HighlightResultsField(CalculationFindPressure, TFormMain::FieldPressureLossValue, false);
    EXPECT_EQ(Colour(Control(CalculationFindPressure, "Label%1ResultsTotalPressureDropValue")),
              Black);
    // The end of a flash leaves labels that were not highlighted in their panel's look, so a
    // panel selected again is not left grey.
    form->GoToCalculation(CalculationFindFlow, true);
    form->GoToCalculation(CalculationFindPressure, true);
    // After switching away and back, the friction loss units of the active panel must not stay
    // grey.
    EXPECT_NE(Colour(Control(CalculationFindPressure, "Label%1ResultsFrictionLossUnits")), Grey);
    // Echoed inputs are grey, fitting texts dim grey.
    form->HighlightResultsField(CalculationFindPressure, TFormMain::FieldLengthValue, false);
    EXPECT_EQ(Colour(Control(CalculationFindPressure, "Label%1ResultsLengthValue")), Grey);
    form->HighlightResultsField(CalculationFindPressure, TFormMain::FieldFittingNames, false);
    EXPECT_EQ(Colour(Control(CalculationFindPressure, "Label%1ResultsFitting3NomAndQty")), DimGrey);

    // The flow rows follow the order of the flow-rate type: a gas by mass shows the
    // standard flow second.
    TCalculation& c = Calc(CalculationFindDiameter);
    c.Fluid.SetToAir();
    c.FlowRateType = MassFlow;
    // For a gas by mass the standard flow sits in the second row, so only Flow2 turns blue.
    form->HighlightResultsField(CalculationFindDiameter, TFormMain::FieldStandardFlowValue, true);
    EXPECT_EQ(Colour(Control(CalculationFindDiameter, "Label%1ResultsFlow2Value")), DodgerBlue);
    EXPECT_NE(Colour(Control(CalculationFindDiameter, "Label%1ResultsFlow1Value")), DodgerBlue);

    // With the fluid row open, only the temperature is coloured.
    form->SetExpandableResultsRowHeight(CalculationFindPressure, ResultsRowFluid, true, 3);
    form->HighlightResultsField(CalculationFindPressure, TFormMain::FieldFluidValues, true);
    // The title keeps its colour while the temperature value inside the open row is highlighted.
    EXPECT_NE(Colour(Control(CalculationFindPressure, "Label%1ResultsFluidTitle")), DodgerBlue);
    EXPECT_EQ(Colour(Control(CalculationFindPressure, "Label%1ResultsFluidTemperatureValue")),
              DodgerBlue);

    // Nothing to do: Find Flow has no mass-flow unit label; no pipe chosen.
    form->HighlightResultsField(CalculationFindFlow, TFormMain::FieldMassFlowUnits, true);
    // The Find Flow call above must complete though the label is absent; the flash is then ended,
    // and a diameter highlight without a chosen pipe must not start the timer.
    form->TimerSelectionFlashTimer();
    form->HighlightInputInternalDiameter(false);
    EXPECT_FALSE(form->TimerSelectionFlash().IsRunning());
    // Once a pipe has been chosen the same call flashes the diameter label for 1000.
    form->ManagerHandBack().PipeChosen = true;
    form->HighlightInputInternalDiameter(false);
    EXPECT_EQ(form->TimerSelectionFlash().Interval(), 1000);
    EXPECT_EQ(Colour(Control(CalculationFindPressure, "Label%1InternalDiameter")), DodgerBlue);
}

// A decimals change for the friction factor flashes that value on every panel, and a diameter unit
// change on Find Length flashes only that panel's fitting sizes and diameter units; the flash uses
// the results interval of 4000.
TEST_F(PanelsFixture, SettingsChangesFlashTheirResultFields) {
    form->SettingsChanges().Decimals.set(DecimalsFrictionFactor);
    form->SettingsChanges().Units[CalculationFindLength].set(UnitOfDiameter);
    form->PopulateFormAllCalculations();
    EXPECT_EQ(form->TimerSelectionFlash().Interval(), 4000);
    for (const TEnumCalculations kind : qmk::test::AllKinds) {
        EXPECT_EQ(Colour(Control(kind, "Label%1ResultsFrictionFactorValue")), DodgerBlue);
        EXPECT_EQ(Colour(Control(kind, "Label%1ResultsFitting1NomAndQty")) == DodgerBlue,
                  kind == CalculationFindLength);
    }
    EXPECT_EQ(Colour(Control(CalculationFindLength, "Label%1ResultsInternalDiameterUnits")),
              DodgerBlue);
}

// ---- A panel filled from a calculation file ----

class PopulateFromFile : public PanelsFixture,
                         public testing::WithParamInterface<TEnumCalculations> {};

// Each panel kind saves a sample calculation to a file, loads it into the form's calculation, and
// checks that the inputs and result rows show the file's values.
TEST_P(PopulateFromFile, ThePanelShowsEveryValueOfTheFile) {
    const TEnumCalculations kind = GetParam();
    {
        // The saved calculation lives only in this block, so the form's calculation gets its
        // values solely through LoadFromFile.
        TCalculation saved(kind);
        qmk::test::SetSamplePipe(saved, 2);
        saved.ElevationChange_m = 12.5;
        saved.ElevationChangeType = ElevationFall;
        saved.Temperature_k = 293.15;
        saved.Pressure_bar_g = 3.5;
        saved.PressureLossUnit = unt_Bar_A;
        saved.ResultsPressureLossUnit = unt_Bar_A;
        saved.PressureLoss_bar_a = 0.75;
        saved.FlowRateType = VolumeFlow;
        saved.VolumeFlowUnit = unt_m3_sec;
        saved.SetAllFlowRateValues(0.02, unt_m3_sec, VolumeFlow);
        saved.SaveToFile((Environment().DataFolder() / "saved.qmk").string());
    }
    TCalculation& c = Calc(kind);
    bool versionError = false;
    std::string message;
    ASSERT_TRUE(
        c.LoadFromFile((Environment().DataFolder() / "saved.qmk").string(), versionError, message));
    form->PopulateFormCalculationInputs(kind, true);
    form->PopulateFormCalculationResults(kind);
    const TCalculationPanel& panel = form->CalculationPanel(kind);

    // The input side.
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1HeaderSelectedMaterial")), "Carbon Steel");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1HeaderSelectedPipe")), "Sch 40");
    EXPECT_EQ(Text(panel.InternalRoughnessEdit), "0.045");
    EXPECT_EQ(panel.InternalRoughnessUnits->currentText().toStdString(), "mm");
    // Some kinds lack one of these edits, so each is checked only where the panel has it.
    if (panel.InternalDiameterEdit != nullptr) {
        EXPECT_EQ(Text(panel.InternalDiameterEdit), "102.3");
    }
    if (panel.LengthEdit != nullptr) {
        EXPECT_EQ(Text(panel.LengthEdit), "250");
    }
    if (panel.PressureLossEdit != nullptr) {
        EXPECT_EQ(Text(panel.PressureLossEdit), "0.75");
        EXPECT_EQ(panel.PressureLossUnits->currentText().toStdString(), "bar");
    }
    if (panel.FlowEdit != nullptr) {
        EXPECT_EQ(Text(panel.FlowEdit), "0.02");
        EXPECT_EQ(panel.FlowRateType->currentIndex(), static_cast<int>(VolumeFlow));
    }
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1PipeFittings")), "(Fittings: 2)");
    EXPECT_EQ(Text(panel.ElevationChangeEdit), "12.5");
    EXPECT_EQ(panel.ElevationChangeType->currentIndex(), static_cast<int>(ElevationFall));
    EXPECT_EQ(Text(panel.PressureEdit), "3.5");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1FluidValue")), "Water (20°C)");
    // The density comes from the loaded fluid, so its expected text is built with the same
    // formatting: six decimals with trailing zeros removed.
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1DensityValue")),
              RemoveTrailingZeros(FormatFixedDecimals(6, c.Fluid.density_kgs_m3)));

    // The result rows.
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsMaterialValue")), "Carbon Steel Sch 40");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsScheduleValue")), "Sch 40");
    // Result rows use fixed decimals: six for roughness and pressure loss, two for lengths and
    // diameters, four for flows, one for the temperature.
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsInternalRoughnessValue")), "0.045000");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsElevationChangeValue")), "-12.50");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsFluidTitle")), "Fluid (20°C)");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsFluidTemperatureValue")), "20.0");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsLengthValue")), "250.00");
    EXPECT_EQ(Text(panel.FittingSlots[0].KValue), "0.60  (0.30 x 2)");
    EXPECT_EQ(Text(panel.FittingSlots[0].NomAndQty), "100mm x 2");
    // Find Diameter shows the diameter as its result; the other kinds show the internal diameter
    // and nominal size in their pipe rows.
    if (kind == CalculationFindDiameter) {
        EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsDiameterValue")), "102.30");
    } else {
        EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsInternalDiameterValue")), "102.30");
        EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsNominalSizeValue")), "100");
    }
    if (kind == CalculationFindFlow) {
        EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsVolumeFlowValue")), "0.0200");
    } else {
        EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsFlow1Value")), "0.0200");
    }
    // Find Pressure's loss is its computed result, so the saved 0.75 is checked only on the other
    // kinds.
    if (kind != CalculationFindPressure) {
        EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsPressureLossValue")), "0.750000");
    }
    EXPECT_TRUE(Dialogs().Texts().empty());
}

// Runs the file test once for each kind in AllKinds.
INSTANTIATE_TEST_SUITE_P(EveryKind, PopulateFromFile, testing::ValuesIn(qmk::test::AllKinds));
