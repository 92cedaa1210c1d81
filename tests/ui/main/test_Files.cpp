// Calculation files through the real open and save dialogs: round trips, loads that fail and
// leave the calculation as it was, saves that fail and keep the old file and caption, and the
// recent files in the File menu.
#include "qmkPanelsTestFixture.h"

#include "foundation/widgets/qmkTimer.h"
#include "platform/qmkSafeFile.h"
#include "ui/main/qmkSingleInstanceGuard.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

using qmk::test::PanelsFixture;
namespace fs = std::filesystem;

namespace {

class Files : public PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        fileMenu = form->findChild<QMenu*>(QStringLiteral("MenuItemFile"));
        ASSERT_NE(fileMenu, nullptr);
        form->InitialiseRecentFiles();
    }

    // The next file dialog with this title gets `path` typed in and OK; the filter it offered
    // and the name it proposed are kept.
    void AnswerFileDialog(const char* title, const fs::path& path) {
        ExpectModalWindow(QString::fromLatin1(title), [this, path](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            ASSERT_NE(dialog, nullptr);
            offeredFilter = dialog->selectedNameFilter();
            offeredFilters = dialog->nameFilters();
            proposedName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            if (path.empty()) {
                dialog->reject();
                return;
            }
            // Typed into the dialog's file name, as a user would. The dialog lists its folder in
            // the background and then selects the name it proposed, which would replace the
            // typed one: the typed name becomes the selection first.
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            dialog->selectFile(QString::fromStdString(path.string()));
            name->setText(QString::fromStdString(path.string()));
            static_cast<QDialog*>(dialog)->accept();
        });
    }
    void ClickSave(TEnumCalculations kind) { form->CalculationPanel(kind).SaveButton->click(); }
    void ClickLoad(TEnumCalculations kind) { form->CalculationPanel(kind).LoadButton->click(); }

    // Every stored field of a calculation, as the file holds it.
    std::vector<unsigned char> Contents(const TCalculation& calculation) {
        const fs::path file = folder / "contents.bin";
        calculation.SaveToFile(file.string());
        return qmk::test::ReadFileBytes(file);
    }
    static void Change(TCalculation& calculation, double by) {
        calculation.Pipe.Length_m = 100 + by;
        calculation.Pipe.InnerDiameter_m = 0.05 + by / 1000;
        calculation.ElevationChange_m = 3 + by;
        calculation.ElevationChangeType = ElevationFall;
        calculation.Pressure_bar_g = 2.5 + by;
        calculation.PressureLoss_bar_a = 0.3 + by;
        calculation.LengthUnit = unt_ft;
        calculation.SetAllFlowRateValues(0.02 + by, unt_m3_sec, VolumeFlow);
    }
    std::vector<std::string> Recent() {
        std::vector<std::string> list;
        for (int i = 1; i <= form->RecentFileStrings().RecentFileCount(); ++i) {
            list.push_back(form->RecentFileStrings().GetFileString(i));
        }
        return list;
    }
    std::string LastDialogText() { return Dialogs().Dialogs().back().Text; }
    QAction* RecentItem(int position) { return fileMenu->actions().at(8 + position); }

    qmk::test::TempDir folder;
    QMenu* fileMenu = nullptr;
    QString offeredFilter;
    QStringList offeredFilters;
    QString proposedName;
};

} // namespace

TEST_F(Files, SaveChangeLoadGivesBackEveryField) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& calculation = Calc(kind);
    Change(calculation, 1);
    calculation.UpdatedSinceLoad = true;
    const auto saved = Contents(calculation);

    // A name typed without its extension gets the kind's.
    AnswerFileDialog("Save Calculation", folder / "Line 4");
    ClickSave(kind);
    const fs::path file = folder / "Line 4.qmkp";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(offeredFilters, QStringList{"Quenmark - Pressure (*.qmkp)"});
    EXPECT_EQ(calculation.CurrentFilenameFullPath, file.string());
    EXPECT_FALSE(calculation.UpdatedSinceLoad);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - Line 4.qmkp")));
    EXPECT_EQ(Recent(), std::vector<std::string>{file.string()});

    // The next save proposes the file's name.
    AnswerFileDialog("Save Calculation", {});
    ClickSave(kind);
    EXPECT_EQ(proposedName, QStringLiteral("Line 4.qmkp"));

    Change(calculation, 7);
    calculation.UpdatedSinceLoad = true;
    Dialogs().Answer(mrYes, "Do you wish to continue to load a new calculation?");
    AnswerFileDialog("Load Calculation", file);
    ClickLoad(kind);
    EXPECT_EQ(Contents(calculation), saved);
    EXPECT_EQ(calculation.CurrentFilenameFullPath, file.string());
    EXPECT_FALSE(calculation.UpdatedSinceLoad);

    // Answering No to the question changes nothing and shows no dialog.
    Change(calculation, 9);
    calculation.UpdatedSinceLoad = true;
    const auto changed = Contents(calculation);
    Dialogs().Answer(mrNo, "Any changes to the existing calculation that have not been saved");
    ClickLoad(kind);
    EXPECT_EQ(Contents(calculation), changed);
}

TEST_F(Files, FileLoadTakesTheKindFromTheExtension) {
    // A calculation as the panel shows it (its density that of its fluid), changed.
    TCalculation source(CalculationFindFlow);
    source.Copy(Calc(CalculationFindFlow));
    Change(source, 2);
    const fs::path file = folder / "flow.qmkf";
    source.SaveToFile(file.string());

    form->GoToCalculation(CalculationFindLength, true);
    AnswerFileDialog("Load Calculation", file);
    form->LoadCalculationAndPopulateAsNeeded();
    // The active kind's filter was preselected; the file went into Find Flow, now active.
    EXPECT_EQ(offeredFilter, QStringLiteral("Quenmark - Length (*.qmkl)"));
    EXPECT_EQ(offeredFilters.size(), 4);
    EXPECT_EQ(Contents(Calc(CalculationFindFlow)), Contents(source));
    EXPECT_EQ(form->GetActiveCalculation(), CalculationFindFlow);
    EXPECT_EQ(Recent(), std::vector<std::string>{file.string()});
}

TEST_F(Files, FailedLoadsLeaveTheCalculationAsItWas) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation good(kind);
    Change(good, 3);
    const fs::path goodFile = folder / "good.qmkp";
    good.SaveToFile(goodFile.string());

    auto bytes = qmk::test::ReadFileBytes(goodFile);
    // A damaged file: the first bytes only.
    const fs::path damaged = folder / "damaged.qmkp";
    qmk::test::WriteFileBytes(damaged, {bytes.begin(), bytes.begin() + 40});
    // A whole file with garbage after its last field.
    const fs::path trailing = folder / "trailing.qmkp";
    auto longer = bytes;
    longer.insert(longer.end(), 1024, 0x5a);
    qmk::test::WriteFileBytes(trailing, longer);
    // The same file claiming a later version of the program.
    std::string current; // the version as the file holds it, in UTF-16
    for (const char c : std::string(ProgramVersion)) {
        current += {c, '\0'};
    }
    auto at = std::search(bytes.begin(), bytes.end(), current.begin(), current.end());
    ASSERT_NE(at, bytes.end());
    at[static_cast<long>(current.size()) - 2] = '9';
    const fs::path later = folder / "later.qmkp";
    qmk::test::WriteFileBytes(later, bytes);
    const fs::path otherKind = folder / "flow.qmkf";
    good.SaveToFile(otherKind.string());

    TCalculation& calculation = Calc(kind);
    Change(calculation, 5);
    calculation.CurrentFilenameFullPath = "/old/name.qmkp";
    const auto before = Contents(calculation);

    // A named pipe would keep a read waiting for ever.
    const fs::path pipe = folder / "pipe.qmkp";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // The message, and then on its next line the file and the reason (none: the message is all);
    // the loads with a reason fail alike through a panel's Load and File > Load.
    struct Case {
        fs::path File;
        const char* Message;
        const char* Reason;
    };
    const Case cases[] = {
        {otherKind, "Unknown calculation type.", nullptr},
        {later, "This file was produced by Quenmark version", nullptr},
        {damaged, "Failed to load calculation.\r\"", "is cut off or damaged"},
        {pipe, "Failed to load calculation.\rCannot read \"", "it is no regular file"},
        {trailing, "Failed to load calculation.", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.File.string());
        for (const bool fileMenuLoad : {false, true}) {
            if (fileMenuLoad && test.Reason == nullptr) {
                continue;
            }
            AnswerFileDialog("Load Calculation", test.File);
            Dialogs().Answer(mrOk, test.Message);
            if (fileMenuLoad) {
                form->LoadCalculationAndPopulateAsNeeded();
            } else {
                ClickLoad(kind);
            }
            EXPECT_EQ(Contents(calculation), before);
            EXPECT_EQ(calculation.CurrentFilenameFullPath, "/old/name.qmkp");
            if (test.Reason != nullptr) {
                EXPECT_NE(LastDialogText().find(test.File.string()), std::string::npos);
                EXPECT_NE(LastDialogText().find(test.Reason), std::string::npos)
                    << LastDialogText();
            }
        }
    }
    // By name (a recent file, the command line): missing, damaged, of no kind, no regular file.
    const Case named[] = {
        {folder / "gone.qmkp", "Failed to load file:\r", nullptr},
        {damaged, "Failed to load file:\r", "is cut off or damaged"},
        {pipe, "Failed to load file:\r", nullptr},
        {trailing, "Failed to load file:\r", nullptr},
        {folder / "notes.txt", "Unknown calculation type.", nullptr},
        {{}, "No filename specified", nullptr},
    };
    for (const Case& test : named) {
        SCOPED_TRACE(test.File.string());
        Dialogs().Answer(mrOk, test.Message);
        bool success = true;
        form->LoadCalculationFile(test.File.string(), success);
        EXPECT_FALSE(success);
        EXPECT_EQ(Contents(calculation), before);
        EXPECT_NE(LastDialogText().find(test.File.string()), std::string::npos);
        if (test.Reason != nullptr) {
            EXPECT_NE(LastDialogText().find(test.Reason), std::string::npos) << LastDialogText();
        }
    }
    EXPECT_TRUE(Recent().empty());
    EXPECT_EQ(Dialogs().Dialogs().back().Type, mtError);
}

TEST_F(Files, FailedSaveKeepsTheOldFileAndCaption) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& calculation = Calc(kind);
    Change(calculation, 1);
    const fs::path file = folder / "kept.qmkp";
    AnswerFileDialog("Save Calculation", folder / "kept.qmkp");
    ClickSave(kind);
    const auto oldBytes = qmk::test::ReadFileBytes(file);
    const QString oldCaption = form->windowTitle();

    Change(calculation, 4);
    calculation.UpdatedSinceLoad = true;
    {
        qmk::platform::ScopedSafeFileFault full(qmk::platform::SafeFileStep::Write, ENOSPC);
        AnswerFileDialog("Save Calculation", folder / "other.qmkp");
        Dialogs().Answer(mrOk, "Failed to save calculation Error Code: 02\rCannot write \"" +
                                   (folder / "other.qmkp").string() + "\"");
        ClickSave(kind);
        EXPECT_NE(LastDialogText().find("the disk is full"), std::string::npos) << LastDialogText();
    }
    EXPECT_EQ(qmk::test::ReadFileBytes(file), oldBytes);
    EXPECT_FALSE(fs::exists(folder / "other.qmkp"));
    EXPECT_EQ(form->windowTitle(), oldCaption);
    EXPECT_EQ(calculation.CurrentFilenameFullPath, file.string());
    EXPECT_TRUE(calculation.UpdatedSinceLoad);
    EXPECT_EQ(Recent(), std::vector<std::string>{file.string()});

    // A cancelled dialog writes nothing and says nothing.
    AnswerFileDialog("Save Calculation", {});
    ClickSave(kind);
    EXPECT_EQ(Dialogs().Dialogs().size(), 1u);
}

TEST_F(Files, AutomaticSaveAndLoadKeepNameCaptionAndList) {
    const TEnumCalculations kind = CalculationFindDiameter;
    TCalculation& calculation = Calc(kind);
    fs::remove_all(GetAutoSavePath());
    Change(calculation, 6);
    calculation.UpdatedSinceLoad = true;
    const auto saved = Contents(calculation);
    const QString caption = form->windowTitle();
    form->SaveCalculation(kind, true);
    const fs::path file = GetAutoSavePath() + GetAutoSaveFileName(kind);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(file.filename().string(), "Find Diameter" + GetMachineIdentifier() + ".qmkd");

    Change(calculation, 8);
    bool success = false;
    form->LoadCalculationOfName(kind, success, true);
    EXPECT_TRUE(success);
    EXPECT_EQ(Contents(calculation), saved);
    EXPECT_TRUE(calculation.CurrentFilenameFullPath.empty());
    EXPECT_TRUE(calculation.UpdatedSinceLoad);
    EXPECT_EQ(form->windowTitle(), caption);
    EXPECT_TRUE(Recent().empty());

    // No automatic save yet: nothing loaded, nothing said.
    form->LoadCalculationOfName(CalculationFindLength, success, true);
    EXPECT_FALSE(success);
    EXPECT_TRUE(Dialogs().Texts().empty());
}

TEST_F(Files, RecentFilesAreOrderedCappedAndReopened) {
    const TEnumCalculations kind = CalculationFindFlow;
    std::vector<std::string> names;
    for (const char* name : {"a", "b", "c", "d", "e", "c"}) {
        // (no file there, so that the dialog does not ask to replace it)
        fs::remove(folder / (std::string(name) + ".qmkf"));
        AnswerFileDialog("Save Calculation", folder / name);
        ClickSave(kind);
        names.push_back((folder / (std::string(name) + ".qmkf")).string());
    }
    EXPECT_EQ(Recent(), (std::vector<std::string>{names[2], names[4], names[3], names[1]}));
    // The menu follows after its timer: the separator and four numbered items.
    form->TimerRecreateOSMenuTimer();
    EXPECT_TRUE(fileMenu->actions().at(8)->isVisible());
    for (int position = 1; position <= 4; ++position) {
        EXPECT_TRUE(RecentItem(position)->isVisible());
        EXPECT_TRUE(RecentItem(position)->text().startsWith(QString::number(position) + " "));
    }
    EXPECT_FALSE(form->TimerRecreateOSMenu().IsRunning());

    // Reopening the second entry asks first when Find Flow has unsaved changes.
    TCalculation& calculation = Calc(kind);
    TCalculation expected(kind);
    bool versionError = false;
    std::string msg;
    ASSERT_TRUE(expected.LoadFromFile(names[4], versionError, msg));
    Change(calculation, 11);
    calculation.UpdatedSinceLoad = true;
    Dialogs().Answer(mrYes, "Do you wish to continue to load a new calculation?");
    RecentItem(2)->trigger();
    EXPECT_EQ(Contents(calculation), Contents(expected));
    EXPECT_EQ(calculation.CurrentFilenameFullPath, names[4]);
}

// An entry that cannot be opened is told, with the path and the reason, before the question about
// unsaved changes, and offered for removal: No keeps it, Yes takes it out of the list and its
// file. Nothing is loaded either way.
TEST_F(Files, ARecentEntryThatCannotBeOpenedIsToldAndOfferedForRemoval) {
    const TEnumCalculations kind = CalculationFindFlow;
    const fs::path gone = folder / "gone.qmkf";
    const fs::path aFolder = folder / "folder.qmkf";
    fs::create_directory(aFolder);
    const fs::path notes = folder / "notes.txt";
    qmk::test::WriteFileText(notes, "not a calculation");
    qmk::test::WriteFileText(form->RecentFileStrings().GetRecentFileStringsPath(),
                             "4\r\n" + gone.string() + "\r\n" + aFolder.string() + "\r\n" +
                                 notes.string() + "\r\n\r\n");
    form->InitialiseRecentFiles();
    Calc(kind).UpdatedSinceLoad = true; // no question about it may come
    const auto before = Contents(Calc(kind));

    const struct {
        std::string path;
        const char* reason;
    } entries[] = {{gone.string(), "No such file or directory"},
                   {aFolder.string(), "Is a directory"},
                   {notes.string(), "Unknown calculation type"},
                   {"", "No filename specified"}};
    int position = 1;
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.path);
        Dialogs().Answer(mrNo, "Failed to load file:\r" + entry.path + "\r\r" + entry.reason +
                                   ".\r\rRemove it from the list of recent files?");
        RecentItem(position++)->trigger();
        EXPECT_EQ(Dialogs().Dialogs().back().Type, mtConfirmation);
    }
    EXPECT_EQ(Recent().size(), 4u);
    // Removed one by one from the top: the later ones move up, the file follows.
    for (const auto& entry : entries) {
        Dialogs().Answer(mrYes, entry.reason);
        RecentItem(1)->trigger();
    }
    EXPECT_TRUE(Recent().empty());
    EXPECT_EQ(qmk::test::ReadFileText(form->RecentFileStrings().GetRecentFileStringsPath()),
              "0\r\n");
    EXPECT_FALSE(RecentItem(1)->isVisible());
    EXPECT_EQ(Contents(Calc(kind)), before);
    EXPECT_EQ(Dialogs().Dialogs().size(), 8u);
}

TEST_F(Files, ARecentListThatCannotBeWrittenIsReportedOnce) {
    fs::remove_all(GetRecentFilesPath());
    Dialogs().Answer(mrOk, "Could not save the list of recent files");
    for (const char* name : {"x", "y"}) {
        AnswerFileDialog("Save Calculation", folder / name);
        ClickSave(CalculationFindLength);
    }
    // The saves themselves went through; the list in memory has both.
    EXPECT_TRUE(fs::exists(folder / "y.qmkl"));
    EXPECT_EQ(Recent().size(), 2u);
    EXPECT_EQ(Dialogs().Dialogs().size(), 1u);
}

// A second start with a file hands it over the local socket; the running window loads it as
// the command line would, asking first about unsaved changes.
TEST_F(Files, ASecondStartHandsItsFileToTheRunningWindow) {
    const fs::path socket = folder / "instance.socket";
    const qmk::ui::TInstanceFileReceiver receiver(
        socket, [this](const QString& file) { form->OpenFileFromAnotherStart(file); });
    ASSERT_TRUE(receiver.IsListening());
    const TEnumCalculations kind = CalculationFindLength;
    TCalculation source(kind);
    source.Copy(Calc(kind));
    Change(source, 2);
    const fs::path file = folder / "line.qmkl";
    source.SaveToFile(file.string());
    Calc(kind).UpdatedSinceLoad = true;
    const auto unsaved = Contents(Calc(kind));

    struct Case {
        fs::path File;
        TModalResult Answer;
        const char* Dialog;
        bool Loaded;
    };
    const Case cases[] = {
        {file, mrNo, "Do you wish to continue to load a new calculation?", false},
        {folder / "notes.txt", mrOk, "Unknown calculation type.", false},
        {file, mrYes, "Do you wish to continue to load a new calculation?", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.File.string());
        const std::size_t shown = Dialogs().Dialogs().size();
        Dialogs().Answer(test.Answer, test.Dialog);
        bool handed = false;
        std::thread secondStart([&] {
            handed = qmk::ui::HandFileToRunningInstance(
                         socket, QString::fromStdString(test.File.string())) ==
                     qmk::ui::THandOverResult::Taken;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return Dialogs().Dialogs().size() > shown; }, 5000));
        secondStart.join();
        EXPECT_TRUE(handed);
        EXPECT_EQ(Contents(Calc(kind)), test.Loaded ? Contents(source) : unsaved);
        EXPECT_EQ(Calc(kind).CurrentFilenameFullPath, test.Loaded ? file.string() : "");
    }
    EXPECT_EQ(form->GetActiveCalculation(), kind);
    // Nobody listening: the second start is told so and shows its own message.
    EXPECT_EQ(qmk::ui::HandFileToRunningInstance(folder / "none.socket", "x.qmkp", 1000),
              qmk::ui::THandOverResult::NotListening);
}
