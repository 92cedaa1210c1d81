// The calculate command through the real panels: typing inputs, pressing Calculate, the
// questions and messages on the way, the sonic limit, and the result rows.
#include "qmkCalculateTestFixture.h"

#include "foundation/widgets/qmkEditUtils.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace qmk::test {
namespace {

constexpr std::array<const char*, TEnumCalculationsCount> AnswerLabels = {
    "Label%1ResultsTotalPressureDropValue", "Label%1ResultsMassFlowValue",
    "Label%1ResultsDiameterValue", "Label%1ResultsLengthValue"};

TEST_F(CalculateFixture, TypedLiquidAndGasOfEachKindShowTheirResults) {
    Dialogs().AnswerUnscriptedWithDefaultButton(true);
    for (const bool gas : {false, true}) {
        for (const TEnumCalculations kind : AllKinds) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (gas ? " gas" : " liquid"));
            if (gas) {
                MakeGas(kind);
            }
            TypeInputs(kind, gas);
            Dialogs().Clear();
            Calculate(kind);
            for (const auto& dialog : Dialogs().Dialogs()) {
                EXPECT_NE(dialog.Type, mtConfirmation) << dialog.Text;
                EXPECT_NE(dialog.Type, mtError) << dialog.Text;
            }
            EXPECT_TRUE(Calc(kind).IsResultsMode);
            EXPECT_FALSE(form->IsResultsHidden(kind));
            EXPECT_EQ(form->GetActiveCalculation(), kind);
            const QString answer = ResultText(kind, AnswerLabels[kind]);
            EXPECT_FALSE(answer.isEmpty());
            EXPECT_NE(answer.toDouble(), 0.0) << answer.toStdString();
            form->ShowHideResults(kind, false, false);
            EXPECT_TRUE(form->IsResultsHidden(kind));
        }
    }
}

// A standard fitting whose size differs from the pipe's, of a type that the database also has
// at the pipe's size.
TFitting MismatchedStandardFitting(int PipeNominalSize) {
    const TFittingSet& standard = FittingDatabase().gStandardFittingSet;
    for (int id = 1; id <= standard.FittingCount(); ++id) {
        const TFitting& other = standard.GetFitting(id);
        if (other.MetricSize == PipeNominalSize || other.MetricSize <= 0) {
            continue;
        }
        for (int match = 1; match <= standard.FittingCount(); ++match) {
            const TFitting& same = standard.GetFitting(match);
            if (same.MetricSize == PipeNominalSize && same.PartTypeStr == other.PartTypeStr) {
                return other;
            }
        }
    }
    ADD_FAILURE() << "no standard fitting of another size";
    return TFitting();
}

TEST_F(CalculateFixture, DialogSequenceOfTheCalculatePath) {
    const TEnumCalculations kind = CalculationFindPressure;
    MakeGas(kind);
    TypeInputs(kind, true);
    TCalculation& c = Calc(kind);
    const int nominal = c.Pipe.NominalDiameterMetric;
    c.Pipe.NominalDiameterMetric = nominal + 1;
    c.Pipe.FittingSet.AddFitting(MismatchedStandardFitting(nominal), 1, EntryFitting);
    const int fittingSize = c.Pipe.FittingSet.GetFitting(1).MetricSize;
    c.DisplayGasOptionsWarning = true;
    c.UpdatedSinceLoad = false;

    // Commit and presence pass; nominal size Yes; fittings No; the run; the options warning.
    Dialogs().Answer(mrYes, "Update the pipe's nominal size to be");
    Dialogs().Answer(mrNo, "Automatically update fittings?");
    Dialogs().Answer(mrOk);
    Calculate(kind);
    const auto& shown = Dialogs().Dialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Type, mtConfirmation);
    EXPECT_EQ(shown[0].DefaultButton, mbNo);
    EXPECT_EQ(shown[1].DefaultButton, mbNo);
    EXPECT_EQ(shown[2].Type, mtWarning);
    EXPECT_EQ(shown[2].Text, c.GetGasOptionsString());
    EXPECT_EQ(c.Pipe.NominalDiameterMetric, nominal);
    EXPECT_EQ(c.Pipe.FittingSet.GetFitting(1).MetricSize, fittingSize);
    EXPECT_TRUE(c.UpdatedSinceLoad);
    EXPECT_TRUE(c.IsResultsMode);

    // Again: the warning was shown once; Yes resizes the fitting before the solve.
    Dialogs().Clear();
    Dialogs().Answer(mrYes, "Automatically update fittings?");
    Calculate(kind);
    EXPECT_EQ(Dialogs().Dialogs().size(), 1u);
    EXPECT_EQ(c.Pipe.FittingSet.GetFitting(1).MetricSize, nominal);
}

TEST_F(CalculateFixture, MissingInputStopsWithTheFirstFieldsMessage) {
    const TEnumCalculations kind = CalculationFindFlow;
    TypeInputs(kind, false);
    // A liquid needs no pressure.
    Edit(kind, AttributePressure)->clear();
    Dialogs().AnswerUnscriptedWithDefaultButton(true);
    Calculate(kind);
    EXPECT_TRUE(Calc(kind).IsResultsMode);
    form->ShowHideResults(kind, false, false);

    Dialogs().Clear();
    Dialogs().AnswerUnscriptedWithDefaultButton(false);
    MakeGas(kind);
    TypeInputs(kind, true);
    Edit(kind, AttributePressure)->clear();
    Edit(kind, AttributeLength)->setText("   ");
    Dialogs().Answer(mrOk, "Please enter a valid length value.");
    Calculate(kind);
    Dialogs().Answer(mrOk, "Please enter a valid pressure value.");
    Type(kind, AttributeLength, "100");
    Calculate(kind);
    EXPECT_FALSE(Calc(kind).IsResultsMode);
    EXPECT_EQ(Dialogs().Dialogs().size(), 2u);
}

TEST_F(CalculateFixture, RefusedEntriesKeepTheStoredValue) {
    const TEnumCalculations kind = CalculationFindLength;
    struct Case {
        TEnumAttributes Attribute;
        const char* Text;
        bool Accepted;
    };
    const Case cases[] = {
        {AttributeInternalRoughness, "0", false}, {AttributeInternalDiameter, "0", false},
        {AttributeElevationChange, "0", true},    {AttributeFlow, "0", false},
        {AttributePressureLoss, "0", false},      {AttributePressureLoss, "-0.5", true},
        {AttributeInternalRoughness, "-", false}, {AttributeInternalDiameter, "", false},
    };
    TCalculation& c = Calc(kind);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Text);
        Type(kind, test.Attribute, "7");
        c.UpdatedSinceLoad = false;
        const double pressureLoss = c.PressureLoss_bar_a;
        const double roughness = c.Pipe.InnerRoughness_m;
        const double diameter = c.Pipe.InnerDiameter_m;
        const double flow = c.Flow_kg_sec;
        Type(kind, test.Attribute, test.Text);
        QLineEdit* edit = Edit(kind, test.Attribute);
        if (test.Accepted) {
            EXPECT_EQ(edit->text(), QString::fromLatin1(test.Text));
            EXPECT_TRUE(c.UpdatedSinceLoad);
        } else {
            EXPECT_TRUE(edit->text().isEmpty());
            EXPECT_EQ(edit->placeholderText(), QStringLiteral("?"));
            EXPECT_FALSE(c.UpdatedSinceLoad);
            EXPECT_EQ(c.PressureLoss_bar_a, pressureLoss);
            EXPECT_EQ(c.Pipe.InnerRoughness_m, roughness);
            EXPECT_EQ(c.Pipe.InnerDiameter_m, diameter);
            EXPECT_EQ(c.Flow_kg_sec, flow);
        }
    }
    // A value within 1e-10 of the stored one is no change.
    Type(kind, AttributeInternalRoughness, "0.05");
    c.UpdatedSinceLoad = false;
    Type(kind, AttributeInternalRoughness, "0.050000");
    EXPECT_FALSE(c.UpdatedSinceLoad);
}

TEST_F(CalculateFixture, PressureEntryKeepsOrResetsThePressure) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    QLineEdit* edit = Edit(kind, AttributePressure);
    Type(kind, AttributePressure, "2.5");
    EXPECT_DOUBLE_EQ(c.Pressure_bar_g, 2.5);

    // Typing stores as it goes ("." is 0 at once); leaving it empty puts the pressure back.
    c.UpdatedSinceLoad = false;
    Focus(edit, QEvent::FocusIn);
    edit->clear();
    QTest::keyClicks(edit, ".");
    EXPECT_EQ(c.Pressure_bar_g, 0.0);
    edit->clear();
    Focus(edit, QEvent::FocusOut);
    EXPECT_DOUBLE_EQ(c.Pressure_bar_g, 2.5);
    EXPECT_FALSE(c.UpdatedSinceLoad);

    // Not a number: refused, the pressure before the entry stands.
    Focus(edit, QEvent::FocusIn);
    edit->selectAll();
    edit->insert(QStringLiteral("1.2.3")); // as a paste puts it in
    Focus(edit, QEvent::FocusOut);
    EXPECT_DOUBLE_EQ(c.Pressure_bar_g, 2.5);
    EXPECT_TRUE(edit->text().isEmpty());

    // At or below absolute zero: the dialog, then 0 and "?".
    Type(kind, AttributePressure, "-1");
    EXPECT_DOUBLE_EQ(c.Pressure_bar_g, -1.0);
    Dialogs().Answer(mrOk, "which is at or below absolute zero");
    Type(kind, AttributePressure, "-1.1");
    EXPECT_EQ(c.Pressure_bar_g, 0.0);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("?"));
    ASSERT_EQ(Dialogs().Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs().Dialogs()[0].Type, mtConfirmation);
}

// Find pressure of water solved once with the flow set on the calculation itself (the empty
// flow edit is refused by the commit and leaves it as it is).
void SolveWater(TFormMain& form, TCalculation& c, double Flow_m3s) {
    c.SetAllFlowRateValues(Flow_m3s, unt_m3_sec, VolumeFlow);
    form.CalculationPanel(CalculationFindPressure).FlowEdit->clear();
    form.SelectCalculation(CalculationFindPressure, false, true);
    bool success = false;
    form.RunCalculation(CalculationFindPressure, success);
    ASSERT_TRUE(success);
}

TEST_F(CalculateFixture, LiquidAtExactly1482MetresPerSecondRunsTheSearch) {
    const TEnumCalculations kind = CalculationFindPressure;
    TypeInputs(kind, false);
    Type(kind, AttributePressure, "1000");
    TCalculation& c = Calc(kind);
    const double area =
        3.14159265358979323846 / 4 * c.Pipe.InnerDiameter_m * c.Pipe.InnerDiameter_m;
    double flow = 1482.0 * area;
    for (int nudge = 0; nudge < 64; ++nudge) {
        SolveWater(*form, c, flow);
        if (ExitVelocityForSonicCheck(c) == 1482.0) {
            break;
        }
        flow = std::nextafter(flow, ExitVelocityForSonicCheck(c) < 1482.0 ? 1e9 : 0.0);
    }
    ASSERT_EQ(ExitVelocityForSonicCheck(c), 1482.0);
    form->ProcessCalculationClickOrTap__CalculateValidateAndDisplayResultsAsNeededProc();
    EXPECT_GT(form->LastMaximumFlowSearchSteps(), 0);
    EXPECT_TRUE(c.IsResultsMode);

    // Above the limit the liquid notice (type information) comes first, then the results.
    form->ShowHideResults(kind, false, false);
    SolveWater(*form, c, flow * 1.01);
    Dialogs().Answer(mrOk, "The liquid velocity is very high");
    form->ProcessCalculationClickOrTap__CalculateValidateAndDisplayResultsAsNeededProc();
    EXPECT_TRUE(c.IsResultsMode);
}

TEST_F(CalculateFixture, SearchThatNeverMeetsTheSonicVelocityEndsAfter200Steps) {
    const TEnumCalculations kind = CalculationFindPressure;
    TypeInputs(kind, false);
    Type(kind, AttributePressure, "5");
    TCalculation& c = Calc(kind);
    SolveWater(*form, c, 0.01);
    form->CalculateMaximumFlowBelowSonicVelocity(1e9);
    EXPECT_EQ(form->LastMaximumFlowSearchSteps(), 200);
    EXPECT_EQ(c.MassFlowAtSonicCondition_kg_sec, -1.0);
    EXPECT_EQ(c.PressureLossAtSonicCondition_bar_a, -1.0);
    // The processing message is gone.
    const auto* popup = form->findChild<QWidget*>(QStringLiteral("LayoutDesktopPopup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isHidden());
}

TEST_F(CalculateFixture, FailedFindDiameterLeavesTheInputsAsTheyWere) {
    const TEnumCalculations kind = CalculationFindDiameter;
    TypeInputs(kind, false);
    TCalculation& c = Calc(kind);
    c.Pipe.FittingSet.AddFitting(MismatchedStandardFitting(c.Pipe.NominalDiameterMetric), 2,
                                 EntryFitting);
    const TFitting before = c.Pipe.FittingSet.GetFitting(1);
    const double diameter = c.Pipe.InnerDiameter_m;
    const int nominal = c.Pipe.NominalDiameterMetric;
    // More flow than any trial pipe carries for this loss (set on the calculation: the empty
    // flow edit is refused by the commit).
    c.SetAllFlowRateValues(1e12, unt_m3_sec, VolumeFlow);
    Edit(kind, AttributeFlow)->clear();
    Dialogs().Answer(mrOk, "No result found");
    form->SelectCalculation(kind, false, true);
    form->ProcessCalculationClickOrTap__UpdateFittingsAsNeededAndProcessCalculationProc();
    EXPECT_FALSE(c.IsResultsMode);
    const TFitting& after = c.Pipe.FittingSet.GetFitting(1);
    EXPECT_EQ(after.MetricSize, before.MetricSize);
    EXPECT_EQ(after.KValue, before.KValue);
    EXPECT_EQ(c.Pipe.InnerDiameter_m, diameter);
    EXPECT_EQ(c.Pipe.NominalDiameterMetric, nominal);
}

TEST_F(CalculateFixture, CopyToOtherCalculationsAsksBeforeOverwritingUnsavedChanges) {
    const TEnumCalculations source = CalculationFindPressure;
    MakeGas(source);
    TypeInputs(source, true);
    Calc(source).CurrentFilenameFullPath = "/tmp/a.qmkp";
    for (const TEnumCalculations kind : AllKinds) {
        Calc(kind).UpdatedSinceLoad = false;
    }
    Calc(CalculationFindDiameter).UpdatedSinceLoad = true;
    const double diameterLength = Calc(CalculationFindDiameter).Pipe.Length_m;
    form->ShowHideResults(CalculationFindLength, true, false);

    Dialogs().Answer(mrNo, "Find Diameter");
    form->ShowCopyToCalculationMenu(source);
    QMenu* menu = form->PopupMenuCopyCalculation();
    menu->hide();
    const auto visible = [menu](const char* name) {
        for (QAction* item : menu->actions()) {
            if (item->objectName() == QLatin1String(name)) {
                return item->isVisible();
            }
        }
        return false;
    };
    EXPECT_FALSE(visible("MenuItemCopyToCalculationFindPressure"));
    EXPECT_TRUE(visible("MenuItemCopyToCalculationFindFlow"));
    EXPECT_TRUE(visible("MenuItemCopyToCalculationAll"));
    for (QAction* item : menu->actions()) {
        if (item->objectName() == QLatin1String("MenuItemCopyToCalculationAll")) {
            item->trigger();
        }
    }
    for (const TEnumCalculations kind : {CalculationFindFlow, CalculationFindLength}) {
        const TCalculation& target = Calc(kind);
        EXPECT_TRUE(target.Fluid.FluidIsGas);
        EXPECT_EQ(target.Pipe.Length_m, Calc(source).Pipe.Length_m);
        EXPECT_TRUE(target.CurrentFilenameFullPath.empty());
        EXPECT_TRUE(target.UpdatedSinceLoad);
        EXPECT_FALSE(target.IsResultsMode);
        EXPECT_TRUE(form->IsResultsHidden(kind));
    }
    EXPECT_FALSE(Calc(CalculationFindDiameter).Fluid.FluidIsGas);
    EXPECT_EQ(Calc(CalculationFindDiameter).Pipe.Length_m, diameterLength);
    EXPECT_EQ(form->GetActiveCalculation(), source);
    EXPECT_EQ(Environment().ProgressPauses().size(), 2u);
}

TEST_F(CalculateFixture, ExpanderClicksOpenAndCloseTheResultRows) {
    const TEnumCalculations kind = CalculationFindPressure;
    TypeInputs(kind, false);
    TCalculation& c = Calc(kind);
    Dialogs().AnswerUnscriptedWithDefaultButton(true);
    Calculate(kind);
    ASSERT_TRUE(c.IsResultsMode);
    const TCalculationPanel& panel = form->CalculationPanel(kind);
    // No fittings: the fitting-loss expander does nothing.
    QTest::mouseClick(panel.Expanders[ResultsRowFittings], Qt::LeftButton);
    EXPECT_FALSE(form->IsResultsRowExpanded(kind, ResultsRowFittings));
    // Two entry fittings and one exit fitting: (2 + 2) + (1 + 2) detail lines.
    const TFitting fitting = MismatchedStandardFitting(c.Pipe.NominalDiameterMetric);
    c.Pipe.FittingSet.AddFitting(fitting, 1, EntryFitting);
    c.Pipe.FittingSet.AddFitting(fitting, 1, EntryFitting);
    c.Pipe.FittingSet.AddFitting(fitting, 1, ExitFitting);
    form->PopulateFormCalculationResults(kind);
    QTest::mouseClick(panel.Expanders[ResultsRowFittings], Qt::LeftButton);
    EXPECT_EQ(panel.ExpandableRows[ResultsRowFittings]->height(), 224);
    EXPECT_EQ(panel.Expanders[ResultsRowFittings]->RotationAngle(), 0);
    QTest::mouseClick(panel.Expanders[ResultsRowFittings], Qt::LeftButton);
    EXPECT_EQ(panel.ExpandableRows[ResultsRowFittings]->height(), 28);
    EXPECT_EQ(panel.Expanders[ResultsRowFittings]->RotationAngle(), -90);
    // The material row opens to three detail lines, two on Find Diameter.
    form->ToggleResultsAttribute(kind, ResultsRowMaterial, false, 0);
    EXPECT_EQ(panel.ExpandableRows[ResultsRowMaterial]->height(), 112);
    form->ToggleResultsAttribute(CalculationFindDiameter, ResultsRowMaterial, false, 0);
    EXPECT_EQ(form->CalculationPanel(CalculationFindDiameter)
                  .ExpandableRows[ResultsRowMaterial]
                  ->height(),
              84);
    // Closing the results puts the layer below the panel at once without animation.
    QTest::mouseClick(panel.ResultsCloseToolButton, Qt::LeftButton);
    EXPECT_TRUE(form->IsResultsHidden(kind));
    EXPECT_FALSE(c.IsResultsMode);
}

TEST_F(CalculateFixture, GasPastTheSonicLimitShowsTheLargestFlowInsteadOfResults) {
    const TEnumCalculations kind = CalculationFindFlow;
    MakeGas(kind);
    TypeInputs(kind, true);
    Type(kind, AttributeLength, "10");
    Type(kind, AttributePressure, "1");
    Type(kind, AttributePressureLoss, "1.9");
    Dialogs().Answer(mrOk); // the gas options warning (CNGA is not a default option)
    Dialogs().Answer(mrOk, "The Exit Velocity of");
    Calculate(kind);
    const TCalculation& c = Calc(kind);
    EXPECT_EQ(Dialogs().Dialogs().back().Type, mtConfirmation);
    EXPECT_GT(c.MassFlowAtSonicCondition_kg_sec, 0.0);
    EXPECT_GT(c.PressureLossAtSonicCondition_bar_a, 0.1);
    EXPECT_LT(c.PressureLossAtSonicCondition_bar_a, 1.9);
    EXPECT_FALSE(c.IsResultsMode);
    EXPECT_TRUE(form->IsResultsHidden(kind));
}

// Enter on a focused button presses it, as Space does.
TEST_F(CalculateFixture, EnterOnAFocusedButtonPressesIt) {
    const TEnumCalculations kind = CalculationFindPressure;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        form->ShowHideResults(kind, false, false);
        TypeInputs(kind, false);
        QPushButton* calculate = form->CalculationPanel(kind).CalculateButton;
        calculate->setFocus();
        QTest::keyClick(calculate, key);
        EXPECT_TRUE(Calc(kind).IsResultsMode);
    }
}

// F1 to F4 go to a panel and put the focus on its first input.
TEST_F(CalculateFixture, GoToKeysFocusThePanelsFirstInput) {
    form->activateWindow();
    for (const TEnumCalculations kind : AllKinds) {
        SCOPED_TRACE(kind);
        QAction* item = form->findChild<QAction*>(
            TFormMain::PanelControlName(kind, QStringLiteral("MenuItemViewGoToCalculation%1")));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(form->GetActiveCalculation(), kind);
        EXPECT_EQ(form->focusWidget(), Edit(kind, AttributeInternalRoughness));
    }
}

// Calculate reads back only the edits the user changed: values with more digits than their edits
// show stay as stored, bit for bit.
TEST_F(CalculateFixture, CalculateKeepsStoredValuesTheEditsShowRounded) {
    const TEnumCalculations kind = CalculationFindPressure;
    TypeInputs(kind, false);
    TCalculation& c = Calc(kind);
    c.Pipe.InnerRoughness_m = 0.0000457123456789;
    c.Pipe.Length_m = 100.000123456789;
    c.ElevationChange_m = 1.23456789012345;
    c.SetAllFlowRateValues(0.5097227804144, unt_kg_sec, MassFlow);
    form->PopulateFormCalculationInputs(kind, true);
    struct Case {
        const char* Name;
        double Stored;
        std::function<double()> Now;
    };
    const Case cases[] = {
        {"roughness", c.Pipe.InnerRoughness_m, [&] { return c.Pipe.InnerRoughness_m; }},
        {"length", c.Pipe.Length_m, [&] { return c.Pipe.Length_m; }},
        {"elevation", c.ElevationChange_m, [&] { return c.ElevationChange_m; }},
        {"flow", c.Flow_kg_sec, [&] { return c.Flow_kg_sec; }},
    };
    Calculate(kind);
    ASSERT_TRUE(c.IsResultsMode);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        EXPECT_EQ(test.Now(), test.Stored);
    }
}

// States no pipe holds are refused, never shown as results: a pressure above any line's as it
// is typed, a gas above 1,000 bar g before the solve, a velocity beyond the speed of sound of
// any fluid after it.
TEST_F(CalculateFixture, ImpossibleStatesAreFailedSolvesWithoutResults) {
    struct Case {
        bool Gas;
        const char* Pressure;
        const char* Flow;
        const char* Message;
    };
    const Case cases[] = {
        {false, "5", "100", "is above the speed of sound of any fluid (5000 m/s)."},
        {true, "5000", "100",
         "The gas pressure, 5000 bar.g, must be less than or equal to 1000 bar.g."},
        {true, "1000.5", "100",
         "The gas pressure, 1000.5 bar.g, must be less than or equal to 1000 bar.g."},
    }; // the panel's liquid first: a gas, once made, stays
    const TEnumCalculations kind = CalculationFindPressure;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Message);
        if (test.Gas) {
            MakeGas(kind);
        }
        TypeInputs(kind, test.Gas);
        Type(kind, AttributePressure, test.Pressure);
        Type(kind, AttributeFlow, test.Flow);
        Dialogs().Answer(mrOk, test.Message);
        Calculate(kind);
        EXPECT_EQ(Dialogs().PendingAnswers(), 0u);
        EXPECT_FALSE(Calc(kind).IsResultsMode);
        EXPECT_TRUE(form->IsResultsHidden(kind));
    }
    // Above the highest pressure any line holds, a pressure is refused as it is entered.
    Dialogs().Answer(mrOk, "The pressure at the start of the pipe, 999999 bar.g, must be above "
                           "absolute zero (-1.01325 bar.g) and less than or equal to 9998.98675 "
                           "bar.g.\r\rPlease re-enter a valid fluid pressure.");
    Type(kind, AttributePressure, "999999");
    EXPECT_EQ(Dialogs().PendingAnswers(), 0u);
    EXPECT_NE(Calc(kind).Pressure_bar_g, 999999);
    EXPECT_TRUE(Edit(kind, AttributePressure)->text().isEmpty());
}

TEST_F(CalculateFixture, KeyFiltersAndClearButtons) {
    const TEnumCalculations kind = CalculationFindDiameter;
    QLineEdit* flow = Edit(kind, AttributeFlow);
    QLineEdit* loss = Edit(kind, AttributePressureLoss);
    flow->clear();
    QTest::keyClicks(flow, "-12");
    EXPECT_EQ(flow->text(), QStringLiteral("12"));
    loss->clear();
    QTest::keyClicks(loss, "-0.5");
    EXPECT_EQ(loss->text(), QStringLiteral("-0.5"));
    // A seventh digit before the separator is refused with the filter's message.
    flow->clear();
    Dialogs().Answer(mrOk);
    QTest::keyClicks(flow, "1234567");
    EXPECT_EQ(flow->text(), QStringLiteral("123456"));
    EXPECT_EQ(Dialogs().Dialogs().size(), 1u);

    // The clear button empties the edit with "?" and clears the stored value.
    TCalculation& c = Calc(CalculationFindPressure);
    Type(CalculationFindPressure, AttributeInternalRoughness, "0.05");
    c.UpdatedSinceLoad = false;
    QLineEdit* roughness = Edit(CalculationFindPressure, AttributeInternalRoughness);
    QAction* clear = GetEditClearButton(roughness);
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(c.Pipe.InnerRoughness_m, 0.0);
    EXPECT_TRUE(roughness->text().isEmpty());
    EXPECT_EQ(roughness->placeholderText(), QStringLiteral("?"));
    EXPECT_TRUE(c.UpdatedSinceLoad);
}

// Not a check: with QMK_SCREENSHOT_DIR set, writes PNGs of a liquid's and a gas's results
// after Calculate, for a person to look at. Skipped otherwise.
TEST_F(CalculateFixture, ScreenshotsOfCalculatedResults) {
    const char* folder = std::getenv("QMK_SCREENSHOT_DIR");
    if (folder == nullptr) {
        GTEST_SKIP() << "QMK_SCREENSHOT_DIR not set";
    }
    form->resize(1640, 900);
    Dialogs().AnswerUnscriptedWithDefaultButton(true);
    TypeInputs(CalculationFindPressure, false);
    TCalculation& liquid = Calc(CalculationFindPressure);
    const TFitting fitting = MismatchedStandardFitting(liquid.Pipe.NominalDiameterMetric);
    liquid.Pipe.FittingSet.AddFitting(fitting, 2, EntryFitting);
    liquid.Pipe.FittingSet.AddFitting(fitting, 1, ExitFitting);
    Calculate(CalculationFindPressure);
    MakeGas(CalculationFindFlow);
    TypeInputs(CalculationFindFlow, true);
    Calculate(CalculationFindFlow);
    for (const TEnumCalculations kind : {CalculationFindPressure, CalculationFindFlow}) {
        for (const int row : {ResultsRowMethodOfCalculation, ResultsRowFittings,
                              ResultsRowFluidVelocity, ResultsRowExitPressure}) {
            form->ProcessResultsExpanderClick(kind, row);
        }
    }
    QDir().mkpath(QString::fromLatin1(folder));
    QTest::qWait(100);
    form->grab().save(QString::fromLatin1(folder) + "/calculated-results.png");
    form->ShowProcessingMsg("Calculating Flow...", true, CalculationFindFlow);
    form->grab().save(QString::fromLatin1(folder) + "/processing-message.png");
    form->ShowProcessingMsg("", false, CalculationFindFlow);
}

// A result too small for its decimals shows its first digits, never a zero that is not one, and
// one too large for fixed notation a short exponent form; either way the whole text fits the
// value label as the window lays it out.
TEST_F(CalculateFixture, ResultsTooSmallOrLargeForTheirDecimalsStayReadable) {
    struct Case {
        const char* Name;
        TEnumCalculations Kind;
        std::vector<std::pair<TEnumAttributes, const char*>> Inputs; // changed from the typical

        const char* Label;
        std::function<double(const TCalculation&)> Value; // the result in the label's unit
        TUnit ResultUnit = unt_Bar_A; // chosen among the results (the total pressure drop)
    };
    const auto length = [](const TCalculation& c) { return c.GetLengthValue(true); };
    const Case cases[] = {
        {"tiny loss, Find Length",
         CalculationFindLength,
         {{AttributePressureLoss, "0.000001"}},
         "Label%1ResultsLengthValue",
         length},
        {"1 mm line, Find Flow volume flow",
         CalculationFindFlow,
         {{AttributeInternalDiameter, "1"}},
         "Label%1ResultsVolumeFlowValue",
         [](const TCalculation& c) {
             return ConvertValue(unt_m3_sec, c.ResultsFlowUnit, c.UncompressedFlow_m3s);
         }},
        {"1 mm line, Find Flow Reynolds number",
         CalculationFindFlow,
         {{AttributeInternalDiameter, "1"}},
         "Label%1ResultsReynoldsNumberValue",
         [](const TCalculation& c) { return c.Pipe.ReynoldsNumber; }},
        {"huge drop in mm of water, Find Pressure",
         CalculationFindPressure,
         {{AttributeInternalDiameter, "1"}, {AttributeLength, "999999"}, {AttributeFlow, "0.003"}},
         "Label%1ResultsTotalPressureDropValue",
         [](const TCalculation& c) {
             return ConvertPressure(unt_Bar_A, c.ResultsPressureLossUnit, c.PressureLoss_bar_a, 0,
                                    c.Fluid.density_kgs_m3);
         },
         unt_mm_H2O_A},
    };
    Dialogs().AnswerUnscriptedWithDefaultButton(true); // the warnings of extreme inputs
    form->resize(1366, 740);                           // a laptop's screen
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        form->GoToCalculation(test.Kind, true);
        form->ShowHideResults(test.Kind, false, false);
        TypeInputs(test.Kind, false);
        for (const auto& [attribute, text] : test.Inputs) {
            Type(test.Kind, attribute, QString::fromLatin1(text));
        }
        Calculate(test.Kind);
        ASSERT_TRUE(Calc(test.Kind).IsResultsMode);
        if (test.ResultUnit != unt_Bar_A) {
            QComboBox* box = form->CalculationPanel(test.Kind).ResultsTotalPressureDropUnits;
            box->setCurrentIndex(
                box->findText(QString::fromStdString(GetPressureLossUnitName(test.ResultUnit))));
            ASSERT_EQ(Calc(test.Kind).ResultsPressureLossUnit, test.ResultUnit);
        }
        QApplication::processEvents(); // the layout of the rows the results show

        const auto* label = Control<QLabel>(test.Kind, test.Label);
        ASSERT_NE(label, nullptr);
        const QString text = label->text();
        const double value = test.Value(Calc(test.Kind));
        ASSERT_NE(value, 0.0);
        bool ok = false;
        const double shown = text.toDouble(&ok);
        ASSERT_TRUE(ok) << text.toStdString();
        EXPECT_NEAR(shown, value, 0.01 * std::fabs(value)) << text.toStdString();

        EXPECT_TRUE(label->isVisible());
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(text))
            << text.toStdString();
        // Not a check: with QMK_SCREENSHOT_DIR set, the window as the user sees the result.
        if (const char* folder = std::getenv("QMK_SCREENSHOT_DIR")) {
            QString file = QString::fromLatin1(test.Name);
            file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
            form->grab().save(QDir(QString::fromLocal8Bit(folder))
                                  .filePath(QStringLiteral("small-large-") + file + ".png"));
        }
    }
}

} // namespace
} // namespace qmk::test
