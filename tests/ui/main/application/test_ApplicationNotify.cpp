// The application object's own test program: an exception that leaves a slot reaches the
// application-level dialog, and the program goes on.
#include "platform/qt/qmkQtFonts.h"
#include "support/qmkUiTestFixture.h"
#include "ui/main/qmkApplication.h"
#include "ui/main/qmkFormMain.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

class ApplicationNotify : public qmk::test::UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        Dialogs().Answer(mrOk, "Exception Message:");
    }
};

} // namespace

TEST_F(ApplicationNotify, AThrowingSlotShowsTheDialogAndTheLoopGoesOn) {
    TFormMain form;
    QPushButton button(QStringLiteral("Calculate"), &form);
    QObject::connect(&button, &QPushButton::clicked,
                     [] { throw std::runtime_error("TPipe.Evaluate Failed: no flow"); });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(Dialogs().Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs().Dialogs()[0].Text,
              ApplicationExceptionMessage("TPipe.Evaluate Failed: no flow"));
    EXPECT_EQ(Dialogs().Dialogs()[0].Type, mtError);
    EXPECT_EQ(Dialogs().Dialogs()[0].Buttons, TMsgDlgButtons{mbOK});

    // The window stays and keeps handling events.
    bool later = false;
    QTimer::singleShot(0, [&later] { later = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, 5000));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ApplicationNotify, AnExceptionOfAnyTypeFromATimerIsCaughtToo) {
    QTimer::singleShot(0, [] { throw 42; });
    ASSERT_TRUE(QTest::qWaitFor([this] { return Dialogs().Dialogs().size() == 1u; }, 5000))
        << Dialogs().Dialogs().size();
    EXPECT_EQ(Dialogs().Dialogs()[0].Text, ApplicationExceptionMessage(""));
}

int main(int argc, char** argv) {
    const qmk::test::TemporaryHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TQmkApplication application(argc, argv);
    qmk::platform::UseProportionalSansSerifFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
