#include "ui/main/qmkFormMain.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/widgets/qmkTimer.h"
#include "support/qmkTimerTestSupport.h"
#include "support/qmkUiTestFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QThread>

#include <memory>
#include <string>

namespace {

class FormMainFrame : public qmk::test::UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        form = std::make_unique<TFormMain>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        form.reset();
        UiTestFixture::TearDown();
    }

    void Resize(int width) {
        form->resize(width, 780);
        QApplication::processEvents();
    }
    // The full-width columns as letters P, F, D, L in kind order.
    std::string FullColumns() const {
        std::string full;
        for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
            const auto Kind = static_cast<TEnumCalculations>(kind);
            if (form->PanelControl(Kind, "Layout%1CalculationExpanded")->isVisible()) {
                full += "PFDL"[kind];
            }
        }
        return full;
    }
    bool Dimmed(TEnumCalculations kind) const {
        return !form->PanelControl(kind, "Rectangle%1InactiveOverlay")->isHidden();
    }
    QRgb TitleColour(TEnumCalculations kind) const {
        return form->PanelControl(kind, "Label%1HeaderTitle%2")
            ->palette()
            .color(QPalette::WindowText)
            .rgba();
    }
    QRgb BackgroundFill(TEnumCalculations kind) const {
        return form->PanelControl(kind, "Rectangle%1Background")
            ->palette()
            .color(QPalette::Window)
            .rgba();
    }

    std::unique_ptr<TFormMain> form;
};

} // namespace

TEST_F(FormMainFrame, ColumnsFollowTheWindowsWidth) {
    Resize(1640);
    EXPECT_EQ(FullColumns(), "PFDL");
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const QWidget* column = form->ColumnLayout(static_cast<TEnumCalculations>(kind));
        EXPECT_EQ(column->geometry(), QRect(410 * kind, 0, 410, form->ClientSize().height()));
    }

    Resize(1100);
    EXPECT_EQ(FullColumns(), "PF");
    EXPECT_EQ(form->ColumnLayout(CalculationFindDiameter)->geometry(),
              QRect(900, 0, 100, form->ClientSize().height()));
    EXPECT_TRUE(
        form->PanelControl(CalculationFindLength, "Layout%1CalculationCollapsed")->isVisible());
}

TEST_F(FormMainFrame, GoingToACalculationMakesItActiveAndFullWidth) {
    Resize(1100);
    form->GoToCalculation(CalculationFindLength, false);
    EXPECT_EQ(form->GetActiveCalculation(), CalculationFindLength);
    EXPECT_EQ(FullColumns(), "DL");
    EXPECT_FALSE(Dimmed(CalculationFindLength));
    EXPECT_TRUE(Dimmed(CalculationFindDiameter));

    // Selecting alone changes the active look, not the columns.
    form->SelectCalculation(CalculationFindDiameter, false, false);
    EXPECT_EQ(form->GetActiveCalculation(), CalculationFindDiameter);
    EXPECT_EQ(FullColumns(), "DL");
    EXPECT_FALSE(Dimmed(CalculationFindDiameter));
    EXPECT_TRUE(Dimmed(CalculationFindLength));
    EXPECT_EQ(TitleColour(CalculationFindDiameter), 0xFFF16721u);
    EXPECT_EQ(TitleColour(CalculationFindLength), 0xFF808080u);
}

TEST_F(FormMainFrame, APressInsideADimmedColumnMakesItActive) {
    Resize(1640);
    QTest::mousePress(form->PanelControl(CalculationFindDiameter, "Layout%1Header"),
                      Qt::LeftButton);
    EXPECT_EQ(form->GetActiveCalculation(), CalculationFindDiameter);
    EXPECT_FALSE(Dimmed(CalculationFindDiameter));
    EXPECT_TRUE(Dimmed(CalculationFindPressure));
    EXPECT_EQ(FullColumns(), "PFDL");
}

TEST_F(FormMainFrame, AClickOnACollapsedStripGoesToItsCalculation) {
    Resize(1100);
    QWidget* strip = form->PanelControl(CalculationFindLength, "Layout%1CalculationCollapsed");
    ASSERT_TRUE(strip->isVisible());
    QTest::mouseClick(strip, Qt::LeftButton);
    EXPECT_EQ(form->GetActiveCalculation(), CalculationFindLength);
    EXPECT_EQ(FullColumns(), "DL");
}

TEST_F(FormMainFrame, TabsShowOnePanelAtATimeAndNeverDim) {
    form->ShowTabsArrangement();
    EXPECT_EQ(Settings->LayoutArrangement, LayoutTabArrangement);
    EXPECT_TRUE(form->TabControl()->isVisible());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("LayoutColumns"))->isVisible());
    EXPECT_EQ(form->ClientSize().width(), 410);

    form->GoToCalculation(CalculationFindLength, false);
    EXPECT_EQ(form->TabControl()->currentIndex(), 3);
    EXPECT_FALSE(form->LastTabTransitionReversed());
    form->GoToCalculation(CalculationFindPressure, false);
    EXPECT_EQ(form->TabControl()->currentIndex(), 0);
    EXPECT_TRUE(form->LastTabTransitionReversed());

    // The user picks a tab.
    form->TabControl()->setCurrentIndex(2);
    EXPECT_EQ(form->GetActiveCalculation(), CalculationFindDiameter);
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        EXPECT_FALSE(Dimmed(static_cast<TEnumCalculations>(kind)));
    }
    EXPECT_TRUE(form->IsCalculationPanelVisible(CalculationFindDiameter));
    EXPECT_FALSE(form->IsCalculationPanelVisible(CalculationFindFlow));

    // Back to columns: the tab's kind stays active and the window is wide again.
    form->ShowColumnsArrangement();
    EXPECT_EQ(form->GetActiveCalculation(), CalculationFindDiameter);
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("LayoutColumns"))->isVisible());
    EXPECT_FALSE(Dimmed(CalculationFindDiameter));
    EXPECT_TRUE(Dimmed(CalculationFindPressure));
}

TEST_F(FormMainFrame, CaptionNamesTheActiveCalculationsFile) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quenmark v2.1.3"));
    TCalculation calculation(CalculationFindDiameter);
    calculation.CurrentFilenameFullPath = "/home/engineer/lines/Line 4.qmkd";
    Calculations[CalculationFindDiameter] = &calculation;
    form->SelectCalculation(CalculationFindDiameter, false, false);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quenmark v2.1.3 - Line 4.qmkd"));
    form->SelectCalculation(CalculationFindFlow, false, false);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quenmark v2.1.3"));
    Calculations[CalculationFindDiameter] = nullptr;
}

TEST_F(FormMainFrame, HiddenResultsWaitJustBelowTheWindowAfterAResize) {
    Resize(1300);
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        const QWidget* results =
            form->PanelControl(static_cast<TEnumCalculations>(kind), "Layout%1Results");
        EXPECT_EQ(results->y(), form->frameGeometry().height() + 1);
    }
}

TEST_F(FormMainFrame, BackgroundFlashesEndTogetherAfterOneSecond) {
    const QRgb backgrounds[] = {0xFFFAEBD7, 0xFFFFF8DC, 0xFFF0FFF0, 0xFFC2E5F0};
    const QRgb headers[] = {0xFFF8E2C6, 0xFFFFF5CD, 0xFFDFFFDF, 0xFFB2DEEC};
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        EXPECT_EQ(BackgroundFill(static_cast<TEnumCalculations>(kind)), backgrounds[kind]);
    }
    form->FlashCalculationBackground(CalculationFindPressure);
    QThread::msleep(50);
    const int remainingBefore = form->TimerCalculationFlash().RemainingTime();
    form->FlashAllCalculationBackgrounds();
    // The later flashes joined the running one instead of restarting it.
    EXPECT_LE(form->TimerCalculationFlash().RemainingTime(), remainingBefore);
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        EXPECT_EQ(BackgroundFill(static_cast<TEnumCalculations>(kind)), headers[kind]);
    }
    qmk::test::LetIntervalPass(form->TimerCalculationFlash());
    EXPECT_EQ(form->TimerCalculationFlash().Interval(), 0);
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        EXPECT_EQ(BackgroundFill(static_cast<TEnumCalculations>(kind)), backgrounds[kind]);
    }
}

TEST_F(FormMainFrame, SelectingEndsARunningFieldHighlightAtOnce) {
    form->TimerSelectionFlash().SetInterval(4000);
    form->SelectCalculation(CalculationFindFlow, false, false);
    EXPECT_EQ(form->TimerSelectionFlash().Interval(), 0);
    EXPECT_FALSE(form->TimerSelectionFlash().IsRunning());
}

TEST(QmkTimer, TheSameIntervalKeepsTheCountdownAndAnotherRestartsIt) {
    TQmkTimer timer;
    EXPECT_FALSE(timer.IsRunning());
    timer.SetInterval(2000);
    QThread::msleep(100);
    timer.SetInterval(2000); // a second flash of the same length ends with the first
    EXPECT_LE(timer.RemainingTime(), 1900);
    timer.SetInterval(4000); // a different length restarts the countdown
    EXPECT_GT(timer.RemainingTime(), 2000);
    timer.SetInterval(0);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.Interval(), 0);
}

TEST(QmkTimer, FiresUntilStopped) {
    TQmkTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &TQmkTimer::Timer, [&] {
        if (++ticks == 2) {
            timer.SetInterval(0);
        }
    });
    timer.SetInterval(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 2; }, 5000)) << ticks;
    QTest::qWait(50);
    EXPECT_EQ(ticks, 2);
}
