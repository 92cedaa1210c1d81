// The set-up of every window test.
//
//   class FormPipeManager : public qmk::test::UiTestFixture {};
//   TEST_F(FormPipeManager, ...) {
//       Dialogs().Answer(mrYes, "Delete");            // script the program's questions
//       ExpectModalWindow("Select Pipe", [](QWidget* window) { ... close it ... });
//       ...
//   }
//
// While a test runs:
// - the program folder is a temporary folder whose data-path file points at a temporary data
//   folder holding copies of the shipped databases and a configuration file with the defaults
//   (Settings at its defaults), and the pipe, fitting and fluid stores are loaded from it;
//   nothing outside the two folders is read or written;
// - the queue of after-launch messages starts empty (and is put back after);
// - the scripted dialog service answers MessageDlg; a dialog without a scripted answer, or an
//   answer never used, fails the test;
// - animations have duration 0 and the solver's progress pause returns at once (the pauses
//   asked for are recorded);
// - a watchdog looks for modal windows several times a second (also inside the nested event loop
//   of `exec`): one the test did not announce with ExpectModalWindow fails the test with its title
//   and text, and is closed so that the test goes on instead of hanging.
// The platform must be offscreen (the test programs' main sets it).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "foundation/widgets/qmkAnimation.h"
#include "platform/qmkScriptedDialogs.h"
#include "support/qmkTestSupport.h"

class QLineEdit;
class QTimer;
class QWidget;

namespace qmk::test {

// Watches for modal windows while it lives (see above).
class ModalWindowWatchdog : public QObject {
    Q_OBJECT
public:
    using THandler = std::function<void(QWidget*)>;

    explicit ModalWindowWatchdog(int intervalMilliseconds = 25);
    ~ModalWindowWatchdog() override;

    // The next modal window must have a title containing `titleContains`; `handler` gets it (and
    // normally closes it). A window the handler leaves open is closed after it.
    void Expect(const QString& titleContains, THandler handler);
    std::size_t PendingExpectations() const { return expected_.size(); }

    // Looks once: handles an expected modal window, fails on and closes any other.
    void Check();

    // The title and text of a window, as the failure message shows them.
    static QString Describe(QWidget* window);
    // Closes a window as its close box would, or hides it when it refuses.
    static void CloseWindow(QWidget* window);

private:
    struct Expectation {
        QString TitleContains;
        THandler Handler;
    };
    QTimer* timer_;
    std::deque<Expectation> expected_;
    // The windows whose handler or closing is under way: a window that opens inside them (a
    // question a dialog asks while it is being answered) is still checked.
    QList<QWidget*> inHand_;
};

// Everything of the set-up except the GoogleTest class, for a test that needs it in a scope of
// its own.
class UiTestEnvironment {
public:
    UiTestEnvironment();
    ~UiTestEnvironment();
    UiTestEnvironment(const UiTestEnvironment&) = delete;
    UiTestEnvironment& operator=(const UiTestEnvironment&) = delete;

    platform::ScriptedDialogService& Dialogs() { return dialogs_; }
    ModalWindowWatchdog& Watchdog() { return *watchdog_; }
    const std::filesystem::path& ProgramFolder() const { return programFolder_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    const std::vector<std::chrono::milliseconds>& ProgressPauses() const { return pauses_; }

private:
    TempDir root_;
    std::filesystem::path programFolder_;
    std::filesystem::path dataFolder_;
    std::optional<ScopedProgramFolder> programFolderOverride_;
    TUserDataList previousUserData_;
    TSettings previousSettings_;
    TAfterLaunchMessages previousAfterLaunchMessages_;
    platform::ScriptedDialogService dialogs_;
    std::optional<platform::ScopedDialogService> dialogsInstalled_;
    ui::ScopedAnimationsEnabled animations_{false};
    TCalculationPause previousPause_;
    std::vector<std::chrono::milliseconds> pauses_;
    std::unique_ptr<ModalWindowWatchdog> watchdog_;
};

// Types text into edit as the user does: enters it (as the Tab key does), clears it, types the
// text key by key and leaves it, so that the edit's checks on entry and exit run.
void TypeIntoEdit(QLineEdit* edit, const QString& text);

class UiTestFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::ScriptedDialogService& Dialogs() { return environment_->Dialogs(); }
    void ExpectModalWindow(const QString& titleContains, ModalWindowWatchdog::THandler handler) {
        environment_->Watchdog().Expect(titleContains, std::move(handler));
    }
    UiTestEnvironment& Environment() { return *environment_; }

private:
    std::optional<UiTestEnvironment> environment_;
};

} // namespace qmk::test
