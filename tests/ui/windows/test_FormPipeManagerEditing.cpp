// The pipe manager's user materials and sizes: adding, changing and removing them, removing and
// restoring standard materials, and what happens to the files on disk, damaged ones included.
#include "qmkPipeManagerTestFixture.h"

#include <filesystem>

#include "foundation/qmkUtils.h"
#include "model/qmkClassPipeNominalSizeSet.h"
#include "platform/qmkFileSetChange.h"

namespace fs = std::filesystem;
using qmk::test::PipeManagerFixture;

namespace {

constexpr int ColumnNominalSize = 3;

std::vector<std::string> Lines(const fs::path& File) {
    std::vector<std::string> lines;
    std::string text = qmk::test::ReadFileText(File);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
    return lines;
}

int MaterialIndex(const std::string& Material, const std::string& Schedule) {
    return PipeDatabase().GetPipeNominalSizeSet().GetMaterialArrayIndex(Material, Schedule);
}

} // namespace

class PipeManagerEditing : public PipeManagerFixture {
protected:
    // On the materials screen: "New", the three edits, then "Save Material".
    void AddMaterial(const QString& Name, const QString& Schedule, const QString& Roughness_mm) {
        Click("ButtonMaterialNew");
        ASSERT_EQ(form->CurrentScreen(), ScreenAddNewMaterial);
        Type("EditMaterialName", Name);
        // A "/" cannot be typed into a name: it is pasted.
        Control<QLineEdit>("EditMaterialSchedule")->setText(Schedule);
        Type("EditMaterialInternalRoughness", Roughness_mm);
        Click("ButtonSaveMaterial");
    }
    // On the sizes screen: "Add Size" (answering whether to clear), a nominal size and a
    // diameter, then "Save Size".
    void AddSize(const QString& Nominal, const QString& Diameter_mm) {
        Dialogs().Answer(mrYes, "Clear pipe properties?");
        Click("ButtonAddSize");
        ASSERT_EQ(form->CurrentScreen(), ScreenAddNewPipeSize);
        Choose("ComboBoxNominalSize", Nominal);
        Type("EditPipeInternalDiameter", Diameter_mm);
        Click("ButtonPropertiesSave");
        EXPECT_EQ(form->CurrentScreen(), ScreenPipeDiameterData);
    }
    // The user material PVC SDR 11 (0.0015 mm) with user sizes (nominal, internal diameter in
    // mm), opened as the calculation's material.
    void AddUserPvcWithSizes(std::initializer_list<std::pair<QString, QString>> Sizes) {
        Open(ScreenMaterialDatabase,
             [&](TFormPipeManager&) { AddMaterial("PVC", "SDR 11", "0.0015"); });
        calculation->Pipe.Material = "PVC";
        calculation->Pipe.ScheduleClass = "SDR 11";
        Open(ScreenPipeDiameterData, [&](TFormPipeManager&) {
            Choose("ComboBoxPipeMaterial", "PVC SDR 11 (User)");
            for (const auto& [nominal, diameter] : Sizes) {
                AddSize(nominal, diameter);
            }
        });
    }
    // On the materials screen: "Edit" of the calculation's material, a new roughness, then
    // "Save Material".
    void ChangeRoughness(const QString& Roughness_mm) {
        Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
            Click("ButtonMaterialEdit");
            ASSERT_EQ(f.CurrentScreen(), ScreenEditMaterial);
            Type("EditMaterialInternalRoughness", Roughness_mm);
            Click("ButtonSaveMaterial");
            EXPECT_EQ(f.CurrentScreen(), ScreenMaterialDatabase);
        });
    }
    // The last row of that nominal size (user sizes follow the standard ones).
    void SelectRow(const QString& Nominal) {
        int row = -1;
        for (int r = 0; r < Rows(); ++r) {
            row = Cell(r, ColumnNominalSize) == Nominal ? r : row;
        }
        ASSERT_GE(row, 0) << Nominal.toStdString();
        QTableView* grid = Control<QTableView>("StringGridPipeDiameterData");
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
    }
};

TEST_F(PipeManagerEditing, NewUserMaterialIsWrittenListedAndFoundAfterAReload) {
    struct Case {
        QString Name, Schedule;
        std::string File;
    };
    const Case cases[] = {{"PVC", "SDR 11", "UserMaterialPVC_SDR 11.qmpi"},
                          {"Brass", "1/2", "UserMaterialBrass_1_2.qmpi"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
            AddMaterial(c.Name, c.Schedule, "0.0015");
            EXPECT_EQ(f.CurrentScreen(), ScreenMaterialDatabase);
            EXPECT_EQ(Control<QComboBox>("ComboBoxMaterialDatabase")->currentText(),
                      c.Name + " " + c.Schedule + " (User)");
        });
        const fs::path file = PipeTables() / c.File;
        ASSERT_TRUE(fs::exists(file));
        const std::vector<std::string> lines = Lines(file);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "1.05~|~" + c.File + "~|~");
        EXPECT_EQ(
            lines[1].rfind(c.Name.toStdString() + "~|~" + c.Schedule.toStdString() + "~|~", 0), 0u);
        form->LoadAllMaterials();
        const int index = MaterialIndex(c.Name.toStdString(), c.Schedule.toStdString());
        ASSERT_GT(index, 0);
        EXPECT_EQ(PipeDatabase().GetPipeNominalSizeSet().GetPipeMaterialScheduleString(index),
                  c.Schedule.toStdString());
        EXPECT_NEAR(PipeDatabase().GetPipeNominalSizeSet().GetPipeMaterialInternalRoughness(index),
                    1.5e-6, 1e-11); // the file holds inches with 9 decimals
    }
}

TEST_F(PipeManagerEditing, DuplicatesAreRefusedWhateverTheirLetterCase) {
    Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
        const auto before = PipeFiles();
        Dialogs().Answer(mrOk, "carbon steel (SCH 40)  is already defined in the pipe database.");
        AddMaterial("carbon steel", "SCH 40", "0.05");
        EXPECT_EQ(f.CurrentScreen(), ScreenAddNewMaterial);
        EXPECT_EQ(PipeFiles(), before);
        Click("ButtonMaterialEditorCancel");

        AddMaterial("PVC", "SDR 11", "0.0015");
        // Only the letter case of the user material's own name changed: it meets itself.
        Click("ButtonMaterialEdit");
        ASSERT_EQ(f.CurrentScreen(), ScreenEditMaterial);
        const auto saved = PipeFiles();
        Dialogs().Answer(mrOk, "is already defined");
        Type("EditMaterialName", "pvc");
        Click("ButtonSaveMaterial");
        EXPECT_EQ(f.CurrentScreen(), ScreenEditMaterial);
        EXPECT_EQ(PipeFiles(), saved);
    });
}

// A name or schedule the material's files could not give back is refused naming what it holds
// (schedule "S~|" once made a material without a name); a name too long for a file name is kept
// whole in a file whose name is cut.
TEST_F(PipeManagerEditing, NamesThePipeFilesCannotKeepAreRefusedAndLongOnesKeptWhole) {
    struct Case {
        QString Name, Schedule;
        std::string Message;
    };
    const Case cases[] = {
        {"Mat2", "S~|", "The schedule may not end with \"~|\"."},
        {"Mat~|", "S", "The material name may not end with \"~|\"."},
        {"Mat", "A~|~B", "The schedule may not contain the field separator \"~|~\"."},
        {"Line\nbreak", "S", "The material name may not contain a line break (U+000A)."},
        {QStringLiteral("Mat") + QChar(0xD83D), "S",
         "The material name may not contain an unpaired surrogate (U+D83D)."},
    };
    const QString longName = QString(10000, QChar(u'M'));
    const QString longWide = QString(150, QChar(0x6C34)) + QStringLiteral(" \u00e9");
    Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
        const auto before = PipeFiles();
        Click("ButtonMaterialNew");
        Type("EditMaterialInternalRoughness", "0.0015");
        for (const Case& test : cases) {
            SCOPED_TRACE(test.Message);
            Control<QLineEdit>("EditMaterialName")->setText(test.Name); // pasted
            Control<QLineEdit>("EditMaterialSchedule")->setText(test.Schedule);
            Dialogs().Answer(mrOk, test.Message);
            Click("ButtonSaveMaterial");
            EXPECT_EQ(Dialogs().Dialogs().back().Text, test.Message);
            EXPECT_EQ(f.CurrentScreen(), ScreenAddNewMaterial);
        }
        EXPECT_EQ(PipeFiles(), before);
        for (const QString& name : {longName, longWide}) {
            Control<QLineEdit>("EditMaterialName")->setText(name);
            Control<QLineEdit>("EditMaterialSchedule")->setText("SDR 11");
            Click("ButtonSaveMaterial");
            EXPECT_EQ(f.CurrentScreen(), ScreenMaterialDatabase);
            Click("ButtonMaterialNew");
            Type("EditMaterialInternalRoughness", "0.0015");
        }
        Click("ButtonMaterialEditorCancel");
    });
    form->LoadAllMaterials();
    for (const QString& name : {longName, longWide}) {
        const int index = MaterialIndex(name.toStdString(), "SDR 11");
        ASSERT_GT(index, 0);
        const std::string file =
            PipeDatabase().GetPipeNominalSizeSet().GetPipeMaterialFilenameString(index);
        EXPECT_LE(file.size(), TFormPipeManager::MaxUserMaterialFilenameBytes);
        EXPECT_EQ(file.rfind("UserMaterial", 0), 0u) << file;
        EXPECT_EQ(QString::fromUtf8(file.c_str()).toStdString(), file) << "cut inside a character";
        EXPECT_EQ(PipeDatabase().GetPipeNominalSizeSet().GetPipeMaterialNameString(index),
                  name.toStdString());
    }
    EXPECT_NE(TFormPipeManager::UserMaterialFilename(longName.toStdString(), "A"),
              TFormPipeManager::UserMaterialFilename(longName.toStdString(), "B"));
}

// A material whose name fills a file name: its material file and its user sizes file (one byte
// longer) keep their own content when the material is changed.
TEST_F(PipeManagerEditing, ALongNamedMaterialKeepsItsOwnFilesThroughAChange) {
    const QString name = QString(250, QChar(u'M'));
    Open(ScreenMaterialDatabase, [&](TFormPipeManager&) {
        Click("ButtonMaterialNew");
        Control<QLineEdit>("EditMaterialName")->setText(name); // pasted
        Control<QLineEdit>("EditMaterialSchedule")->setText("SDR 11");
        Type("EditMaterialInternalRoughness", "0.0015");
        Click("ButtonSaveMaterial");
    });
    calculation->Pipe.Material = name.toStdString();
    calculation->Pipe.ScheduleClass = "SDR 11";
    Open(ScreenPipeDiameterData, [&](TFormPipeManager&) {
        QComboBox* box = Control<QComboBox>("ComboBoxPipeMaterial");
        const int index = box->findText(name.left(20), Qt::MatchStartsWith);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
        AddSize("25 mm", "27.5");
    });
    const std::string file = TFormPipeManager::UserMaterialFilename(name.toStdString(), "SDR 11");
    ASSERT_EQ(file.size(), TFormPipeManager::MaxUserMaterialFilenameBytes);
    const fs::path material = PipeTables() / file;
    const fs::path sizes = PipeTables() / (file + "u");
    ASSERT_EQ(Lines(sizes).size(), 2u);

    ChangeRoughness("0.002");
    const std::vector<std::string> materialLines = Lines(material);
    ASSERT_EQ(materialLines.size(), 2u);
    EXPECT_EQ(materialLines[0], "1.05~|~" + file + "~|~");
    EXPECT_NE(materialLines[1].find("~|~0.000078740~|~-1~|~"), std::string::npos)
        << materialLines[1];
    const std::vector<std::string> sizeLines = Lines(sizes);
    ASSERT_EQ(sizeLines.size(), 2u);
    EXPECT_EQ(sizeLines[0], "1.05~|~" + file + "u~|~");
    EXPECT_NE(sizeLines[1].find("~|~0.000078740~|~25~|~"), std::string::npos) << sizeLines[1];
}

TEST_F(PipeManagerEditing, EditingAStandardMaterialIsRefused) {
    Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
        Dialogs().Answer(mrOk, "Standard materials cannot be edited");
        Click("ButtonMaterialEdit");
        EXPECT_EQ(f.CurrentScreen(), ScreenMaterialDatabase);
    });
}

TEST_F(PipeManagerEditing, UserSizesFollowTheirMaterialThroughAChange) {
    AddUserPvcWithSizes({{"25 mm", "27.5"}, {"50 mm", "51"}});
    const fs::path oldSizes = PipeTables() / "UserMaterialPVC_SDR 11.qmpiu";
    ASSERT_EQ(Lines(oldSizes).size(), 3u);

    // Only the roughness: the same files, the sizes take the new roughness.
    ChangeRoughness("0.002");
    ASSERT_EQ(Lines(oldSizes).size(), 3u);
    EXPECT_NE(Lines(oldSizes)[1].find("~|~0.000078740~|~"), std::string::npos)
        << Lines(oldSizes)[1];

    // A new name: the files go to the new name, every size with the new name and schedule.
    Open(ScreenMaterialDatabase, [&](TFormPipeManager&) {
        Click("ButtonMaterialEdit");
        Type("EditMaterialName", "PVC-U");
        Control<QLineEdit>("EditMaterialSchedule")->setText("SDR 13.6");
        Click("ButtonSaveMaterial");
    });
    EXPECT_FALSE(fs::exists(PipeTables() / "UserMaterialPVC_SDR 11.qmpi"));
    EXPECT_FALSE(fs::exists(oldSizes));
    const fs::path newSizes = PipeTables() / "UserMaterialPVC-U_SDR 13.6.qmpiu";
    ASSERT_TRUE(fs::exists(PipeTables() / "UserMaterialPVC-U_SDR 13.6.qmpi"));
    const std::vector<std::string> lines = Lines(newSizes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "1.05~|~UserMaterialPVC-U_SDR 13.6.qmpiu~|~");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("PVC-U~|~SDR 13.6~|~0.000078740~|~", 0), 0u) << lines[i];
    }
    // After a reload the sizes are read once, as user sizes.
    form->LoadAllMaterials();
    int records = 0;
    const TPipeNominalSizeSet& set = PipeDatabase().GetPipeNominalSizeSet();
    for (int i = 1; i <= set.PipeCount(); ++i) {
        records += set.getPipeNominalSizeData(i).Material == "pvcu" ? 1 : 0;
    }
    EXPECT_EQ(records, 2);
    const int index = MaterialIndex("PVC-U", "SDR 13.6");
    ASSERT_GT(index, 0);
    ASSERT_TRUE(
        PipeDatabase().LoadPipeDiameterSetFromText(set.GetPipeMaterialFilenameString(index)));
    const TPipeDiameterSet& sizes = PipeDatabase().GetPipeDiameterSet();
    ASSERT_EQ(sizes.PipeCount(), 2);
    EXPECT_EQ(sizes.GetPipeDiameterFileType(1), PipeFileUser);
    EXPECT_NEAR(sizes.GetPipeDiameterData(1).InnerDiameter_m, 0.0275, 1e-9);
}

// A rename killed at any step of its save: the next start finds the material under its old name
// or under its new one, each time with its size, never a sizes file without its material and
// nothing of the save left behind.
TEST_F(PipeManagerEditing, ARenameKilledAtAnyStepIsAllOrNothingAtTheNextStart) {
    using qmk::platform::FileSetChangeStep;
    AddUserPvcWithSizes({{"25 mm", "27.1"}});
    const auto before = PipeFiles();
    struct Case {
        FileSetChangeStep Step;
        int Occurrence;
        bool Renamed;
    };
    const Case cases[] = {
        {FileSetChangeStep::StageFile, 1, false},    {FileSetChangeStep::StageFile, 2, false},
        {FileSetChangeStep::WriteJournal, 1, false}, {FileSetChangeStep::ApplyStep, 1, true},
        {FileSetChangeStep::ApplyStep, 2, true},     {FileSetChangeStep::ApplyStep, 3, true},
        {FileSetChangeStep::ApplyStep, 4, true},     {FileSetChangeStep::RemoveJournal, 1, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message()
                     << "step " << static_cast<int>(test.Step) << " #" << test.Occurrence);
        for (const auto& entry : fs::directory_iterator(PipeTables())) {
            fs::remove(entry.path());
        }
        for (const auto& [name, text] : before) {
            qmk::test::WriteFileText(PipeTables() / name, text);
        }
        form->LoadAllMaterials();
        calculation->Pipe.Material = "PVC";
        calculation->Pipe.ScheduleClass = "SDR 11";
        Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
            Click("ButtonMaterialEdit");
            Type("EditMaterialName", "PVC-U");
            bool valid = false;
            f.ValidateAndUpdateMaterialPropertiesAsNeeded(valid);
            ASSERT_TRUE(valid);
            const qmk::platform::ScopedFileSetChangeKill kill(test.Step, test.Occurrence);
            bool saved = false;
            EXPECT_THROW(f.SaveMaterial(false, saved), qmk::platform::TSimulatedKill);
        });
        // The next start.
        PipeDatabase().TakeDamagedFileMessages();
        form->LoadAllMaterials();
        EXPECT_TRUE(PipeDatabase().TakeDamagedFileMessages().empty());
        const bool oldThere = MaterialIndex("PVC", "SDR 11") > 0;
        const int index = MaterialIndex(test.Renamed ? "PVC-U" : "PVC", "SDR 11");
        EXPECT_EQ(oldThere, !test.Renamed);
        ASSERT_GT(index, 0);
        const TPipeNominalSizeSet& set = PipeDatabase().GetPipeNominalSizeSet();
        ASSERT_TRUE(
            PipeDatabase().LoadPipeDiameterSetFromText(set.GetPipeMaterialFilenameString(index)));
        ASSERT_EQ(PipeDatabase().GetPipeDiameterSet().PipeCount(), 1);
        EXPECT_EQ(PipeDatabase().GetPipeDiameterSet().GetPipeDiameterData(1).Material,
                  test.Renamed ? "PVC-U" : "PVC");
        for (const auto& [name, text] : PipeFiles()) {
            EXPECT_NE(name.front(), '.') << name;
        }
    }
}

// A change record whose change the system refuses every time (a folder stands where it writes)
// removes the files of "Ren new (X)". The start that meets it names it and sets it aside; the
// user then renames "Ren mat (X)" to "Ren new (X)", and the next start keeps that material and
// its size.
TEST_F(PipeManagerEditing, AChangeThatCannotCompleteNeverRemovesWhatTheUserMadeSince) {
    const std::string material = TFormPipeManager::UserMaterialFilename("Ren new", "X");
    const std::string staged = ".Blocked.qmpi.3.staged-0123abcd";
    fs::create_directories(PipeTables() / "Blocked.qmpi" / "inside");
    qmk::test::WriteFileText(PipeTables() / staged, "new");
    qmk::test::WriteFileText(PipeTables() / ".qmk-change-0123abcd.journal",
                             "Quenmark file set change 1\nR\n" + material + "\nR\n" + material +
                                 "u\nW\n" + staged + "\nBlocked.qmpi\nend\n");
    const qmk::platform::ScopedFileSetChangeRetryWait wait([] {});
    PipeDatabase().TakeDamagedFileMessages();
    form->LoadAllMaterials(); // the start
    const std::vector<std::string> messages = PipeDatabase().TakeDamagedFileMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().rfind("A change of pipe files could not be completed, so its "
                                     "record is no longer used:\r" +
                                         (PipeTables() / ".qmk-change-0123abcd.journal").string(),
                                     0),
              0u)
        << messages.front();

    Open(ScreenMaterialDatabase, [&](TFormPipeManager&) { AddMaterial("Ren mat", "X", "0.0015"); });
    calculation->Pipe.Material = "Ren mat";
    calculation->Pipe.ScheduleClass = "X";
    Open(ScreenPipeDiameterData, [&](TFormPipeManager&) {
        Choose("ComboBoxPipeMaterial", "Ren mat X (User)");
        AddSize("25 mm", "27.1");
    });
    Open(ScreenMaterialDatabase, [&](TFormPipeManager&) {
        Click("ButtonMaterialEdit");
        Type("EditMaterialName", "Ren new");
        Click("ButtonSaveMaterial");
        EXPECT_EQ(Control<QComboBox>("ComboBoxMaterialDatabase")->currentText(),
                  "Ren new X (User)");
    });
    ASSERT_TRUE(fs::exists(PipeTables() / material));

    form->LoadAllMaterials(); // the next start
    EXPECT_TRUE(PipeDatabase().TakeDamagedFileMessages().empty());
    const int index = MaterialIndex("Ren new", "X");
    ASSERT_GT(index, 0);
    ASSERT_TRUE(PipeDatabase().LoadPipeDiameterSetFromText(
        PipeDatabase().GetPipeNominalSizeSet().GetPipeMaterialFilenameString(index)));
    ASSERT_EQ(PipeDatabase().GetPipeDiameterSet().PipeCount(), 1);
    EXPECT_NEAR(PipeDatabase().GetPipeDiameterSet().GetPipeDiameterData(1).InnerDiameter_m, 0.0271,
                1e-9);
    EXPECT_EQ(qmk::test::ReadFileText(PipeTables() / staged), "new");
}

// The files as the program left them before a rename was one step: the new material written,
// the old one removed, and the user sizes still under the old name. The next start gives the
// sizes their material back and says so.
TEST_F(PipeManagerEditing, SizesFoundWithoutTheirMaterialGetItBackAtTheStart) {
    AddUserPvcWithSizes({{"25 mm", "27.1"}});
    qmk::test::WriteFileText(PipeTables() / "UserMaterialPVC-U_SDR 11.qmpi",
                             "1.05~|~UserMaterialPVC-U_SDR 11.qmpi~|~\r\n"
                             "PVC-U~|~SDR 11~|~0.000059055~|~-1~|~~|~~|~0.000000000~|~0.000000000"
                             "~|~0.000000000\r\n");
    fs::remove(PipeTables() / "UserMaterialPVC_SDR 11.qmpi");
    // And sizes of a standard material whose file is gone, which have no material to get.
    qmk::test::WriteFileText(PipeTables() / "Gone_Sch10.qmpiu",
                             "1.05~|~Gone_Sch10.qmpiu~|~\r\n"
                             "Gone~|~Sch 10~|~0.001799213~|~25~|~25 mm~|~1\"~|~0.109000000~|~"
                             "1.315000000~|~1.405243260\r\n");
    PipeDatabase().TakeDamagedFileMessages();
    form->LoadAllMaterials();
    const std::vector<std::string> messages = PipeDatabase().TakeDamagedFileMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "A user sizes file belongs to no material:\r" +
                               (PipeTables() / "Gone_Sch10.qmpiu").string() +
                               "\r\rIt was left as it is, and its sizes are not listed under any "
                               "material.");
    EXPECT_EQ(messages[1], "A user sizes file belongs to no material:\r" +
                               (PipeTables() / "UserMaterialPVC_SDR 11.qmpiu").string() +
                               "\r\rIts material was made again from its sizes:\rPVC (SDR 11).");
    const int index = MaterialIndex("PVC", "SDR 11");
    ASSERT_GT(index, 0);
    EXPECT_GT(MaterialIndex("PVC-U", "SDR 11"), 0);
    ASSERT_TRUE(PipeDatabase().LoadPipeDiameterSetFromText(
        PipeDatabase().GetPipeNominalSizeSet().GetPipeMaterialFilenameString(index)));
    EXPECT_EQ(PipeDatabase().GetPipeDiameterSet().PipeCount(), 1);
    // Found once: the next start has nothing more to say about it.
    form->LoadAllMaterials();
    const std::vector<std::string> again = PipeDatabase().TakeDamagedFileMessages();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].find("Gone_Sch10.qmpiu"), std::string::npos);
}

TEST_F(PipeManagerEditing, SizesAddedToAStandardMaterialLiveInItsUserFile) {
    const fs::path standard = PipeTables() / "Steel_Ansi_Sch40.qmpi";
    const fs::path user = PipeTables() / "Steel_Ansi_Sch40.qmpiu";
    const std::string standardBytes = qmk::test::ReadFileText(standard);
    Open(ScreenPipeDiameterData, [&](TFormPipeManager& f) {
        const int standardRows = Rows();
        AddSize("25 mm", "27.1");
        ASSERT_EQ(Lines(user).size(), 2u);
        AddSize("20 mm", "21.5");
        ASSERT_EQ(Lines(user).size(), 3u);
        EXPECT_EQ(Lines(user)[1].rfind("Carbon Steel~|~Sch 40~|~0.001799213~|~25~|~", 0), 0u);
        EXPECT_EQ(Lines(user)[2].rfind("Carbon Steel~|~Sch 40~|~0.001799213~|~20~|~", 0), 0u);
        // The new size is last, selected and marked as a user size.
        ASSERT_EQ(Rows(), standardRows + 2);
        EXPECT_EQ(f.CurrentPipeSizeId(), standardRows + 2);
        EXPECT_EQ(Cell(standardRows + 1, ColumnNominalSize), "20 mm");
        EXPECT_TRUE(Control<QPushButton>("ButtonDeleteSize")->isEnabled());
        EXPECT_NEAR(f.PipeDiameterSet().GetPipeDiameterData(standardRows + 1).InnerDiameter_m,
                    0.0271, 1e-9);

        // Standard sizes cannot be deleted.
        SelectRow("6 mm");
        EXPECT_FALSE(Control<QPushButton>("ButtonDeleteSize")->isEnabled());

        // Deleting both user sizes leaves the header alone in the file.
        for (const char* nominal : {"25 mm", "20 mm"}) {
            SelectRow(nominal);
            Dialogs().Answer(mrYes, "The selected size will be permanently removed.");
            Click("ButtonDeleteSize");
        }
        EXPECT_EQ(Rows(), standardRows);
    });
    EXPECT_EQ(Lines(user), std::vector<std::string>{"1.05~|~Steel_Ansi_Sch40.qmpiu~|~"});
    EXPECT_EQ(qmk::test::ReadFileText(standard), standardBytes);
}

TEST_F(PipeManagerEditing, RemovedStandardMaterialKeepsItsFileAndComesBackOnRestore) {
    calculation->Pipe.Material = "PVC";
    calculation->Pipe.ScheduleClass = "Sch 80";
    const fs::path file = PipeTables() / "PVC_Astm_Sch80.qmpi";
    const std::size_t sizeLines = Lines(file).size();
    Open(ScreenMaterialDatabase, [&](TFormPipeManager&) {
        Dialogs().Answer(mrYes, "ALL pipe data for this material (PVC Sch 80) will be removed.");
        Dialogs().Answer(mrYes, "Are you sure you want to remove this material?");
        Click("ButtonMaterialDelete");
        QComboBox* box = Control<QComboBox>("ComboBoxMaterialDatabase");
        EXPECT_EQ(box->findText("PVC Sch 80"), -1);
        // The material before it in name order is current.
        EXPECT_EQ(box->currentText(), "PVC Sch 40");
    });
    ASSERT_EQ(Lines(file).size(), sizeLines);
    EXPECT_EQ(Lines(file)[0], "1.05~|~PVC_Astm_Sch80.qmpi~|~~|~Deleted");
    EXPECT_EQ(MaterialIndex("PVC", "Sch 80"), 0);

    PipeDatabase().GetPipeNominalSizeSet().RestoreStandardMaterials();
    form->LoadAllMaterials();
    EXPECT_GT(MaterialIndex("PVC", "Sch 80"), 0);
    Open(ScreenMaterialDatabase, [&](TFormPipeManager&) {
        EXPECT_EQ(Control<QComboBox>("ComboBoxMaterialDatabase")->currentText(), "PVC Sch 80");
    });
}

TEST_F(PipeManagerEditing, RemovedUserMaterialTakesItsSizesFileWithIt) {
    AddUserPvcWithSizes({{"25 mm", "27.5"}});
    Open(ScreenMaterialDatabase, [&](TFormPipeManager&) {
        Dialogs().Answer(mrYes, "will be PERMANENTLY removed.\r\rThis cannot be undone.");
        Dialogs().Answer(mrYes, "Are you sure");
        Click("ButtonMaterialDelete");
        EXPECT_EQ(Control<QComboBox>("ComboBoxMaterialDatabase")->findText("PVC SDR 11 (User)"),
                  -1);
    });
    EXPECT_FALSE(fs::exists(PipeTables() / "UserMaterialPVC_SDR 11.qmpi"));
    EXPECT_FALSE(fs::exists(PipeTables() / "UserMaterialPVC_SDR 11.qmpiu"));
}

TEST_F(PipeManagerEditing, MissingMaterialSavedFromTheEditScreenBecomesANewUserMaterial) {
    calculation->Pipe.Material = "Unobtainium";
    calculation->Pipe.ScheduleClass = "X 9";
    calculation->Pipe.InnerRoughness_m = 0.0001;
    const auto before = PipeFiles();
    const std::string first = PipeDatabase().GetPipeNominalSizeSet().GetPipeMaterialNameString(1);
    Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
        ASSERT_EQ(f.CurrentScreen(), ScreenEditMaterial);
        Click("ButtonSaveMaterial");
        EXPECT_FALSE(f.isVisible()); // it came from the main window: it closes
    });
    auto after = PipeFiles();
    ASSERT_EQ(after.erase("UserMaterialUnobtainium_X 9.qmpi"), 1u);
    EXPECT_EQ(after, before); // no other file touched
    EXPECT_GT(MaterialIndex("Unobtainium", "X 9"), 0);
    EXPECT_EQ(PipeDatabase().GetPipeNominalSizeSet().GetPipeMaterialNameString(1), first);
}

TEST_F(PipeManagerEditing, UseMaterialHandsTheTypedMaterialBackWithoutWritingIt) {
    const auto before = PipeFiles();
    Open(ScreenMaterialDatabase, [&](TFormPipeManager& f) {
        Click("ButtonMaterialNew");
        Type("EditMaterialName", "Glass");
        Type("EditMaterialSchedule", "Lab");
        Type("EditMaterialInternalRoughness", "0.001");
        QTest::keyClick(&f, Qt::Key_Return); // Enter is "Use Material" here
    });
    EXPECT_TRUE(form->gSaved);
    EXPECT_TRUE(form->gMaterialChosen);
    EXPECT_EQ(calculation->Pipe.Material, "Glass");
    EXPECT_EQ(calculation->Pipe.ScheduleClass, "Lab");
    EXPECT_NEAR(calculation->Pipe.InnerRoughness_m, 1e-6, 1e-15);
    EXPECT_TRUE(calculation->Pipe.PipeDataFilename.empty());
    EXPECT_EQ(PipeFiles(), before);
}

// A damaged user sizes file is kept aside when the database loads and sizes can be added again;
// a damaged standard file, which the user does not write, stays byte for byte.
TEST_F(PipeManagerEditing, DamagedFilesAreNamedAndTheUserCanGoOn) {
    // A user sizes file with a line that cannot be read, and a standard file with one.
    const fs::path userSizes = PipeTables() / "Steel_Ansi_Sch80.qmpiu";
    const std::string damagedSizes = "1.05~|~Steel_Ansi_Sch80.qmpiu~|~\r\nnot a size line\r\n";
    qmk::test::WriteFileText(userSizes, damagedSizes);
    const fs::path standard = PipeTables() / "PVC_Astm_Sch40.qmpi";
    qmk::test::WriteFileText(standard,
                             qmk::test::ReadFileText(standard) + "PVC~|~Sch 40~|~x~|~\r\n");
    PipeDatabase().TakeDamagedFileMessages();
    Dialogs().AnswerUnscriptedWithDefaultButton(true); // the loader's warnings at the reload
    form->LoadAllMaterials();
    Dialogs().AnswerUnscriptedWithDefaultButton(false);
    Dialogs().Clear();
    const std::vector<std::string> messages = PipeDatabase().TakeDamagedFileMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(userSizes.string() + "\r\rLines that could not be read:\rLine 2: "
                                                    "not a size line"),
              std::string::npos)
        << messages[0];
    EXPECT_EQ(qmk::test::ReadFileText(userSizes.string() + ".unreadable"), damagedSizes);

    Open(ScreenPipeDiameterData, [&](TFormPipeManager&) {
        Choose("ComboBoxPipeMaterial", "Carbon Steel Sch 80");
        AddSize("50 mm", "50");
    });
    ASSERT_EQ(Lines(userSizes).size(), 2u);
    EXPECT_EQ(Lines(userSizes)[1].rfind("Carbon Steel~|~Sch 80~|~", 0), 0u);
    const auto before = PipeFiles();

    calculation->Pipe.Material = "PVC";
    calculation->Pipe.ScheduleClass = "Sch 40";
    const std::string damagedStandard = "File is not valid.\r\rPVC_Astm_Sch40.qmpi";
    Dialogs().Answer(mrOk, damagedStandard); // on opening
    Open(ScreenMaterialDatabase, [&](TFormPipeManager&) {
        Dialogs().Answer(mrYes, "(PVC Sch 40)");
        Dialogs().Answer(mrYes, "Are you sure");
        Dialogs().Answer(mrOk, damagedStandard); // the sizes read before the removal
        Dialogs().Answer(mrOk, "Failed to delete material.\r\rPVC_Astm_Sch40.qmpi");
        Click("ButtonMaterialDelete");
        EXPECT_EQ(Control<QComboBox>("ComboBoxMaterialDatabase")->currentText(), "PVC Sch 40");
    });
    EXPECT_EQ(PipeFiles(), before);
}

TEST_F(PipeManagerEditing, AddSizeScreenIgnoresEscapeAndCancelGoesBackToTheList) {
    Open(ScreenPipeDiameterData, [&](TFormPipeManager& f) {
        DoubleClickRow(3);
        ASSERT_TRUE(f.gPipeChosen);
        const QString nominal = Control<QComboBox>("ComboBoxNominalSize")->currentText();
        Dialogs().Answer(mrNo, "Clear pipe properties?");
        Click("ButtonAddSize");
        // Answered No: the nominal size stays for the new size.
        EXPECT_EQ(Control<QComboBox>("ComboBoxNominalSize")->currentText(), nominal);
        EXPECT_FALSE(Control<QLineEdit>("EditPipeName")->isEnabled());
        EXPECT_EQ(Control<QPushButton>("ButtonPropertiesSave")->text(), "Save Size");
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.CurrentScreen(), ScreenAddNewPipeSize);
        Click("ButtonPropertiesCancel");
        EXPECT_EQ(f.CurrentScreen(), ScreenPipeDiameterData);
        EXPECT_FALSE(f.gPipeChosen);
        EXPECT_FALSE(f.gMaterialChosen);
        EXPECT_TRUE(Control<QLineEdit>("EditPipeName")->isEnabled());
    });
    EXPECT_FALSE(form->gSaved);
}

// The note over the sizes of a material without sizes is drawn from the diameters screen's
// first show in a run (the materials screen shown before it, as the panel's Pipe button does),
// covering the whole grid after a material with sizes too.
TEST_F(PipeManagerEditing, NoteOfAMaterialWithoutSizesIsDrawnFromTheFirstShow) {
    Open(ScreenMaterialDatabase,
         [&](TFormPipeManager&) { AddMaterial("PVC", "SDR 11", "0.0015"); });
    form = std::make_unique<TFormPipeManager>(); // a window not shown before, as at a start
    calculation->Pipe.Material = "PVC";
    calculation->Pipe.ScheduleClass = "SDR 11";
    Open(ScreenMaterialDatabase, [&](TFormPipeManager&) { Click("ButtonMaterialDatabaseCancel"); });
    // The dark letters of the note over the grid's white; nothing dark where it does not lie.
    const auto noteDrawn = [&](TFormPipeManager& f) {
        QWidget* sizes = Control<QTableView>("StringGridPipeDiameterData")->viewport();
        QTest::qWait(20);
        const QImage drawn = f.grab().toImage();
        const QRect area(sizes->mapTo(&f, QPoint(0, 0)), sizes->size());
        EXPECT_TRUE(drawn.rect().contains(area));
        int letters = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                letters += qGray(drawn.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        const QLabel* note = Control<QLabel>("LabelPipeDiameterDataNote");
        EXPECT_TRUE(note->geometry() == sizes->rect()) << "the note does not cover the grid";
        return note->text().startsWith("This material does not have any pipe sizes defined.") &&
               letters > 300;
    };
    Open(ScreenPipeDiameterData, [&](TFormPipeManager& f) {
        ASSERT_EQ(Rows(), 0);
        EXPECT_TRUE(noteDrawn(f)) << "not drawn at the first show";
        Choose("ComboBoxPipeMaterial", "Carbon Steel Sch 40");
        ASSERT_GT(Rows(), 0);
        Choose("ComboBoxPipeMaterial", "PVC SDR 11 (User)");
        EXPECT_TRUE(noteDrawn(f)) << "not drawn after a material with sizes";
    });
}
