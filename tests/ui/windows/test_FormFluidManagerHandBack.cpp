// What the fluid manager hands back to a panel, against figures worked out by hand: a viscosity
// typed in centistokes, the gas data calculator's kinematic viscosity, and the start pressure of
// a gas defined above atmospheric pressure.
#include "qmkFluidManagerTestFixture.h"

#include <QCheckBox>

namespace qmk::test {
namespace {

class FluidsHandedBack : public FluidManagerFixture {
protected:
    std::string Panel(TEnumCalculations Kind, const char* Pattern) {
        auto* label = Main().PanelControl<QLabel>(Kind, QString::fromLatin1(Pattern));
        return label != nullptr ? label->text().toStdString() : "<none>";
    }
    static std::string Shown(QWidget* Window, const char* Name) {
        return Text(Window, Name).toStdString();
    }
    // Chooses the unit of a panel's unit box by its text, as the user does in its list.
    static void ChooseUnit(QWidget* Window, const char* Box, const QString& Unit) {
        auto* box = Child<QComboBox>(Window, Box);
        const int index = box->findText(Unit, Qt::MatchFixedString);
        ASSERT_GE(index, 0) << Unit.toStdString();
        box->setCurrentIndex(index);
    }
};

// 1 lb/ft³ = 0.45359237 kg / 0.3048³ m³ = 16.018463 kg/m³.
struct TypedViscosityCase {
    const char* DensityUnit;
    const char* Density;
    const char* Centistokes;
    double Centipoise; // centistokes x density in kg/m³ / 1000
};
const TypedViscosityCase TypedViscosityCases[] = {
    {"kg/m³", "850", "20", 17.0},     // 20 x 850 / 1000
    {"lb/ft³", "50", "10", 8.009232}, // 10 x 50 x 16.018463 / 1000
};

TEST_F(FluidsHandedBack, AViscosityTypedInCentistokesIsStoredInCentipoiseByItsDensity) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    ASSERT_EQ(c.ViscosityUnit, unt_CENTIPOISE);
    for (const TypedViscosityCase& test : TypedViscosityCases) {
        SCOPED_TRACE(test.DensityUnit + std::string(" ") + test.Density);
        OpenFromPanel(kind, false, [&](QWidget* w) {
            UseRow(w, GridRow(w, "Water", "20.000000"));
            Type(w, "EditFluidPropertiesName", "Typed oil");
            ChooseUnit(w, "ComboBoxFluidPropertiesDensityUnits",
                       QString::fromUtf8(test.DensityUnit));
            Type(w, "EditFluidPropertiesDensity", QString::fromLatin1(test.Density));
            // An empty viscosity takes the new unit without a conversion or its message.
            Type(w, "EditFluidPropertiesViscosity", {});
            ChooseUnit(w, "ComboBoxFluidPropertiesViscosityUnits", QStringLiteral("Centistokes"));
            Type(w, "EditFluidPropertiesViscosity", QString::fromLatin1(test.Centistokes));
            Click(w, "ButtonFluidPropertiesUseFluid");
        });
        ASSERT_EQ(c.Fluid.name, "Typed oil");
        EXPECT_NEAR(c.Fluid.centipoise, test.Centipoise, 1e-6);
        EXPECT_NEAR(c.Fluid.centistokes, QString::fromLatin1(test.Centistokes).toDouble(), 1e-12);
        // The panel shows it in its own unit, centipoise.
        EXPECT_NEAR(QString::fromStdString(Panel(kind, "Label%1ViscosityValue")).toDouble(),
                    test.Centipoise, 1e-6);
        EXPECT_EQ(Panel(kind, "Label%1ViscosityUnit"), "Centipoise");
    }
}

// A density typed alone keeps the viscosity the panel shows and the other one follows the new
// density, whatever else is done before the fluid is used: water's 1.002 cP (at 998.2 kg/m³)
// at 800 kg/m³ is 1.002 / 0.8 = 1.2525 cSt.
TEST_F(FluidsHandedBack, AnEditOfTheDensityAloneKeepsTheTwoViscositiesInStep) {
    struct Case {
        const char* Name;
        const char* ThenDensityUnit; // a unit change after the density was typed
        const char* ThenText;        // and what the density edit shows then
    };
    const Case cases[] = {
        {"used at once", nullptr, nullptr},
        {"shown in lb/ft³ after", "lb/ft³", "49.942368"}, // 800 / 16.018463
    };
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        OpenFromPanel(kind, false, [&](QWidget* w) {
            UseRow(w, GridRow(w, "Water", "20.000000"));
            ASSERT_EQ(Shown(w, "EditFluidPropertiesViscosity"), "1.002000");
            Type(w, "EditFluidPropertiesDensity", QStringLiteral("800"));
            if (test.ThenDensityUnit != nullptr) {
                ChooseUnit(w, "ComboBoxFluidPropertiesDensityUnits",
                           QString::fromUtf8(test.ThenDensityUnit));
                EXPECT_EQ(Shown(w, "EditFluidPropertiesDensity"), test.ThenText);
            }
            Click(w, "ButtonFluidPropertiesUseFluid");
        });
        EXPECT_NEAR(c.Fluid.density_kgs_m3, 800, 1e-9);
        EXPECT_NEAR(c.Fluid.centipoise, 1.002, 1e-12);
        EXPECT_NEAR(c.Fluid.centistokes, 1.2525, 1e-12);
        EXPECT_EQ(Panel(kind, "Label%1ViscosityValue"), "1.002");
        // Shown in centistokes, the panel gives the kinematic viscosity at the new density.
        c.ViscosityUnit = unt_CENTISTOKES;
        Main().PopulateFormCalculationInputs(kind, true);
        EXPECT_EQ(Panel(kind, "Label%1ViscosityValue"), "1.2525");
        c.ViscosityUnit = unt_CENTIPOISE;
        Main().PopulateFormCalculationInputs(kind, true);
    }
}

// Air at 20 °C and 5 bar g from its gas data file: the row at exactly that state gives
// Z = 0.997854 and 0.0182802 cP; the density comes from the ideal gas law and the file's
// 0 °C, 0 bar g row (1.292295 kg/m³): 1.292295 x (5 + 1.01325) / 1.01325 x 273.15 / 293.15
// = 7.146043 kg/m³, the real density 7.146043 / 0.997854 = 7.161411 kg/m³. The kinematic
// viscosity is taken from the ideal density in both cases:
// 0.0182802 / 7.146043 x 1000 = 2.558087 cSt.
TEST_F(FluidsHandedBack, TheGasDataCalculatorsKinematicViscosityIsItsCentipoiseOverTheDensity) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    // A panel that shows viscosities in centistokes.
    c.ViscosityUnit = unt_CENTISTOKES;
    Main().PopulateFormCalculationInputs(kind, true);
    ASSERT_NE(FormGasDataCalculator, nullptr);
    Dialogs().AnswerUnscriptedWithDefaultButton(true); // the liquid-to-gas unit messages
    for (const auto& [real, density] : {std::pair{false, 7.146043}, std::pair{true, 7.161411}}) {
        SCOPED_TRACE(real ? "real density" : "ideal density");
        OpenFromPanel(kind, true, [&](QWidget* w) {
            WhenShown(FormGasDataCalculator, [&](QWidget* calculator) {
                auto* gas = Child<QComboBox>(calculator, "ComboBoxDesktopGasDataCalcGasName");
                gas->setCurrentIndex(gas->findText(QStringLiteral("Air")));
                ChooseUnit(calculator, "ComboBoxDesktopGasDataCalcViscosityUnits", "Centistokes");
                Child<QCheckBox>(calculator, "CheckBoxDesktopGasDataCalcUseRealDensity")
                    ->setChecked(real);
                Type(calculator, "EditDesktopGasDataCalcTemperatureValue", "20");
                Type(calculator, "EditDesktopGasDataCalcPressureValue", "5");
                Click(calculator, "ButtonDesktopGasDataCalcCalculate");
                EXPECT_NEAR(Child<QLabel>(calculator, "LabelDesktopGasDataCalcViscosityValue")
                                ->text()
                                .toDouble(),
                            2.558087, 1e-6);
                Click(calculator, "ButtonDesktopGasDataCalcSaveAsCurrentFluid");
            });
            Click(w, "ButtonCalculateGasData");
            EXPECT_EQ(Child<QComboBox>(w, "ComboBoxFluidPropertiesViscosityUnits")
                          ->currentText()
                          .toStdString(),
                      "Centistokes");
            EXPECT_NEAR(Text(w, "EditFluidPropertiesViscosity").toDouble(), 2.558087, 1e-6);
            EXPECT_NEAR(Text(w, "EditFluidPropertiesDensity").toDouble(), density, 1e-6);
            Click(w, "ButtonFluidPropertiesUseFluid");
        });
        ASSERT_EQ(c.Fluid.name, "Air");
        EXPECT_NEAR(FormGasDataCalculator->gGasDataCalcFluid.centistokes, 2.558087, 1e-6);
        EXPECT_NEAR(FormGasDataCalculator->gGasDataCalcFluid.centipoise, 0.0182802, 1e-12);
        EXPECT_NEAR(c.Fluid.centistokes, 2.558087, 1e-6);
        EXPECT_NEAR(QString::fromStdString(Panel(kind, "Label%1ViscosityValue")).toDouble(),
                    2.558087, 1e-6);
        EXPECT_EQ(Panel(kind, "Label%1ViscosityUnit"), "Centistokes");
    }
}

TEST_F(FluidsHandedBack, AGasDefinedAt7BarGaugeBringsItsPressureToThePanel) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    ASSERT_FALSE(c.Fluid.FluidIsGas);
    ASSERT_EQ(c.Pressure_bar_g, 0.0);
    Dialogs().AnswerUnscriptedWithDefaultButton(true); // the liquid-to-gas unit messages
    OpenFromPanel(kind, true, [&](QWidget* w) {
        // The file's air at 20 °C and 7 bar g (9.55 kg/m³).
        auto* grid = Child<QTableView>(w, "StringGridFluidDatabase");
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r) {
            if (Cell(w, r, 0) == QStringLiteral("Air") && Cell(w, r, 2) == "20.000000" &&
                Cell(w, r, 3) == QStringLiteral("7.000000")) {
                row = r;
            }
        }
        ASSERT_GE(row, 0);
        UseRow(w, row);
        EXPECT_EQ(Shown(w, "EditFluidPropertiesPressure"), "7.000000");
        Click(w, "ButtonFluidPropertiesUseFluid");
    });
    EXPECT_TRUE(Manager().gUseFluidUpdateStartPressure);
    EXPECT_EQ(c.Pressure_bar_g, 7.0);
    QLineEdit* pressure = Main().InputEdit(kind, AttributePressure);
    ASSERT_NE(pressure, nullptr);
    EXPECT_TRUE(pressure->isVisibleTo(&Main()));
    EXPECT_EQ(pressure->text().toStdString(), "7");
    EXPECT_EQ(Main().GetPressureUnitsComboBox(kind)->currentText().toStdString(), "bar g");
}

} // namespace
} // namespace qmk::test
