// Filling the panels from their calculations: the texts of the inputs and result rows, numbers
// under both decimal separators and both units systems, gases and liquids on every panel, and
// the change handlers attached again when a step fails.
#include "qmkPanelsTestFixture.h"

#include "foundation/widgets/qmkTimer.h"
#include "platform/qmkLocale.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>
#include <string>

using qmk::test::AllKinds;
using qmk::test::PanelsFixture;

namespace {

// Renders a label's text for comparison, with a marker string when the lookup found no control, so
// a missing widget fails the expectation with a readable value instead of dereferencing null.
std::string Text(const QLabel* label) {
    return label != nullptr ? label->text().toStdString() : "<no label>";
}

// Same as the label overload but for line edits; the marker differs so a failure shows which kind
// of control was absent.
std::string Text(const QLineEdit* edit) {
    return edit != nullptr ? edit->text().toStdString() : "<no edit>";
}

// Builds a fitting with a fixed first argument, the type text "Elbow" and the imperial size "1
// inch"; the caller chooses the image, metric size, description and K, and the quantity is given
// later to AddFitting.
TFitting MakeFitting(int Image, const std::string& MetricSize, const std::string& Description,
                     double K) {
    TFitting fitting;
    fitting.SetFittingData(25, Image, "Elbow", MetricSize, "1 inch", Description, K);
    return fitting;
}

} // namespace

// Drives the Find Pressure panel through its populate steps one at a time and checks the texts
// each step writes; all steps share one calculation, so later checks rely on the fittings added
// earlier.
TEST_F(PanelsFixture, PopulateWritesTheTextsOfTheInputsAndResultRows) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    const TCalculationPanel& panel = form->CalculationPanel(kind);

    // No material: the header, and the collapsed material row with its blank.
    c.Pipe.Material.clear();
    // Both modes are populated because the header label belongs to the edit side and the material
    // value label to the results side; the results text keeps a trailing blank.
    form->PopulateFormMaterialAndPipeSize(kind, CalculationModeEdit);
    form->PopulateFormMaterialAndPipeSize(kind, CalculationModeResults);
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1HeaderSelectedMaterial")), "No Material");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsMaterialValue")), "No Material ");

    // Fittings: their count on the input side, K and size in the fitting slots.
    form->PopulateFormPipeFittings(kind);
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1PipeFittings")), "(No Fittings)");
    // Three of this fitting go in as entry fittings; the label counts quantities, not distinct
    // fittings, so adding two gate valves later gives 3 + 2 = 5.
    c.Pipe.FittingSet.AddFitting(MakeFitting(2, "25 mm", "Long radius elbow", 0.3), 3,
                                 EntryFitting);
    form->PopulateFormPipeFittings(kind);
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1PipeFittings")), "(Fittings: 3)");
    c.Pipe.FittingSet.AddFitting(MakeFitting(8, "25 mm", "Gate valve", 0.08), 2, ExitFitting);
    form->PopulateFormPipeFittings(kind);
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1PipeFittings")), "(Fittings: 5)");
    form->PopulateFormResultsFittingRows(kind);
    // The slot shows the total K first and then how it was formed: 0.30 × 3 = 0.90, both with two
    // decimals.
    EXPECT_EQ(Text(panel.FittingSlots[0].KValue), "0.90  (0.30 x 3)");
    EXPECT_EQ(Text(panel.FittingSlots[0].NomAndQty), "25mm x 3");
    EXPECT_EQ(Text(panel.FittingSlots[1].NomAndQty), "25mm x 2");
    // The second slot's symbol comes from the fitting's image and its tooltip from the description
    // passed to MakeFitting.
    EXPECT_FALSE(panel.FittingSlots[1].Symbol->pixmap().toImage().isNull());
    EXPECT_EQ(panel.FittingSlots[1].Symbol->toolTip().toStdString(), "Gate valve");
    // Slots past the two fittings are blanked rather than left with old values; the K label keeps
    // two spaces.
    for (int slot = 2; slot < 5; ++slot) {
        EXPECT_EQ(Text(panel.FittingSlots[slot].KValue), "  ");
        EXPECT_EQ(Text(panel.FittingSlots[slot].NomAndQty), "");
        EXPECT_TRUE(panel.FittingSlots[slot].Symbol->toolTip().isEmpty());
    }
    // The open fittings row: a header and a total line per group, and a line per fitting.
    form->SetExpandableResultsRowHeight(kind, ResultsRowFittings, true, 1);
    form->PopulateFormFittingsLoss(kind);
    form->PopulateFormResultsFittings(kind);
    // Opening the row and then populating gives seven lines of 28 each; the quantity label repeats
    // the total of 5 from the input side.
    EXPECT_EQ(panel.ExpandableRows[ResultsRowFittings]->height(), (3 + 3 + 1) * 28);
    EXPECT_FALSE(panel.FittingsQty->isHidden());
    EXPECT_EQ(Text(panel.FittingsQty), "5");
    // Without fittings the row closes, its count and arrow hidden.
    TFittingSet kept(PipeFittingSetSize);
    kept.CopyFittingSet(c.Pipe.FittingSet);
    c.Pipe.FittingSet.Clear();
    form->PopulateFormFittingsLoss(kind);
    form->PopulateFormResultsFittings(kind);
    EXPECT_FALSE(form->IsResultsRowExpanded(kind, ResultsRowFittings));
    EXPECT_TRUE(panel.FittingsQty->isHidden());
    EXPECT_TRUE(panel.Expanders[ResultsRowFittings]->isHidden());
    c.Pipe.FittingSet.CopyFittingSet(kept);

    // An imperial diameter unit shows the imperial size.
    c.InternalDiameterUnit = unt_inch;
    // Row 2 is the gate valve held in slot index 1; with an imperial diameter unit the slot shows
    // the "1 inch" size from MakeFitting, its blank dropped, instead of "25 mm".
    form->PopulateFormResultsFittingRow(kind, 2);
    EXPECT_EQ(Text(panel.FittingSlots[1].NomAndQty), "1inch x 2");

    // The fluid row's title holds the temperature while the row is collapsed.
    c.Temperature_k = 293.15;
    c.TemperatureUnit = unt_degrees_C;
    // 293.15 K is 20 °C, and the title shows it in the calculation's temperature unit.
    form->PopulateFormFluidValue(kind, CalculationModeResults);
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsFluidTitle")), "Fluid (20°C)");

    // A liquid of 0.01 m³/s in a pipe of 0.1 m: the flow-rate calculator's velocity.
    c.Pipe.InnerDiameter_m = 0.1;
    c.FlowRateType = VolumeFlow;
    c.VolumeFlowUnit = unt_m3_sec;
    c.SetAllFlowRateValues(0.01, unt_m3_sec, VolumeFlow);
    form->PopulateFormCalculationInputs(kind, true);
    EXPECT_EQ(Text(panel.FlowEdit), "0.01");
    EXPECT_EQ(panel.VelocityUnits->currentText().toStdString(), "m/sec");
    // The velocity is flow over the pipe's area: 0.01 / (π × 0.05²) = 0.01 / 0.0078540 ≈ 1.27324
    // m/sec, written with six significant digits.
    EXPECT_EQ(Text(panel.VelocityEdit), "1.27324");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1FlowCalculatorFlowValue")), "0.01 m³/sec");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1Velocity")), "Velocity");
    // No step of the test may raise a dialog.
    EXPECT_TRUE(Dialogs().Texts().empty());
}

// Checks that Find Flow's edits take their values from the calculation, that a zero pressure loss
// shows as an empty edit with a "?" prompt, and how the bool argument of
// PopulateFormCalculationInputs treats an edit the user emptied.
TEST_F(PanelsFixture, EditsKeepWhatTheUserEmptiedUnlessForcedAndAskForAZero) {
    const TEnumCalculations kind = CalculationFindFlow;
    TCalculation& c = Calc(kind);
    const TCalculationPanel& panel = form->CalculationPanel(kind);
    c.Pipe.Length_m = 120;
    c.PressureLoss_bar_a = 0;
    c.ElevationChange_m = 5;
    c.ElevationChangeType = ElevationFall;
    form->PopulateFormCalculationInputs(kind, true);
    EXPECT_EQ(Text(panel.LengthEdit), "120");
    EXPECT_EQ(Text(panel.ElevationChangeEdit), "5");
    // A fall is expected at index 1 of the elevation combo, and the label beside the combo repeats
    // its text.
    EXPECT_EQ(panel.ElevationChangeType->currentIndex(), 1);
    EXPECT_EQ(Text(panel.ElevationChangeTypeLabel),
              panel.ElevationChangeType->currentText().toStdString());
    // A loss of 0 leaves the edit empty and asks for a value.
    EXPECT_EQ(Text(panel.PressureLossEdit), "");
    EXPECT_EQ(panel.PressureLossEdit->placeholderText().toStdString(), "?");

    // With false the emptied length edit stays empty; with true it is written again from the
    // calculation's 120.
    panel.LengthEdit->clear();
    form->PopulateFormCalculationInputs(kind, false);
    EXPECT_EQ(Text(panel.LengthEdit), "");
    form->PopulateFormCalculationInputs(kind, true);
    EXPECT_EQ(Text(panel.LengthEdit), "120");

    // A long fluid name stands alone, its temperature under it.
    c.Temperature_k = 293.15;
    form->PopulateFormFluidValue(kind, CalculationModeEdit);
    // A short name carries the temperature in the same label and the separate temperature label
    // stays empty; the long glycol name moves the temperature into that label.
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1FluidValue")), "Water (20°C)");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1FluidHeaderTemperature")), "");
    c.Fluid.name = "Ethylene glycol 30 % in water";
    form->PopulateFormFluidValue(kind, CalculationModeEdit);
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1FluidValue")), "Ethylene glycol 30 % in water");
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1FluidHeaderTemperature")), "(20°C)");

    // On the results side a fall is written as a negative change with two decimals: 5 becomes
    // "-5.00".
    form->PopulateFormElevationChangeValue(kind, CalculationModeResults, true);
    EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsElevationChangeValue")), "-5.00");
}

// Runs the same pipe under both decimal separators and both units systems; each case sets the
// calculation's units from its system before populating.
TEST_F(PanelsFixture, PopulateWritesNumbersWithTheSeparatorAndUnitsOfTheCalculation) {
    struct Case {
        char Separator;
        TUnitsSystem System;
        const char* Length;
        const char* Diameter;
        const char* Roughness;
        const char* ResultLength;
    };
    // 304.8 m is 1000 ft, 0.0508 m is 50.8 mm or 2 in, and 0.0000254 m is 0.0254 mm or 0.001 in;
    // whole numbers carry no separator, so the imperial edit reads "1000" under both separators,
    // while the result row always shows two decimals.
    const Case cases[] = {
        {'.', UnitsSystemMetric, "304.8", "50.8", "0.0254", "304.80"},
        {',', UnitsSystemMetric, "304,8", "50,8", "0,0254", "304,80"},
        {'.', UnitsSystemImperial, "1000", "2", "0.001", "1000.00"},
        {',', UnitsSystemImperial, "1000", "2", "0,001", "1000,00"},
    };
    const TEnumCalculations kind = CalculationFindPressure;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Separator << " system " << test.System);
        // The separator override lasts for one loop pass, so each case formats under its own
        // separator only.
        qmk::platform::ScopedDecimalSeparator separator(test.Separator);
        TCalculation& c = Calc(kind);
        c.UnitsSystem = test.System;
        c.SetAllUnitsForUnitsSystem();
        c.Pipe.Length_m = 304.8;
        c.Pipe.InnerDiameter_m = 0.0508;
        c.Pipe.InnerRoughness_m = 0.0000254;
        form->PopulateFormCalculationInputs(kind, true);
        form->PopulateFormCalculationResults(kind);
        const TCalculationPanel& panel = form->CalculationPanel(kind);
        EXPECT_EQ(Text(panel.LengthEdit), test.Length);
        EXPECT_EQ(Text(panel.InternalDiameterEdit), test.Diameter);
        EXPECT_EQ(Text(panel.InternalRoughnessEdit), test.Roughness);
        EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsLengthValue")), test.ResultLength);
        // The units-system combo's index is expected to equal the enum value of the system.
        EXPECT_EQ(panel.UnitsSystem->currentIndex(), static_cast<int>(test.System));
        EXPECT_EQ(panel.LengthUnits->currentText().toStdString(),
                  test.System == UnitsSystemMetric ? "m" : "ft");
        EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsLengthUnits")),
                  test.System == UnitsSystemMetric ? "m" : "ft");
    }
}

// For each panel kind and both fluid types, checks which result rows, expanders and titles appear;
// the gas cases use air at 5 bar g by mass, the liquid cases water by volume.
TEST_F(PanelsFixture, GasesAndLiquidsShowTheirOwnRowsOnEveryPanel) {
    for (const TEnumCalculations kind : AllKinds) {
        for (const bool gas : {true, false}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " gas " << gas);
            TCalculation& c = Calc(kind);
            if (gas) {
                c.Fluid.SetToAir();
                c.Pressure_bar_g = 5;
                c.FlowRateType = MassFlow;
            } else {
                c.Fluid.SetToWater();
                c.FlowRateType = VolumeFlow;
            }
            c.SetAllUnitsForUnitsSystem(); // the loss units of the fluid
            // The results loss unit is copied from the input loss unit just set, so both sides use
            // the fluid's loss unit.
            c.ResultsPressureLossUnit = c.PressureLossUnit;
            c.Pipe.InnerDiameter_m = 0.1;
            // The flow is given as 0.2 kg/s by mass in both cases, so the liquid also gets a flow
            // and a velocity from it while its FlowRateType stays VolumeFlow.
            c.SetAllFlowRateValues(0.2, unt_kg_sec, MassFlow);
            form->PopulateFormCalculationInputs(kind, true);
            form->PopulateFormCalculationResults(kind);
            const TCalculationPanel& panel = form->CalculationPanel(kind);

            EXPECT_EQ(panel.ExpandableRows[ResultsRowDefinedFluidPressure]->isHidden(), !gas);
            EXPECT_EQ(panel.ExpandableRows[ResultsRowExitPressure]->isHidden(), !gas);
            EXPECT_EQ(panel.Expanders[ResultsRowMethodOfCalculation]->isHidden(), !gas);
            EXPECT_EQ(panel.Expanders[ResultsRowFluidVelocity]->isHidden(), !gas);
            EXPECT_EQ(Control(kind, "Layout%1ResultsFluidDensity")->isHidden(), gas);
            EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsFluidVelocityTitle")),
                      gas ? "Exit Velocity" : "Fluid Velocity");
            EXPECT_FALSE(
                Control<QLabel>(kind, "Label%1ResultsFluidVelocityValue")->text().isEmpty());
            EXPECT_EQ(Control<QLabel>(kind, "Label%1ResultsEntryVelocityValue")->text().isEmpty(),
                      !gas);
            EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsFluidValue")),
                      gas ? "Air" : "Water");
            // Find Flow shows its flows in separate layouts; the other kinds use numbered flow
            // rows whose titles depend on the fluid, with the third row filled only for a gas.
            if (kind == CalculationFindFlow) {
                EXPECT_EQ(Control(kind, "Layout%1ResultsStandardFlow")->isHidden(), !gas);
                EXPECT_EQ(Control(kind, "Layout%1ResultsVolumeFlow")->isHidden(), gas);
                EXPECT_FALSE(
                    Control<QLabel>(kind, "Label%1ResultsMassFlowValue")->text().isEmpty());
            } else {
                EXPECT_EQ(panel.ExpandableRows[ResultsRowExitFlow]->isHidden(), !gas);
                EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsFlow1Title")),
                          gas ? "Mass Flow" : "Volume Flow");
                EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsFlow3Title")),
                          gas ? "Compressed Flow" : "");
                EXPECT_EQ(Control<QLabel>(kind, "Label%1ResultsFlow3Value")->text().isEmpty(),
                          !gas);
            }
            // Panels without a flow-rate calculator have no such labels or velocity edit, so these
            // checks are skipped for them.
            if (panel.FlowCalculator != nullptr) {
                EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1FlowRateType")),
                          gas ? "(Mass Flow)" : "(Volume Flow)");
                EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1Velocity")),
                          gas ? "Entry Velocity" : "Velocity");
                EXPECT_FALSE(panel.VelocityEdit->text().isEmpty());
            }
            EXPECT_EQ(Text(Control<QLabel>(kind, "Label%1ResultsMethodOfCalculationValue")),
                      gas ? "General Fundamental" : "Darcy-Weisbach");
            // Populating must end with the combo change handlers attached on both sides, whatever
            // the fluid.
            EXPECT_TRUE(form->AreComboBoxChangeEventsAttached(kind, CalculationModeEdit));
            EXPECT_TRUE(form->AreComboBoxChangeEventsAttached(kind, CalculationModeResults));
        }
    }
    EXPECT_TRUE(Dialogs().Texts().empty());
}

namespace {

// A dialog service whose every dialog fails.
class FailingDialogs : public qmk::platform::DialogService {
public:
    // Every call throws, so any populate step that shows a dialog fails with std::runtime_error.
    TModalResult Show(const std::string&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override {
        throw std::runtime_error("no dialog");
    }
};

} // namespace

// A Z that cannot be computed for the start conditions is replaced by 1, told in one dialog, and
// marks the calculation as changed since loading; an impossible start pressure is left for
// Calculate instead.
TEST_F(PanelsFixture, AZThatCannotBeComputedIsToldOnceAndMarksTheCalculation) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    c.Fluid.SetToAir();
    c.SetAllUnitsForUnitsSystem();
    c.ResultsPressureLossUnit = c.PressureLossUnit;
    // CNGA of a "gas" as dense as a liquid overflows: Z becomes 1.
    c.Fluid.density_kgs_m3 = 437;
    c.ZCompressibilityModel = CNGAModel;
    c.ZCompressibilityFactor = 0.8;
    c.Pressure_bar_g = 10;
    c.UpdatedSinceLoad = false;

    // The scripted answer covers the dialog whose text holds "has been set to"; the count of
    // recorded texts then shows it was raised once.
    Dialogs().Answer(mrOk, "has been set to");
    form->PopulateFormCalculationInputs(kind, true);
    EXPECT_EQ(Dialogs().Texts().size(), 1u);
    EXPECT_EQ(c.ZCompressibilityFactor, 1);
    EXPECT_TRUE(c.UpdatedSinceLoad);
    // The pressure itself is kept and shown as entered.
    EXPECT_EQ(Text(form->CalculationPanel(kind).PressureEdit), "10");

    // A start pressure that no line can have (from a file) is not replaced: Calculate names it.
    c.Pressure_bar_g = 1.7e308;
    c.UpdatedSinceLoad = false;
    form->PopulateFormCalculationInputs(kind, true);
    // No new dialog is raised, and both the pressure and the unchanged flag stay as they were.
    EXPECT_EQ(Dialogs().Texts().size(), 1u);
    EXPECT_EQ(c.Pressure_bar_g, 1.7e308);
    EXPECT_FALSE(c.UpdatedSinceLoad);

    // A step that fails still leaves the change handlers attached.
    c.Pressure_bar_g = 10;
    // The failing service is installed only for the rest of this test, so the earlier dialog
    // checks used the fixture's service.
    FailingDialogs failing;
    qmk::platform::ScopedDialogService installed(failing);
    // The throw leaves PopulateFormCalculationInputs part way through; the check after it shows
    // the handlers were attached again despite that.
    EXPECT_THROW(form->PopulateFormCalculationInputs(kind, true), std::runtime_error);
    EXPECT_TRUE(form->AreComboBoxChangeEventsAttached(kind, CalculationModeEdit));
}

TEST_F(PanelsFixture, CompressibilityAndDensityMessages) {
    // A true second argument raises no dialog; false raises the start-of-pipe message, which is
    // checked word for word.
    form->ShowCompressibilityAndDensityCalcErrorsAsNeeded(CalculationFindLength, true, "", true);
    EXPECT_TRUE(Dialogs().Texts().empty());
    Dialogs().Answer(mrOk, "Cannot calculate");
    form->ShowCompressibilityAndDensityCalcErrorsAsNeeded(CalculationFindLength, false, "", true);
    ASSERT_EQ(Dialogs().Texts().size(), 1u);
    EXPECT_EQ(Dialogs().Texts()[0], "Cannot calculate the Z compressibility and/or density at the "
                                    "start of the pipe.");
    // The Z factor is shown again and flashes.
    EXPECT_EQ(form->TimerSelectionFlash().Interval(), 2000);
}

// Exercises the flow-rate calculator on Find Length: velocity to flow in both directions,
// unreadable text, and the velocities derived from the flow edit.
TEST_F(PanelsFixture, FlowRateCalculatorTurnsAVelocityIntoAFlow) {
    const TEnumCalculations kind = CalculationFindLength;
    TCalculation& c = Calc(kind);
    const TCalculationPanel& panel = form->CalculationPanel(kind);
    c.Pipe.InnerDiameter_m = 0.1;
    c.FlowRateType = VolumeFlow;
    c.VolumeFlowUnit = unt_m3_sec;
    c.SetAllFlowRateValues(0.01, unt_m3_sec, VolumeFlow);
    form->PopulateFormCalculationInputs(kind, true);
    QLabel* flow = Control<QLabel>(kind, "Label%1FlowCalculatorFlowValue");

    // A velocity of 0 gives a flow of 0; the flow edit's value wins over clearing.
    panel.VelocityEdit->setText("0");
    form->PopulateFormFlowRateCalculatorFlowRateValue(kind, false, false);
    EXPECT_EQ(Text(flow), "0 m³/sec");
    // With both arguments true the stored value is the flow edit's 0.01 although the velocity is
    // 0; with only the second true the zero velocity gives 0.
    form->PopulateFormFlowRateCalculatorFlowRateValue(kind, true, true);
    EXPECT_EQ(c.FlowRateCalculatorValue, 0.01);
    form->PopulateFormFlowRateCalculatorFlowRateValue(kind, false, true);
    EXPECT_EQ(c.FlowRateCalculatorValue, 0);
    // Back from the velocity the pipe's flow gives.
    panel.VelocityEdit->setText("1.27324");
    form->PopulateFormFlowRateCalculatorFlowRateValue(kind, false, false);
    // 1.27324 × 0.0078540 m² ≈ 0.0100000 m³/sec, within 1e-7 of the pipe's flow.
    EXPECT_NEAR(c.FlowRateCalculatorValue, 0.01, 1e-7);
    // Text that is no number asks for a velocity.
    panel.VelocityEdit->setText("abc");
    // Text that does not parse is cleared, the edit prompts with "?" and the stored value drops to
    // 0.
    form->PopulateFormFlowRateCalculatorFlowRateValue(kind, false, false);
    EXPECT_EQ(Text(panel.VelocityEdit), "");
    EXPECT_EQ(panel.VelocityEdit->placeholderText().toStdString(), "?");
    EXPECT_EQ(c.FlowRateCalculatorValue, 0);

    // An empty or unreadable flow gives no velocity; so does a gas pipe without a diameter.
    for (const char* entered : {"", "0", "x"}) {
        panel.FlowEdit->setText(entered);
        form->PopulateFormFluidVelocities(kind, CalculationModeEdit);
        EXPECT_EQ(Text(panel.VelocityEdit), "0") << entered;
    }
    c.Fluid.SetToAir();
    c.Pressure_bar_g = 2;
    // With air at 2 bar g and no diameter there is no area to divide by, so a flow of 1 still
    // gives "0".
    c.Pipe.InnerDiameter_m = 0;
    panel.FlowEdit->setText("1");
    form->PopulateFormFluidVelocities(kind, CalculationModeEdit);
    EXPECT_EQ(Text(panel.VelocityEdit), "0");

    // Find Flow keeps the value only.
    Calc(CalculationFindFlow).FlowRateCalculatorValue = 5;
    // For Find Flow a stored value of 5 ends as 0 after this call.
    form->PopulateFormFlowRateCalculatorFlowRateValue(CalculationFindFlow, true, false);
    EXPECT_EQ(Calc(CalculationFindFlow).FlowRateCalculatorValue, 0);
    EXPECT_TRUE(Dialogs().Texts().empty());
}
