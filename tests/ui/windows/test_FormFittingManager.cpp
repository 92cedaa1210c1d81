// The fitting manager's fittings on the pipe: adding up to the limit, positions, quantities,
// removing and clearing, and what Save and Cancel hand back.
#include "qmkFittingManagerTestFixture.h"
#include "support/qmkAccessibleTree.h"

#include <QKeyEvent>

#include "foundation/widgets/qmkTimer.h"

namespace qmk::test {
namespace {

class FittingManager : public FittingManagerFixture {
protected:
    // Adds the database row as the user does: selects it and presses the add button.
    void AddRow(int Row) {
        ClickRow(DatabaseGrid(), Row);
        Click("ButtonAddSelectedFittingToPipe");
    }
    QStringList Column(int Column) const {
        QStringList texts;
        for (int row = 0; row < PipeGrid()->model()->rowCount(); ++row) {
            texts << Cell(PipeGrid(), row, Column);
        }
        return texts;
    }
    bool RowControlsShown() const {
        return Control("ComboBoxFittingPosition")->isVisible() &&
               Control("ComboBoxFittingQty")->isVisible() &&
               Control("ButtonRemoveFitting")->isVisible();
    }
    bool RowControlsHidden() const {
        return !Control("ComboBoxFittingPosition")->isVisible() &&
               !Control("ComboBoxFittingQty")->isVisible() &&
               !Control("ButtonRemoveFitting")->isVisible();
    }
    QString Text(const char* Name) const { return Control<QLabel>(Name)->text(); }
};

const std::string LimitMessage = "Unable to add more fitting types.\r\rMaximum: 5";

TEST_F(FittingManager, AnEmptyPipeShowsItsNoticeAndZeroTotals) {
    Open([&] {
        EXPECT_TRUE(Control("LabelNoFittingsOnPipe")->isVisible());
        EXPECT_EQ(Text("LabelNoFittingsOnPipe"), QStringLiteral("No Fittings On Pipe"));
        EXPECT_EQ(Text("LabelTotalsQty"), QStringLiteral("Qty=0"));
        EXPECT_EQ(Text("LabelTotalsK"), QStringLiteral("K=0.0000"));
        EXPECT_EQ(Text("LabelTotalsTitle"), QStringLiteral("TOTALS"));
        EXPECT_EQ(Text("LabelPipeMaterial"), QString::fromStdString(calc->Pipe.Material));
        EXPECT_TRUE(RowControlsHidden());
        Click("ButtonClear"); // nothing to clear: no question
        EXPECT_TRUE(Dialogs().Dialogs().empty());
        // The pipe panel in the kind's header colour, the database in its panel colour.
        EXPECT_GT(CountPixels(Control("RectangleFittingsOnPipe"), 0xFFF8E2C6), 1000);
        EXPECT_GT(CountPixels(Control("RectangleFittingDatabase"), 0xFFFAEBD7), 1000);
    });
}

TEST_F(FittingManager, FiveKindsAtMostByEitherWayOfAdding) {
    std::vector<double> k;
    Open([&] {
        for (int row = 0; row < 5; ++row) {
            if (row % 2 == 0) {
                AddRow(row + 1);
            } else {
                DoubleClickRow(DatabaseGrid(), row + 1);
            }
            k.push_back(Cell(DatabaseGrid(), row + 1, 5).toDouble());
            EXPECT_EQ(manager->SelectedRow(), row); // the new row is selected
            EXPECT_TRUE(RowControlsShown());
        }
        EXPECT_FALSE(Control("LabelNoFittingsOnPipe")->isVisible());
        // The double-click flashed the add button.
        EXPECT_TRUE(Control("RectangleFlashButton")->isVisible());
        EXPECT_EQ(manager->TimerFlashButton().Interval(), 500);

        Dialogs().Answer(mrOk, LimitMessage);
        AddRow(7);
        Dialogs().Answer(mrOk, LimitMessage);
        DoubleClickRow(DatabaseGrid(), 8);
        EXPECT_EQ(manager->WorkingSet().FittingCount(), 5);
        EXPECT_EQ(Dialogs().Dialogs().back().Type, mtInformation);

        // No row selected: a message, nothing added.
        manager->WorkingSet(); // (unchanged)
        DatabaseGrid()->clearSelection();
        Dialogs().Answer(mrOk, "Please select a fitting.");
        Click("ButtonAddSelectedFittingToPipe");

        EXPECT_EQ(Column(7), QStringList({"1", "1", "1", "1", "1"}));
        EXPECT_EQ(Column(5), QStringList({"Entry", "Entry", "Entry", "Entry", "Entry"}));
        double total = 0;
        for (double value : k) {
            total += value;
        }
        EXPECT_EQ(Text("LabelTotalsQty"), QStringLiteral("Qty=5"));
        EXPECT_EQ(Text("LabelTotalsK"), QStringLiteral("K=") + QString::number(total, 'f', 4));
        // Standard fittings stay marked standard on the pipe.
        EXPECT_EQ(manager->WorkingSet().GetFittingFileType(1), FittingFileOrvenda);
        Click("ButtonSave");
    });
    EXPECT_TRUE(manager->gFittingsSaved);
    EXPECT_TRUE(manager->gPipeOnMainFormModified);
    EXPECT_EQ(calc->Pipe.FittingSet.FittingCount(), 5);
}

TEST_F(FittingManager, PositionsKeepEntryFittingsFirst) {
    Open([&] {
        const int elbow = DatabaseRow(QStringLiteral("Elbow 90"));
        const int gate = DatabaseRow(QStringLiteral("Gate valve"));
        const int tee = DatabaseRow(QStringLiteral("Tee, standard, flow through run"));
        AddRow(elbow);
        AddRow(gate);
        // The elbow moves to the exit: the list is sorted again, the gate valve first.
        ClickRow(PipeGrid(), 0);
        Choose(Control<QComboBox>("ComboBoxFittingPosition"), ExitFitting);
        EXPECT_EQ(Column(5), QStringList({"Entry", "Exit"}));
        EXPECT_TRUE(Column(4)[0].startsWith(QStringLiteral("Gate valve")));
        EXPECT_TRUE(RowControlsHidden());
        // With an exit fitting there, a new fitting joins the exit.
        AddRow(tee);
        EXPECT_EQ(Column(5), QStringList({"Entry", "Exit", "Exit"}));
        // Exit rows are drawn in their own colour.
        EXPECT_EQ(PipeGrid()->model()->index(2, 4).data(Qt::BackgroundRole).value<QColor>(),
                  QColor::fromRgba(0xFFFFFBF2));
        EXPECT_EQ(PipeGrid()->model()->index(0, 4).data(Qt::BackgroundRole).value<QColor>(),
                  QColor::fromRgba(0xFFF8FBFF));
        Click("ButtonSave");
    });
    EXPECT_EQ(calc->Pipe.FittingSet.countEntryFittings(), 1);
    EXPECT_EQ(calc->Pipe.FittingSet.countExitFittings(), 2);
}

// What Save reports as a change, from a pipe with two fittings.
TEST_F(FittingManager, SaveReportsAChangeOnlyWhereTheLossesCanDiffer) {
    struct Case {
        const char* Name;
        std::function<void()> Edit;
        bool Modified;
    };
    const std::vector<Case> cases = {
        {"unchanged", [] {}, false},
        {"quantity",
         [this] {
             ClickRow(PipeGrid(), 1);
             Choose(Control<QComboBox>("ComboBoxFittingQty"), 2);
             EXPECT_EQ(Cell(PipeGrid(), 1, 7), QStringLiteral("3"));
             EXPECT_TRUE(Text("LabelTotalsQty").endsWith(QStringLiteral("=4")));
         },
         true},
        {"position of the last",
         [this] {
             ClickRow(PipeGrid(), 1);
             Choose(Control<QComboBox>("ComboBoxFittingPosition"), ExitFitting);
         },
         false},
        {"removed",
         [this] {
             ClickRow(PipeGrid(), 0);
             Click("ButtonRemoveFitting");
         },
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        calc->Pipe.FittingSet.Clear();
        const TFittingSet& database = FittingDatabase().GetFittingDatabaseSet();
        calc->Pipe.FittingSet.AddFitting(database.GetFitting(2), 1, EntryFitting);
        calc->Pipe.FittingSet.AddFitting(database.GetFitting(3), 1, EntryFitting);
        Open([&] {
            test.Edit();
            Click("ButtonSave");
        });
        EXPECT_TRUE(manager->gFittingsSaved);
        EXPECT_EQ(manager->gPipeOnMainFormModified, test.Modified);
    }
}

TEST_F(FittingManager, CancelEscapeAndTheCloseBoxLeaveThePipeAsItWas) {
    const TFittingSet& database = FittingDatabase().GetFittingDatabaseSet();
    calc->Pipe.FittingSet.AddFitting(database.GetFitting(2), 3, ExitFitting);
    const std::vector<std::function<void()>> ways = {
        [&] { Click("ButtonCancel"); },
        [&] { QTest::keyClick(manager.get(), Qt::Key_Escape); },
        [&] { manager->close(); },
    };
    for (std::size_t way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE(way);
        Open([&] {
            EXPECT_EQ(Cell(PipeGrid(), 0, 7), QStringLiteral("3"));
            AddRow(1);
            ClickRow(PipeGrid(), 0);
            Choose(Control<QComboBox>("ComboBoxFittingQty"), 9);
            // Return does nothing: no button is pressed by it.
            QTest::keyClick(Control("ButtonSave"), Qt::Key_Return);
            EXPECT_TRUE(manager->isVisible());
            ways[way]();
        });
        EXPECT_FALSE(manager->gFittingsSaved);
        EXPECT_FALSE(manager->gPipeOnMainFormModified);
        ASSERT_EQ(calc->Pipe.FittingSet.FittingCount(), 1);
        EXPECT_EQ(calc->Pipe.FittingSet.GetQuantity(1), 3);
    }
}

TEST_F(FittingManager, RemovingMovesTheSelectionUpAndTheLastRemovalHidesTheRowControls) {
    Open([&] {
        for (int row = 1; row <= 3; ++row) {
            AddRow(row);
        }
        const QString second = Cell(PipeGrid(), 1, 4);
        ClickRow(PipeGrid(), 2);
        Click("ButtonRemoveFitting");
        EXPECT_EQ(manager->SelectedRow(), 1);
        EXPECT_TRUE(RowControlsShown());
        // The controls sit on the selected row.
        EXPECT_NEAR(Control("ComboBoxFittingQty")->geometry().center().y(),
                    PipeGrid()->visualRect(PipeGrid()->model()->index(1, 7)).center().y() +
                        PipeGrid()->viewport()->y(),
                    3);
        ClickRow(PipeGrid(), 0);
        Click("ButtonRemoveFitting");
        EXPECT_EQ(Column(4), QStringList({second}));
        Click("ButtonRemoveFitting");
        EXPECT_TRUE(RowControlsHidden());
        EXPECT_TRUE(Control("LabelNoFittingsOnPipe")->isVisible());
    });
}

TEST_F(FittingManager, ClearAsksFirst) {
    Open([&] {
        AddRow(1);
        AddRow(2);
        Dialogs().Answer(mrNo, "Remove All Fittings?");
        Click("ButtonClear");
        EXPECT_EQ(manager->WorkingSet().FittingCount(), 2);
        EXPECT_EQ(Dialogs().Dialogs().back().DefaultButton, mbNo);
        Dialogs().Answer(mrYes, "Remove All Fittings?");
        Click("ButtonClear");
        EXPECT_EQ(manager->WorkingSet().FittingCount(), 0);
        EXPECT_TRUE(RowControlsHidden());
        EXPECT_TRUE(Control("LabelNoFittingsOnPipe")->isVisible());
    });
}

TEST_F(FittingManager, AFindDiameterCalculationIsToldThatFittingsFollowTheDiameter) {
    calc = std::make_unique<TCalculation>(CalculationFindDiameter);
    PipeDatabase().GetDefaultPipe(calc->Pipe);
    Open([&] {
        EXPECT_EQ(manager->TimerFindDiameterOnShowMessage().Interval(), 300);
        Dialogs().Answer(mrOk, "The size and K value of any standard fittings will "
                               "automatically be updated to match the calculated diameter.\r\r"
                               "i.e. Select any size fittings since the diameter is not yet "
                               "known. The fitting size will be updated during the calculation.");
        EXPECT_TRUE(QTest::qWaitFor([&] { return Dialogs().Dialogs().size() == 1u; }, 2000))
            << Dialogs().Dialogs().size();
        EXPECT_EQ(manager->TimerFindDiameterOnShowMessage().Interval(), 0);
    });
}

TEST_F(FittingManager, EveryControlIsReachedByItsOwnName) {
    Open([&] {
        AddRow(1);
        ClickRow(PipeGrid(), 0);
        Click("ButtonCreateFitting");
        QStringList names;
        for (QWidget* widget : manager->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(manager.get()) || widget->objectName().isEmpty() ||
                widget->objectName().startsWith(QLatin1String("qt_")) ||
                !(qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
                  qobject_cast<QLineEdit*>(widget) || qobject_cast<QTableView*>(widget))) {
                continue;
            }
            const QString name = CaptionOf(widget);
            EXPECT_FALSE(name.isEmpty()) << widget->objectName().toStdString();
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names << name;
        }
        for (const char* name :
             {"Metric", "Imperial", "Add Selected Fitting To Pipe", "Fitting database",
              "Fittings on pipe", "Position", "Qty", "Remove", "Cancel", "Clear", "Save",
              "New Fitting Description", "New Fitting K Value", "New Fitting Metric",
              "Save Fitting", "Change"}) {
            EXPECT_NE(AccessibleControl(manager.get(), QString::fromLatin1(name)), nullptr) << name;
        }
        const TAccessibleTree tree(manager.get());
        EXPECT_EQ(tree.Faults().join('\n').toStdString(), "") << tree.Reading().toStdString();
        EXPECT_EQ(tree.Read("Total Qty"), "Qty=1");
        // Escape closes the open create strip first, then the window.
        QTest::keyClick(manager.get(), Qt::Key_Escape);
        EXPECT_FALSE(manager->IsCreateNewFittingPanelOpen());
        EXPECT_TRUE(manager->isVisible());
        QTest::keyClick(manager.get(), Qt::Key_Escape);
        EXPECT_FALSE(manager->isVisible());
        EXPECT_FALSE(manager->gFittingsSaved);
    });
}

} // namespace
} // namespace qmk::test
