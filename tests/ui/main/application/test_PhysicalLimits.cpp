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
    Dialogs().Answer(mrOk, "Please enter a valid temperature.\r\rThe temperature must be above "
                           "absolute zero (0 \xC2\xB0K) and less than or equal to 10000 "
                           "\xC2\xB0K.");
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

    // Beyond what any fluid has, each value is refused by Save with its bounds, in the units
    // the window shows; a viscosity typed in centistokes is held to the bound in centipoise.
    struct TEntry {
        const char* Edit;
        const char* Text;
        const char* Message;
    };
    const TEntry entries[] = {
        {"EditFluidPropertiesPressure", "20000",
         "Please enter a valid pressure.\r\rThe pressure must be above absolute zero (-1.01325 "
         "bar.g) and less than or equal to 9998.98675 bar.g."},
        {"EditFluidPropertiesDensity", "30000",
         "Please enter a valid density.\r\rThe density must be greater than 0 and less than or "
         "equal to 25000 kg/m\xC2\xB3."},
        {"EditFluidPropertiesViscosity", "999999",
         "Please enter a valid viscosity.\r\rThe viscosity must be greater than 0 and less than "
         "or equal to 10000000 cP."},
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
    Dialogs().Answer(mrOk, "Please enter a valid temperature.\r\rThe temperature must be above "
                           "absolute zero (-273.15 \xC2\xB0"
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
    Dialogs().Answer(mrOk, cannot + "The temperature must be above absolute zero (0 \xC2\xB0K) and "
                                    "less than or equal to 10000 \xC2\xB0K.");
    Dialogs().Answer(mrOk, cannot + "The pressure must be above absolute zero (-1.01325 bar.g) and "
                                    "less than or equal to 9998.98675 bar.g.");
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

// The values a calculation can hold that a physical limit bounds, each with the sentence that
// Calculate names it by, in the units of a panel as the program leaves it.
struct TLimitedField {
    const char* Name;
    bool Gas; // on the air line, else on the panel's liquid line
    std::function<void(TCalculation&, double)> Set;
    const char* Line;
};

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Tiny = 5e-324; // the smallest double above 0

const TLimitedField FlowingTemperature = {
    "flowing temperature", true, [](TCalculation& c, double v) { c.Temperature_k = v; },
    "The flowing temperature must be above absolute zero (-273.15 \xC2\xB0"
    "C) and less than or equal to 9726.85 \xC2\xB0"
    "C."};
const TLimitedField FluidTemperature = {
    "fluid temperature", false, [](TCalculation& c, double v) { c.Fluid.degrees_K = v; },
    "The temperature of the fluid must be above absolute zero (-273.15 \xC2\xB0"
    "C) and less than or equal to 9726.85 \xC2\xB0"
    "C."};
// Pressures as absolute values: 0 is absolute zero.
const TLimitedField StartPressure = {
    "start pressure", true,
    [](TCalculation& c, double v) { c.Pressure_bar_g = v - c.AtmosphericPressure_bar_a; },
    "The pressure at the start of the pipe must be above absolute zero (-1.01325 bar.g) and less "
    "than or equal to 9998.98675 bar.g."};
const TLimitedField LiquidStartPressure = {
    "liquid start pressure", false,
    [](TCalculation& c, double v) { c.Pressure_bar_g = v - c.AtmosphericPressure_bar_a; },
    StartPressure.Line};
const TLimitedField GasPressure = {"gas pressure", true,
                                   [](TCalculation& c, double v) { c.Pressure_bar_g = v; },
                                   "The gas pressure must be less than or equal to 1000 bar.g."};
const TLimitedField FluidPressure = {
    "fluid pressure", true, [](TCalculation& c, double v) { c.Fluid.pressure_bar_g = v - 1.01325; },
    "The pressure of the fluid must be above absolute zero (-1.01325 bar.g) and less than or "
    "equal to 9998.98675 bar.g."};
const TLimitedField Density = {"density", false,
                               [](TCalculation& c, double v) { c.Fluid.density_kgs_m3 = v; },
                               "The density of the fluid must be greater than 0 and less than or "
                               "equal to 25000 kg/m\xC2\xB3."};
const TLimitedField GasDensity = {"gas density", true, Density.Set, Density.Line};
const TLimitedField Viscosity = {
    "viscosity", false, [](TCalculation& c, double v) { c.Fluid.centipoise = v; },
    "The viscosity of the fluid must be greater than 0 and less than or equal to 10000000 cP."};
const TLimitedField Efficiency = {
    "efficiency", true,
    [](TCalculation& c, double v) {
        c.GasMethodOfCalculation = PanhandleAIsomthermalFlowEquation;
        c.PipelineEfficiency = v;
    },
    "The pipeline efficiency must be greater than 0 and less than or equal to 1.0."};
const TLimitedField Drag = {
    "drag", true,
    [](TCalculation& c, double v) {
        c.GasMethodOfCalculation = AGAIsothermalFlowEquation;
        c.PipelineEfficiency = v;
    },
    "The drag factor must be greater than 0 and less than or equal to 1.0."};
const TLimitedField CustomZ = {
    "custom Z", true,
    [](TCalculation& c, double v) {
        c.ZCompressibilityModel = CustomZModel;
        c.ZCompressibilityFactor = v;
    },
    "The Z compressibility factor must be greater than 0 and less than or equal to 1.9."};
const TLimitedField Atmosphere = {
    "atmospheric pressure", true,
    [](TCalculation& c, double v) { c.AtmosphericPressure_bar_a = v; },
    "The atmospheric pressure must be in the range 0.3 bar.a to 1.2 bar.a."};
const TLimitedField LiquidAtmosphere = {"liquid atmospheric pressure", false, Atmosphere.Set,
                                        Atmosphere.Line};

struct TLimitCase {
    const TLimitedField* Field;
    double Value;
};

// Every limited value: not a number, infinite either way, at and below its lower bound, the
// smallest double above 0, just past its upper bound, and 1e308.
const TLimitCase LimitCases[] = {
    {&FlowingTemperature, Inf},
    {&FlowingTemperature, NaN},
    {&FlowingTemperature, -Inf},
    {&FlowingTemperature, 0},
    {&FlowingTemperature, -5},
    {&FlowingTemperature, Tiny},
    {&FlowingTemperature, 10000.001},
    {&FlowingTemperature, 1e308},
    {&FluidTemperature, Inf},
    {&FluidTemperature, NaN},
    {&FluidTemperature, -Inf},
    {&FluidTemperature, 0},
    {&FluidTemperature, -26.85},
    {&FluidTemperature, Tiny},
    {&FluidTemperature, 10000.001},
    {&FluidTemperature, 1e308},
    {&StartPressure, Inf},
    {&StartPressure, NaN},
    {&StartPressure, -Inf},
    {&StartPressure, 0},
    {&StartPressure, -5},
    {&StartPressure, Tiny},
    {&StartPressure, 1e308},
    {&LiquidStartPressure, 0},
    {&LiquidStartPressure, 10000.001},
    {&GasPressure, 1000.001},
    {&FluidPressure, Inf},
    {&FluidPressure, NaN},
    {&FluidPressure, 0},
    {&FluidPressure, -5},
    {&FluidPressure, Tiny},
    {&FluidPressure, 10000.001},
    {&FluidPressure, 1e308},
    {&Density, Inf},
    {&Density, NaN},
    {&Density, -Inf},
    {&Density, 0},
    {&Density, -5},
    {&Density, Tiny},
    {&Density, 25000.001},
    {&Density, 1e308},
    {&GasDensity, 0},
    {&GasDensity, Inf},
    {&Viscosity, Inf},
    {&Viscosity, NaN},
    {&Viscosity, 0},
    {&Viscosity, -1},
    {&Viscosity, Tiny},
    {&Viscosity, 1.0e7 + 1},
    {&Viscosity, 1e308},
    {&Efficiency, Inf},
    {&Efficiency, NaN},
    {&Efficiency, -Inf},
    {&Efficiency, 0},
    {&Efficiency, -0.5},
    {&Efficiency, Tiny},
    {&Efficiency, 1.0000001},
    {&Efficiency, 1e308},
    {&Drag, 0},
    {&Drag, 1.5},
    {&CustomZ, Inf},
    {&CustomZ, NaN},
    {&CustomZ, -Inf},
    {&CustomZ, 0},
    {&CustomZ, -1},
    {&CustomZ, Tiny},
    {&CustomZ, 1.90001},
    {&CustomZ, 2},
    {&CustomZ, 1e308},
    {&Atmosphere, Inf},
    {&Atmosphere, NaN},
    {&Atmosphere, -Inf},
    {&Atmosphere, 0},
    {&Atmosphere, -1},
    {&Atmosphere, Tiny},
    {&Atmosphere, 0.29999},
    {&Atmosphere, 1.20001},
    {&Atmosphere, 1e308},
    {&LiquidAtmosphere, 0},
    {&LiquidAtmosphere, 1.20001},
};

std::string CaseName(const TLimitCase& Case) {
    return std::string(Case.Field->Name) + " " + std::to_string(Case.Value);
}

// A calculation file that holds what no window lets through (written by hand, or by a version
// that did not refuse it) loads at the start and in the running program without a message and
// without touching another calculation; Calculate names the value and its limit, and nothing is
// solved with it.
TEST_F(PhysicalLimits, AValueNoLineCanHaveIsNamedAtCalculateAndNeverSolved) {
    TCalculation air(CalculationFindPressure);
    MakeAirCalculation(air);
    TCalculation liquid(CalculationFindPressure);
    liquid.Copy(Calc(CalculationFindLength)); // the panel's liquid line, as it starts
    for (const TLimitCase& test : LimitCases) {
        SCOPED_TRACE(CaseName(test));
        TCalculation c(CalculationFindPressure);
        c.Copy(test.Field->Gas ? air : liquid);
        test.Field->Set(c, test.Value);
        const std::filesystem::path file = folder / "line.qmkp";
        c.SaveToFile(file.string());

        Dialogs().Clear();
        StartWith(file);
        EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
        // The file's line is what the panel holds, not a calculation reset in its place.
        TCalculation& loaded = Calc(CalculationFindPressure);
        EXPECT_EQ(loaded.CurrentFilenameFullPath, file.string());
        EXPECT_EQ(loaded.Fluid.FluidIsGas, test.Field->Gas);

        Dialogs().Answer(mrOk, std::string("The calculation cannot be made with these "
                                           "values.\r\r"));
        Calculate(CalculationFindPressure);
        EXPECT_EQ(Dialogs().Texts().size(), 1u);
        const std::string message = Dialogs().Texts().empty() ? "" : Dialogs().Texts().front();
        EXPECT_NE(message.find(test.Field->Line), std::string::npos) << message;
        EXPECT_TRUE(message.ends_with("\r\rPlease verify the input values.")) << message;
        EXPECT_FALSE(loaded.IsResultsMode);

        // Opened again in the running program, as a second start with it does.
        Dialogs().Clear();
        Main().OpenFileFromAnotherStart(QString::fromStdString(file.string()));
        EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
        EXPECT_EQ(Calc(CalculationFindPressure).CurrentFilenameFullPath, file.string());
    }
}

// A start with such a file costs no other calculation its work, then or at the next start, and
// leaves every automatic save where it was.
TEST_F(PhysicalLimits, AStartWithABadFileKeepsTheOtherCalculationsAndTheirSaves) {
    TCalculation air(CalculationFindPressure);
    MakeAirCalculation(air);
    const TLimitCase cases[] = {{&StartPressure, Inf},
                                {&StartPressure, NaN},
                                {&StartPressure, 0},
                                {&FlowingTemperature, 0}};
    for (const TLimitCase& test : cases) {
        SCOPED_TRACE(CaseName(test));
        TCalculation c(CalculationFindPressure);
        c.Copy(air);
        test.Field->Set(c, test.Value);
        const std::filesystem::path file = folder / "air.qmkp";
        c.SaveToFile(file.string());

        // The work of the last run, kept by its automatic saves.
        Dialogs().Clear();
        StartWith({});
        Calc(CalculationFindFlow).Pipe.Length_m = 4321;
        Calc(CalculationFindLength).Pipe.InnerDiameter_m = 0.4321;
        Close();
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

        StartWith({});
        EXPECT_TRUE(Dialogs().Texts().empty()) << Dialogs().Texts().front();
        EXPECT_EQ(Calc(CalculationFindFlow).Pipe.Length_m, 4321);
        EXPECT_EQ(Calc(CalculationFindLength).Pipe.InnerDiameter_m, 0.4321);
        Close();
    }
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
                               FlowingTemperature.Line);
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
