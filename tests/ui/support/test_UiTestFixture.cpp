#include "support/qmkUiTestFixture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWidget>

using qmk::test::UiTestEnvironment;
namespace fs = std::filesystem;

namespace {

class UiTestFixtureTest : public qmk::test::UiTestFixture {};

std::size_t FilesUnder(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        count += entry.is_regular_file() ? 1 : 0;
    }
    return count;
}

} // namespace

TEST_F(UiTestFixtureTest, GivesTheTestItsOwnDataFolderAndQuietServices) {
    const fs::path data = Environment().DataFolder();
    EXPECT_EQ(GetDataPath(), data.string() + "/");
    EXPECT_EQ(GetProgramFolder(), Environment().ProgramFolder().string() + "/");
    EXPECT_TRUE(fs::exists(fs::path(GetPipeTablesPath()) / "Steel_Ansi_Sch40.qmpi"));
    EXPECT_TRUE(fs::exists(fs::path(GetFittingTablesPath()) / "Qmn_Fittings.qmfi"));
    EXPECT_TRUE(fs::exists(TSettings::GetConfigFilename()));
    EXPECT_TRUE(fs::is_directory(GetAutoSavePath()));
    // The shipped databases and the new configuration, nothing else.
    EXPECT_EQ(FilesUnder(data), FilesUnder(qmk::test::DataDir()) + 1);

    Dialogs().Answer(mrNo, "Replace");
    EXPECT_EQ(MessageDlg("Replace the file?", mtConfirmation, mbYesNo, mbYes), mrNo);

    // An animation ends as it starts.
    ASSERT_FALSE(qmk::ui::AnimationsEnabled());
    QWidget widget;
    QPropertyAnimation* fade =
        qmk::ui::NewPropertyAnimation(&widget, "windowOpacity", 500, &widget);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    bool finished = false;
    QObject::connect(fade, &QAbstractAnimation::finished, [&finished] { finished = true; });
    fade->start();
    EXPECT_TRUE(finished);
    EXPECT_EQ(fade->state(), QAbstractAnimation::Stopped);

    // The solver's progress pause only records.
    const TCalculationPause installed = TCalculation::SetProgressPause({});
    TCalculation::SetProgressPause(installed);
    ASSERT_TRUE(installed);
    installed(std::chrono::milliseconds(1000));
    EXPECT_EQ(Environment().ProgressPauses(),
              std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1000)});
}

TEST(UiTestEnvironment, PutsBackWhatItChanged) {
    const std::string dataPath = GetDataPath();
    const bool quitConfirmation = Settings->QuitConfirmation;
    fs::path folder;
    {
        UiTestEnvironment environment;
        folder = environment.DataFolder();
        Settings->QuitConfirmation = !quitConfirmation;
        EXPECT_FALSE(qmk::ui::AnimationsEnabled());
    }
    EXPECT_EQ(GetDataPath(), dataPath);
    EXPECT_EQ(Settings->QuitConfirmation, quitConfirmation);
    EXPECT_TRUE(qmk::ui::AnimationsEnabled());
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(UiTestFixtureTest, AStrayModalWindowFailsTheTestWithItsTextAndIsClosed) {
    // A message box without an escape button, and a plain dialog.
    EXPECT_NONFATAL_FAILURE(
        {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Stray title"),
                            QStringLiteral("Stray text"), QMessageBox::Yes | QMessageBox::No);
            box.exec();
            EXPECT_FALSE(box.isVisible());
        },
        "\"Stray title\" (QMessageBox): Stray text");
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog dialog;
            dialog.setWindowTitle(QStringLiteral("Pipe Manager"));
            auto* layout = new QVBoxLayout(&dialog);
            layout->addWidget(new QLabel(QStringLiteral("Select a material")));
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        },
        "\"Pipe Manager\" (QDialog): Select a material");
}

TEST_F(UiTestFixtureTest, AnExpectedModalWindowGoesToItsHandler) {
    QString seen;
    ExpectModalWindow(QStringLiteral("Options"), [&seen](QWidget* window) {
        seen = window->windowTitle();
        static_cast<QDialog*>(window)->accept();
    });
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Quenmark - Find Flow Options"));
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(seen, QStringLiteral("Quenmark - Find Flow Options"));
}

TEST_F(UiTestFixtureTest, WhatTheTestAnnouncedButNeverCameFails) {
    EXPECT_NONFATAL_FAILURE(
        {
            UiTestEnvironment environment;
            environment.Watchdog().Expect(QStringLiteral("Settings"), nullptr);
        },
        "An expected modal window never opened");
    EXPECT_NONFATAL_FAILURE(
        {
            UiTestEnvironment environment;
            environment.Dialogs().Answer(mrYes);
        },
        "A scripted dialog answer was never used");
}
