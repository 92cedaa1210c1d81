// The panels with the shipped pipe, fitting and fluid databases loaded, and the steps of a
// calculation as the user takes them: typing an input and leaving it, typical inputs of a kind,
// a gas, the calculate button.
#pragma once

#include "qmkCalculateTestGas.h"
#include "qmkPanelsTestFixture.h"

#include "ui/windows/qmkMainWindowTestFixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qmk::test {

class CalculateFixture : public MainWindowWithStoresFixture {
protected:
    QLineEdit* Edit(TEnumCalculations kind, TEnumAttributes attribute) const {
        return form->InputEdit(kind, attribute);
    }

    // Enters the edit, types the text as the user would and leaves it.
    void Type(TEnumCalculations kind, TEnumAttributes attribute, const QString& text) {
        TypeIntoEdit(Edit(kind, attribute), text);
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
        MakeDefaultGas(*form, Calc(kind), kind);
        ASSERT_TRUE(Calc(kind).Fluid.FluidIsGas);
    }

    void Calculate(TEnumCalculations kind) {
        QTest::mouseClick(form->CalculationPanel(kind).CalculateButton, Qt::LeftButton);
    }

    QString ResultText(TEnumCalculations kind, const char* pattern) const {
        const auto* label = Control<QLabel>(kind, pattern);
        return label ? label->text() : QString();
    }
};

} // namespace qmk::test
