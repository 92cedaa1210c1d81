#include "ui/windows/qmkFormSplashScreen.h"

#include "foundation/widgets/qmkAnimation.h"
#include "foundation/widgets/qmkTimer.h"
#include "support/qmkUiTestFixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

namespace {
class FormSplashScreen : public qmk::test::UiTestFixture {};
} // namespace

TEST_F(FormSplashScreen, ATimedOpeningReturnsAtOnceAndClosesWhenItsTimerIsShortened) {
    TFormSplashScreen splash;
    QSignalSpy closed(&splash, &TFormSplashScreen::Closed);
    splash.OpenForm(60000);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.TimerCloseForm().Interval(), 60000);
    EXPECT_EQ(splash.findChild<QLabel*>(QStringLiteral("LabelVersion"))->text(),
              QStringLiteral("Version 2.1.3"));

    splash.TimerCloseForm().SetInterval(20); // the first show of the main window does this
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed.count() == 1; }, 5000)) << closed.count();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.TimerCloseForm().Interval(), 0);
    EXPECT_EQ(splash.LayoutOpacity(), 0.0);

    // Nothing left to close: no new fade starts.
    splash.CloseIfOpenOnTimer();
    EXPECT_NE(splash.FloatAnimationFadeOut().state(), QAbstractAnimation::Running);
}

TEST_F(FormSplashScreen, ACloseRequestFadesFirstAndASecondOneRestartsTheFadeWhereItIs) {
    const qmk::ui::ScopedAnimationsEnabled animations(true);
    TFormSplashScreen splash;
    splash.OpenForm(60000);
    splash.CloseIfOpenOnTimer();
    EXPECT_TRUE(splash.isVisible()); // still fading
    EXPECT_EQ(splash.FloatAnimationFadeOut().state(), QAbstractAnimation::Running);
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.LayoutOpacity() < 0.9; }, 5000));

    const qreal opacity = splash.LayoutOpacity();
    splash.close();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_LE(splash.FloatAnimationFadeOut().startValue().toDouble(), opacity);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 5000));
}

TEST_F(FormSplashScreen, AnUntimedOpeningWaitsForAKey) {
    TFormSplashScreen splash;
    bool pressed = false;
    ExpectModalWindow(QString(), [&pressed](QWidget* window) {
        pressed = true;
        QTest::keyClick(window, Qt::Key_Space);
    });
    splash.OpenForm(0);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.TimerCloseForm().IsRunning());
}
