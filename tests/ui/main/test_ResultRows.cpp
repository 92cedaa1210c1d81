// The result rows after a solve, read as the user reads them: each row shows its own quantity
// in the unit its row names, as the engine computed it, and a solve changes no other panel. The
// elevation-rise check stops a solve that cannot climb.
#include "qmkCalculateTestFixture.h"

#include "ui/main/qmkPanelBuilder.h"

#include <QComboBox>
#include <QLabel>

#include <cmath>
#include <functional>
#include <map>

namespace qmk::test {
namespace {

using namespace qmk::ui::panels;

// Liquid and Gas are separate bits and AnyFluid is both, so a row's Fluids mask is tested against
// the one bit of the current solve.
enum TFluidKind : unsigned { Liquid = 1, Gas = 2, AnyFluid = 3 };

// A result row: its value label, the panels and fluids that show it, the engine's value in the
// row's unit and the unit text its unit label shows (empty: a row without a unit label).
struct TResultRowCase {
    // A label object name holding %1, passed as is to Control together with the kind.
    const char* Value;
    // A mask of calculation kinds; the row is skipped for any kind whose KindBit is not in it.
    unsigned Kinds;
    unsigned Fluids;
    std::function<double(const TCalculation&)> Expected;
    // nullptr means there is no unit label to check, and UnitText is then never called, so it may
    // stay empty.
    const char* Units = nullptr;
    std::function<std::string(const TCalculation&)> UnitText = {};
};

// The unit texts below are compared with a unit label's whole text.
std::string LossUnit(const TCalculation& c) {
    return GetPressureLossUnitName(c.ResultsPressureLossUnit);
}
std::string VelocityUnit(const TCalculation& c) {
    return GetUnitSymbol(c.VelocityUnit);
}
std::string PressureUnit(const TCalculation& c) {
    return GetPressureUnitName(c.PressureUnit);
}

// The function-local static builds the table on the first call; every later call returns the same
// vector.
const std::vector<TResultRowCase>& ResultRowCases() {
    static const std::vector<TResultRowCase> cases = {
        {"Label%1ResultsFrictionLossValue", PFDL, AnyFluid,
         [](const TCalculation& c) { return c.GetFrictionLossValue(true); },
         "Label%1ResultsFrictionLossUnits", LossUnit},
        {"Label%1ResultsFittingLossValue", PFDL, AnyFluid,
         [](const TCalculation& c) { return c.GetFittingsLossValue(true); },
         "Label%1ResultsFittingLossUnits", LossUnit},
        {"Label%1ResultsElevationLossValue", PFDL, AnyFluid,
         [](const TCalculation& c) { return c.GetElevationLossValue(true); },
         "Label%1ResultsElevationLossUnits", LossUnit},
        {"Label%1ResultsReynoldsNumberValue", PFDL, AnyFluid,
         [](const TCalculation& c) { return c.Pipe.ReynoldsNumber; }},
        {"Label%1ResultsFrictionFactorValue", PFDL, AnyFluid,
         [](const TCalculation& c) { return c.Pipe.FrictionFactor; }},
        {"Label%1ResultsEntryPressureValue", PFDL, AnyFluid,
         [](const TCalculation& c) { return c.GetEntryPressureValue(); },
         "Label%1ResultsEntryPressureUnits", PressureUnit},
        {"Label%1ResultsExitPressureValue", PFDL, AnyFluid,
         [](const TCalculation& c) { return c.GetExitPressureValue(); },
         "Label%1ResultsExitPressureUnits", PressureUnit},
        {"Label%1ResultsFluidVelocityValue", PFDL, Liquid,
         [](const TCalculation& c) {
             // Liquid velocity is held in m/s and converted into the calculation's velocity unit,
             // while gas rows take separate entry and exit values instead.
             return ConvertValue(unt_m_Sec, c.VelocityUnit, c.Pipe.Velocity_ms);
         },
         "Label%1ResultsFluidVelocityUnits", VelocityUnit},
        {"Label%1ResultsEntryVelocityValue", PFDL, Gas,
         [](const TCalculation& c) { return c.GetGasEntryVelocityValue(); },
         "Label%1ResultsEntryVelocityUnits", VelocityUnit},
        {"Label%1ResultsExitVelocityValue", PFDL, Gas,
         [](const TCalculation& c) { return c.GetGasExitVelocityValue(); },
         "Label%1ResultsExitVelocityUnits", VelocityUnit},
        {"Label%1ResultsExitFlowDensityValue", PFDL, Gas,
         [](const TCalculation& c) { return c.GetExitDensityValue(); }},
        // The answers, each in the unit of its results box.
        {"Label%1ResultsTotalPressureDropValue", P, AnyFluid,
         [](const TCalculation& c) {
             // The loss is held in bar and converted into the results box's own unit, with the
             // fluid's density passed to the conversion.
             return ConvertPressure(unt_Bar_A, c.ResultsPressureLossUnit, c.PressureLoss_bar_a, 0,
                                    c.Fluid.density_kgs_m3);
         }},
        {"Label%1ResultsMassFlowValue", F, AnyFluid,
         [](const TCalculation& c) {
             // Each answer row is the solved field, held in SI units, converted into the unit
             // chosen in its results box.
             return ConvertValue(unt_kg_sec, c.ResultsMassFlowUnit, c.Flow_kg_sec);
         }},
        {"Label%1ResultsDiameterValue", D, AnyFluid,
         [](const TCalculation& c) {
             return ConvertValue(unt_m, c.ResultsDiameterUnit, c.Pipe.InnerDiameter_m);
         }},
        {"Label%1ResultsLengthValue", L, AnyFluid,
         [](const TCalculation& c) {
             return ConvertValue(unt_m, c.ResultsLengthUnit, c.Pipe.Length_m);
         }},
    };
    return cases;
}

// Every label text of a panel by object name.
std::map<QString, QString> PanelTexts(const TFormMain& form, TEnumCalculations kind) {
    std::map<QString, QString> texts;
    // A kind without a calculation widget yields an empty map, which still compares equal before
    // and after a solve.
    if (QWidget* panel = form.CalculationPanel(kind).Calculation) {
        for (const QLabel* label : panel->findChildren<QLabel*>()) {
            texts[label->objectName()] = label->text();
        }
    }
    return texts;
}

class ResultRows : public CalculateFixture {
protected:
    // The number a label shows, and half a step of its last decimal.
    static bool Shown(const QLabel* label, double& value, double& tolerance) {
        QString text = label->text().trimmed();
        // Commas are thousands separators, so "1,234.5" parses as 1234.5.
        text.remove(QLatin1Char(','));
        bool ok = false;
        value = text.toDouble(&ok);
        const auto point = text.indexOf(QLatin1Char('.'));
        // This counts digits after the point: "12.34" gives 2 and a tolerance of 0.005000001;
        // "1234" gives 0 and a tolerance of about 0.5.
        const auto decimals = point < 0 ? 0 : text.size() - point - 1;
        // The factor sits just above one half, so a value rounded exactly half a step away still
        // passes despite floating round-off.
        tolerance = 0.5000001 * std::pow(10.0, -static_cast<double>(decimals));
        return ok;
    }
};

// Each kind is solved first as a liquid, then as a gas. For every row that applies, the test
// checks the shown number against the engine's value within the display's rounding, and checks the
// unit label's text. It also compares every other panel's label texts from before and after the
// solve.
TEST_F(ResultRows, EachRowShowsItsOwnQuantityInItsUnitAndNoOtherPanelChanges) {
    Dialogs().AnswerUnscriptedWithDefaultButton(true);
    for (const bool gas : {false, true}) {
        for (const TEnumCalculations kind : AllKinds) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << static_cast<int>(kind) << (gas ? " gas" : " liquid"));
            if (gas) {
                MakeGas(kind);
            }
            TypeInputs(kind, gas);
            TCalculation& c = Calc(kind);
            // Every other panel's labels are snapshotted before the solve, to show afterwards that
            // the solve changed only its own panel.
            std::map<TEnumCalculations, std::map<QString, QString>> others;
            for (const TEnumCalculations other : AllKinds) {
                if (other != kind) {
                    others[other] = PanelTexts(*form, other);
                }
            }
            Calculate(kind);
            ASSERT_TRUE(c.IsResultsMode);
            // The detail lines as the user opens them.
            for (const int row : {ResultsRowFluidVelocity, ResultsRowExitPressure}) {
                // The expander is clicked only when the row is collapsed, so each row ends open
                // whatever state it was left in.
                if (!form->IsResultsRowExpanded(kind, row)) {
                    form->ProcessResultsExpanderClick(kind, row);
                }
            }
            for (const TResultRowCase& row : ResultRowCases()) {
                // A row is skipped unless both its kind mask and its fluid mask cover this solve.
                if ((row.Kinds & KindBit(kind)) == 0 || (row.Fluids & (gas ? Gas : Liquid)) == 0) {
                    continue;
                }
                SCOPED_TRACE(row.Value);
                const QLabel* value = Control<QLabel>(kind, row.Value);
                ASSERT_NE(value, nullptr);
                double shown = 0;
                double tolerance = 0;
                ASSERT_TRUE(Shown(value, shown, tolerance)) << value->text().toStdString();
                const double expected = row.Expected(c);
                // Whichever bound is larger wins. For an expected 1234567 shown as "1,234,567",
                // the half step 0.5 beats 1e-9 × 1234567 ≈ 0.0012.
                EXPECT_NEAR(shown, expected, std::max(tolerance, 1e-9 * std::fabs(expected)));
                if (row.Units != nullptr) {
                    const QLabel* units = Control<QLabel>(kind, row.Units);
                    ASSERT_NE(units, nullptr);
                    EXPECT_EQ(units->text().toStdString(), row.UnitText(c));
                }
            }
            for (const auto& [other, texts] : others) {
                EXPECT_EQ(PanelTexts(*form, other), texts) << "panel " << static_cast<int>(other);
            }
            // Hiding the results returns the panel to input mode before the next kind or fluid
            // pass.
            form->ShowHideResults(kind, false, false);
        }
    }
}

TEST_F(ResultRows, AnElevationRiseTheLossCannotOvercomeStopsTheSolve) {
    for (const TEnumCalculations kind :
         {CalculationFindFlow, CalculationFindDiameter, CalculationFindLength}) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind));
        TypeInputs(kind, false);
        // 0.1 bar of loss cannot lift water 20 m (about 1.96 bar).
        Type(kind, AttributeElevationChange, QStringLiteral("20"));
        QComboBox* type = form->CalculationPanel(kind).ElevationChangeType;
        // Setting the index must reach the calculation, which the next assertion checks before
        // anything relies on it.
        type->setCurrentIndex(static_cast<int>(ElevationRise));
        TCalculation& c = Calc(kind);
        ASSERT_EQ(c.ElevationChangeType, ElevationRise);
        // These inputs are saved so the test can show that a stopped solve leaves diameter, length
        // and flow as they were.
        const double diameter = c.Pipe.InnerDiameter_m;
        const double length = c.Pipe.Length_m;
        const double flow = c.Flow_kg_sec;
        Dialogs().Clear();
        // The solve's message containing "is too low" is scripted to be answered with OK.
        Dialogs().Answer(mrOk, "is too low");
        Calculate(kind);
        // A refused solve leaves the panel out of results mode and the results hidden.
        EXPECT_FALSE(c.IsResultsMode);
        EXPECT_TRUE(form->IsResultsHidden(kind));
        EXPECT_EQ(c.Pipe.InnerDiameter_m, diameter);
        EXPECT_EQ(c.Pipe.Length_m, length);
        EXPECT_EQ(c.Flow_kg_sec, flow);

        // A fall of the same height helps the flow: the solve runs.
        type->setCurrentIndex(static_cast<int>(ElevationFall));
        // Default answers are turned on only for the successful solve and turned off again once
        // its results are hidden.
        Dialogs().AnswerUnscriptedWithDefaultButton(true);
        Calculate(kind);
        EXPECT_TRUE(c.IsResultsMode);
        form->ShowHideResults(kind, false, false);
        Dialogs().AnswerUnscriptedWithDefaultButton(false);
    }
}

} // namespace
} // namespace qmk::test
