// What the user guide says about the main window's panels, each statement found in the built
// guide and shown by the real window: entering values, the pressure row of a gas, the flow-rate
// calculator's limit, how closely the searching kinds meet the loss, the speed of sound, and the
// friction factor of the results.
#include "qmkHandCalculations.h"
#include "qmkUserGuideText.h"
#include "ui/main/qmkCalculateTestFixture.h"

#include "foundation/qmkUnitLists.h"
#include "foundation/widgets/qmkComboBoxUtils.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>

#include <cmath>
#include <numbers>

namespace qmk::test {
namespace {

namespace hand = docs::hand;

// Adds to CalculateFixture the helpers the guide's statements need: a paste that gets past the key
// filter, a short gas line near the speed of sound, a result label read back as a number with its
// rounding, and whether a row is laid out.
class UserGuide : public CalculateFixture {
protected:
    // Pastes a text over the edit's text (past the key filter) and leaves the edit.
    void Paste(TEnumCalculations kind, TEnumAttributes attribute, const QString& text) {
        // An ASSERT inside this void helper returns from the helper, not from the test, so the
        // caller goes on after a missing edit.
        QLineEdit* edit = Edit(kind, attribute);
        ASSERT_NE(edit, nullptr);
        // Focus events are sent around the paste so the edit takes the pasted text as an entry
        // when it is left.
        Focus(edit, QEvent::FocusIn);
        edit->setFocus();
        edit->selectAll();
        QGuiApplication::clipboard()->setText(text);
        // Ctrl+V puts the clipboard text over the selection, so letters that typing would lose
        // reach the edit.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        Focus(edit, QEvent::FocusOut);
    }
    // A gas line of 10 m at 1 bar g: about 386 SCMH reach the speed of sound at its end.
    void ShortGasLine(TEnumCalculations kind) {
        // The line is turned into a gas before its inputs are typed. Find Length has the length as
        // its unknown, so only the other kinds get the 10 m.
        MakeGas(kind);
        TypeInputs(kind, true);
        if (kind != CalculationFindLength) {
            Type(kind, AttributeLength, "10");
        }
        // 1 bar gauge at the start of the line.
        Type(kind, AttributePressure, "1");
    }
    // The number a result label shows and half a unit of its last decimal.
    double Shown(TEnumCalculations kind, const char* pattern, double* halfUnit = nullptr) const {
        const QString text = ResultText(kind, pattern);
        if (halfUnit != nullptr) {
            // Decimals are counted after the point: "0.0213" has 4, so halfUnit is 0.5000001e-4,
            // and a text without a point gives 0.5000001. The factor a little above 0.5 keeps a
            // value that sits exactly on the rounding edge inside an EXPECT_NEAR bound.
            const auto point = text.indexOf(QLatin1Char('.'));
            const auto decimals = point < 0 ? 0 : text.size() - point - 1;
            *halfUnit = 0.5000001 * std::pow(10.0, -static_cast<double>(decimals));
        }
        bool ok = false;
        const double value = text.toDouble(&ok);
        EXPECT_TRUE(ok) << pattern << ": " << text.toStdString();
        return value;
    }
    bool RowShown(TEnumCalculations kind, const char* pattern) const {
        const QWidget* row = Control(kind, pattern);
        // A row counts as shown only if it exists, is not hidden and its layout has given it a
        // height.
        return row != nullptr && !row->isHidden() && row->height() > 0;
    }
};

TEST_F(UserGuide, AValueAFieldCannotTakeEmptiesItAndCalculateAsksForIt) {
    EXPECT_GUIDE_SAYS("Only digits, the decimal separator and, where a value may be negative, a "
                      "minus sign can be typed.");
    EXPECT_GUIDE_SAYS("A value the field cannot take (not a number, or zero or a negative value "
                      "where the field does not allow it) empties the field, which then shows "
                      "\"?\": the calculation keeps its previous value until you enter a new one, "
                      "and Calculate asks for the field when the calculation needs it.");
    EXPECT_GUIDE_DOES_NOT_SAY("is refused with a message and the field keeps its previous value");

    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    // Liquid inputs; the roughness they give, in metres, is what later checks compare against.
    TypeInputs(kind, false);
    const double roughness = c.Pipe.InnerRoughness_m;
    QLineEdit* edit = Edit(kind, AttributeInternalRoughness);
    // Typed letters and a typed minus sign are not taken; the digits are.
    Type(kind, AttributeInternalRoughness, "abc");
    EXPECT_EQ(edit->text(), QString());
    Type(kind, AttributeInternalRoughness, "-0.07");
    EXPECT_EQ(edit->text(), QStringLiteral("0.07"));
    // On Find Flow the loss field keeps a typed minus sign, since a loss there may be negative.
    Type(CalculationFindFlow, AttributePressureLoss, "-2"); // a loss may be negative
    EXPECT_EQ(Edit(CalculationFindFlow, AttributePressureLoss)->text(), QStringLiteral("-2"));
    // Typing 0.05 leaves the calculation's roughness where it was, which makes it the value
    // TypeInputs entered; 0.1 below then gives twice it.
    Type(kind, AttributeInternalRoughness, "0.05");
    ASSERT_DOUBLE_EQ(c.Pipe.InnerRoughness_m, roughness);

    // Not a number (pasted), or a zero the roughness does not allow: the field empties and shows
    // "?", the calculation keeps the roughness it had.
    for (const char* refused : {"abc", "0"}) {
        SCOPED_TRACE(refused);
        // The letters are pasted because typed letters never reach the field; the zero is typed,
        // since digits pass the filter.
        if (std::string(refused) == "abc") {
            Paste(kind, AttributeInternalRoughness, QString::fromLatin1(refused));
        } else {
            Type(kind, AttributeInternalRoughness, QString::fromLatin1(refused));
        }
        EXPECT_EQ(edit->text(), QString());
        EXPECT_EQ(edit->placeholderText(), QStringLiteral("?"));
        EXPECT_DOUBLE_EQ(c.Pipe.InnerRoughness_m, roughness);
    }
    // Calculate asks for it and shows no results; a new value is taken.
    Dialogs().Answer(mrOk, "Please enter a valid internal roughness value.");
    Calculate(kind);
    EXPECT_FALSE(c.IsResultsMode);
    EXPECT_DOUBLE_EQ(c.Pipe.InnerRoughness_m, roughness);
    Type(kind, AttributeInternalRoughness, "0.1");
    // 0.1 is twice the 0.05 entered at the start, so the field takes a new value once one is
    // given.
    EXPECT_DOUBLE_EQ(c.Pipe.InnerRoughness_m, 2 * roughness);

    // The start pressure is needed for a gas only: there Calculate asks for it.
    ShortGasLine(kind);
    Paste(kind, AttributePressure, QStringLiteral("abc"));
    EXPECT_EQ(Edit(kind, AttributePressure)->placeholderText(), QStringLiteral("?"));
    // The field shows "?" while the calculation keeps its previous 1 bar g.
    EXPECT_DOUBLE_EQ(c.Pressure_bar_g, 1.0);
    Dialogs().Answer(mrOk, "Please enter a valid pressure value.");
    Calculate(kind);
    EXPECT_FALSE(c.IsResultsMode);
}

TEST_F(UserGuide, ThePressureRowIsAGassOnly) {
    EXPECT_GUIDE_SAYS("for a gas, the gas equation and the Z used, with the Options button (gas "
                      "calculation options), and the Pressure at the start of the line (gauge "
                      "pressure);");
    for (const TEnumCalculations kind : AllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        form->GoToCalculation(kind, true);
        // Populating with true sets the inputs as at start, which leaves the fluid a liquid.
        form->PopulateFormCalculationInputs(kind, true); // as at start
        ASSERT_FALSE(Calc(kind).Fluid.FluidIsGas);
        // isVisibleTo tells whether the edit would be visible whenever the form is, without
        // showing the window.
        EXPECT_FALSE(Edit(kind, AttributePressure)->isVisibleTo(form.get()));
        MakeGas(kind);
        EXPECT_TRUE(Edit(kind, AttributePressure)->isVisibleTo(form.get()));
    }
}

TEST_F(UserGuide, TheFlowRateCalculatorHoldsALiquidToTheSpeedOfSoundInWater) {
    EXPECT_GUIDE_SAYS("OK puts that flow into the Flow field, after checking the velocity against "
                      "the speed of sound (for a liquid, that of water, 1482 m/s).");
    for (const TEnumCalculations kind : {CalculationFindPressure, CalculationFindLength}) {
        SCOPED_TRACE(static_cast<int>(kind));
        form->GoToCalculation(kind, true);
        TypeInputs(kind, false);
        TCalculation& c = Calc(kind);
        const double flow = c.UncompressedFlow_m3s;
        form->ToggleFlowCalculator(kind, false);
        // The velocity is typed in whatever unit the calculator's combo box shows, so each m/s
        // value is converted into that unit first.
        const TUnit unit = GetComboBoxUnitValue(form->GetFlowCalculatorVelocityUnitsComboBox(kind),
                                                UnitOfVelocity);
        auto* ok = Control<QAbstractButton>(kind, "Button%1FlowCalculatorOK");
        ASSERT_NE(ok, nullptr);
        Type(kind, AttributeFluidVelocity,
             QString::number(ConvertValue(unt_m_Sec, unit, 1483.0), 'f', 3));
        // 1483 m/s is just above the limit: exactly one message, naming 1482, and the flow stays
        // as it was.
        Dialogs().Clear();
        Dialogs().Answer(mrOk, "The velocity entered is too high");
        ok->click();
        ASSERT_EQ(Dialogs().Dialogs().size(), 1u);
        EXPECT_NE(Dialogs().Dialogs().front().Text.find("1482"), std::string::npos);
        EXPECT_EQ(c.UncompressedFlow_m3s, flow);
        Type(kind, AttributeFluidVelocity,
             QString::number(ConvertValue(unt_m_Sec, unit, 1481.0), 'f', 3));
        ok->click();
        // 1481 m/s is taken. The flow is the velocity times the inner area pi/4 D²; for D = 0.1 m
        // that is 1481 × 0.007854 ≈ 11.63 m³/s, checked to a relative 1e-6, which allows for the
        // three decimals typed.
        const double area = std::numbers::pi / 4 * std::pow(c.Pipe.InnerDiameter_m, 2);
        EXPECT_NEAR(c.UncompressedFlow_m3s, 1481.0 * area, 1e-6 * 1481.0 * area);
    }
}

TEST_F(UserGuide, TheSearchingKindsMeetTheEnteredLoss) {
    EXPECT_GUIDE_SAYS(
        "Find Flow, Find Diameter and Find Length search for their unknown, narrowing "
        "an interval around it, until the line's pressure loss matches the loss you "
        "entered (to 10⁻⁹ bar or, where the line makes that impossible, to 10⁻⁸, "
        "10⁻⁷ or 10⁻⁶ bar).");
    EXPECT_GUIDE_DOES_NOT_SAY("Find Pressure evaluates the line once");
    for (const TEnumCalculations kind :
         {CalculationFindFlow, CalculationFindDiameter, CalculationFindLength}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TypeInputs(kind, false);
        // Any message the calculation raises is answered with its default button, so Calculate
        // runs through.
        Dialogs().AnswerUnscriptedWithDefaultButton(true);
        Calculate(kind);
        const TCalculation& c = Calc(kind);
        ASSERT_TRUE(c.IsResultsMode);
        // The line's total loss with elevation change is held to the entered loss at the guide's
        // tightest tolerance, 1e-9 bar.
        EXPECT_NEAR(c.Pipe.TotalPressureLossWithElevationChange_Bar, c.PressureLoss_bar_a, 1e-9);
    }
}

// Near the speed of sound: a line that reaches it, and one that cannot carry the flow at all.
TEST_F(UserGuide, AGasAtTheSpeedOfSoundIsToldWithTheLargestFlowBelowIt) {
    EXPECT_GUIDE_SAYS(
        "For a gas, the program compares the velocity at the end of the line with the speed of "
        "sound in the gas. When the velocity reaches it, a message says so and the panel shows no "
        "results; on Find Pressure and Find Flow the message also gives the largest flow below "
        "the speed of sound and the pressure drop it makes. A flow the line cannot carry at all "
        "gets \"No result found\".");
    EXPECT_GUIDE_DOES_NOT_SAY("finds the largest flow that stays below it");
    // For each case: the kind, the flow in SCMH and the loss in bar to type (null keeps what
    // ShortGasLine left), the text the last message must contain, and whether the message must
    // give the largest flow below the speed of sound.
    struct Case {
        TEnumCalculations Kind;
        const char* Flow; // SCMH
        const char* Loss; // bar
        const char* Message;
        bool LargestFlow;
    };
    // 390 SCMH is past the about 386 at which the 10 m line reaches sonic, 1.9 bar asks Find Flow
    // for a sonic flow, 3000 SCMH is used for diameter and length, and 420 SCMH is a flow the line
    // cannot carry at all.
    const Case cases[] = {
        {CalculationFindPressure, "390", nullptr, "Cannot calculate pressure drop", true},
        {CalculationFindFlow, nullptr, "1.9", "Cannot calculate flow", true},
        {CalculationFindDiameter, "3000", "1.5", "Cannot calculate diameter", false},
        {CalculationFindLength, "3000", "1.5", "Cannot calculate length", false},
        {CalculationFindPressure, "420", nullptr, "No result found", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Message);
        ShortGasLine(test.Kind);
        if (test.Flow != nullptr) {
            Type(test.Kind, AttributeFlow, QString::fromLatin1(test.Flow));
        }
        if (test.Loss != nullptr) {
            Type(test.Kind, AttributePressureLoss, QString::fromLatin1(test.Loss));
        }
        // Results are hidden first, so IsResultsHidden after Calculate shows that the failed
        // calculation did not reveal them.
        form->ShowHideResults(test.Kind, false, false);
        Dialogs().Clear();
        Dialogs().AnswerUnscriptedWithDefaultButton(true); // and the gas options' notice
        Calculate(test.Kind);
        const TCalculation& c = Calc(test.Kind);
        EXPECT_FALSE(c.IsResultsMode);
        EXPECT_TRUE(form->IsResultsHidden(test.Kind));
        ASSERT_FALSE(Dialogs().Dialogs().empty());
        // The last dialog is read, since the gas options' notice may come before the message.
        const std::string message = Dialogs().Dialogs().back().Text;
        EXPECT_NE(message.find(test.Message), std::string::npos) << message;
        // Every case except "No result found" is a sonic one, and its message names the sonic
        // velocity.
        const bool sonic = std::string(test.Message) != "No result found";
        EXPECT_EQ(message.find("exceeds the calculated sonic velocity") != std::string::npos, sonic)
            << message;
        EXPECT_EQ(message.find("The maximum flow just before the sonic condition is") !=
                      std::string::npos,
                  test.LargestFlow)
            << message;
        EXPECT_EQ(message.find("This would create a pressure drop of") != std::string::npos,
                  test.LargestFlow)
            << message;
        if (test.LargestFlow) {
            // Below the flow that reached the speed of sound, with a loss the line has.
            EXPECT_GT(c.MassFlowAtSonicCondition_kg_sec, 0);
            EXPECT_LT(c.MassFlowAtSonicCondition_kg_sec, c.Flow_kg_sec);
            EXPECT_GT(c.PressureLossAtSonicCondition_bar_a, 0);
            EXPECT_LT(c.PressureLossAtSonicCondition_bar_a, 1 + c.AtmosphericPressure_bar_a);
        }
    }
}

TEST_F(UserGuide, ALiquidAboveTheSpeedOfSoundInWaterIsWarnedAndShown) {
    EXPECT_GUIDE_SAYS("For a liquid, a velocity above 1482 m/s (the speed of sound in water) gets "
                      "a warning, and the results are shown.");
    const TEnumCalculations kind = CalculationFindPressure;
    TypeInputs(kind, false);
    TCalculation& c = Calc(kind);
    // The flow typed is the velocity times the area, converted from m³/s into the unit of the
    // current flow-rate type, so the line runs at the velocity of the loop.
    const double area = std::numbers::pi / 4 * std::pow(c.Pipe.InnerDiameter_m, 2);
    const TUnit unit = c.GetFlowUnitForFlowRateType();
    for (const double velocity : {1400.0, 1500.0}) {
        SCOPED_TRACE(velocity);
        Type(kind, AttributeFlow,
             QString::number(ConvertValue(unt_m3_sec, unit, velocity * area), 'f', 6));
        form->ShowHideResults(kind, false, false);
        Dialogs().Clear();
        // Only 1500 m/s, above 1482, gets a scripted warning; 1400 gets none, and both show
        // results.
        if (velocity > 1482) {
            Dialogs().Answer(mrOk, "The liquid velocity is very high");
        }
        Calculate(kind);
        EXPECT_TRUE(c.IsResultsMode);
        EXPECT_EQ(Dialogs().Dialogs().size(), velocity > 1482 ? 1u : 0u);
    }
}

// The friction factor row is the Darcy friction factor of the line for a liquid and every gas
// equation; the transmission factor row is shown with the AGA equation alone, whose friction
// factor is 4 / F².
TEST_F(UserGuide, TheFrictionFactorRowIsTheDarcyFrictionFactorOfTheLine) {
    EXPECT_GUIDE_SAYS("the Reynolds number, the Darcy friction factor of the line (with the AGA "
                      "equation also its transmission factor), the friction, fittings and "
                      "elevation losses");
    EXPECT_GUIDE_DOES_NOT_SAY("(and for a gas the transmission factor)");
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    struct Case {
        bool Gas;
        TMethodOfCalculationCompressible Equation;
    };
    // One liquid case, then one gas case for each of the four equations; the gas cases also set
    // the pipeline efficiency, which the AGA hand calculation uses.
    const Case cases[] = {{false, GeneralIsothermalFlowEquation},
                          {true, GeneralIsothermalFlowEquation},
                          {true, WeymouthIsothermalFlowEquation},
                          {true, PanhandleBIsomthermalFlowEquation},
                          {true, AGAIsothermalFlowEquation}};
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "gas " << test.Gas << " equation " << test.Equation);
        if (test.Gas) {
            MakeGas(kind);
            // The equation and efficiency are set on the calculation directly, before the inputs
            // are typed.
            c.GasMethodOfCalculation = test.Equation;
            c.PipelineEfficiency = 0.95;
        }
        TypeInputs(kind, test.Gas);
        form->ShowHideResults(kind, false, false);
        Dialogs().AnswerUnscriptedWithDefaultButton(true);
        Calculate(kind);
        ASSERT_TRUE(c.IsResultsMode);
        // Re = 4 m / (pi D mu) of the line's mass flow.
        const double Re = hand::Reynolds(c.Flow_kg_sec, c.Pipe.InnerDiameter_m, c.Fluid.centipoise);
        double halfUnit = 0;
        // halfUnit is half the label's last decimal, the rounding the shown value may carry.
        const double shown = Shown(kind, "Label%1ResultsFrictionFactorValue", &halfUnit);
        const bool aga = test.Gas && test.Equation == AGAIsothermalFlowEquation;
        // The transmission factor row is laid out for the AGA equation only.
        EXPECT_EQ(RowShown(kind, "Layout%1ResultsTransmissionFactor"), aga);
        if (aga) {
            hand::TGasLine line;
            line.Diameter_m = c.Pipe.InnerDiameter_m;
            line.Roughness_m = c.Pipe.InnerRoughness_m;
            line.Efficiency = c.PipelineEfficiency;
            // With AGA the friction factor follows from F: F = 20 gives 4 / 400 = 0.01. Both
            // labels are compared within their rounding plus a relative 1e-4.
            const double F = line.AGATransmissionFactor(Re);
            double transmissionHalfUnit = 0;
            EXPECT_NEAR(Shown(kind, "Label%1ResultsTransmissionFactorValue", &transmissionHalfUnit),
                        F, transmissionHalfUnit + 1e-4 * F);
            EXPECT_NEAR(shown, 4 / (F * F), halfUnit + 1e-4 * shown);
        } else {
            // For a liquid and the other equations, the hand Darcy factor is taken from Re and the
            // relative roughness, and the label must match it to its rounding.
            const double darcy =
                hand::DarcyFriction(Re, c.Pipe.InnerRoughness_m / c.Pipe.InnerDiameter_m);
            EXPECT_NEAR(shown, darcy, halfUnit);
            // Not the Fanning factor, a quarter of it.
            EXPECT_GT(std::fabs(shown - darcy / 4), 10 * halfUnit);
        }
    }
}

} // namespace
} // namespace qmk::test
