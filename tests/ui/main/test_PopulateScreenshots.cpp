// Not a check: with QMK_SCREENSHOT_DIR set, writes PNGs of filled panels and their result rows
// (a gas on Find Pressure and Find Length, a liquid on Find Flow and Find Diameter) for a person
// to look at. Skipped otherwise.
#include "qmkPanelsTestFixture.h"
#include "qmkPopulateTestPipe.h"

#include <QDir>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include <cstdlib>

using qmk::test::AllKinds;
using qmk::test::PanelsFixture;

TEST_F(PanelsFixture, ScreenshotsOfFilledPanels) {
    const char* folder = std::getenv("QMK_SCREENSHOT_DIR");
    if (folder == nullptr) {
        GTEST_SKIP() << "QMK_SCREENSHOT_DIR not set";
    }
    form->resize(1640, 900);
    for (const TEnumCalculations kind : AllKinds) {
        TCalculation& c = Calc(kind);
        const bool gas = kind == CalculationFindPressure || kind == CalculationFindLength;
        if (gas) {
            c.Fluid.SetToAir();
            c.Pressure_bar_g = 7;
            c.GasMethodOfCalculation = AGAIsothermalFlowEquation;
        }
        c.SetAllUnitsForUnitsSystem();
        c.ResultsPressureLossUnit = c.PressureLossUnit;
        qmk::test::SetSamplePipe(c, 3);
        c.Pipe.FittingSet.AddFitting(qmk::test::SamplePipeFitting(8, "Gate valve", 0.08), 1,
                                     ExitFitting);
        c.ElevationChange_m = 4;
        c.FlowRateType = gas ? MassFlow : VolumeFlow;
        bool zSuccess = false;
        bool densitySuccess = false;
        std::string densityMessage;
        c.SetCompressibilityAndDensityAtStartOfPipeAsNeeded(densityMessage, zSuccess,
                                                            densitySuccess);
        c.SetAllFlowRateValues(gas ? 0.5 : 0.02, gas ? unt_kg_sec : unt_m3_sec, c.FlowRateType);
        bool success = false;
        std::string message;
        c.CalcPressureDropForCalculationResult(success, message);
        form->PopulateFormCalculationInputs(kind, true);
        form->PopulateFormCalculationResults(kind);
    }
    QDir().mkpath(QString::fromLatin1(folder));
    QTest::qWait(50);
    form->grab().save(QString::fromLatin1(folder) + "/panels-inputs.png");

    for (const TEnumCalculations kind : AllKinds) {
        const TCalculationPanel& panel = form->CalculationPanel(kind);
        for (const int row : {ResultsRowMethodOfCalculation, ResultsRowFittings, ResultsRowFlow,
                              ResultsRowFluidVelocity}) {
            QWidget* layout = panel.ExpandableRows[static_cast<std::size_t>(row)];
            if (layout == nullptr || layout->isHidden()) {
                continue;
            }
            form->SetExpandableResultsRowHeight(kind, row, true, row == ResultsRowFittings ? 7 : 3);
        }
        form->PopulateFormCalculationResults(kind);
        panel.Results->show();
        panel.Results->raise();
        panel.Results->setGeometry(panel.CalculationScrollBox->geometry());
    }
    QTest::qWait(50);
    form->grab().save(QString::fromLatin1(folder) + "/panels-results.png");
    for (const TEnumCalculations kind : AllKinds) {
        QScrollBar* bar = form->CalculationPanel(kind).ResultsScrollBox->verticalScrollBar();
        bar->setValue(bar->maximum());
    }
    QTest::qWait(50);
    form->grab().save(QString::fromLatin1(folder) + "/panels-results-end.png");
}
