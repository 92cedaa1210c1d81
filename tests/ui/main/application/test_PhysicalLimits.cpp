// Values no fluid or line can have, on a program whose application object catches what a command
// did not: each window refuses them at entry with the field and its limit, and one that still
// arrives from a file ends in a message that says what is wrong, never in the application-level
// error dialog.
#include "qmkFluidManagerTestFixture.h"

#include "model/qmkClassFluidDataSet.h"
#include "model/qmkFluidDatabase.h"
#include "ui/main/qmkApplication.h"
#include "ui/windows/qmkFormOptions.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>

namespace qmk::test {
namespace {

const std::string CatchAll = "An application level error occured";

class PhysicalLimits : public FluidManagerFixture {
protected:
    static void MakeGas(TCalculation& c) {
        c.Fluid.SetToAir();
        c.Pressure_bar_g = 5;
        c.PressureLossUnit = unt_Bar_A;
    }
    void TearDown() override {
        for (const auto& dialog : Dialogs().Dialogs()) {
            EXPECT_EQ(dialog.Text.find(CatchAll), std::string::npos) << dialog.Text;
        }
        FluidManagerFixture::TearDown();
    }

    static void Choose(QWidget* window, const char* box, const char* text) {
        auto* combo = Child<QComboBox>(window, box);
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(text)));
        ASSERT_EQ(combo->currentText(), QString::fromUtf8(text));
    }
    void Calculate(TEnumCalculations kind) {
        QTest::mouseClick(Main().CalculationPanel(kind).CalculateButton, Qt::LeftButton);
    }
    // The program started again, as with a calculation file on its command line.
    void StartWith(const std::filesystem::path& file) {
        windows.reset();
        AfterLaunchMessages.clear();
        windows =
            std::make_unique<TProgramWindows>(QStringList{QString::fromStdString(file.string())});
        windows->FormMain().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows->FormMain()));
    }

    TempDir folder;
};

TEST_F(PhysicalLimits, EachWindowRefusesWhatNoFluidOrLineCanHave) {
    const TEnumCalculations kind = CalculationFindPressure;
    TCalculation& c = Calc(kind);
    TFluid before;
    before.CopyFluid(c.Fluid);

    // The fluid manager: -5 K is refused as it is left, and again by Save; no density or
    // viscosity of 0 is saved either.
    Dialogs().Answer(mrOk, "Please enter a valid temperature.\r\rThe temperature must be above "
                           "absolute zero (0 \xC2\xB0K).");
    Dialogs().Answer(mrOk, "Please enter a valid temperature.");
    Dialogs().Answer(mrOk, "Please enter a valid density.");
    Dialogs().Answer(mrOk, "Please enter a valid viscosity.");
    OpenFromPanel(kind, false, [&](QWidget* w) {
        UseRow(w, GridRow(w, "Water", "20.000000"));
        Choose(w, "ComboBoxFluidPropertiesTemperatureUnits", "\xC2\xB0K");
        Type(w, "EditFluidPropertiesTemperature", "-5");
        EXPECT_EQ(Text(w, "EditFluidPropertiesTemperature"), QString());
        Click(w, "ButtonFluidPropertiesUseFluid");
        EXPECT_TRUE(w->isVisible());
        Type(w, "EditFluidPropertiesTemperature", "293.15");
        Type(w, "EditFluidPropertiesDensity", "0");
        Click(w, "ButtonFluidPropertiesUseFluid");
        Type(w, "EditFluidPropertiesDensity", "998");
        Type(w, "EditFluidPropertiesViscosity", "0");
        Click(w, "ButtonFluidPropertiesUseFluid");
        EXPECT_TRUE(w->isVisible());
        Click(w, "ButtonCancel");
    });
    EXPECT_TRUE(c.Fluid.IsEqual(before));

    // A user fluid saved at -300 °C by an earlier version: shown, but not saved again.
    Dialogs().Answer(mrOk, "Please enter a valid temperature.\r\rThe temperature must be above "
                           "absolute zero (-273.15 \xC2\xB0"
                           "C).");
    TFluidDataRec cold;
    cold.Fluid.CopyFluid(before);
    cold.Fluid.name = "Cold water";
    cold.Fluid.degrees_K = -26.85;
    cold.Is_UserFluidData = true;
    FluidDatabase().GetFluidDataSet(FluidTypeLiquid).AddFluidDataRec(cold);
    OpenFromPanel(kind, false, [&](QWidget* w) {
        Choose(w, "ComboBoxFluidPropertiesTemperatureUnits",
               "\xC2\xB0"
               "C");
        UseRow(w, GridRow(w, "Cold water"));
        EXPECT_EQ(Text(w, "EditFluidPropertiesTemperature"), QStringLiteral("-300.000000"));
        Click(w, "ButtonFluidPropertiesUseFluid");
        Click(w, "ButtonCancel");
    });
    EXPECT_TRUE(c.Fluid.IsEqual(before));

    // The gas data calculator: no gas at absolute zero; nothing is calculated.
    Dialogs().Answer(mrOk, "Cannot calculate gas data for the given temperature and pressure "
                           "condition.\r\rThe temperature must be above absolute zero (0 "
                           "\xC2\xB0K).");
    ExpectModalWindow(QStringLiteral("Gas Data Calculator"), [&](QWidget* w) {
        Choose(w, "ComboBoxDesktopGasDataCalcTemperatureUnits", "\xC2\xB0K");
        Type(w, "EditDesktopGasDataCalcTemperatureValue", "0");
        Type(w, "EditDesktopGasDataCalcPressureValue", "1");
        Click(w, "ButtonDesktopGasDataCalcCalculate");
        EXPECT_FALSE(
            Child<QPushButton>(w, "ButtonDesktopGasDataCalcSaveAsCurrentFluid")->isEnabled());
        Click(w, "ButtonDesktopGasDataCalcCancel");
    });
    bool current = true;
    bool database = true;
    FormGasDataCalculator->OpenForm(current, database, 0xFFFAEBD7, UnitsSystemMetric);
    EXPECT_FALSE(current || database);

    // The options window: a line that passes nothing is no option.
    c.Fluid.SetToAir();
    c.GasMethodOfCalculation = WeymouthIsothermalFlowEquation;
    c.PipelineEfficiency = 0.9;
    Dialogs().Answer(mrOk, "Invalid Pipeline Efficiency.\r\rThe pipeline efficiency must be "
                           "greater than 0 and less than or equal to 1.0.");
    ExpectModalWindow(QStringLiteral("Options"), [&](QWidget* w) {
        Type(w, "EditDesktopMethodOfCalculationPipelineEfficiency", "0");
        Click(w, "ButtonOk");
        EXPECT_TRUE(w->isVisible());
        Click(w, "ButtonCancel");
    });
    FormOptions->OpenForm(c);
    EXPECT_FALSE(FormOptions->gSaved);
    EXPECT_EQ(c.PipelineEfficiency, 0.9);

    // Nor is a Z of 0, which every gas equation divides by.
    c.ZCompressibilityModel = CustomZModel;
    c.ZCompressibilityFactor = 0.95;
    Dialogs().Answer(mrOk, "Invalid Z Compressibility Factor.\r\rThe Z compressibility factor "
                           "must be greater than 0 and less than or equal to 1.9.");
    ExpectModalWindow(QStringLiteral("Options"), [&](QWidget* w) {
        Type(w, "EditDesktopMethodOfCalculationZCompressibilityFactor", "0");
        Click(w, "ButtonOk");
        EXPECT_TRUE(w->isVisible());
        Click(w, "ButtonCancel");
    });
    FormOptions->OpenForm(c);
    EXPECT_FALSE(FormOptions->gSaved);
    EXPECT_EQ(c.ZCompressibilityFactor, 0.95);
}

// A calculation file that holds what no window lets through (written by hand, or by a version
// that did not refuse it) loads, and Calculate names the value and its limit.
TEST_F(PhysicalLimits, AValueFromAFileEndsInAMessageThatNamesIt) {
    struct Case {
        const char* Name;
        std::function<void(TCalculation&)> Spoil;
        const char* Line;
    };
    const Case cases[] = {
        // The results' losses in a head of fluid cannot be shown without a density: the start
        // shows the line without them, and never resets every calculation instead.
        {"NoDensity", [](TCalculation& c) { c.Fluid.density_kgs_m3 = 0; },
         "The density of the fluid must be greater than zero."},
        {"NegativeDensity", [](TCalculation& c) { c.Fluid.density_kgs_m3 = -5; },
         "The density of the fluid must be greater than zero."},
        {"NoViscosity", [](TCalculation& c) { c.Fluid.centipoise = 0; },
         "The viscosity of the fluid must be greater than zero."},
        {"FluidBelowAbsoluteZero", [](TCalculation& c) { c.Fluid.degrees_K = -26.85; },
         "The temperature of the fluid must be above absolute zero (-273.15 \xC2\xB0"
         "C)."},
        {"FluidAtAbsoluteZeroPressure",
         [](TCalculation& c) {
             MakeGas(c);
             c.Fluid.pressure_bar_g = -1.01325;
         },
         "The pressure of the fluid must be above absolute zero (-1.01325 bar.g)."},
        {"NoEfficiency",
         [](TCalculation& c) {
             MakeGas(c);
             c.GasMethodOfCalculation = PanhandleAIsomthermalFlowEquation;
             c.PipelineEfficiency = 0;
         },
         "The pipeline efficiency must be greater than 0 and less than or equal to 1.0."},
        {"NoDrag",
         [](TCalculation& c) {
             MakeGas(c);
             c.GasMethodOfCalculation = AGAIsothermalFlowEquation;
             c.PipelineEfficiency = 0;
         },
         "The drag factor must be greater than 0 and less than or equal to 1.0."},
    };
    // The line the program starts with, whose pipe and fittings need no question.
    TCalculation start(CalculationFindPressure);
    start.Copy(Calc(CalculationFindPressure));
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        TCalculation c(CalculationFindPressure);
        c.Copy(start);
        test.Spoil(c);
        const std::filesystem::path file = folder / (std::string(test.Name) + ".qmkp");
        c.SaveToFile(file.string());

        // What the populate steps say of values they cannot show, and the gas options' own
        // notice, do not matter here.
        Dialogs().Clear();
        Dialogs().AnswerUnscriptedWithDefaultButton(true);
        StartWith(file);
        Dialogs().Answer(mrOk, std::string("The calculation cannot be made with these "
                                           "values.\r\r") +
                                   test.Line + "\r\rPlease verify the input values.");
        Calculate(CalculationFindPressure);
        EXPECT_FALSE(Calc(CalculationFindPressure).IsResultsMode);
        // The file's line is what the panel holds, not a calculation reset in its place.
        EXPECT_EQ(Calc(CalculationFindPressure).Fluid.density_kgs_m3, c.Fluid.density_kgs_m3);
        EXPECT_EQ(Calc(CalculationFindPressure).Fluid.degrees_K, c.Fluid.degrees_K);
        for (const auto& dialog : Dialogs().Dialogs()) {
            EXPECT_EQ(dialog.Text.find(CatchAll), std::string::npos) << dialog.Text;
            EXPECT_EQ(dialog.Text.find("reset to default values"), std::string::npos)
                << dialog.Text;
        }
    }
}

} // namespace
} // namespace qmk::test
