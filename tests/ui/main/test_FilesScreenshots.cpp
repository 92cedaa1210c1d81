// Pictures of the file dialogs and the flow-rate calculator for a person to look at; skipped
// unless QMK_SCREENSHOT_DIR names a folder.
#include "qmkPanelsTestFixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

using qmk::test::PanelsFixture;

TEST_F(PanelsFixture, ScreenshotsOfFileDialogsAndFlowCalculator) {
    const char* folder = std::getenv("QMK_SCREENSHOT_DIR");
    if (folder == nullptr) {
        GTEST_SKIP() << "QMK_SCREENSHOT_DIR not set";
    }
    const QString out = QString::fromLatin1(folder) + QLatin1Char('/');
    form->resize(1640, 900);
    const TEnumCalculations kind = CalculationFindPressure;
    Calc(kind).Fluid.SetToAir();
    Calc(kind).Pressure_bar_g = 7;
    Calc(kind).Pipe.InnerDiameter_m = 0.1023;
    Calc(kind).SetAllUnitsForUnitsSystem();
    Calc(kind).ResultsPressureLossUnit = Calc(kind).PressureLossUnit;
    form->PopulateFormCalculationInputs(kind, true);
    form->CalculationPanel(kind).FlowExpander->click();
    QLineEdit* velocity = form->CalculationPanel(kind).VelocityEdit;
    QTest::keyClicks(velocity, QStringLiteral("12.5"));
    QTest::qWait(200);
    form->CalculationPanel(kind).Calculation->grab().save(out + "flow-calculator.png");

    for (const char* title : {"Save Calculation", "Load Calculation"}) {
        ExpectModalWindow(QString::fromLatin1(title), [&out, title](QWidget* window) {
            QTest::qWait(300);
            window->grab().save(out + QString::fromLatin1(title).replace(' ', '-') + ".png");
            static_cast<QDialog*>(window)->reject();
        });
    }
    form->SaveCalculation(kind, false);
    form->LoadCalculationOfNameAndPopulateAsNeeded(kind);
}
