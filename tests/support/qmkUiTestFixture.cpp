#include "support/qmkUiTestFixture.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "foundation/qmkUtils.h"
#include "foundation/widgets/qmkAccessibility.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"

namespace qmk::test {

namespace {

// The modal windows open now, the innermost first.
QList<QWidget*> OpenModalWindows() {
    QList<QWidget*> windows;
    if (QWidget* active = QApplication::activeModalWidget()) {
        windows.append(active);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isModal() && !windows.contains(window)) {
            windows.append(window);
        }
    }
    return windows;
}

} // namespace

ModalWindowWatchdog::ModalWindowWatchdog(int intervalMilliseconds) : timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &ModalWindowWatchdog::Check);
    timer_->start(intervalMilliseconds);
}

ModalWindowWatchdog::~ModalWindowWatchdog() = default;

void ModalWindowWatchdog::Expect(const QString& titleContains, THandler handler) {
    expected_.push_back({titleContains, std::move(handler)});
}

void ModalWindowWatchdog::Check() {
    for (const QPointer<QWidget> window : OpenModalWindows()) {
        if (window.isNull() || !window->isVisible() || inHand_.contains(window.data())) {
            continue;
        }
        inHand_.append(window.data());
        QWidget* const handled = window.data();
        if (!expected_.empty() && window->windowTitle().contains(expected_.front().TitleContains)) {
            Expectation expectation = std::move(expected_.front());
            expected_.pop_front();
            if (expectation.Handler) {
                expectation.Handler(window);
            }
        } else {
            ADD_FAILURE() << "An unexpected modal window opened: "
                          << Describe(window).toStdString();
        }
        if (!window.isNull() && window->isVisible()) {
            CloseWindow(window);
        }
        inHand_.removeAll(handled);
    }
}

QString ModalWindowWatchdog::Describe(QWidget* window) {
    QStringList texts;
    if (const auto* box = qobject_cast<QMessageBox*>(window)) {
        texts << box->text();
        if (!box->informativeText().isEmpty()) {
            texts << box->informativeText();
        }
    } else {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisibleTo(window) && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
    }
    return QStringLiteral("\"%1\" (%2): %3")
        .arg(window->windowTitle(), QString::fromLatin1(window->metaObject()->className()),
             texts.join(QStringLiteral(" | ")));
}

void ModalWindowWatchdog::CloseWindow(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->reject();
    } else {
        window->close();
    }
    if (window->isVisible()) {
        window->hide();
    }
}

UiTestEnvironment::UiTestEnvironment()
    : programFolder_(root_ / "program"), dataFolder_(root_ / "data"),
      previousUserData_(UserDataList), previousSettings_(*Settings) {
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        ADD_FAILURE() << "UI tests must run on the offscreen platform, not "
                      << QGuiApplication::platformName().toStdString();
    }
    dialogs_.OnFault = [](const std::string& fault) { ADD_FAILURE() << fault; };
    dialogsInstalled_.emplace(dialogs_);
    // The labels and boxes read as the program's main makes them read.
    ui::InstallAccessibleInterfaces();

    // The shipped databases in a data folder of the test's own, named by the data-path file of
    // a program folder of its own.
    std::filesystem::create_directories(programFolder_);
    std::filesystem::copy(DataDir(), dataFolder_, std::filesystem::copy_options::recursive);
    WriteFileText(programFolder_ / UserDataFileName,
                  std::string(UserDataPathName) + ":" + dataFolder_.string() + "\r\n");
    programFolderOverride_.emplace(programFolder_.string());
    UserDataList.Clear();
    bool error = false;
    std::string errorText;
    LoadUserDataFile(error, errorText);
    if (error || GetDataPath() != dataFolder_.string() + "/") {
        ADD_FAILURE() << "The test data folder is not in use: " << errorText;
    }

    *Settings = TSettings();
    Settings->SaveConfig();
    // The data managers' stores on the test's databases, as the program's start loads them, and
    // no message left from an earlier start.
    FluidDatabase().LoadFluids();
    PipeDatabase().LoadAllMaterials();
    FittingDatabase().LoadFittingData();
    previousAfterLaunchMessages_.swap(AfterLaunchMessages);

    previousPause_ = TCalculation::SetProgressPause(
        [this](std::chrono::milliseconds pause) { pauses_.push_back(pause); });
    watchdog_ = std::make_unique<ModalWindowWatchdog>();
}

UiTestEnvironment::~UiTestEnvironment() {
    watchdog_->Check();
    EXPECT_EQ(watchdog_->PendingExpectations(), 0u) << "An expected modal window never opened";
    EXPECT_EQ(dialogs_.PendingAnswers(), 0u) << "A scripted dialog answer was never used";
    watchdog_.reset();
    TCalculation::SetProgressPause(previousPause_);
    *Settings = previousSettings_;
    UserDataList = previousUserData_;
    AfterLaunchMessages.swap(previousAfterLaunchMessages_);
}

void UiTestFixture::SetUp() {
    environment_.emplace();
}

void UiTestFixture::TearDown() {
    environment_.reset();
}

void TypeIntoEdit(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    edit->clear();
    QTest::keyClicks(edit, text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

} // namespace qmk::test
