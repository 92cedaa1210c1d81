// The unit lists of the panels, the unit of an item index, the change handlers that the program
// detaches, and the switch of a panel's units system.
#include "qmkPanelsTestFixture.h"
#include "qmkStoredInputs.h"

#include <QComboBox>
#include <QLabel>

#include <vector>

using qmk::test::AllKinds;
using qmk::test::PanelsFixture;

TEST_F(PanelsFixture, FlowAndPressureLossListsFollowTheFluid) {
    struct Case {
        TEnumCalculations Kind;
        bool Gas;
        TFlowType FlowType;
        int FlowUnits;     // items of the flow unit box; -1 where the kind has none
        int LossUnits;     // items of the pressure-loss box
        int FlowRateTypes; // items of the flow-rate type box; -1 where the kind has none
    };
    const Case cases[] = {
        {CalculationFindPressure, false, VolumeFlow, 19, 11, 2},
        {CalculationFindPressure, true, VolumeFlow, 12, 9, 3},
        {CalculationFindDiameter, true, MassFlow, 6, 9, 3},
        {CalculationFindLength, true, GasFlow, 10, 9, 3},
        {CalculationFindLength, false, MassFlow, 6, 11, 2},
        {CalculationFindFlow, true, VolumeFlow, -1, 9, -1},
    };
    for (const Case& test : cases) {
        TCalculation& calculation = Calc(test.Kind);
        calculation.Fluid.FluidIsGas = test.Gas;
        calculation.FlowRateType = test.FlowType;
        form->FillComboBoxFlowUnits(test.Kind);
        form->FillComboBoxPressureLossUnits(test.Kind);
        form->FillComboBoxFlowRateType(test.Kind);
        const TCalculationPanel& panel = form->CalculationPanel(test.Kind);
        SCOPED_TRACE(testing::Message()
                     << "kind " << test.Kind << " gas " << test.Gas << " type " << test.FlowType);
        EXPECT_EQ(panel.FlowUnits ? panel.FlowUnits->count() : -1, test.FlowUnits);
        EXPECT_EQ(form->GetPressureLossUnitsComboBox(test.Kind)->count(), test.LossUnits);
        EXPECT_EQ(panel.FlowRateType ? panel.FlowRateType->count() : -1, test.FlowRateTypes);
        if (panel.FlowUnits != nullptr) {
            EXPECT_EQ(panel.FlowUnits->currentIndex(), 0);
        }
    }
    // Find Pressure's pressure loss is its result: the total pressure drop's box.
    EXPECT_EQ(form->GetPressureLossUnitsComboBox(CalculationFindPressure),
              form->findChild<QComboBox*>("ComboBoxFindPressureResultsTotalPressureDropUnits"));
}

TEST_F(PanelsFixture, ItemIndexGivesTheUnitOrTheFallback) {
    Calc(form->GetActiveCalculation()).UnitsSystem = UnitsSystemMetric;
    EXPECT_EQ(form->GetComboBoxFlowUnit(18, VolumeFlow), unt_Barrels_Oil_day);
    EXPECT_EQ(form->GetComboBoxFlowUnit(0, GasFlow), unt_SCCM);
    EXPECT_EQ(form->GetComboBoxFlowUnit(9, GasFlow), unt_MMSCFD);
    EXPECT_EQ(form->GetComboBoxPressureLossUnit(9, false), unt_in_H2O_A);
    EXPECT_TRUE(Dialogs().Texts().empty());

    Dialogs().Answer(mrOk, "failed to get unit value for volume flow type");
    EXPECT_EQ(form->GetComboBoxFlowUnit(19, VolumeFlow), unt_m3_sec);
    Calc(form->GetActiveCalculation()).UnitsSystem = UnitsSystemImperial;
    Dialogs().Answer(mrOk, "failed to get unit value for mass flow type");
    EXPECT_EQ(form->GetComboBoxFlowUnit(-1, MassFlow), unt_lb_sec);
    Dialogs().Answer(mrOk, "failed to get unit value for standard flow type");
    EXPECT_EQ(form->GetComboBoxFlowUnit(10, GasFlow), unt_SCFM);
    Dialogs().Answer(mrOk, "failed to determine gas unit value");
    EXPECT_EQ(form->GetComboBoxPressureLossUnit(9, true), unt_m_hd_fluid);
    EXPECT_EQ(Dialogs().Texts().size(), 4u);
}

TEST_F(PanelsFixture, UnitsSystemSwitchChangesUnitsAndNoStoredValue) {
    for (const TEnumCalculations kind : AllKinds) {
        TCalculation& calculation = Calc(kind);
        calculation.Pipe.Length_m = 123.456789;
        calculation.Pipe.InnerDiameter_m = 0.0762;
        calculation.Pipe.InnerRoughness_m = 4.57e-5;
        calculation.ElevationChange_m = 7.1;
        calculation.Pressure_bar_g = 3.3;
        calculation.PressureLoss_bar_a = 0.45;
        calculation.SetAllFlowRateValues(0.01, unt_m3_sec, VolumeFlow);
        const std::vector<unsigned char> before = qmk::test::StoredInputBytes(calculation);
        QComboBox* system = form->CalculationPanel(kind).UnitsSystem;
        ASSERT_EQ(system->count(), 2);

        system->setCurrentIndex(UnitsSystemImperial);
        EXPECT_EQ(calculation.UnitsSystem, UnitsSystemImperial);
        for (const TEnumCalculations other : AllKinds) {
            // Each panel's box switches its own calculation only.
            EXPECT_EQ(Calc(other).UnitsSystem,
                      other == kind ? UnitsSystemImperial : UnitsSystemMetric);
        }
        EXPECT_EQ(calculation.PressureUnit, unt_Psi_G);
        EXPECT_EQ(form->GetPressureUnitsComboBox(kind)->currentText().toStdString(), "psi g");
        EXPECT_EQ(form->CalculationPanel(kind).InternalRoughnessUnits->currentText().toStdString(),
                  "inch");
        if (QComboBox* length = form->CalculationPanel(kind).LengthUnits) {
            EXPECT_EQ(length->currentText().toStdString(), "ft");
        }
        EXPECT_EQ(qmk::test::StoredInputBytes(calculation), before) << kind;

        system->setCurrentIndex(UnitsSystemMetric);
        EXPECT_EQ(calculation.PressureUnit, unt_Bar_G);
        EXPECT_EQ(form->GetPressureUnitsComboBox(kind)->currentText().toStdString(), "bar g");
        EXPECT_EQ(qmk::test::StoredInputBytes(calculation), before) << kind;
    }
    EXPECT_TRUE(Dialogs().Texts().empty());
}

TEST_F(PanelsFixture, DetachedChangeHandlersDoNotRun) {
    const TEnumCalculations kind = CalculationFindDiameter;
    QComboBox* system = form->CalculationPanel(kind).UnitsSystem;
    form->SetComboBoxChangeEvents(kind, CalculationModeEdit, false);
    EXPECT_FALSE(form->AreComboBoxChangeEventsAttached(kind, CalculationModeEdit));
    system->setCurrentIndex(UnitsSystemImperial);
    EXPECT_EQ(Calc(kind).UnitsSystem, UnitsSystemMetric);
    system->setCurrentIndex(UnitsSystemMetric);

    form->SetComboBoxChangeEvents(kind, CalculationModeEdit, true);
    system->setCurrentIndex(UnitsSystemImperial);
    EXPECT_EQ(Calc(kind).UnitsSystem, UnitsSystemImperial);
    // The results mode's list is apart.
    EXPECT_TRUE(form->AreComboBoxChangeEventsAttached(kind, CalculationModeResults));
}

TEST_F(PanelsFixture, FlowUnitsOfEachKindAndFlowType) {
    // Find Flow shows its flow as results: a gas in volume flow sets both compressed boxes.
    TCalculation& findFlow = Calc(CalculationFindFlow);
    findFlow.Fluid.SetToAir();
    form->PopulateFormComboBoxFlowRateUnit(CalculationFindFlow, unt_L_min, VolumeFlow);
    const TCalculationPanel& flowPanel = form->CalculationPanel(CalculationFindFlow);
    EXPECT_EQ(flowPanel.ResultsFlowEntryCompressedUnits->currentText().toStdString(),
              GetUnitSymbol(unt_L_min));
    EXPECT_EQ(flowPanel.ResultsFlowExitCompressedUnits->currentText().toStdString(),
              GetUnitSymbol(unt_L_min));
    EXPECT_EQ(flowPanel.ResultsVolumeFlowUnits->currentIndex(), 0);

    // A liquid whose flow-rate type is a standard flow shows its two liquid flows.
    TCalculation& findLength = Calc(CalculationFindLength);
    findLength.Fluid.SetToWater();
    findLength.FlowRateType = GasFlow;
    findLength.MassFlowUnit = unt_kg_hour;
    form->PopulateFormFlowRateUnit(CalculationFindLength, CalculationModeResults);
    const auto units = [this](const char* name) {
        return form->findChild<QLabel*>(name)->text().toStdString();
    };
    EXPECT_EQ(units("LabelFindLengthResultsFlow1Units"), GetUnitSymbol(findLength.GasFlowUnit));
    EXPECT_EQ(units("LabelFindLengthResultsFlow2Units"), GetUnitSymbol(unt_kg_hour));
    EXPECT_EQ(units("LabelFindLengthResultsFlow3Units"), "");

    // Edit mode on Find Pressure: the input unit of the flow type in its own list.
    TCalculation& findPressure = Calc(CalculationFindPressure);
    findPressure.Fluid.SetToWater();
    findPressure.FlowRateType = MassFlow;
    findPressure.MassFlowUnit = unt_lb_min;
    form->PopulateFormCalculationInputs(CalculationFindPressure, true);
    EXPECT_EQ(
        form->CalculationPanel(CalculationFindPressure).FlowUnits->currentText().toStdString(),
        GetUnitSymbol(unt_lb_min));
    EXPECT_TRUE(
        form->AreComboBoxChangeEventsAttached(CalculationFindPressure, CalculationModeEdit));
    EXPECT_TRUE(Dialogs().Texts().empty());
}

TEST_F(PanelsFixture, ResetClearsTheCalculationsAndKeepsTheirUnits) {
    for (const TEnumCalculations kind : AllKinds) {
        TCalculation& calculation = Calc(kind);
        calculation.UnitsSystem = UnitsSystemImperial;
        calculation.SetAllUnitsForUnitsSystem();
        calculation.Pipe.Length_m = 55;
        calculation.FlowRateType = MassFlow;
        calculation.Fluid.SetToAir();
    }
    form->ResetAllCalculations(true);
    for (const TEnumCalculations kind : AllKinds) {
        const TCalculation& calculation = Calc(kind);
        EXPECT_TRUE(calculation.UpdatedSinceLoad);
        EXPECT_EQ(calculation.UnitsSystem, UnitsSystemImperial);
        EXPECT_EQ(calculation.PressureUnit, unt_Psi_G);
        EXPECT_FALSE(calculation.Fluid.FluidIsGas);
        EXPECT_EQ(calculation.FlowRateType, VolumeFlow);
        EXPECT_EQ(calculation.Temperature_k, calculation.Fluid.degrees_K);
        EXPECT_EQ(calculation.EntryDensity_kgs_m3, calculation.Fluid.density_kgs_m3);
        EXPECT_EQ(calculation.Pressure_bar_g, calculation.Fluid.pressure_bar_g);
    }
}
