// The fitting manager opened from a calculation panel's Fittings button: the panel's caption
// and flash after a Save, the change mark, the losses of the fittings in the result rows after
// Calculate, and a Cancel that changes nothing.
#include "qmkFittingsFromPanelTestFixture.h"

#include "foundation/qmkUnits.h"

namespace qmk::test {
namespace {

class FittingsFromPanel : public FittingsFromPanelFixture {
protected:
    QTableView* Grid(const char* Name) const { return InManager<QTableView>(Name); }
    QPushButton* Button(const char* Name) const { return InManager<QPushButton>(Name); }
    double Number(TEnumCalculations Kind, const char* Pattern) const {
        return Control<QLabel>(Kind, Pattern)->text().toDouble();
    }

    // Pixels of a label drawn in a clear blue (the flash colour, anti-aliased), not in black
    // or grey.
    static int BluePixels(QWidget* Widget) {
        const QImage image = Widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += pixel.blue() - pixel.red() > 100 ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(FittingsFromPanel, SavedFittingsShowOnThePanelAndTheirLossesSplitIntoEntryAndExit) {
    const TEnumCalculations kind = CalculationFindFlow;
    form->GoToCalculation(kind, true);
    form->PopulateFormPipeFittings(kind);
    Calc(kind).UpdatedSinceLoad = false;
    QLabel* caption = Control<QLabel>(kind, "Label%1PipeFittings");
    EXPECT_EQ(caption->text(), QStringLiteral("(No Fittings)"));
    EXPECT_EQ(BluePixels(caption), 0);
    double elbowK = 0;
    double gateK = 0;
    OpenFittings(kind, [&] {
        QTableView* database = Grid("StringGridFittingDatabase");
        QTableView* pipe = Grid("StringGridFittingsOnPipe");
        const int elbow = DatabaseRow(QStringLiteral("Elbow 90"));
        elbowK = FittingManagerFixture::Cell(database, elbow, 5).toDouble();
        FittingManagerFixture::DoubleClickRow(database, elbow);
        const int gate = DatabaseRow(QStringLiteral("Gate valve"));
        gateK = FittingManagerFixture::Cell(database, gate, 5).toDouble();
        FittingManagerFixture::ClickRow(database, gate);
        QTest::mouseClick(Button("ButtonAddSelectedFittingToPipe"), Qt::LeftButton);
        // Two elbows at the entry, the valve at the exit.
        FittingManagerFixture::ClickRow(pipe, 0);
        manager->findChild<QComboBox*>(QStringLiteral("ComboBoxFittingQty"))->setCurrentIndex(1);
        FittingManagerFixture::ClickRow(pipe, 1);
        manager->findChild<QComboBox*>(QStringLiteral("ComboBoxFittingPosition"))
            ->setCurrentIndex(ExitFitting);
        QTest::mouseClick(Button("ButtonSave"), Qt::LeftButton);
    });
    ASSERT_GT(elbowK, 0);
    ASSERT_GT(gateK, 0);
    const TFittingSet& fittings = Calc(kind).Pipe.FittingSet;
    EXPECT_EQ(fittings.countEntryFittings(), 1);
    EXPECT_EQ(fittings.countExitFittings(), 1);
    EXPECT_EQ(caption->text(), QStringLiteral("(Fittings: 3)"));
    EXPECT_GT(BluePixels(caption), 0); // flashed DodgerBlue
    EXPECT_TRUE(form->ManagerHandBack().PipeOnMainFormModified);
    EXPECT_TRUE(Calc(kind).UpdatedSinceLoad);

    // Calculate: the fittings' loss is in the result rows, split at K x quantity.
    Type(kind, AttributeInternalRoughness, "0.05");
    Type(kind, AttributeInternalDiameter,
         QString::number(Calc(kind).Pipe.InnerDiameter_m * 1000, 'f', 6));
    Type(kind, AttributeLength, "100");
    Type(kind, AttributeElevationChange, "0");
    Type(kind, AttributePressureLoss, "0.5");
    Dialogs().AnswerUnscriptedWithDefaultButton(true);
    QTest::mouseClick(form->CalculationPanel(kind).CalculateButton, Qt::LeftButton);
    ASSERT_TRUE(Calc(kind).IsResultsMode) << testing::PrintToString(Dialogs().Texts());
    const double total = Number(kind, "Label%1ResultsFittingLossValue");
    const double entry = Number(kind, "Label%1ResultsFittingsEntryLossValue");
    const double exit = Number(kind, "Label%1ResultsFittingsExitLossValue");
    EXPECT_GT(entry, 0);
    EXPECT_GT(exit, 0);
    EXPECT_NEAR(entry + exit, total, 0.011 + 1e-3 * total);
    EXPECT_NEAR(entry / exit, 2 * elbowK / gateK, 0.02 * 2 * elbowK / gateK);
    EXPECT_EQ(Control<QLabel>(kind, "Label%1ResultsFittingsEntryLossUnits")->text(),
              Control<QLabel>(kind, "Label%1ResultsFittingsExitLossUnits")->text());
}

TEST_F(FittingsFromPanel, CancelLeavesTheCalculationsFittingsAndItsChangeMark) {
    const TEnumCalculations kind = CalculationFindLength;
    form->GoToCalculation(kind, true);
    TCalculation& c = Calc(kind);
    c.Pipe.FittingSet.AddFitting(FittingDatabase().GetFittingDatabaseSet().GetFitting(2), 4,
                                 EntryFitting);
    form->PopulateFormPipeFittings(kind);
    c.UpdatedSinceLoad = false;
    QLabel* caption = Control<QLabel>(kind, "Label%1PipeFittings");
    EXPECT_EQ(caption->text(), QStringLiteral("(Fittings: 4)"));
    OpenFittings(kind, [&] {
        QTableView* pipe = Grid("StringGridFittingsOnPipe");
        EXPECT_EQ(FittingManagerFixture::Cell(pipe, 0, 7), QStringLiteral("4"));
        FittingManagerFixture::ClickRow(pipe, 0);
        QTest::mouseClick(Button("ButtonRemoveFitting"), Qt::LeftButton);
        QTest::mouseClick(Button("ButtonCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(c.Pipe.FittingSet.FittingCount(), 1);
    EXPECT_EQ(c.Pipe.FittingSet.GetQuantity(1), 4);
    EXPECT_FALSE(c.UpdatedSinceLoad);
    EXPECT_FALSE(form->ManagerHandBack().PipeOnMainFormModified);
    EXPECT_EQ(caption->text(), QStringLiteral("(Fittings: 4)"));
    EXPECT_EQ(BluePixels(caption), 0);
}

} // namespace
} // namespace qmk::test
