// Values no fluid or line can have, on a program whose application object catches what a command
// did not: each window refuses them at entry with the field and its limit, and one that still
// arrives from a file ends in a message that says what is wrong, never in the application-level
// error dialog.
#include "qmkFluidManagerTestFixture.h"

#include "foundation/qmkUtils.h"
#include "model/qmkClassFluidDataSet.h"
#include "model/qmkFluidDatabase.h"
#include "ui/main/qmkApplication.h"
#include "ui/windows/qmkFormOptions.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace qmk::test {
namespace {

const std::string CatchAll = "An application level error occured";

class PhysicalLimits : public FluidManagerFixture {
protected:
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
    // The program started again, as with a calculation file on its command line (none when
    // the path is empty).
    void StartWith(const std::filesystem::path& file) {
        windows.reset();
        AfterLaunchMessages.clear();
        QStringList arguments;
        if (!file.empty()) {
            arguments.append(QString::fromStdString(file.string()));
        }
        windows = std::make_unique<TProgramWindows>(arguments);
        windows->FormMain().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&windows->FormMain()));
        EXPECT_TRUE(AfterLaunchMessages.empty());
    }
    // Closes the main window as its close box does: the automatic saves are written.
    void Close() {
        Dialogs().Answer(mrYes, "Quit Quenmark?");
        EXPECT_TRUE(Main().close());
        Dialogs().Clear();
    }
    // The automatic-save folder's files with their contents.
    static std::map<std::string, std::string> AutoSaveFiles() {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(GetAutoSavePath())) {
            files[entry.path().filename().string()] = ReadFileText(entry.path());
        }
        return files;
    }
    static std::string Names(const std::map<std::string, std::string>& Files) {
        std::string names;
        for (const auto& [name, text] : Files) {
            names += name + " (" + std::to_string(text.size()) + " bytes) ";
        }
        return names;
    }
    // The program's own air calculation: air of the gas database used on Find Pressure's panel,
    // a flow typed and calculated, as File > Save keeps it.
    void MakeAirCalculation(TCalculation& air) {
        const TEnumCalculations kind = CalculationFindPressure;
        Dialogs().AnswerUnscriptedWithDefaultButton(true); // the liquid-to-gas unit messages
        OpenFromPanel(kind, true, [&](QWidget* w) {
            UseRow(w, GridRow(w, "Air", "20.000000"));
            Click(w, "ButtonFluidPropertiesUseFluid");
        });
        TypeInto(Main().InputEdit(kind, AttributeFlow), QStringLiteral("100"));
        Calculate(kind);
        EXPECT_TRUE(Calc(kind).IsResultsMode);
        EXPECT_TRUE(Calc(kind).Fluid.FluidIsGas);
        Dialogs().AnswerUnscriptedWithDefaultButton(false);
        Dialogs().Clear();
        air.Copy(Calc(kind));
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
    Dialogs().Answer(mrOk, "Please enter a valid temperature.\r\rThe temperature, -5 \xC2\xB0K, "
                           "must be above absolute zero (0 \xC2\xB0K) and less than or equal to "
                           "10000 \xC2\xB0K.");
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

    // Beyond what any fluid has, each value is refused by Save with the value and its bounds, in
    // the units the window shows; a viscosity typed in centistokes, at the density typed.
    struct TEntry {
        const char* Edit;
        const char* Text;
        const char* Message;
    };
    const TEntry entries[] = {
        {"EditFluidPropertiesPressure", "20000",
         "Please enter a valid pressure.\r\rThe pressure, 20000 bar.g, must be above absolute "
         "zero (-1.01325 bar.g) and less than or equal to 9998.98675 bar.g."},
        {"EditFluidPropertiesDensity", "30000",
         "Please enter a valid density.\r\rThe density, 30000 kg/m\xC2\xB3, must be greater than "
         "0 and less than or equal to 25000 kg/m\xC2\xB3."},
        {"EditFluidPropertiesViscosity", "999999",
         "Please enter a valid viscosity.\r\rThe viscosity, 999999 cSt, must be greater than 0 "
         "and less than or equal to 500000 cSt."},
    };
    OpenFromPanel(kind, false, [&](QWidget* w) {
        UseRow(w, GridRow(w, "Water", "20.000000"));
        // 999999 cSt at 998 kg/m³ is some 1e6 cP; at 20000 kg/m³ it is 2e7 cP. (An empty
        // viscosity takes the new unit without a conversion or its message.)
        Type(w, "EditFluidPropertiesViscosity", {});
        Choose(w, "ComboBoxFluidPropertiesViscosityUnits", "Centistokes");
        Type(w, "EditFluidPropertiesViscosity", QStringLiteral("1"));
        for (const TEntry& entry : entries) {
            SCOPED_TRACE(entry.Edit);
            const QString shown = Text(w, entry.Edit);
            Type(w, entry.Edit, QString::fromLatin1(entry.Text));
            if (std::string(entry.Edit) == "EditFluidPropertiesViscosity") {
                Type(w, "EditFluidPropertiesDensity", QStringLiteral("20000"));
            }
            Dialogs().Answer(mrOk, entry.Message);
            Click(w, "ButtonFluidPropertiesUseFluid");
            EXPECT_EQ(Dialogs().PendingAnswers(), 0u);
            EXPECT_TRUE(w->isVisible());
            Type(w, entry.Edit, shown);
        }
        Click(w, "ButtonCancel");
    });
    EXPECT_TRUE(c.Fluid.IsEqual(before));

    // A user fluid saved at -300 °C by an earlier version: shown, but not saved again.
    Dialogs().Answer(mrOk, "Please enter a valid temperature.\r\rThe temperature, -300 \xC2\xB0"
                           "C, must be above absolute zero (-273.15 \xC2\xB0"
                           "C) and less than or equal to 9726.85 \xC2\xB0"
                           "C.");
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

    // The gas data calculator: no gas at absolute zero or above the highest pressure of a
    // line; nothing is calculated.
    const std::string cannot = "Cannot calculate gas data for the given temperature and pressure "
                               "condition.\r\r";
    Dialogs().Answer(mrOk, cannot + "The temperature, 0 \xC2\xB0K, must be above absolute zero (0 "
                                    "\xC2\xB0K) and less than or equal to 10000 \xC2\xB0K.");
    Dialogs().Answer(mrOk, cannot + "The pressure, 20000 bar.g, must be above absolute zero "
                                    "(-1.01325 bar.g) and less than or equal to 9998.98675 bar.g.");
    ExpectModalWindow(QStringLiteral("Gas Data Calculator"), [&](QWidget* w) {
        Choose(w, "ComboBoxDesktopGasDataCalcTemperatureUnits", "\xC2\xB0K");
        Type(w, "EditDesktopGasDataCalcTemperatureValue", "0");
        Type(w, "EditDesktopGasDataCalcPressureValue", "1");
        Click(w, "ButtonDesktopGasDataCalcCalculate");
        Type(w, "EditDesktopGasDataCalcTemperatureValue", "293");
        Type(w, "EditDesktopGasDataCalcPressureValue", "20000");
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
    Dialogs().Answer(mrOk, "Invalid Pipeline Efficiency.\r\rThe pipeline efficiency, 0, must be "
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
    Dialogs().Answer(mrOk, "Invalid Z Compressibility Factor.\r\rThe Z compressibility factor, "
                           "0, must be greater than 0 and less than or equal to 1.9.");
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

// The values a calculation can hold that a physical limit bounds, each with the field and the
// bounds that Calculate names it by, in the units of a panel as the program leaves it (its
// metric units unless said).
struct TLimitedField {
    const char* Name;
    bool Gas; // on the air line, else on the panel's liquid line
    std::function<void(TCalculation&, double)> Set;
    const char* Field;
    const char* Bounds;
    TUnitsSystem System = UnitsSystemMetric;
};

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Tiny = 5e-324; // the smallest double above 0

const char* const CelsiusBounds = "must be above absolute zero (-273.15 \xC2\xB0"
                                  "C) and less than or equal to 9726.85 \xC2\xB0"
                                  "C.";
const char* const BarGaugeBounds = "must be above absolute zero (-1.01325 bar.g) and less than or "
                                   "equal to 9998.98675 bar.g.";

const TLimitedField FlowingTemperature = {"flowing temperature", true,
                                          [](TCalculation& c, double v) { c.Temperature_k = v; },
                                          "The flowing temperature", CelsiusBounds};
const TLimitedField FluidTemperature = {"fluid temperature", false,
                                        [](TCalculation& c, double v) { c.Fluid.degrees_K = v; },
                                        "The temperature of the fluid", CelsiusBounds};
// Pressures as absolute values: 0 is absolute zero.
const TLimitedField StartPressure = {
    "start pressure", true,
    [](TCalculation& c, double v) { c.Pressure_bar_g = v - c.AtmosphericPressure_bar_a; },
    "The pressure at the start of the pipe", BarGaugeBounds};
const TLimitedField LiquidStartPressure = {"liquid start pressure", false, StartPressure.Set,
                                           StartPressure.Field, BarGaugeBounds};
const TLimitedField GasPressure = {"gas pressure", true,
                                   [](TCalculation& c, double v) { c.Pressure_bar_g = v; },
                                   "The gas pressure", "must be less than or equal to 1000 bar.g."};
const TLimitedField FluidPressure = {
    "fluid pressure", true, [](TCalculation& c, double v) { c.Fluid.pressure_bar_g = v - 1.01325; },
    "The pressure of the fluid", BarGaugeBounds};
// In the pressure unit of an imperial line: each bound rounded to its own side.
const TLimitedField ImperialFluidPressure = {
    "imperial fluid pressure",
    true,
    FluidPressure.Set,
    FluidPressure.Field,
    "must be above absolute zero (-14.69595 psi.g) and less than or equal to 145023.047947 psi.g.",
    UnitsSystemImperial};
const TLimitedField Density = {
    "density", false, [](TCalculation& c, double v) { c.Fluid.density_kgs_m3 = v; },
    "The density of the fluid",
    "must be greater than 0 and less than or equal to 25000 kg/m\xC2\xB3."};
const TLimitedField GasDensity = {"gas density", true, Density.Set, Density.Field, Density.Bounds};
const TLimitedField Viscosity = {
    "viscosity", false, [](TCalculation& c, double v) { c.Fluid.centipoise = v; },
    "The viscosity of the fluid", "must be greater than 0 and less than or equal to 10000000 cP."};
const TLimitedField Efficiency = {"efficiency", true,
                                  [](TCalculation& c, double v) {
                                      c.GasMethodOfCalculation = PanhandleAIsomthermalFlowEquation;
                                      c.PipelineEfficiency = v;
                                  },
                                  "The pipeline efficiency",
                                  "must be greater than 0 and less than or equal to 1.0."};
const TLimitedField Drag = {"drag", true,
                            [](TCalculation& c, double v) {
                                c.GasMethodOfCalculation = AGAIsothermalFlowEquation;
                                c.PipelineEfficiency = v;
                            },
                            "The drag factor",
                            "must be greater than 0 and less than or equal to 1.0."};
const TLimitedField CustomZ = {"custom Z", true,
                               [](TCalculation& c, double v) {
                                   c.ZCompressibilityModel = CustomZModel;
                                   c.ZCompressibilityFactor = v;
                               },
                               "The Z compressibility factor",
                               "must be greater than 0 and less than or equal to 1.9."};
const TLimitedField Atmosphere = {
    "atmospheric pressure", true,
    [](TCalculation& c, double v) { c.AtmosphericPressure_bar_a = v; }, "The atmospheric pressure",
    "must be in the range 0.3 bar.a to 1.2 bar.a."};
const TLimitedField LiquidAtmosphere = {"liquid atmospheric pressure", false, Atmosphere.Set,
                                        Atmosphere.Field, Atmosphere.Bounds};

// The pipe's dimensions, in millimetres and metres, and in inches and feet.
const TLimitedField Roughness = {
    "roughness", false, [](TCalculation& c, double v) { c.Pipe.InnerRoughness_m = v; },
    "The internal roughness of the pipe", "must be in the range 0 mm to 1000 mm."};
const TLimitedField Diameter = {"diameter", false,
                                [](TCalculation& c, double v) { c.Pipe.InnerDiameter_m = v; },
                                "The internal diameter of the pipe",
                                "must be greater than 0 and less than or equal to 100000 mm."};
const TLimitedField Length = {
    "length", false, [](TCalculation& c, double v) { c.Pipe.Length_m = v; },
    "The length of the pipe", "must be greater than 0 and less than or equal to 16094582 m."};
const TLimitedField Elevation = {"elevation", false,
                                 [](TCalculation& c, double v) { c.ElevationChange_m = v; },
                                 "The elevation change", "must be in the range 0 m to 15000 m."};
const TLimitedField ImperialRoughness = {"imperial roughness",
                                         false,
                                         Roughness.Set,
                                         Roughness.Field,
                                         "must be in the range 0 inch to 39.370078 inch.",
                                         UnitsSystemImperial};
const TLimitedField ImperialDiameter = {
    "imperial diameter",
    false,
    Diameter.Set,
    Diameter.Field,
    "must be greater than 0 and less than or equal to 3937.007874 inch.",
    UnitsSystemImperial};
const TLimitedField ImperialLength = {
    "imperial length",
    false,
    Length.Set,
    Length.Field,
    "must be greater than 0 and less than or equal to 52803746.71916 ft.",
    UnitsSystemImperial};
const TLimitedField ImperialElevation = {"imperial elevation",
                                         false,
                                         Elevation.Set,
                                         Elevation.Field,
                                         "must be in the range 0 ft to 49212.598425 ft.",
                                         UnitsSystemImperial};

struct TLimitCase {
    const TLimitedField* Field;
    double Value;
    const char* Held;   // the value as Calculate names it
    bool Start = false; // also given to a start of the program
};

std::string CaseName(const TLimitCase& Case) {
    return std::string(Case.Field->Name) + " " + testing::PrintToString(Case.Value);
}

// The line of the message that names the field, the value it holds and its bounds.
std::string Line(const TLimitedField& Field, const std::string& Held) {
    return std::string(Field.Field) + ", " + Held + ", " + Field.Bounds;
}

const char* const Celsius = " \xC2\xB0"
                            "C";

// Every limited value of a fluid or a line: not a number, infinite either way, at and below its
// lower bound, the smallest double above 0, just past its upper bound, and 1e308.
const TLimitCase LimitCases[] = {
    {&FlowingTemperature, Inf, "INF"},
    {&FlowingTemperature, NaN, "NAN"},
    {&FlowingTemperature, -Inf, "-INF"},
    {&FlowingTemperature, 0,
     "-273.15 \xC2\xB0"
     "C"},
    {&FlowingTemperature, -5,
     "-278.15 \xC2\xB0"
     "C"},
    {&FlowingTemperature, Tiny,
     "-273.15 \xC2\xB0"
     "C"},
    {&FlowingTemperature, 10000.001,
     "9726.851 \xC2\xB0"
     "C"},
    {&FlowingTemperature, 1e308,
     "1e+308 \xC2\xB0"
     "C"},
    {&FluidTemperature, Inf, "INF"},
    {&FluidTemperature, NaN, "NAN"},
    {&FluidTemperature, -Inf, "-INF"},
    {&FluidTemperature, 0,
     "-273.15 \xC2\xB0"
     "C"},
    {&FluidTemperature, -26.85,
     "-300 \xC2\xB0"
     "C"},
    {&FluidTemperature, Tiny,
     "-273.15 \xC2\xB0"
     "C"},
    {&FluidTemperature, 10000.001,
     "9726.851 \xC2\xB0"
     "C"},
    {&FluidTemperature, 1e308,
     "1e+308 \xC2\xB0"
     "C"},
    {&StartPressure, Inf, "INF"},
    {&StartPressure, NaN, "NAN"},
    {&StartPressure, -Inf, "-INF"},
    {&StartPressure, 0, "-1.01325 bar.g"},
    {&StartPressure, -5, "-6.01325 bar.g"},
    {&StartPressure, Tiny, "-1.01325 bar.g"},
    {&StartPressure, 1e308, "1e+308 bar.g"},
    {&LiquidStartPressure, 0, "-1.01325 bar.g"},
    {&LiquidStartPressure, 10000.001, "9998.98775 bar.g"},
    {&GasPressure, 1000.001, "1000.001 bar.g"},
    {&FluidPressure, Inf, "INF"},
    {&FluidPressure, NaN, "NAN"},
    {&FluidPressure, 0, "-1.01325 bar.g"},
    {&FluidPressure, -5, "-6.01325 bar.g"},
    {&FluidPressure, Tiny, "-1.01325 bar.g"},
    {&FluidPressure, 10000.001, "9998.98775 bar.g"},
    {&FluidPressure, 1e308, "1e+308 bar.g"},
    {&ImperialFluidPressure, 10000.001, "145023.062451 psi.g"},
    {&ImperialFluidPressure, 0, "-14.69595 psi.g"},
    {&Density, Inf, "INF"},
    {&Density, NaN, "NAN", true},
    {&Density, -Inf, "-INF"},
    {&Density, 0, "0 kg/m\xC2\xB3"},
    {&Density, -5, "-5 kg/m\xC2\xB3"},
    {&Density, Tiny, "0 kg/m\xC2\xB3"},
    {&Density, 25000.001, "25000.001 kg/m\xC2\xB3"},
    {&Density, 1e308, "1e+308 kg/m\xC2\xB3"},
    {&GasDensity, 0, "0 kg/m\xC2\xB3"},
    {&GasDensity, Inf, "INF"},
    {&Viscosity, Inf, "INF"},
    {&Viscosity, NaN, "NAN"},
    {&Viscosity, 0, "0 cP"},
    {&Viscosity, -1, "-1 cP"},
    {&Viscosity, Tiny, "0 cP"},
    {&Viscosity, 1.0e7 + 1, "10000001 cP"},
    {&Viscosity, 1e308, "1e+308 cP"},
    {&Efficiency, Inf, "INF"},
    {&Efficiency, NaN, "NAN"},
    {&Efficiency, -Inf, "-INF"},
    {&Efficiency, 0, "0"},
    {&Efficiency, -0.5, "-0.5"},
    {&Efficiency, Tiny, "0"},
    {&Efficiency, 1.0000001, "1.000001"},
    {&Efficiency, 1e308, "1e+308"},
    {&Drag, 0, "0"},
    {&Drag, 1.5, "1.5"},
    {&CustomZ, Inf, "INF"},
    {&CustomZ, NaN, "NAN"},
    {&CustomZ, -Inf, "-INF"},
    {&CustomZ, 0, "0"},
    {&CustomZ, -1, "-1"},
    {&CustomZ, Tiny, "0"},
    {&CustomZ, 1.90001, "1.90001"},
    {&CustomZ, 2, "2"},
    {&CustomZ, 1e308, "1e+308"},
    {&Atmosphere, Inf, "INF"},
    {&Atmosphere, NaN, "NAN"},
    {&Atmosphere, -Inf, "-INF"},
    {&Atmosphere, 0, "0 bar.a"},
    {&Atmosphere, -1, "-1 bar.a"},
    {&Atmosphere, Tiny, "0 bar.a"},
    {&Atmosphere, 0.29999, "0.29999 bar.a"},
    {&Atmosphere, 1.20001, "1.20001 bar.a"},
    {&Atmosphere, 1e308, "1e+308 bar.a"},
    {&LiquidAtmosphere, 0, "0 bar.a"},
    {&LiquidAtmosphere, 1.20001, "1.20001 bar.a"},
};

// The pipe's roughness, diameter, length and elevation change, in both units systems: 1e308 m
// is beyond the largest double in millimetres, inches and feet, and is named in metres. (A
// length or diameter of 0 is one not entered yet, which the panel asks for.)
const TLimitCase PipeCases[] = {
    {&Roughness, Inf, "INF"},
    {&Roughness, NaN, "NAN"},
    {&Roughness, -Inf, "-INF"},
    {&Roughness, -1e-5, "-0.01 mm"},
    {&Roughness, 1.000001, "1000.001 mm"},
    {&Roughness, 1e308, "1e+308 m"},
    {&Roughness, -1e308, "-1e+308 m"},
    {&Diameter, Inf, "INF"},
    {&Diameter, NaN, "NAN"},
    {&Diameter, -Inf, "-INF"},
    {&Diameter, -0.1, "-100 mm"},
    {&Diameter, 100.001, "100001 mm"},
    {&Diameter, 1e308, "1e+308 m"},
    {&Length, Inf, "INF"},
    {&Length, NaN, "NAN"},
    {&Length, -Inf, "-INF"},
    {&Length, -5, "-5 m"},
    {&Length, 16094583, "16094583 m"},
    {&Length, 1e308, "1e+308 m"},
    {&Elevation, Inf, "INF"},
    {&Elevation, NaN, "NAN"},
    {&Elevation, -Inf, "-INF"},
    {&Elevation, -5, "-5 m"},
    {&Elevation, 15000.001, "15000.001 m"},
    {&Elevation, 1e308, "1e+308 m"},
    {&ImperialRoughness, NaN, "NAN"},
    {&ImperialRoughness, 1.1, "43.307087 inch"},
    {&ImperialRoughness, 1e308, "1e+308 m"},
    {&ImperialDiameter, Inf, "INF"},
    {&ImperialDiameter, 150, "5905.511811 inch"},
    {&ImperialDiameter, 1e308, "1e+308 m"},
    {&ImperialLength, NaN, "NAN"},
    {&ImperialLength, 2e7, "65616797.900263 ft"},
    {&ImperialLength, 1e308, "1e+308 m", true},
    {&ImperialElevation, -Inf, "-INF"},
    {&ImperialElevation, 20000, "65616.7979 ft"},
    {&ImperialElevation, 1e308, "1e+308 m"},
};

// A calculation file that holds what no window lets through (written by hand, or by a version
// that did not refuse it), opened in the running program as a later start hands it over, and
// shown as a start shows it, gives no message; Calculate names the value held and its limit, and
// nothing is solved with it. The case marked so is given to a start of the program as well.
class LimitFiles : public PhysicalLimits {
protected:
    void SetUp() override {
        PhysicalLimits::SetUp();
        MakeAirCalculation(air);
        Calc(CalculationFindPressure).UpdatedSinceLoad = false; // kept: no question at a load
        liquid.Copy(Calc(CalculationFindLength));               // the panel's liquid line
    }
    void ExpectNamedAtCalculate(const TLimitCase& Test) {
        SCOPED_TRACE(CaseName(Test));
        TCalculation c(CalculationFindPressure);
        c.Copy(Test.Field->Gas ? air : liquid);
        if (Test.Field->System != c.UnitsSystem) {
            c.UnitsSystem = Test.Field->System;
            c.SetAllUnitsForUnitsSystem();
        }
        Test.Field->Set(c, Test.Value);
        const std::filesystem::path file = folder / "line.qmkp";
        c.SaveToFile(file.string());

        Dialogs().Clear();
        if (Test.Start) {
            StartWith(file);
            EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
            ExpectNamed(Test, file);
        }
        Main().OpenFileFromAnotherStart(QString::fromStdString(file.string()));
        EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
        // Shown, results rows and all, as a start shows the calculations it loads.
        Main().PopulateFormCalculation(CalculationFindPressure);
        EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
        ExpectNamed(Test, file);
    }

    TCalculation air{CalculationFindPressure};
    TCalculation liquid{CalculationFindPressure};

private:
    // The file's line is what the panel holds, not a calculation reset in its place, and
    // Calculate names the value and its limit without a solve.
    void ExpectNamed(const TLimitCase& Test, const std::filesystem::path& File) {
        TCalculation& loaded = Calc(CalculationFindPressure);
        EXPECT_EQ(loaded.CurrentFilenameFullPath, File.string());
        EXPECT_EQ(loaded.Fluid.FluidIsGas, Test.Field->Gas);
        EXPECT_EQ(loaded.UnitsSystem, Test.Field->System);

        Dialogs().Answer(mrOk, std::string("The calculation cannot be made with these "
                                           "values.\r\r"));
        Calculate(CalculationFindPressure);
        EXPECT_EQ(Dialogs().Texts().size(), 1u);
        const std::string message = Dialogs().Texts().empty() ? "" : Dialogs().Texts().front();
        EXPECT_NE(message.find(Line(*Test.Field, Test.Held)), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with("\r\rPlease verify the input values.")) << message;
        EXPECT_FALSE(loaded.IsResultsMode);
        Dialogs().Clear();
    }
};

TEST_F(LimitFiles, AValueNoLineCanHaveIsNamedAtCalculateAndNeverSolved) {
    for (const TLimitCase& test : LimitCases) {
        ExpectNamedAtCalculate(test);
    }
}

// The same for the pipe's dimensions, which a file in imperial units once could not even show.
TEST_F(LimitFiles, APipeNoLineCanHaveIsNamedAtCalculateAndNeverSolved) {
    for (const TLimitCase& test : PipeCases) {
        ExpectNamedAtCalculate(test);
    }
    // The unknown of find diameter and find length is the solve's to set: whatever a file holds
    // there is shown without a word and never named.
    const struct {
        TEnumCalculations Kind;
        const TLimitedField* Field;
    } unknowns[] = {{CalculationFindDiameter, &Diameter}, {CalculationFindLength, &Length}};
    for (const auto& unknown : unknowns) {
        for (const double value : {NaN, Inf, 1e308}) {
            SCOPED_TRACE(std::string(unknown.Field->Name) + " " + testing::PrintToString(value));
            TCalculation c(unknown.Kind);
            c.Copy(Calc(unknown.Kind));
            unknown.Field->Set(c, value);
            const std::filesystem::path file =
                folder / (std::string("unknown") + CalculationFileExtensions[unknown.Kind]);
            c.SaveToFile(file.string());
            Dialogs().Clear();
            Main().OpenFileFromAnotherStart(QString::fromStdString(file.string()));
            Main().PopulateFormCalculation(unknown.Kind);
            EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
            EXPECT_EQ(Calc(unknown.Kind).CurrentFilenameFullPath, file.string());
            bool physical = false;
            std::string message;
            Calc(unknown.Kind).CheckPhysicalLimits(physical, message);
            EXPECT_TRUE(physical) << message;
        }
    }
}

// A start with such a file costs no other calculation its work, then or at the next start, and
// leaves every automatic save where it was. Each start with a file is the next start of the one
// before.
TEST_F(PhysicalLimits, AStartWithABadFileKeepsTheOtherCalculationsAndTheirSaves) {
    TCalculation air(CalculationFindPressure);
    MakeAirCalculation(air);
    const TLimitCase cases[] = {{&StartPressure, Inf, ""},
                                {&StartPressure, NaN, ""},
                                {&StartPressure, 0, ""},
                                {&FlowingTemperature, 0, ""}};
    // The work of this run, kept by its automatic saves.
    Dialogs().Clear();
    Calc(CalculationFindFlow).Pipe.Length_m = 4321;
    Calc(CalculationFindLength).Pipe.InnerDiameter_m = 0.4321;
    Close();
    for (const TLimitCase& test : cases) {
        SCOPED_TRACE(CaseName(test));
        TCalculation c(CalculationFindPressure);
        c.Copy(air);
        test.Field->Set(c, test.Value);
        const std::filesystem::path file = folder / "air.qmkp";
        c.SaveToFile(file.string());
        const auto saved = AutoSaveFiles();

        StartWith(file);
        EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
        EXPECT_EQ(Calc(CalculationFindFlow).Pipe.Length_m, 4321);
        EXPECT_EQ(Calc(CalculationFindLength).Pipe.InnerDiameter_m, 0.4321);
        const auto now = AutoSaveFiles();
        EXPECT_TRUE(now == saved) << Names(now) << "instead of " << Names(saved);
        Main().OpenFileFromAnotherStart(QString::fromStdString(file.string()));
        EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
        Close();
    }
    StartWith({});
    EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
    EXPECT_EQ(Calc(CalculationFindFlow).Pipe.Length_m, 4321);
    EXPECT_EQ(Calc(CalculationFindLength).Pipe.InnerDiameter_m, 0.4321);
    Close();
}

// A standard gas flow typed on a line whose flowing temperature no line can have cannot be
// converted: the message names the temperature and its limit, and the flow held stays.
TEST_F(PhysicalLimits, AFlowTypedOnALineNoFlowCanBeConvertedOnNamesTheValue) {
    TCalculation air(CalculationFindPressure);
    MakeAirCalculation(air);
    ASSERT_EQ(air.FlowRateType, GasFlow);
    TCalculation c(CalculationFindPressure);
    c.Copy(air);
    FlowingTemperature.Set(c, 0);
    const std::filesystem::path file = folder / "cold.qmkp";
    c.SaveToFile(file.string());
    StartWith(file);
    const double flow = Calc(CalculationFindPressure).Flow_SCMH;
    Dialogs().Answer(mrOk, std::string("The calculation cannot be made with these values.\r\r") +
                               Line(FlowingTemperature, std::string("-273.15") + Celsius));
    TypeInto(Main().InputEdit(CalculationFindPressure, AttributeFlow), QStringLiteral("250"));
    EXPECT_EQ(Dialogs().PendingAnswers(), 0u);
    EXPECT_EQ(Dialogs().Texts().size(), 1u);
    EXPECT_EQ(Calc(CalculationFindPressure).Flow_SCMH, flow);
}

// The options window is where an atmospheric pressure is mended: one that is no number (from a
// file) leaves its edit empty, OK asks for a value, and the value typed is taken.
TEST_F(PhysicalLimits, TheOptionsWindowMendsAnAtmosphereThatIsNoNumber) {
    for (const double atmosphere : {Inf, NaN, -Inf}) {
        SCOPED_TRACE(atmosphere);
        TCalculation& c = Calc(CalculationFindPressure);
        c.AtmosphericPressure_bar_a = atmosphere;
        c.AtmosphericPressureUnit = unt_Bar_A;
        Dialogs().Answer(mrOk, "Please enter a valid atmospheric pressure value.");
        ExpectModalWindow(QStringLiteral("Options"), [&](QWidget* w) {
            EXPECT_EQ(Text(w, "EditDesktopAtmosphericPressure"), QString());
            Click(w, "ButtonOk");
            EXPECT_TRUE(w->isVisible());
            // Shown in kPa a, the value typed stays the same pressure.
            Type(w, "EditDesktopAtmosphericPressure", QStringLiteral("0.95"));
            Child<QComboBox>(w, "ComboBoxDesktopAtmosphericPressureUnits")->setCurrentIndex(2);
            EXPECT_EQ(Text(w, "EditDesktopAtmosphericPressure"), QStringLiteral("95"));
            Click(w, "ButtonOk");
        });
        Main().GoToCalculation(CalculationFindPressure, true);
        Main().ShowOptions();
        EXPECT_EQ(Dialogs().PendingAnswers(), 0u);
        EXPECT_TRUE(FormOptions->gSaved);
        EXPECT_NEAR(c.AtmosphericPressure_bar_a, 0.95, 1e-12);
    }
}

} // namespace
} // namespace qmk::test
