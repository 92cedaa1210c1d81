// The calculate command through the real panels: typing inputs, pressing Calculate, the
// questions and messages on the way, the sonic limit, and the result rows.
#include "qmkPanelsTestFixture.h"

#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace qmk::test {
namespace {

class CalculateFixture : public PanelsFixture {
protected:
    void SetUp() override {
        PipeDatabase().LoadAllMaterials();
        FittingDatabase().LoadFittingData();
        FluidDatabase().LoadFluids();
        PanelsFixture::SetUp();
    }

    QLineEdit* Edit(TEnumCalculations kind, TEnumAttributes attribute) const {
        const TCalculationPanel& panel = form->CalculationPanel(kind);
        switch (attribute) {
        case AttributeInternalRoughness:
            return panel.InternalRoughnessEdit;
        case AttributeInternalDiameter:
            return panel.InternalDiameterEdit;
        case AttributeLength:
            return panel.LengthEdit;
        case AttributeElevationChange:
            return panel.ElevationChangeEdit;
        case AttributePressure:
            return panel.PressureEdit;
        case AttributeFlow:
            return panel.FlowEdit;
        default:
            return panel.PressureLossEdit;
        }
    }

    // Enters the edit, types the text as the user would and leaves it.
    void Type(TEnumCalculations kind, TEnumAttributes attribute, const QString& text) {
        QLineEdit* edit = Edit(kind, attribute);
        ASSERT_NE(edit, nullptr);
        Focus(edit, QEvent::FocusIn);
        edit->clear();
        QTest::keyClicks(edit, text);
        Focus(edit, QEvent::FocusOut);
    }
    static void Focus(QLineEdit* edit, QEvent::Type type) {
        QFocusEvent event(type, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &event);
    }

    // Typical inputs of each kind in the panel's default metric units (mm, m, m3/s or
    // SCMH, bar).
    void TypeInputs(TEnumCalculations kind, bool gas) {
        Type(kind, AttributeInternalRoughness, "0.05");
        if (kind != CalculationFindDiameter) {
            // The default pipe's own diameter: its nominal size stands.
            Type(kind, AttributeInternalDiameter,
                 QString::number(Calc(kind).Pipe.InnerDiameter_m * 1000, 'f', 6));
        }
        if (kind != CalculationFindLength) {
            Type(kind, AttributeLength, "100");
        }
        Type(kind, AttributeElevationChange, "0");
        if (gas) {
            Type(kind, AttributePressure, "10");
        }
        if (kind != CalculationFindFlow) {
            Type(kind, AttributeFlow, gas ? "100" : "0.01");
        }
        if (kind != CalculationFindPressure) {
            Type(kind, AttributePressureLoss, gas ? "0.2" : "0.1");
        }
    }

    void MakeGas(TEnumCalculations kind) {
        TCalculation& c = Calc(kind);
        TFluid gas;
        FluidDatabase().GetDefaultFluid(gas, FluidTypeGas);
        ASSERT_TRUE(gas.FluidIsGas);
        c.Fluid.CopyFluid(gas);
        form->CopyFluidConditionsToCalculation(kind, c.Fluid, true, true);
        c.GasMethodOfCalculation = GeneralIsothermalFlowEquation;
        c.ZCompressibilityModel = CNGAModel;
        c.PressureLossUnit = unt_Bar_A;
        c.ResultsPressureLossUnit = unt_Bar_A;
        c.SetFlowUnitForRateRateTypeAndUnitsSystem();
        form->PopulateFormCalculationInputs(kind, true);
    }

    void Calculate(TEnumCalculations kind) {
        QTest::mouseClick(form->CalculationPanel(kind).CalculateButton, Qt::LeftButton);
    }

    QString ResultText(TEnumCalculations kind, const char* pattern) const {
        const auto* label = Control<QLabel>(kind, pattern);
        return label ? label->text() : QString();
    }
};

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

} // namespace
} // namespace qmk::test
