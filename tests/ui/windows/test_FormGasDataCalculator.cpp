// The gas data calculator through its window: the shipped tables' own rows and points between
// them, the refusals that leave everything as it was, real density, units and Cancel.
#include "qmkFluidManagerTestFixture.h"
#include "support/qmkAccessibleTree.h"
#include "support/qmkUiTestFixture.h"
#include "ui/windows/qmkFormGasDataCalculator.h"

#include "foundation/qmkUtils.h"
#include "model/qmkGasDataFile.h"
#include "platform/qmkAnsiTextFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <filesystem>

namespace qmk::test {
namespace {

class FormGasDataCalculator : public UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        calculator = std::make_unique<TFormGasDataCalculator>();
    }
    void TearDown() override {
        calculator.reset();
        UiTestFixture::TearDown();
    }
    template <class T = QWidget> T* Child(const char* name) {
        T* child = calculator->findChild<T*>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void SetText(const char* edit, const QString& text) {
        auto* e = Child<QLineEdit>(edit);
        e->selectAll();
        e->del();
        QTest::keyClicks(e, text);
    }
    QString Box(const char* name) { return Child<QLabel>(name)->text(); }
    void SelectGas(const QString& name) {
        auto* gas = Child<QComboBox>("ComboBoxDesktopGasDataCalcGasName");
        gas->setCurrentIndex(gas->findText(name));
        ASSERT_EQ(gas->currentText(), name);
    }
    void Calculate(const QString& t, const QString& p) {
        SetText("EditDesktopGasDataCalcTemperatureValue", t);
        SetText("EditDesktopGasDataCalcPressureValue", p);
        QTest::mouseClick(Child<QPushButton>("ButtonDesktopGasDataCalcCalculate"), Qt::LeftButton);
    }
    bool SaveEnabled() {
        return Child<QPushButton>("ButtonDesktopGasDataCalcSaveAsCurrentFluid")->isEnabled() &&
               Child<QPushButton>("ButtonDesktopGasDataCalcSaveToFluidDatabase")->isEnabled();
    }
    // Opens the window; `handler` drives it. Returns the two requests.
    std::pair<bool, bool> Open(const std::function<void()>& handler,
                               TUnitsSystem units = UnitsSystemMetric) {
        ExpectModalWindow(QStringLiteral("Gas Data Calculator"), [&](QWidget*) { handler(); });
        bool current = true;
        bool database = true;
        calculator->OpenForm(current, database, 0xFFFAEBD7, units);
        return {current, database};
    }

    std::unique_ptr<TFormGasDataCalculator> calculator;
};

TEST_F(FormGasDataCalculator, TheGasListHoldsEveryGasDataFileByName) {
    const std::vector<std::string> files = {"Air.qmegp", "CarbonDioxide.qmegp", "Methane.qmegp",
                                            "NaturalGas.qmegp", "Nitrogen.qmegp"};
    EXPECT_EQ(calculator->GasFileNames(), files);
    auto* gas = Child<QComboBox>("ComboBoxDesktopGasDataCalcGasName");
    EXPECT_EQ(gas->itemText(1), QStringLiteral("Carbon Dioxide"));
    EXPECT_EQ(calculator->GasFormulas()[1], "CO2");
    EXPECT_EQ(calculator->GasFormulas()[0], "N/A");
}

// A file that names no gas (an empty one, or a header without a name) was listed as a gas
// without a name: it is left out and named. Any other name is listed as its file holds it.
TEST_F(FormGasDataCalculator, FilesThatNameNoGasAreLeftOutAndNamed) {
    const std::filesystem::path folder = GetFluidTablesPath();
    const std::string odd = "Gas \"A\" |~ \xC3\xA9\xE6\xB0\xB4 " + std::string(10000, 'x');
    WriteFileText(folder / "Empty.qmegp", "");
    WriteFileText(folder / "NoName.qmegp",
                  "1.00~|~ ~|~CH4~|~\r\n20~|~0~|~0.668~|~1~|~0.011~|~1.3\r\n");
    WriteFileText(folder / "Odd.qmegp", "1.00~|~" + odd + "~|~CH4~|~\r\n");
    AfterLaunchMessages.clear();
    calculator = std::make_unique<TFormGasDataCalculator>();
    const std::vector<std::string> files = {"Air.qmegp",      "CarbonDioxide.qmegp",
                                            "Methane.qmegp",  "NaturalGas.qmegp",
                                            "Nitrogen.qmegp", "Odd.qmegp"};
    EXPECT_EQ(calculator->GasFileNames(), files);
    auto* gas = Child<QComboBox>("ComboBoxDesktopGasDataCalcGasName");
    EXPECT_TRUE(gas->itemText(5).toStdString() == odd); // the 10,000 characters not printed
    ASSERT_EQ(AfterLaunchMessages.size(), 1u);
    EXPECT_EQ(AfterLaunchMessages[0].MsgType, mtWarning);
    EXPECT_EQ(AfterLaunchMessages[0].Msg,
              "Gas data files that name no gas are left out of the gas list:\r" +
                  (folder / "Empty.qmegp").string() + "\r" + (folder / "NoName.qmegp").string());
    AfterLaunchMessages.clear();
}

TEST_F(FormGasDataCalculator, EachShippedTableGivesItsOwnRowsAndTheMeanBetweenTwo) {
    for (std::size_t i = 0; i < calculator->GasFileNames().size(); ++i) {
        const std::string file = calculator->GasFileNames()[i];
        SCOPED_TRACE(file);
        TGasDataTable table;
        LoadFromText_GasDataArray(GetFluidTablesPath() + "/" + file, table);
        // A row at 50 degC, 20 bar g and the one 5 degC above it.
        const TGasDataRec* row = nullptr;
        const TGasDataRec* next = nullptr;
        for (const TGasDataRec& r : table.Rows) {
            if (r.Pressure_bar_g == 20 && r.Temperature_degC == 50) {
                row = &r;
            }
            if (r.Pressure_bar_g == 20 && r.Temperature_degC == 55) {
                next = &r;
            }
        }
        ASSERT_TRUE(row != nullptr && next != nullptr);
        Open([&] {
            Child<QComboBox>("ComboBoxDesktopGasDataCalcGasName")
                ->setCurrentIndex(static_cast<int>(i));
            Calculate("50", "20");
            EXPECT_EQ(Box("LabelDesktopGasDataCalcZValue").toStdString(),
                      FormatFixedDecimals(4, row->Z));
            EXPECT_EQ(Box("LabelDesktopGasDataCalcViscosityValue").toStdString(),
                      FormatFixedDecimals(6, row->Viscosity_cP));
            EXPECT_EQ(Box("LabelDesktopGasDataCalcSpecificHeatRatioValue").toStdString(),
                      FormatFixedDecimals(6, row->SpecificHeatRatio));
            EXPECT_NEAR(Box("LabelDesktopGasDataCalcDensityValue").toDouble(), row->Density_kgs_m3,
                        2e-6 * row->Density_kgs_m3 + 1e-6);
            EXPECT_NEAR(calculator->gGasDataCalcFluid.centipoise, row->Viscosity_cP, 0);
            Calculate("52.5", "20");
            EXPECT_NEAR(calculator->gGasDataCalcFluid.centipoise,
                        (row->Viscosity_cP + next->Viscosity_cP) / 2, 1e-12);
            EXPECT_NEAR(calculator->gGasDataCalcFluid.specificHeatRatio,
                        (row->SpecificHeatRatio + next->SpecificHeatRatio) / 2, 1e-12);
            QTest::mouseClick(Child<QPushButton>("ButtonDesktopGasDataCalcCancel"), Qt::LeftButton);
        });
    }
}

TEST_F(FormGasDataCalculator, RefusalsLeaveTheResultsAndTheGasAsTheyWere) {
    const auto requests = Open([&] {
        SelectGas(QStringLiteral("Methane"));
        Calculate("20", "10");
        ASSERT_TRUE(SaveEnabled());
        const TFluid before = calculator->gGasDataCalcFluid;
        const QString density = Box("LabelDesktopGasDataCalcDensityValue");
        struct Case {
            const char* t;
            const char* p;
            int unit; // pressure unit index
            const char* message;
        };
        const Case cases[] = {
            {"", "10", 0,
             "Cannot calculate gas data for the given temperature and pressure condition."},
            {"2-0", "10", 0,
             "Cannot calculate gas data for the given temperature and pressure condition."},
            {"250", "10", 0, "The values specified may be outside of the range"},
            {"20", "0.5", 3,
             "The specified pressure of 0.5 bar.a is less than the standard atmospheric pressure "
             "of 1.01325 bar.a."},
            {"20", "1", 3, "The specified pressure of 1 bar.a"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.t);
            // The results of 20 degC and 10 bar g on screen, then the refused entry.
            Child<QComboBox>("ComboBoxDesktopGasDataCalcPressureUnits")->setCurrentIndex(0);
            Calculate("20", "10");
            Child<QComboBox>("ComboBoxDesktopGasDataCalcPressureUnits")->setCurrentIndex(c.unit);
            Dialogs().Answer(mrOk, c.message);
            Calculate(QString::fromLatin1(c.t), QString::fromLatin1(c.p));
            EXPECT_FALSE(SaveEnabled()); // the typed change cleared the results
            EXPECT_TRUE(calculator->gGasDataCalcFluid.IsEqual(before));
        }
        // 1.01325 bar a is 0 bar g: accepted.
        Calculate("20", "1.01325");
        EXPECT_TRUE(SaveEnabled());
        EXPECT_NE(Box("LabelDesktopGasDataCalcDensityValue"), density);
        QTest::mouseClick(Child<QPushButton>("ButtonDesktopGasDataCalcCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(requests, std::make_pair(false, false));
}

TEST_F(FormGasDataCalculator, NaturalGasInItsDewRegionIsRefusedNotBridged) {
    Open([&] {
        SelectGas(QStringLiteral("Natural Gas (AGA 8 Gulf Coast)"));
        Dialogs().Answer(mrOk, "The values specified may be outside of the range");
        Calculate("-40", "10");
        EXPECT_FALSE(SaveEnabled());
        Calculate("-40", "5");
        EXPECT_TRUE(SaveEnabled());
        QTest::mouseClick(Child<QPushButton>("ButtonDesktopGasDataCalcCancel"), Qt::LeftButton);
    });
}

TEST_F(FormGasDataCalculator, RealDensityAndViscosityUnitsChangeWhatIsHandedBack) {
    const auto requests = Open([&] {
        SelectGas(QStringLiteral("Carbon Dioxide"));
        Calculate("20", "40");
        const TFluid ideal = calculator->gGasDataCalcFluid;
        const double z = Box("LabelDesktopGasDataCalcZValue").toDouble();
        ASSERT_LT(z, 0.9);
        EXPECT_TRUE(Child<QLabel>("LabelDesktopGasDataCalcRealDensityUnit")->text() ==
                    QStringLiteral("kg/m³"));
        Child<QCheckBox>("CheckBoxDesktopGasDataCalcUseRealDensity")->setChecked(true);
        const TFluid& real = calculator->gGasDataCalcFluid;
        EXPECT_NEAR(real.density_kgs_m3, ideal.density_kgs_m3 / z, 1e-3 * ideal.density_kgs_m3);
        EXPECT_EQ(real.centistokes, ideal.centistokes); // from the ideal density in both
        EXPECT_EQ(Box("LabelDesktopGasDataCalcDensityValue"),
                  Box("LabelDesktopGasDataCalcRealDensityValue"));
        // The viscosity unit converts with the density handed back.
        Child<QComboBox>("ComboBoxDesktopGasDataCalcViscosityUnits")->setCurrentIndex(1);
        EXPECT_NEAR(Box("LabelDesktopGasDataCalcViscosityValue").toDouble(),
                    real.centipoise / real.density_kgs_m3 * 1000, 1e-6);
        QTest::mouseClick(Child<QPushButton>("ButtonDesktopGasDataCalcSaveAsCurrentFluid"),
                          Qt::LeftButton);
    });
    EXPECT_EQ(requests, std::make_pair(true, false));
}

TEST_F(FormGasDataCalculator, ImperialUnitsOnTheFirstOpeningThenTheUnitsLastShown) {
    Open(
        [&] {
            EXPECT_EQ(
                Child<QComboBox>("ComboBoxDesktopGasDataCalcTemperatureUnits")->currentIndex(), 1);
            EXPECT_EQ(Child<QComboBox>("ComboBoxDesktopGasDataCalcPressureUnits")->currentIndex(),
                      1);
            EXPECT_TRUE(Child<QLabel>("LabelDesktopGasDataCalcGaugePressureNote")
                            ->text()
                            .endsWith(QStringLiteral("14.695949 psi.a")));
            SelectGas(QStringLiteral("Air"));
            Calculate("68", "0");
            EXPECT_NEAR(calculator->gGasDataCalcFluid.degrees_K, 293.15, 1e-9);
            QTest::mouseClick(Child<QPushButton>("ButtonDesktopGasDataCalcCancel"), Qt::LeftButton);
        },
        UnitsSystemImperial);
    Open([&] {
        EXPECT_EQ(Child<QComboBox>("ComboBoxDesktopGasDataCalcTemperatureUnits")->currentIndex(),
                  1);
        EXPECT_FALSE(SaveEnabled());
        EXPECT_EQ(Box("LabelDesktopGasDataCalcZValue"), QStringLiteral("To be calculated"));
        QTest::mouseClick(Child<QPushButton>("ButtonDesktopGasDataCalcCancel"), Qt::LeftButton);
    });
}

TEST_F(FormGasDataCalculator, EveryControlAndResultIsFoundByItsCaption) {
    Open([&] {
        SelectGas(QStringLiteral("Air"));
        Calculate("20", "0");
        const QMap<QString, QWidget*> controls = AccessibleControls(calculator.get());
        for (const char* caption :
             {"Gas", "Temperature", "Temperature unit", "Pressure", "Pressure unit", "Density",
              "Density unit", "Compressibility Factor", "Real Density", "Viscosity",
              "Viscosity unit", "Specific Heat Ratio", "Use Real Density", "Calculate Gas Data",
              "Save As Current Fluid", "Save To Fluid Database", "Cancel"}) {
            EXPECT_TRUE(controls.contains(QLatin1String(caption))) << caption;
        }
        EXPECT_EQ(
            qobject_cast<QLabel*>(controls.value(QStringLiteral("Compressibility Factor")))->text(),
            QStringLiteral("0.9996"));
        const TAccessibleTree tree(calculator.get());
        EXPECT_EQ(tree.Faults().join('\n').toStdString(), "") << tree.Reading().toStdString();
        EXPECT_EQ(tree.Read("Compressibility Factor"), "0.9996");
        QTest::mouseClick(Child<QPushButton>("ButtonDesktopGasDataCalcCancel"), Qt::LeftButton);
    });
}

} // namespace
} // namespace qmk::test
