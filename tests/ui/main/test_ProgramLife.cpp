// The program's start, first show and close, driven in-process as the main block drives them:
// the windows created in their order on the test's own data folder, the main window shown,
// closed, and started again.
#include "ui/main/qmkFormMain.h"
#include "ui/main/qmkFormMainLife.h"
#include "ui/main/qmkProgramStart.h"
#include "ui/main/qmkProgramWindows.h"
#include "ui/main/qmkSingleInstanceGuard.h"

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkClassFileStreamer.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkUtils.h"
#include "foundation/widgets/qmkTimer.h"
#include "model/qmkClassFittingSet.h"
#include "model/qmkFittingDatabase.h"
#include "model/qmkFluidDatabase.h"
#include "model/qmkPipeDatabase.h"
#include "support/qmkUiTestFixture.h"
#include "ui/windows/qmkFormFittingManager.h"
#include "ui/windows/qmkFormFluidManager.h"
#include "ui/windows/qmkFormOptions.h"
#include "ui/windows/qmkFormPipeManager.h"
#include "ui/windows/qmkFormSettings.h"
#include "ui/windows/qmkFormSplashScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;
using qmk::test::ReadFileText;
using qmk::test::WriteFileText;

namespace {

class ProgramLife : public qmk::test::UiTestFixture {
protected:
    void TearDown() override {
        windows.reset();
        UiTestFixture::TearDown();
    }

    // The program started with the arguments; with AfterFirstMainWindowFrame, as the program
    // itself starts, until its other windows are made after the main window's first frame.
    TFormMain&
    Start(const QStringList& arguments = {},
          qmk::ui::TSecondaryWindows secondary = qmk::ui::TSecondaryWindows::WithMainWindow) {
        windows.reset();
        AfterLaunchMessages.clear();
        windows = std::make_unique<TProgramWindows>(arguments, secondary);
        windows->FormMain().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&windows->FormMain()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return windows->AreSecondaryWindowsCreated(); }));
        return windows->FormMain();
    }
    // Closes the main window as its close box does, answering the quit question with Yes.
    void Close() {
        Dialogs().Answer(mrYes, "Quit Quenmark?");
        EXPECT_TRUE(windows->FormMain().close());
    }
    static std::string AutoSave(TEnumCalculations kind) {
        return GetAutoSavePath() + GetAutoSaveFileName(kind);
    }
    static std::vector<std::string> QueuedTexts() {
        std::vector<std::string> texts;
        for (const TAfterLaunchMessage& message : AfterLaunchMessages) {
            texts.push_back(message.Msg);
        }
        return texts;
    }

    std::unique_ptr<TProgramWindows> windows;
};

// A line as a user keeps it: the default pipe and liquid, a length of their own (250 m).
void SaveLineOf250m(TEnumCalculations kind, const fs::path& file) {
    TCalculation calculation(kind);
    PipeDatabase().GetDefaultPipe(calculation.Pipe);
    FluidDatabase().GetDefaultFluid(calculation.Fluid, FluidTypeLiquid);
    calculation.Temperature_k = calculation.Fluid.degrees_K;
    calculation.EntryDensity_kgs_m3 = calculation.Fluid.density_kgs_m3;
    calculation.Pipe.Length_m = 250.0;
    calculation.SaveToFile(file.string());
}

// A calculation file that a later version of the program wrote.
void WriteLaterVersionFile(const std::string& file) {
    std::ofstream stream(file, std::ios::binary);
    StreamWriteString(stream, "9.0.0");
    stream << std::string(64, '\x01');
}

// The edits that do not show the start of their text: each drawn as it is and drawn again with
// its cursor at the start must look the same (the cursor is not drawn without the focus).
std::vector<std::string> EditsNotShowingTheirStart(QWidget& window) {
    std::vector<std::string> hidden;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->text().isEmpty() || edit->hasFocus()) {
            continue;
        }
        const QImage shown = edit->grab().toImage();
        const int cursor = edit->cursorPosition();
        edit->setCursorPosition(0);
        if (edit->grab().toImage() != shown) {
            hidden.push_back(edit->objectName().toStdString() + " \"" + edit->text().toStdString() +
                             "\"");
        }
        edit->setCursorPosition(cursor);
    }
    return hidden;
}

} // namespace

TEST(ProgramLifeSizes, FirstShowSizesFollowTheScreen) {
    struct Case {
        QSize screen;
        bool columns;
        QSize client;
    };
    const Case cases[] = {
        {{1280, 780}, true, {1640, 670}},  {{1279, 779}, true, {1151, 701}},
        {{1024, 768}, true, {922, 691}},   {{1920, 1080}, true, {1640, 670}},
        {{1025, 785}, true, {923, 670}},  // 102.5 rounds to the even 102
        {{1024, 768}, false, {410, 691}}, // tabs keep the width they have
        {{1920, 1080}, false, {410, 670}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qmk::ui::FirstShowClientSize(c.screen, c.columns, 410), c.client)
            << c.screen.width() << "x" << c.screen.height();
    }
}

TEST_F(ProgramLife, AFirstStartHasFourDefaultCalculationsAndNoMessage) {
    TFormSplashScreen startUpSplash;
    SplashScreen = &startUpSplash;
    startUpSplash.OpenForm(60000);
    TFormMain& form = Start();
    SplashScreen = nullptr;
    EXPECT_EQ(startUpSplash.TimerCloseForm().Interval(), 2000); // closes 2 s after the show
    EXPECT_TRUE(form.IsMainFormInitialised());
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        ASSERT_NE(Calculations[kind], nullptr);
        EXPECT_TRUE(Calculations[kind]->CurrentFilenameFullPath.empty());
        EXPECT_TRUE(form.AutoSaveKeptAs(static_cast<TEnumCalculations>(kind)).empty());
    }
    EXPECT_TRUE(AfterLaunchMessages.empty());
    EXPECT_FALSE(form.TimerShowMessageDialogAfterLaunchAndTerminateAsNeeded().IsRunning());
    EXPECT_EQ(form.GetActiveCalculation(), Settings->ActiveCalculation);
    EXPECT_TRUE(Dialogs().Dialogs().empty());
    // Shown again after being hidden: nothing reloads.
    Calculations[CalculationFindFlow]->ElevationChange_m = 12.5;
    form.hide();
    form.show();
    EXPECT_EQ(Calculations[CalculationFindFlow]->ElevationChange_m, 12.5);
}

TEST_F(ProgramLife, FourCalculationsComeBackAsTheyWereLeft) {
    Start();
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        Calculations[kind]->Pipe.Length_m = 100.0 + kind;
        Calculations[kind]->ElevationChange_m = 1.5 * (kind + 1);
    }
    windows->FormMain().GoToCalculation(CalculationFindDiameter, true);
    Close();
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        EXPECT_TRUE(fs::exists(AutoSave(static_cast<TEnumCalculations>(kind))));
    }

    TFormMain& form = Start();
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        EXPECT_EQ(Calculations[kind]->Pipe.Length_m, 100.0 + kind);
        EXPECT_EQ(Calculations[kind]->ElevationChange_m, 1.5 * (kind + 1));
        EXPECT_TRUE(Calculations[kind]->CurrentFilenameFullPath.empty());
    }
    EXPECT_EQ(form.GetActiveCalculation(), CalculationFindDiameter);
    EXPECT_TRUE(AfterLaunchMessages.empty());
}

TEST_F(ProgramLife, AnUnreadableAutomaticSaveIsKeptAsideAndItsCalculationStartsClean) {
    WriteFileText(AutoSave(CalculationFindFlow), "not a calculation");
    // A file kept at an earlier start is not replaced.
    WriteFileText(AutoSave(CalculationFindFlow) + ".unreadable", "earlier");

    TFormMain& form = Start();
    const std::string keptAs = AutoSave(CalculationFindFlow) + ".2.unreadable";
    EXPECT_FALSE(fs::exists(AutoSave(CalculationFindFlow)));
    EXPECT_EQ(form.AutoSaveKeptAs(CalculationFindFlow), keptAs);
    EXPECT_EQ(ReadFileText(keptAs), "not a calculation");
    EXPECT_EQ(ReadFileText(AutoSave(CalculationFindFlow) + ".unreadable"), "earlier");
    EXPECT_TRUE(form.AutoSaveKeptAs(CalculationFindPressure).empty()); // missing: nothing
    EXPECT_EQ(Calculations[CalculationFindFlow]->Pipe.Length_m, 10.0); // the default pipe
    // Told once the window is up, not during the start.
    EXPECT_TRUE(Dialogs().Dialogs().empty());
    ASSERT_EQ(AfterLaunchMessages.size(), 1u);
    EXPECT_NE(AfterLaunchMessages[0].Msg.find(keptAs), std::string::npos);
    Dialogs().Answer(mrOk, "Failed to load calculation: Find Flow.");
    emit form.TimerShowMessageDialogAfterLaunchAndTerminateAsNeeded().Timer();
}

TEST_F(ProgramLife, ALaterVersionsAutomaticSaveIsKeptAsideAndANewOneWrittenAtClose) {
    WriteLaterVersionFile(AutoSave(CalculationFindLength));
    const std::string laterVersion = ReadFileText(AutoSave(CalculationFindLength));
    Dialogs().Answer(mrOk, "This file was produced by Quenmark version 9.0.0");
    TFormMain& form = Start();
    const std::string keptAs = AutoSave(CalculationFindLength) + ".unreadable";
    EXPECT_EQ(form.AutoSaveKeptAs(CalculationFindLength), keptAs);
    EXPECT_EQ(ReadFileText(keptAs), laterVersion);

    Settings->QuitConfirmation = false;
    Dialogs().Answer(mrOk, "Failed to load calculation: Find Length.");
    emit form.TimerShowMessageDialogAfterLaunchAndTerminateAsNeeded().Timer();
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(fs::is_regular_file(AutoSave(CalculationFindLength)));
    EXPECT_EQ(ReadFileText(keptAs), laterVersion);
}

TEST_F(ProgramLife, ADamagedConfigurationGivesDefaultsAndOneMessageAfterLaunch) {
    WriteFileText(TSettings::GetConfigFilename(), "damaged");
    TFormSplashScreen startUpSplash;
    SplashScreen = &startUpSplash;
    startUpSplash.OpenForm(60000);
    TFormMain& form = Start();
    EXPECT_TRUE(Settings->ConfigLoadError);
    EXPECT_EQ(Settings->LayoutArrangement, LayoutColumnArrangement);
    // Kept aside as a damaged automatic save is, never deleted.
    const std::string config = TSettings::GetConfigFilename();
    EXPECT_FALSE(fs::exists(config));
    EXPECT_EQ(ReadFileText(config + ".unreadable"), "damaged");
    EXPECT_EQ(QueuedTexts(),
              std::vector<std::string>{"Failed to load config data.\r\r"
                                       "Configuration options set to default values.\r\r" +
                                       config + "\rStream read error\r\rThe file was kept as:\r" +
                                       config + ".unreadable"});
    // Nothing is shown during the start; the message comes 2 s after the first show, once.
    EXPECT_TRUE(Dialogs().Dialogs().empty());
    TQmkTimer& timer = form.TimerShowMessageDialogAfterLaunchAndTerminateAsNeeded();
    EXPECT_EQ(timer.Interval(), 2000);
    emit timer.Timer();
    EXPECT_FALSE(timer.IsRunning());
    // The start-up splash is still up: the message waits until it has gone, so that the window
    // it brings to the front does not hide the message.
    EXPECT_TRUE(Dialogs().Dialogs().empty());
    Dialogs().Answer(mrOk, "Failed to load config data");
    startUpSplash.close();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Dialogs().Dialogs().empty(); }, 2000));
    SplashScreen = nullptr;
    ASSERT_EQ(Dialogs().Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs().Dialogs()[0].Type, mtError);
}

// A named pipe in place of a file the start reads would keep the start waiting for ever: each is
// refused unopened, and the start goes on as without the file.
TEST_F(ProgramLife, NamedPipesInPlaceOfTheStartsFilesAreRefused) {
    struct Case {
        std::string File;
        const char* Queued; // the message after launch it gives, if any
        const char* Shown;  // the message shown during the start, if any
    };
    const std::string recentList = Start().RecentFileStrings().GetRecentFileStringsPath();
    windows.reset();
    const Case cases[] = {
        {GetFluidDataFilename(FluidTypeLiquid, false), "Failed to load fluid (liquids) data.",
         nullptr},
        {GetFittingTablesPath() + PathDelim + FittingsFileBaseName + StandardFittingsFileExt,
         "Failed to load fitting data.", nullptr},
        {TSettings::GetConfigFilename(), "it is no regular file", nullptr},
        {recentList, nullptr, "it is no regular file"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.File);
        fs::remove(test.File);
        fs::create_directories(fs::path(test.File).parent_path());
        ASSERT_EQ(::mkfifo(test.File.c_str(), 0600), 0);
        if (test.Shown != nullptr) {
            Dialogs().Answer(mrOk, test.Shown);
        }
        Start();
        bool queued = false;
        for (const std::string& text : QueuedTexts()) {
            // The message names the refused file and says why.
            queued =
                queued || (test.Queued != nullptr && text.find(test.Queued) != std::string::npos &&
                           text.find(test.File) != std::string::npos &&
                           text.find("it is no regular file") != std::string::npos);
        }
        EXPECT_EQ(queued, test.Queued != nullptr);
        windows.reset();
        fs::remove(test.File);
    }
}

TEST_F(ProgramLife, MissingDatabasesQueueTheirMessagesInOrder) {
    fs::remove(GetFluidDataFilename(FluidTypeGas, false));
    fs::remove_all(GetFittingTablesPath());
    Start();
    // Each message, then the file that was missing.
    const std::vector<std::string> texts = QueuedTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("Failed to load fluid (gases) data.\r\r", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(GetFluidDataFilename(FluidTypeGas, false)), std::string::npos);
    EXPECT_EQ(texts[1].rfind("Failed to load fitting data.\r\r", 0), 0u) << texts[1];
    EXPECT_NE(texts[1].find(GetFittingTablesPath()), std::string::npos) << texts[1];
}

// A user fittings file with a line the reader splits one field early (a description that ended
// with "~|"): it once left no user fitting listed and none to be saved.
const std::string DamagedUserFittings = "6.35~|~~|~\r\n"
                                        "25~|~3~|~LR90~|~25 mm~|~1\"~|~My bend~|~0.45\r\n"
                                        "25~|~3~|~LR90~|~25 mm~|~1\"~|~ends~|~|~0.50\r\n";

TEST_F(ProgramLife, ADamagedUserFileIsNamedAfterLaunchAndItsReadableEntriesLoad) {
    const std::string user =
        GetFittingTablesPath() + PathDelim + FittingsFileBaseName + UserFittingsFileExt;
    WriteFileText(user, DamagedUserFittings);
    Start();
    const std::vector<std::string> texts = QueuedTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("A file could not be read whole:\r" + user, 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("Line 3: "), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(user + ".unreadable"), std::string::npos) << texts[0];
    EXPECT_EQ(AfterLaunchMessages.front().MsgType, mtWarning);
    EXPECT_TRUE(FittingDatabase().IsFittingDataLoaded());
    EXPECT_EQ(FittingDatabase().GetFittingDatabaseSet().countUserFittings(), 1);
}

// At the program's own start each store is loaded once, and what was found wrong in the data
// folder waits in the after-launch messages: a damaged file that cannot be put right costs one
// copy, not one at every start.
TEST_F(ProgramLife, EachStoreIsLoadedOnceAndADamagedFileIsCopiedOnce) {
    // The damaged user fittings file, which cannot be rewritten.
    const fs::path user = fs::path(GetFittingTablesPath()) / "Qmn_Fittings.qmfiu";
    WriteFileText(user, DamagedUserFittings);
    fs::permissions(user, fs::perms::owner_read);
    // A record of a change of the pipe files that names a file outside their folder.
    const fs::path outside = fs::path(GetDataPath()) / "outside.txt";
    WriteFileText(outside, "mine");
    const fs::path journal = fs::path(GetPipeTablesPath()) / ".qmk-change-0123abcd.journal";
    WriteFileText(journal, "Quenmark file set change 1\nR\n../outside.txt\nend\n");

    const auto copies = [&user] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(user.parent_path())) {
            if (entry.path().filename().string().ends_with(".unreadable")) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    };
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        const int fluids = FluidDatabase().LoadCount();
        const int pipes = PipeDatabase().LoadCount();
        const int fittings = FittingDatabase().LoadCount();
        Start({}, qmk::ui::TSecondaryWindows::AfterFirstMainWindowFrame);
        const std::vector<std::string> texts = QueuedTexts();
        EXPECT_EQ(FluidDatabase().LoadCount(), fluids + 1);
        EXPECT_EQ(PipeDatabase().LoadCount(), pipes + 1);
        EXPECT_EQ(FittingDatabase().LoadCount(), fittings + 1);
        EXPECT_EQ(copies(), std::vector<std::string>{"Qmn_Fittings.qmfiu.unreadable"});
        EXPECT_EQ(ReadFileText(user), DamagedUserFittings);

        // The damaged file is named at every start, the record only at the start that found it.
        std::vector<std::string> aboutFile;
        std::vector<std::string> aboutRecord;
        for (const std::string& text : texts) {
            if (text.find(user.string()) != std::string::npos) {
                aboutFile.push_back(text);
            }
            if (text.find(journal.string()) != std::string::npos) {
                aboutRecord.push_back(text);
            }
        }
        ASSERT_EQ(aboutFile.size(), 1u) << testing::PrintToString(texts);
        EXPECT_NE(aboutFile.front().find("new entries cannot be saved"), std::string::npos)
            << aboutFile.front();
        EXPECT_EQ(aboutRecord.size(), start == 1 ? 1u : 0u) << testing::PrintToString(texts);
        EXPECT_EQ(ReadFileText(outside), "mine");
        EXPECT_FALSE(fs::exists(journal));
    }
    fs::permissions(user, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(ProgramLife, ACommandLineFileOpensInItsKindWhichBecomesActive) {
    const fs::path file = Environment().DataFolder() / "Line 4.qmkd";
    SaveLineOf250m(CalculationFindDiameter, file);
    TFormMain& form = Start({QString::fromStdString(file.string())});
    EXPECT_EQ(Calculations[CalculationFindDiameter]->Pipe.Length_m, 250.0);
    EXPECT_EQ(Calculations[CalculationFindDiameter]->CurrentFilenameFullPath, file.string());
    EXPECT_EQ(form.GetActiveCalculation(), CalculationFindDiameter);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quenmark v2.1.3 - Line 4.qmkd"));
}

TEST_F(ProgramLife, AMissingCommandLineFileIsReportedAndItsKindStillActive) {
    const std::string missing = (Environment().DataFolder() / "gone.qmkl").string();
    Dialogs().Answer(mrOk, "Failed to load file");
    TFormMain& form = Start({QString::fromStdString(missing)});
    EXPECT_EQ(form.GetActiveCalculation(), CalculationFindLength);
}

TEST_F(ProgramLife, TwoCommandLineArgumentsAreIgnored) {
    TFormMain& form = Start({QStringLiteral("a.qmkd"), QStringLiteral("b.qmkl")});
    EXPECT_EQ(form.GetActiveCalculation(), CalculationFindPressure);
    EXPECT_TRUE(Dialogs().Dialogs().empty());
}

TEST_F(ProgramLife, AnsweringNoToTheQuitQuestionKeepsTheProgramRunningAndSavesNothing) {
    TFormMain& form = Start();
    Dialogs().Answer(mrNo, "Quit Quenmark?");
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    for (int kind = 0; kind < TEnumCalculationsCount; ++kind) {
        EXPECT_FALSE(fs::exists(AutoSave(static_cast<TEnumCalculations>(kind))));
    }
}

TEST_F(ProgramLife, AFailedSaveOfOneKindStopsNeitherTheOthersNorTheConfiguration) {
    TFormMain& form = Start();
    form.GoToCalculation(CalculationFindLength, true);
    fs::create_directory(AutoSave(CalculationFindFlow)); // not a file: its save fails
    fs::remove(TSettings::GetConfigFilename());
    Settings->QuitConfirmation = false;
    Dialogs().Answer(mrOk, "Failed to save calculation Error Code: 02");
    EXPECT_TRUE(form.close());
    for (const TEnumCalculations kind :
         {CalculationFindPressure, CalculationFindDiameter, CalculationFindLength}) {
        EXPECT_TRUE(fs::is_regular_file(AutoSave(kind))) << kind;
    }
    TSettings saved;
    saved.LoadConfig();
    EXPECT_EQ(saved.ActiveCalculation, CalculationFindLength);
    EXPECT_FALSE(saved.QuitConfirmation);
}

TEST_F(ProgramLife, AnUnwritableAutomaticSaveFolderStillLetsTheConfigurationBeSaved) {
    Settings->ActiveCalculation = CalculationFindFlow;
    Settings->SaveConfig();
    TFormMain& form = Start();
    form.GoToCalculation(CalculationFindLength, true);
    // A file where the folder should be: it can be neither created nor written.
    fs::remove_all(GetAutoSavePath());
    WriteFileText(fs::path(GetAutoSavePath()).parent_path(), "in the way");
    Settings->QuitConfirmation = false;
    Dialogs().Answer(mrOk, "Failed to save calculations.\r\rUnable to write to directory.");
    EXPECT_TRUE(form.close());
    TSettings saved;
    saved.LoadConfig();
    EXPECT_EQ(saved.ActiveCalculation, CalculationFindFlow); // the kind of before
    EXPECT_FALSE(saved.QuitConfirmation);
}

TEST_F(ProgramLife, ResettingAllCalculationsKeepsThisMachinesAutomaticSavesAside) {
    TFormMain& form = Start();
    const std::string otherMachine = GetAutoSavePath() + "Find Flow0123456789AB.qmkf";
    WriteFileText(otherMachine, "another machine's");
    WriteFileText(AutoSave(CalculationFindPressure), "this machine's");
    Calculations[CalculationFindPressure]->ElevationChange_m = 7.0;

    form.FormSettingsResetAllCalculationsCallback__ConfirmationDialogCallback(mrNo);
    EXPECT_EQ(Calculations[CalculationFindPressure]->ElevationChange_m, 7.0);
    EXPECT_TRUE(fs::exists(AutoSave(CalculationFindPressure)));

    Dialogs().Answer(mrOk, "All calculations reset to default values.");
    form.FormSettingsResetAllCalculationsCallback__ConfirmationDialogCallback(mrYes);
    EXPECT_EQ(Calculations[CalculationFindPressure]->ElevationChange_m, 0.0);
    EXPECT_TRUE(Calculations[CalculationFindPressure]->UpdatedSinceLoad);
    EXPECT_FALSE(fs::exists(AutoSave(CalculationFindPressure)));
    EXPECT_EQ(ReadFileText(AutoSave(CalculationFindPressure) + ".unreadable"), "this machine's");
    EXPECT_EQ(ReadFileText(otherMachine), "another machine's");
}

TEST_F(ProgramLife, EscapeHidesTheActiveCalculationsResultsAndOtherKeysPassOn) {
    TFormMain& form = Start();
    const TEnumCalculations kind = form.GetActiveCalculation();
    form.ShowHideResults(kind, true);
    ASSERT_TRUE(Calculations[kind]->IsResultsMode);
    EXPECT_FALSE(form.FormKeyDown(Qt::Key_A));
    EXPECT_TRUE(Calculations[kind]->IsResultsMode);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(Calculations[kind]->IsResultsMode);
}

// A number wider than its edit never loses its leading digits from view: at the start, after a
// change of units system and after typing, every edit without the focus shows its start.
TEST_F(ProgramLife, EditsWithoutTheFocusShowTheStartOfTheirNumbers) {
    TFormMain& window = Start();
    TFormMain* form = &window;
    const std::function<void()> steps[] = {
        [] {},
        [form] { form->SetUnitsSystemOfAllCalculations(UnitsSystemImperial); },
        [form] {
            QLineEdit* edit = form->InputEdit(CalculationFindFlow, AttributePressureLoss);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, "9999.215478");
            form->InputEdit(CalculationFindFlow, AttributeLength)->setFocus();
        },
    };
    int step = 0;
    for (const auto& change : steps) {
        SCOPED_TRACE(step++);
        change();
        QApplication::processEvents();
        EXPECT_EQ(EditsNotShowingTheirStart(*form), std::vector<std::string>{});
    }
}

TEST_F(ProgramLife, CalculationsComeBackFromARestartNamedAfterTheirFilesWhileTheFilesAreThere) {
    const fs::path folder = fs::path(GetDataPath()) / "Lines";
    fs::create_directories(folder);
    const fs::path changed = folder / "Pump Line.qmkf";
    const fs::path saved = folder / "Tank Line.qmkp";
    const fs::path gone = folder / "Old Line.qmkl";
    for (const fs::path& file : {changed, saved, gone}) {
        WriteFileText(file.string(), "a calculation");
    }
    Start();
    Calculations[CalculationFindFlow]->CurrentFilenameFullPath = changed.string();
    Calculations[CalculationFindFlow]->UpdatedSinceLoad = true;
    Calculations[CalculationFindPressure]->CurrentFilenameFullPath = saved.string();
    Calculations[CalculationFindPressure]->UpdatedSinceLoad = false;
    Calculations[CalculationFindLength]->CurrentFilenameFullPath = gone.string();
    windows->FormMain().GoToCalculation(CalculationFindFlow, true);
    Close();
    fs::remove(gone);
    EXPECT_FALSE(fs::exists(qmk::ui::AutoSaveNoteFilename(CalculationFindDiameter))); // no file

    TFormMain& form = Start();
    EXPECT_EQ(Calculations[CalculationFindFlow]->CurrentFilenameFullPath, changed.string());
    EXPECT_TRUE(Calculations[CalculationFindFlow]->UpdatedSinceLoad); // still asks before a load
    EXPECT_EQ(Calculations[CalculationFindPressure]->CurrentFilenameFullPath, saved.string());
    EXPECT_FALSE(Calculations[CalculationFindPressure]->UpdatedSinceLoad);
    EXPECT_TRUE(Calculations[CalculationFindLength]->CurrentFilenameFullPath.empty());
    EXPECT_TRUE(Calculations[CalculationFindDiameter]->CurrentFilenameFullPath.empty());
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" - Pump Line.qmkf")))
        << form.windowTitle().toStdString();
    EXPECT_TRUE(AfterLaunchMessages.empty());

    // A calculation without its file any more leaves no note behind at the next close.
    Calculations[CalculationFindPressure]->CurrentFilenameFullPath.clear();
    Close();
    EXPECT_FALSE(fs::exists(qmk::ui::AutoSaveNoteFilename(CalculationFindPressure)));
    EXPECT_TRUE(fs::exists(qmk::ui::AutoSaveNoteFilename(CalculationFindFlow)));
}

// The note of an automatic save names its calculation's file whatever the file's name holds (a
// line break once became a blank, and the calculation came back unnamed).
TEST_F(ProgramLife, ANoteNamesItsFileWhateverTheName) {
    const fs::path folder = fs::path(GetDataPath()) / "Lines";
    fs::create_directories(folder);
    const std::string names[] = {
        "line\nbreak.qmkf",
        "carriage\rreturn.qmkf",
        "tab\tand \"quotes\".qmkf",
        "\"starts with a quote.qmkf",
        "back\\slash.qmkf",
        "donn\xC3\xA9"
        "es \xE6\xB0\xB4.qmkf",
        "lone \xED\xA0\x80 surrogate.qmkf",
        std::string(240, 'x') + ".qmkf",
    };
    Start();
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name.substr(0, 40)));
        const fs::path file = folder / name;
        WriteFileText(file.string(), "a calculation");
        TCalculation calculation(CalculationFindFlow);
        calculation.CurrentFilenameFullPath = file.string();
        calculation.UpdatedSinceLoad = true;
        qmk::ui::WriteAutoSaveNote(CalculationFindFlow, calculation);
        TCalculation restored(CalculationFindFlow);
        qmk::ui::RestoreAutoSaveNote(CalculationFindFlow, restored);
        EXPECT_EQ(restored.CurrentFilenameFullPath, file.string());
        EXPECT_TRUE(restored.UpdatedSinceLoad);
    }
}

TEST_F(ProgramLife, ADamagedNoteLeavesItsCalculationUnnamedAndTheOthersAsTheyWere) {
    const fs::path file = fs::path(GetDataPath()) / "Line.qmkd";
    WriteFileText(file.string(), "a calculation");
    Start();
    Close();
    const struct {
        const char* text;
        bool named;
    } notes[] = {
        {"", false},                      // empty
        {"\n", false},                    // no name
        {"{FILE}\nperhaps\n", false},     // neither changed nor saved
        {"{FILE}\nsaved\nmore\n", false}, // a line too many
        {"{FILE}\nsaved\n", true},        // whole
        {"{FILE}\r\nchanged", true},      // CR LF, no last line end
        {"{FILE}x\nsaved\n", false},      // names no file
        {"\xFF\xFE{", false},             // half a UTF-16 character
    };
    for (const auto& note : notes) {
        std::string text = note.text;
        if (const auto at = text.find("{FILE}"); at != std::string::npos) {
            text.replace(at, 6, file.string());
        }
        WriteFileText(qmk::ui::AutoSaveNoteFilename(CalculationFindDiameter), text);
        Start();
        EXPECT_EQ(Calculations[CalculationFindDiameter]->CurrentFilenameFullPath,
                  note.named ? file.string() : std::string())
            << testing::PrintToString(text);
        EXPECT_TRUE(AfterLaunchMessages.empty());
        windows.reset();
    }
}

TEST_F(ProgramLife, TheProgramsStartMakesTheOtherWindowsOnceTheMainWindowsFirstFrameIsDrawn) {
    windows.reset();
    windows = std::make_unique<TProgramWindows>(
        QStringList{}, qmk::ui::TSecondaryWindows::AfterFirstMainWindowFrame);
    EXPECT_FALSE(windows->AreSecondaryWindowsCreated());
    EXPECT_EQ(FormPipeManager, nullptr);
    EXPECT_TRUE(PipeDatabase().IsPipeDataLoaded());
    EXPECT_TRUE(FluidDatabase().IsFluidDataLoaded(FluidTypeLiquid));
    TFormMain& form = windows->FormMain();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(QTest::qWaitFor([this] { return windows->AreSecondaryWindowsCreated(); }));
    EXPECT_NE(FormPipeManager, nullptr);
    EXPECT_NE(FormFluidManager, nullptr);
    EXPECT_NE(FormFittingManager, nullptr);
    EXPECT_NE(FormSettings, nullptr);
    EXPECT_FALSE(Calculations[CalculationFindPressure]->Pipe.Material.empty());
    EXPECT_TRUE(AfterLaunchMessages.empty());
    EXPECT_TRUE(Dialogs().Dialogs().empty());
    windows.reset();
    EXPECT_EQ(FormPipeManager, nullptr);
}

TEST_F(ProgramLife, AKeyPressedBeforeTheOtherWindowsAreMadeFindsThemMade) {
    windows.reset();
    windows = std::make_unique<TProgramWindows>(
        QStringList{}, qmk::ui::TSecondaryWindows::AfterFirstMainWindowFrame);
    TFormMain& form = windows->FormMain();
    form.show();
    ASSERT_FALSE(windows->AreSecondaryWindowsCreated());
    QTest::keyClick(&form, Qt::Key_Shift);
    EXPECT_TRUE(windows->AreSecondaryWindowsCreated());
    EXPECT_NE(FormOptions, nullptr);
    // The first frame that comes after makes none of them again.
    const TFormOptions* options = FormOptions;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    EXPECT_EQ(FormOptions, options);
}

namespace {

// The dialogs as the fixture answers them, with a step taken while the one whose text holds the
// given text is open, before it is answered.
class DialogsWithAStepInside : public qmk::platform::DialogService {
public:
    explicit DialogsWithAStepInside(qmk::platform::DialogService& answers) : answers_(answers) {}
    void While(std::string textContains, std::function<void()> step) {
        textContains_ = std::move(textContains);
        step_ = std::move(step);
    }
    TModalResult Show(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons,
                      TMsgDlgBtn defaultButton) override {
        if (step_ && text.find(textContains_) != std::string::npos) {
            std::exchange(step_, nullptr)();
        }
        return answers_.Show(text, type, buttons, defaultButton);
    }

private:
    qmk::platform::DialogService& answers_;
    std::string textContains_;
    std::function<void()> step_;
};

// A later start handing its file over, from a thread as from a process of its own.
class LaterStart {
public:
    LaterStart(const fs::path& socket, const fs::path& file)
        : thread_([this, socket, file] {
              result_ =
                  qmk::ui::HandFileToRunningInstance(socket, QString::fromStdString(file.string()));
              done_ = true;
          }) {}
    ~LaterStart() { thread_.join(); }
    LaterStart(const LaterStart&) = delete;
    LaterStart& operator=(const LaterStart&) = delete;
    bool Done() const { return done_; }
    qmk::ui::THandOverResult Result() const { return result_; }

private:
    std::atomic<bool> done_ = false;
    qmk::ui::THandOverResult result_ = qmk::ui::THandOverResult::Failed;
    std::thread thread_; // last: it starts once the rest is made
};

} // namespace

// A later start hands its file over at each moment of the program's life and close, through the
// program's own end of the hand-over. It is told that its file was taken only when the program
// opens it and runs on: while the quit question is open the file waits for the answer; from the
// moment the close is agreed it is refused, and the start (told so) opens it itself once this
// program has ended.
TEST_F(ProgramLife, AFileOfALaterStartIsTakenOnlyByAProgramThatRunsOn) {
    using qmk::ui::THandOverResult;
    enum class TWhen { Running, InAWindow, InDialog, AfterTheWindowClosed };
    struct Moment {
        const char* Name;
        TWhen When;
        const char* Dialog; // the dialog open when the file comes, and its answer
        TModalResult Answer;
        bool QuitQuestion; // asked at close
        bool OneSaveFails; // at close
        THandOverResult Told;
        bool RunsOnWithTheFile;
    };
    const Moment moments[] = {
        {"running, no dialog open", TWhen::Running, nullptr, mrNone, true, false,
         THandOverResult::Taken, true},
        {"a window of the program open, then closed", TWhen::InAWindow, nullptr, mrNone, true,
         false, THandOverResult::Taken, true},
        {"the quit question open, answered No", TWhen::InDialog, "Quit Quenmark?", mrNo, true,
         false, THandOverResult::Taken, true},
        {"the quit question open, answered Yes", TWhen::InDialog, "Quit Quenmark?", mrYes, true,
         false, THandOverResult::Closing, false},
        {"a failed automatic save told while closing", TWhen::InDialog,
         "Failed to save calculation Error Code: 02", mrOk, false, true, THandOverResult::Closing,
         false},
        {"the window closed, the program not ended yet", TWhen::AfterTheWindowClosed, nullptr,
         mrNone, false, false, THandOverResult::Closing, false},
    };
    const fs::path file = Environment().DataFolder() / "line.qmkl";
    SaveLineOf250m(CalculationFindLength, file);
    const qmk::test::TempDir socketFolder;
    const fs::path socket = socketFolder / "instance.socket";
    DialogsWithAStepInside dialogs(Dialogs());
    const qmk::platform::ScopedDialogService installed(dialogs);
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.Name);
        TFormMain& form = Start();
        auto receiver = qmk::ui::ReceiveFilesOfLaterStarts(form, socket);
        ASSERT_TRUE(receiver->IsListening());
        Settings->QuitConfirmation = moment.QuitQuestion;
        std::optional<LaterStart> start;
        const auto handOver = [&] {
            start.emplace(socket, file);
            // Until the program has read the file: answered, or kept waiting.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return start->Done() || receiver->WaitingCount() > 0; }, 20000));
        };
        const auto opened = [&file] {
            return Calculations[CalculationFindLength]->CurrentFilenameFullPath == file.string() &&
                   Calculations[CalculationFindLength]->Pipe.Length_m == 250.0;
        };
        if (moment.When == TWhen::Running) {
            handOver();
        } else if (moment.When == TWhen::InAWindow) {
            QDialog window(&form);
            window.setWindowTitle(QStringLiteral("A window of the program"));
            ExpectModalWindow(window.windowTitle(), [&](QWidget*) { handOver(); });
            window.exec();
        } else {
            if (moment.When == TWhen::InDialog) {
                dialogs.While(moment.Dialog, handOver);
                Dialogs().Answer(moment.Answer, moment.Dialog);
            }
            if (moment.OneSaveFails) {
                fs::create_directory(AutoSave(CalculationFindFlow)); // not a file
            }
            form.close();
            if (moment.When == TWhen::AfterTheWindowClosed) {
                handOver();
            }
        }
        const bool runsOn = form.isVisible();
        if (runsOn) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return start->Done() && opened(); }, 20000));
        }
        const bool runsOnWithTheFile = runsOn && opened();
        // The program ends, as when its message loop returns.
        receiver.reset();
        windows.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return start->Done(); }, 20000));
        EXPECT_EQ(start->Result(), moment.Told);
        EXPECT_EQ(runsOnWithTheFile, moment.RunsOnWithTheFile);
        start.reset();
        fs::remove(AutoSave(CalculationFindFlow));
    }
}
