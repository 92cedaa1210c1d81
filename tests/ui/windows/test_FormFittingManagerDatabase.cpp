// The fitting manager's database: the size lists and the filtered list, user fittings created
// (with a symbol picked) and deleted, and the user file they are written to.
#include "qmkFittingManagerTestFixture.h"

#include <filesystem>

#include "foundation/qmkUtils.h"
#include "ui/windows/qmkFormFittingManagerGrids.h"

namespace qmk::test {
namespace {

class FittingDatabaseWindow : public FittingManagerFixture {
protected:
    QComboBox* Box(const char* Name) const { return Control<QComboBox>(Name); }
    QLineEdit* Edit(const char* Name) const { return Control<QLineEdit>(Name); }
    static std::filesystem::path UserFile() {
        return std::filesystem::path(GetFittingTablesPath()) / "Qmn_Fittings.qmfiu";
    }
    // Fills the open create strip.
    void Fill(const QString& Description, const QString& K) {
        Edit("EditNewFittingDescription")->setText(Description);
        Edit("EditNewFittingKValue")->setText(K);
    }
    int Rows() const { return DatabaseGrid()->model()->rowCount(); }
    // The frame drawn around a size box of the create strip.
    const TComboBoxOutline* Outline(const QComboBox* Box) const {
        for (const TComboBoxOutline* outline : manager->findChildren<TComboBoxOutline*>()) {
            if (outline->geometry().contains(Box->geometry())) {
                return outline;
            }
        }
        ADD_FAILURE() << "no frame around " << Box->objectName().toStdString();
        return nullptr;
    }
};

TEST_F(FittingDatabaseWindow, TheSizeListsFollowThePipeAndTheListFollowsTheSize) {
    const std::vector<int>& sizes = manager->SizeList();
    calc->Pipe.NominalDiameterMetric = 50;
    Open([&] {
        ASSERT_FALSE(sizes.empty());
        const int index50 =
            static_cast<int>(std::find(sizes.begin(), sizes.end(), 50) - sizes.begin());
        EXPECT_EQ(Box("ComboBoxMetricSize")->currentIndex(), index50);
        EXPECT_EQ(Box("ComboBoxImperialSize")->currentText(), QStringLiteral("2\""));
        // Every row is of that size; the K of the same part follows the size chosen.
        for (int row = 0; row < Rows(); ++row) {
            EXPECT_EQ(Cell(DatabaseGrid(), row, 2), QStringLiteral("50 mm"));
        }
        const QString elbow50 = Cell(DatabaseGrid(), DatabaseRow(QStringLiteral("Elbow 90")), 5);
        Choose(Box("ComboBoxImperialSize"), index50 + 2);
        EXPECT_EQ(Box("ComboBoxMetricSize")->currentIndex(), index50 + 2);
        const int elbowRow = DatabaseRow(QStringLiteral("Elbow 90"));
        EXPECT_EQ(Cell(DatabaseGrid(), elbowRow, 2), Box("ComboBoxMetricSize")->currentText());
        EXPECT_NE(Cell(DatabaseGrid(), elbowRow, 5), elbow50);
        // The K shown is the database's, with four decimals.
        const int id = Cell(DatabaseGrid(), elbowRow, 0).toInt();
        EXPECT_EQ(Cell(DatabaseGrid(), elbowRow, 5),
                  QString::number(FittingDatabase().GetFittingDatabaseSet().GetFitting(id).KValue,
                                  'f', 4));
        EXPECT_EQ(manager->SelectedDatabaseRow(), -1); // a refilled list has no selection
    });
    // A size the list does not have selects the first.
    calc->Pipe.NominalDiameterMetric = 51;
    Open([&] { EXPECT_EQ(Box("ComboBoxMetricSize")->currentIndex(), 0); });
}

TEST_F(FittingDatabaseWindow, BadEntriesInTheCreateStripAreRefusedWithTheirMessage) {
    struct Case {
        QString Description;
        const char* K;
        std::string Message;
    };
    const QString loneSurrogate = QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B");
    const Case cases[] = {
        {"", "1", "Please enter a valid description."},
        {"   ", "1", "Please enter a valid description."},
        // What the user file could not give back, named.
        {"A~|~B", "1", "The description may not contain the field separator \"~|~\"."},
        {"Ends~|", "1", "The description may not end with \"~|\"."},
        {"A\nB", "1", "The description may not contain a line break (U+000A)."},
        {"A\rB", "1", "The description may not contain a line break (U+000D)."},
        {QStringLiteral("A") + QChar(0) + QStringLiteral("B"), "1",
         "The description may not contain a null character (U+0000)."},
        {loneSurrogate, "1", "The description may not contain an unpaired surrogate (U+D800)."},
        {"Strainer", "", "Please enter a valid 'K' value."},
        {"Strainer", "1.2.3", "Pease enter a valid 'K' value."},
    };
    Open([&] {
        const int before = FittingDatabase().GetFittingDatabaseSet().FittingCount();
        Click("ButtonCreateFitting");
        EXPECT_TRUE(manager->IsCreateNewFittingPanelOpen());
        EXPECT_FALSE(Control("ButtonDeleteFitting")->isVisible());
        for (const Case& test : cases) {
            SCOPED_TRACE(test.Message);
            Fill(test.Description, QString::fromLatin1(test.K));
            Dialogs().Answer(mrOk, test.Message);
            Click("ButtonSaveFitting");
            EXPECT_EQ(Dialogs().Dialogs().back().Text, test.Message);
        }
        EXPECT_EQ(FittingDatabase().GetFittingDatabaseSet().FittingCount(), before);
        EXPECT_FALSE(std::filesystem::exists(UserFile()));
        // The K edit takes no minus sign and no more than 4 decimals.
        Edit("EditNewFittingKValue")->clear();
        QTest::keyClicks(Edit("EditNewFittingKValue"), QStringLiteral("-2.5"));
        EXPECT_EQ(Edit("EditNewFittingKValue")->text(), QStringLiteral("2.5"));
        Click("ButtonCancelFitting");
        EXPECT_FALSE(manager->IsCreateNewFittingPanelOpen());
        EXPECT_TRUE(Control("ButtonDeleteFitting")->isVisible());
    });
}

TEST_F(FittingDatabaseWindow, AUserFittingIsCreatedWithItsSymbolAndFoundAfterAReload) {
    calc->Pipe.NominalDiameterMetric = 50;
    Open([&] {
        Click("ButtonCreateFitting");
        // A new fitting starts with the last symbol; a cancelled pick keeps it.
        EXPECT_EQ(manager->NewFittingTemplate().ImageIndex, 48);
        WhenShown(selector.get(), [&] {
            QTest::mouseClick(selector->SymbolCells()[33], Qt::LeftButton);
            selector->reject();
        });
        Click("ButtonChangeSymbol");
        EXPECT_EQ(manager->NewFittingTemplate().ImageIndex, 48);
        WhenShown(selector.get(), [&] {
            EXPECT_EQ(selector->SelectedIndex(), 48);
            QTest::mouseClick(selector->SymbolCells()[33], Qt::LeftButton);
            QTest::mouseClick(selector->findChild<QPushButton*>(QStringLiteral("ButtonOk")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(Control("ImageNewFittingSymbol"), Qt::LeftButton);
        EXPECT_EQ(manager->NewFittingTemplate().ImageIndex, 33);

        // Another size than the list's: the list follows and says so.
        const int index = Box("ComboBoxMetricSize")->currentIndex();
        QComboBox* imperialBox = Box("ComboBoxNewFittingImperialSize");
        EXPECT_EQ(Outline(imperialBox)->DrawnColour(), 0u);
        imperialBox->showPopup(); // a frame in the flash colour while the list is down
        EXPECT_EQ(Outline(imperialBox)->DrawnColour(), 0xFF1E90FFu);
        imperialBox->hidePopup();
        Choose(imperialBox, index + 1); // and black once changed
        EXPECT_EQ(Outline(imperialBox)->DrawnColour(), 0xFF000000u);
        EXPECT_EQ(Outline(Box("ComboBoxNewFittingMetricSize"))->DrawnColour(), 0u);
        EXPECT_EQ(Box("ComboBoxNewFittingMetricSize")->currentIndex(), index + 1);
        const QString metric = Box("ComboBoxNewFittingMetricSize")->currentText();
        const QString imperial = Box("ComboBoxNewFittingImperialSize")->currentText();
        Fill(QStringLiteral("Y-strainer, plant type, 80 %"), QStringLiteral("2.75"));
        Dialogs().Answer(mrOk, "Fitting database pipe size set to:\r\r" + metric.toStdString() +
                                   " / " + imperial.toStdString());
        Click("ButtonSaveFitting");
        EXPECT_FALSE(manager->IsCreateNewFittingPanelOpen());
        EXPECT_EQ(Box("ComboBoxMetricSize")->currentText(), metric);
        // The new fitting is the last row, selected and marked as the user's.
        const int last = Rows() - 1;
        EXPECT_EQ(manager->SelectedDatabaseRow(), last);
        EXPECT_EQ(Cell(DatabaseGrid(), last, 4), QStringLiteral("Y-strainer, plant type, 80 %"));
        EXPECT_EQ(Cell(DatabaseGrid(), last, 5), QStringLiteral("2.7500"));
        EXPECT_TRUE(DatabaseGrid()->model()->index(last, 1).data(Qt::UserRole + 2).toBool());
        // It goes on the pipe as a user fitting.
        Click("ButtonAddSelectedFittingToPipe");
        EXPECT_EQ(manager->WorkingSet().GetFittingFileType(1), FittingFileUser);
    });

    // The user file holds its header and the one user fitting, none of the standard ones.
    const std::string text = ReadFileText(UserFile());
    EXPECT_EQ(text.rfind("6.35~|~", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find("~|~33~|~~|~"), std::string::npos) << text; // symbol, empty part type

    FittingDatabase().LoadFittingData();
    const TFittingSet& database = FittingDatabase().GetFittingDatabaseSet();
    const TFitting& reloaded = database.GetFitting(database.FittingCount());
    EXPECT_EQ(reloaded.Description, "Y-strainer, plant type, 80 %");
    EXPECT_EQ(reloaded.ImageIndex, 33);
    EXPECT_EQ(reloaded.PartTypeStr, "");
    EXPECT_DOUBLE_EQ(reloaded.KValue, 2.75);
    EXPECT_EQ(FittingDatabase().gStandardFittingSet.countUserFittings(), 0);
}

// A description that the grid could not tell apart from another at the same size is refused;
// one that differs only in what its file's separator is made of is kept whole.
TEST_F(FittingDatabaseWindow, DuplicatesAreRefusedAndOddDescriptionsComeBackWhole) {
    calc->Pipe.NominalDiameterMetric = 50;
    const QString odd = QStringLiteral("|~Bend~| \"R=1.5D\"~ ") + QString(10000, QChar(u'x'));
    Open([&] {
        const QString standard = Cell(DatabaseGrid(), 0, 4);
        Click("ButtonCreateFitting");
        const int before = FittingDatabase().GetFittingDatabaseSet().FittingCount();
        const std::string sizes =
            Box("ComboBoxNewFittingMetricSize")->currentText().toStdString() + " / " +
            Box("ComboBoxNewFittingImperialSize")->currentText().toStdString();
        Fill(standard, QStringLiteral("1"));
        Dialogs().Answer(mrOk, "\"" + standard.toStdString() + "\" (" + sizes +
                                   ") is already defined in the fitting database.\r\r"
                                   "Please use an alternative description.");
        Click("ButtonSaveFitting");
        Fill(QStringLiteral("  ") + standard.toUpper(), QStringLiteral("1")); // letter case aside
        Dialogs().Answer(mrOk, "is already defined in the fitting database");
        Click("ButtonSaveFitting");
        EXPECT_EQ(Dialogs().Dialogs().size(), 2u);
        EXPECT_EQ(FittingDatabase().GetFittingDatabaseSet().FittingCount(), before);
        Fill(odd, QStringLiteral("1"));
        Click("ButtonSaveFitting");
        EXPECT_EQ(FittingDatabase().GetFittingDatabaseSet().FittingCount(), before + 1);
        // The same again is a duplicate now.
        Click("ButtonCreateFitting");
        Fill(odd, QStringLiteral("2"));
        Dialogs().Answer(mrOk, "is already defined in the fitting database");
        Click("ButtonSaveFitting");
    });
    FittingDatabase().LoadFittingData();
    const TFittingSet& database = FittingDatabase().GetFittingDatabaseSet();
    EXPECT_EQ(database.GetFitting(database.FittingCount()).Description,
              odd.trimmed().toStdString());
    EXPECT_TRUE(FittingDatabase().TakeDamagedFileMessages().empty());
}

// The same description is refused at the same size only: a fitting whose description exists
// at another pipe size alone is a fitting of its own.
TEST_F(FittingDatabaseWindow, ADescriptionAtAnotherSizeOnlyIsAccepted) {
    calc->Pipe.NominalDiameterMetric = 50;
    Open([&] {
        const int before = FittingDatabase().GetFittingDatabaseSet().FittingCount();
        const int index50 = Box("ComboBoxMetricSize")->currentIndex();
        struct Step {
            int SizeOffset; // from 50 mm in the create strip's size list
            const char* Description;
            bool Accepted;
        };
        const Step steps[] = {
            {0, "Y-strainer", true},  // new at 50 mm
            {1, "Y-strainer", true},  // exists at 50 mm only
            {2, "y-strainer ", true}, // exists at 50 mm and the next size only
            {1, "Y-STRAINER", false}, // exists at this size
            {0, "Y-strainer", false},
        };
        int added = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.Description) + " " + std::to_string(step.SizeOffset));
            Click("ButtonCreateFitting");
            Choose(Box("ComboBoxNewFittingMetricSize"), index50 + step.SizeOffset);
            const std::string sizes =
                Box("ComboBoxNewFittingMetricSize")->currentText().toStdString() + " / " +
                Box("ComboBoxNewFittingImperialSize")->currentText().toStdString();
            Fill(QString::fromLatin1(step.Description), QStringLiteral("2"));
            if (!step.Accepted) {
                Dialogs().Answer(mrOk, "(" + sizes +
                                           ") is already defined in the fitting "
                                           "database.");
            } else if (Box("ComboBoxMetricSize")->currentIndex() != index50 + step.SizeOffset) {
                Dialogs().Answer(mrOk, "Fitting database pipe size set to:\r\r" + sizes);
            }
            Click("ButtonSaveFitting");
            EXPECT_EQ(Dialogs().PendingAnswers(), 0u);
            added += step.Accepted ? 1 : 0;
            EXPECT_EQ(FittingDatabase().GetFittingDatabaseSet().FittingCount(), before + added);
            EXPECT_EQ(manager->IsCreateNewFittingPanelOpen(), !step.Accepted);
            if (!step.Accepted) {
                Click("ButtonCancelFitting");
            } else {
                // The new fitting is the list's last row, at its size.
                EXPECT_EQ(Box("ComboBoxMetricSize")->currentIndex(), index50 + step.SizeOffset);
                EXPECT_EQ(Cell(DatabaseGrid(), Rows() - 1, 4),
                          QString::fromLatin1(step.Description).trimmed());
            }
        }
    });
    // Each one is in the user file, and each comes back.
    FittingDatabase().LoadFittingData();
    EXPECT_EQ(FittingDatabase().GetFittingDatabaseSet().countUserFittings(), 3);
}

TEST_F(FittingDatabaseWindow, OnlyUserFittingsAreDeletedAndOnlyAfterYes) {
    // Two user fittings of the pipe's size in the user file, read as the program starts.
    calc->Pipe.NominalDiameterMetric = 25;
    WriteFileText(UserFile(), "6.35~|~~|~\r\n25~|~48~|~~|~25 mm~|~1\"~|~Mine A~|~1.50\r\n"
                              "25~|~48~|~~|~25 mm~|~1\"~|~Mine B~|~2.50\r\n");
    manager = std::make_unique<TFormFittingManager>();
    FormFittingManager = manager.get();
    Open([&] {
        const std::string select = "Please select a user fitting to delete.";
        Dialogs().Answer(mrOk, select);
        Click("ButtonDeleteFitting");
        EXPECT_EQ(Dialogs().Dialogs().back().Text, select);

        ClickRow(DatabaseGrid(), 0);
        Dialogs().Answer(mrOk, "Standard fittings cannot be deleted.\r" + select);
        Click("ButtonDeleteFitting");

        const int last = Rows() - 1;
        EXPECT_EQ(Cell(DatabaseGrid(), last, 4), QStringLiteral("Mine B"));
        ClickRow(DatabaseGrid(), last);
        const std::string question = "The selected fitting will be permanently deleted.\r"
                                     "This action cannot be undone.\rContinue with deletion?";
        Dialogs().Answer(mrNo, question);
        Click("ButtonDeleteFitting");
        EXPECT_EQ(Rows(), last + 1);
        EXPECT_EQ(Dialogs().Dialogs().back().DefaultButton, mbNo);

        Dialogs().Answer(mrYes, question);
        Click("ButtonDeleteFitting");
        EXPECT_EQ(Rows(), last);
        // The selection moves to the new last row.
        EXPECT_EQ(manager->SelectedDatabaseRow(), last - 1);
        EXPECT_EQ(Cell(DatabaseGrid(), last - 1, 4), QStringLiteral("Mine A"));
    });
    const std::string text = ReadFileText(UserFile());
    EXPECT_NE(text.find("Mine A"), std::string::npos);
    EXPECT_EQ(text.find("Mine B"), std::string::npos);
}

TEST_F(FittingDatabaseWindow, WithoutTheStandardFileTheWindowOpensEmptyAndStillCreates) {
    std::filesystem::remove(std::filesystem::path(GetFittingTablesPath()) / "Qmn_Fittings.qmfi");
    manager = std::make_unique<TFormFittingManager>();
    FormFittingManager = manager.get();
    EXPECT_FALSE(manager->IsFittingDataLoaded());
    Open([&] {
        EXPECT_EQ(Box("ComboBoxMetricSize")->count(), 0);
        EXPECT_EQ(Rows(), 0);
        Dialogs().Answer(mrOk, "Please select a fitting.");
        Click("ButtonAddSelectedFittingToPipe");
        Click("ButtonCreateFitting");
        Fill(QStringLiteral("Orifice, own test"), QStringLiteral("4.1"));
        Click("ButtonSaveFitting");
        // Without sizes it has none, and the list of no size shows it.
        ASSERT_EQ(Rows(), 1);
        EXPECT_EQ(Cell(DatabaseGrid(), 0, 4), QStringLiteral("Orifice, own test"));
        Click("ButtonAddSelectedFittingToPipe");
        EXPECT_EQ(manager->WorkingSet().FittingCount(), 1);
    });
    EXPECT_NE(ReadFileText(UserFile()).find("0~|~48~|~~|~~|~~|~Orifice, own test~|~4.10"),
              std::string::npos);
}

} // namespace
} // namespace qmk::test
