// What the fitting manager hands back to a panel when a fitting is on the pipe more than once:
// its totals, the panel's caption, the K values of the result rows and the loss they give,
// against figures worked out by hand from the fitting file and the pipe file.
#include "qmkFittingsFromPanelTestFixture.h"

namespace qmk::test {
namespace {

class FittingsHandedBack : public FittingsFromPanelFixture {
protected:
    std::string Shown(const char* Name) const {
        return InManager<QLabel>(Name)->text().toStdString();
    }
    // Adds the first database row whose description starts with Text, with this quantity.
    void Add(const QString& Text, int Quantity) {
        const int row = DatabaseRow(Text);
        ASSERT_GE(row, 0);
        FittingManagerFixture::ClickRow(InManager<QTableView>("StringGridFittingDatabase"), row);
        QTest::mouseClick(InManager<QPushButton>("ButtonAddSelectedFittingToPipe"), Qt::LeftButton);
        // The new row is selected: its quantity box sits on it.
        InManager<QComboBox>("ComboBoxFittingQty")->setCurrentIndex(Quantity - 1);
    }
};

TEST_F(FittingsHandedBack, AFittingCountsAsOftenAsItsQuantityInTheTotalsAndTheLoss) {
    const TEnumCalculations kind = CalculationFindPressure;
    form->GoToCalculation(kind, true);
    // The default pipe, NPS 1 Sch 40 of the steel file: 1.315 - 2 x 0.133 = 1.049 in
    // = 26.6446 mm inside. The fitting file's 1" rows (friction factor fT = 0.023):
    // standard elbow 30 fT = 0.69, gate valve 8 fT = 0.184.
    PipeDatabase().GetDefaultPipe(Calc(kind).Pipe);
    ASSERT_EQ(Calc(kind).Pipe.NominalDiameterMetric, 25);
    form->PopulateFormCalculationInputs(kind, true);

    // 3 elbows and 2 gate valves: K = 3 x 0.69 + 2 x 0.184 = 2.07 + 0.368 = 2.438.
    OpenFittings(kind, [&] {
        Add(QStringLiteral("Elbow 90°, standard"), 3);
        Add(QStringLiteral("Gate valve"), 2);
        EXPECT_EQ(Shown("LabelTotalsQty"), "Qty=5");
        EXPECT_EQ(Shown("LabelTotalsK"), "K=2.4380");
        QTest::mouseClick(InManager<QPushButton>("ButtonSave"), Qt::LeftButton);
    });
    EXPECT_EQ(Control<QLabel>(kind, "Label%1PipeFittings")->text().toStdString(), "(Fittings: 5)");
    // Opened again, the totals are those of the set the pipe was given.
    OpenFittings(kind, [&] {
        EXPECT_EQ(Shown("LabelTotalsQty"), "Qty=5");
        EXPECT_EQ(Shown("LabelTotalsK"), "K=2.4380");
        QTest::mouseClick(InManager<QPushButton>("ButtonCancel"), Qt::LeftButton);
    });

    // Water at 0.001 m³/s through 26.6446 mm: v = 0.001 / (pi / 4 x 0.0266446²) = 1.79347 m/s,
    // a velocity head v² / 2g = 1.79347² / 19.6133 = 0.163996 m, and the fittings lose
    // 2.438 x 0.163996 = 0.399822 m of the fluid.
    ASSERT_EQ(Calc(kind).Fluid.name, "Water");
    Calc(kind).FlowRateType = VolumeFlow;
    Calc(kind).VolumeFlowUnit = unt_m3_sec;
    form->PopulateFormCalculationInputs(kind, true);
    Type(kind, AttributeInternalRoughness, "0.0457");
    Type(kind, AttributeLength, "10");
    Type(kind, AttributeElevationChange, "0");
    Type(kind, AttributeFlow, "0.001");
    Dialogs().AnswerUnscriptedWithDefaultButton(true);
    QTest::mouseClick(form->CalculationPanel(kind).CalculateButton, Qt::LeftButton);
    ASSERT_TRUE(Calc(kind).IsResultsMode) << testing::PrintToString(Dialogs().Texts());
    const auto shown = [&](const char* Pattern) {
        return Control<QLabel>(kind, Pattern)->text().toStdString();
    };
    EXPECT_EQ(shown("Label%1ResultsFitting1KValue"), "2.07  (0.69 x 3)");
    EXPECT_EQ(shown("Label%1ResultsFitting2KValue"), "0.37  (0.18 x 2)");
    EXPECT_EQ(shown("Label%1ResultsEntryTotalKValue"), "2.44");
    EXPECT_NEAR(Control<QLabel>(kind, "Label%1ResultsFittingLossValue")->text().toDouble(),
                0.399822, 2e-6);
    EXPECT_EQ(shown("Label%1ResultsFittingLossUnits"), "m fluid");
}

} // namespace
} // namespace qmk::test
