// What OK in the gas options window hands back to a panel: the density and Z the panel shows,
// against figures worked out by hand, and the change mark that makes a load ask first, even
// when only the equation or the Z model changed.
#include "support/qmkUiTestFixture.h"
#include "ui/windows/qmkFormOptions.h"
#include "ui/windows/qmkMainWindowTestFixture.h"

#include "calculation/qmkClassCalculation.h"
#include "model/qmkFluidDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using qmk::test::MainWindowWithStoresFixture;

class OptionsHandedBack : public MainWindowWithStoresFixture {
protected:
    void SetUp() override {
        MainWindowWithStoresFixture::SetUp();
        options = std::make_unique<TFormOptions>(form.get());
        FormOptions = options.get();
    }
    void TearDown() override {
        FormOptions = nullptr;
        options.reset();
        MainWindowWithStoresFixture::TearDown();
    }

    // Air of the gas file, defined at 20 °C and 0 bar g (1.205 kg/m³), on the kind's panel at
    // 10 bar g under the general equation, an ideal gas and a standard atmosphere.
    void AirAt10BarGauge(TEnumCalculations Kind) {
        form->GoToCalculation(Kind, true);
        TCalculation& c = Calc(Kind);
        const TFluidDataSet& gases = FluidDatabase().GetFluidDataSet(FluidTypeGas);
        const int id = gases.FindEntryNameIDAndTemperaturePressure("Air", 293.15, 0, false);
        ASSERT_GT(id, 0);
        c.Fluid.CopyFluid(gases.GetFluidDataRec(id).Fluid);
        ASSERT_EQ(c.Fluid.density_kgs_m3, 1.205);
        form->CopyFluidConditionsToCalculation(Kind, c.Fluid, true, true);
        c.GasMethodOfCalculation = GeneralIsothermalFlowEquation;
        c.ZCompressibilityModel = IdealGasLawModel;
        c.SetZCompressibilityFactor(1.0);
        c.AtmosphericPressure_bar_a = 1.01325;
        c.DisplayGasOptionsWarning = false;
        c.PressureLossUnit = unt_Bar_A;
        c.ResultsPressureLossUnit = unt_Bar_A;
        c.SetFlowUnitForRateRateTypeAndUnitsSystem();
        form->PopulateFormCalculationInputs(Kind, true);
        qmk::test::TypeIntoEdit(form->InputEdit(Kind, AttributePressure), QStringLiteral("10"));
        ASSERT_EQ(c.Pressure_bar_g, 10.0);
    }
    // Presses the panel's Options button; Change acts in the window, then OK is pressed.
    void ChangeOptions(TEnumCalculations Kind, const std::function<void(TFormOptions&)>& Change) {
        ExpectModalWindow(QStringLiteral("Options"), [&](QWidget*) {
            Change(*options);
            options->findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        });
        QTest::mouseClick(form->CalculationPanel(Kind).OptionsButton, Qt::LeftButton);
        ASSERT_TRUE(options->gSaved);
    }
    std::string Shown(TEnumCalculations Kind, const char* Pattern) const {
        const auto* label = Control<QLabel>(Kind, Pattern);
        return label != nullptr ? label->text().toStdString() : "<none>";
    }

    std::unique_ptr<TFormOptions> options;
};

QComboBox* Combo(TFormOptions& Window, const char* Name) {
    return Window.findChild<QComboBox*>(QString::fromLatin1(Name));
}
QLineEdit* Edit(TFormOptions& Window, const char* Name) {
    return Window.findChild<QLineEdit*>(QString::fromLatin1(Name));
}

// The density at the start of the pipe is the fluid's, taken from its own pressure
// (0 bar g on a standard atmosphere, 1.01325 bar a) to the start's absolute pressure, over Z.
struct DensityCase {
    const char* Name;
    std::function<void(TFormOptions&)> Change;
    double Density_kg_m3;
    double Z;
};
const DensityCase DensityCases[] = {
    // 1.205 x (10 + 1.01325) / 1.01325 / 0.8 = 16.371782
    {"custom Z",
     [](TFormOptions& w) {
         Combo(w, "ComboBoxDesktopMethodOfCalculationZCompressibilityModel")
             ->setCurrentIndex(CustomZModel);
         Edit(w, "EditDesktopMethodOfCalculationZCompressibilityFactor")->setText("0.8");
     },
     16.371782, 0.8},
    // CNGA at 10 bar g = 145.0377 psig and 20 °C = 527.67 °R, with the air's relative density
    // 1.205 x 293.15 / 288.15 / 1.225 = 1.000742: Z = 1 / (1 + 145.0377 x 344400 x
    // 10^(1.785 x 1.000742) / 527.67^3.825) = 0.894465, and 1.205 x 11.01325 / 1.01325 / Z
    // = 14.642747
    {"CNGA",
     [](TFormOptions& w) {
         Combo(w, "ComboBoxDesktopMethodOfCalculationZCompressibilityModel")
             ->setCurrentIndex(CNGAModel);
     },
     14.642747, 0.894465},
    // 1.205 x (10 + 0.9) / 1.01325 = 12.962744: the start is 10 bar above the new atmosphere
    {"atmosphere",
     [](TFormOptions& w) { Edit(w, "EditDesktopAtmosphericPressure")->setText("0.9"); }, 12.962744,
     1.0},
};

TEST_F(OptionsHandedBack, OkShowsTheDensityAndZOfTheNewOptionsOnThePanel) {
    const TEnumCalculations kind = CalculationFindPressure;
    for (const DensityCase& test : DensityCases) {
        SCOPED_TRACE(test.Name);
        AirAt10BarGauge(kind);
        // Before: an ideal gas, 1.205 x 11.01325 / 1.01325 = 13.097425 kg/m³.
        EXPECT_NEAR(QString::fromStdString(Shown(kind, "Label%1DensityValue")).toDouble(),
                    13.097425, 1e-6);
        EXPECT_EQ(Shown(kind, "LabelDesktop%1ZCompressionFactor"), "Z = 1");
        ChangeOptions(kind, test.Change);
        EXPECT_NEAR(QString::fromStdString(Shown(kind, "Label%1DensityValue")).toDouble(),
                    test.Density_kg_m3, 1e-6);
        EXPECT_EQ(Shown(kind, "Label%1DensityUnit"), "kg/m³");
        const std::string z = Shown(kind, "LabelDesktop%1ZCompressionFactor");
        ASSERT_EQ(z.substr(0, 4), "Z = ");
        EXPECT_NEAR(QString::fromStdString(z.substr(4)).toDouble(), test.Z, 5e-5) << z;
        // The pressure the user typed stays as typed.
        EXPECT_EQ(form->InputEdit(kind, AttributePressure)->text().toStdString(), "10");
    }
}

// An option whose change raises none of the window's change flags but the save: the equation,
// or the Z model from an ideal gas to a custom Z of 1.
struct MarkCase {
    const char* Name;
    std::function<void(TFormOptions&)> Change;
};
const MarkCase MarkCases[] = {
    {"equation",
     [](TFormOptions& w) {
         Combo(w, "ComboBoxDesktopMethodOfCalculation")
             ->setCurrentIndex(WeymouthIsothermalFlowEquation);
     }},
    {"Z model",
     [](TFormOptions& w) {
         Combo(w, "ComboBoxDesktopMethodOfCalculationZCompressibilityModel")
             ->setCurrentIndex(CustomZModel);
     }},
};

TEST_F(OptionsHandedBack, AnEquationOrZModelChangedAloneMakesALoadAskFirst) {
    const TEnumCalculations kind = CalculationFindLength;
    for (const MarkCase& test : MarkCases) {
        SCOPED_TRACE(test.Name);
        AirAt10BarGauge(kind);
        Calc(kind).UpdatedSinceLoad = false; // as after a save
        ChangeOptions(kind, test.Change);
        EXPECT_FALSE(options->gZCompressibilityFactorChanged);
        EXPECT_FALSE(options->gAtmosphericPressureChanged);
        // Load asks before it would replace the changed calculation; No keeps it.
        Dialogs().Answer(mrNo, "Any changes to the existing calculation that have not been "
                               "saved will be lost.\r\rDo you wish to continue to load a new "
                               "calculation?");
        QTest::mouseClick(form->CalculationPanel(kind).LoadButton, Qt::LeftButton);
        EXPECT_EQ(Dialogs().PendingAnswers(), 0u);
        EXPECT_TRUE(Calc(kind).UpdatedSinceLoad);
    }
    EXPECT_EQ(Calc(kind).ZCompressibilityModel, CustomZModel);
}

} // namespace
