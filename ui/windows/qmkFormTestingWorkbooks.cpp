// The four test-result workbooks of one solved calculation.
//
// Every value is the calculation's text in results mode (the decimals of the settings), in the
// calculation's input unit and without its unit; the unit stands in row 2. The column titles are
// keys that runs are compared by, so they are written untranslated.
#include "ui/windows/qmkFormTesting.h"

#include <exception>
#include <utility>
#include <vector>

#include "calculation/qmkClassCalculation.h"
#include "calculation/qmkClassReport.h"
#include "foundation/qmkClassSettings.h"
#include "foundation/qmkGlobals.h"
#include "foundation/qmkUnitLists.h"
#include "foundation/qmkUnits.h"
#include "platform/workbook/qmkSheet.h"
#include "platform/workbook/qmkXlsWriter.h"
#include "platform/workbook/qmkXlsxWriter.h"

using qmk::platform::CellValue;
using qmk::platform::Sheet;

namespace {

constexpr const char* TestResultSheetName = "Quenmark - Results";
constexpr const char* NoFittingsText = "none";

// One column of a workbook: its title, its unit and its value.
struct TColumn {
    std::string Title;
    std::string Unit;
    CellValue Value;
};

std::string ResultsText(TEnumDecimals Kind, double Value) {
    return FormatFixedDecimals(GetDecimals(CalculationModeResults, Kind), Value);
}

bool IsGas(const TCalculation& c) {
    return c.Fluid.FluidIsGas;
}

// The fluid's reference temperature, pressure and density in the calculation's units.
std::string FluidTemperatureText(const TCalculation& c) {
    return ConvertValueToString(unt_degrees_K, c.TemperatureUnit,
                                GetDecimals(CalculationModeResults, DecimalsTemperature),
                                c.Fluid.degrees_K);
}

std::string FluidPressureText(const TCalculation& c) {
    return ResultsText(DecimalsPressure,
                       ConvertPressure(unt_Bar_G, c.PressureUnit, c.Fluid.pressure_bar_g,
                                       c.AtmosphericPressure_bar_a, c.Fluid.density_kgs_m3));
}

std::string FluidDensityText(const TCalculation& c) {
    return ConvertValueToString(unt_kg_m3, c.DensityUnit,
                                GetDecimals(CalculationModeResults, DecimalsDensity),
                                c.Fluid.density_kgs_m3);
}

// "Water (20.000000°C at 0.000000 bar.g, 998.000000 kg/m³)".
std::string FluidDescription(const TCalculation& c) {
    return c.Fluid.name + " (" + FluidTemperatureText(c) + GetUnitSymbol(c.TemperatureUnit) +
           " at " + FluidPressureText(c) + " " + GetUnitSymbol(c.PressureUnit) + ", " +
           FluidDensityText(c) + " " + GetUnitSymbol(c.DensityUnit) + ")";
}

std::string MaterialDescription(const TCalculation& c) {
    const std::string& size = c.UnitsSystem == UnitsSystemImperial
                                  ? c.Pipe.NominalDiameterImperialString
                                  : c.Pipe.NominalDiameterMetricString;
    return size + " " + c.Pipe.Material + " " + c.Pipe.ScheduleClass;
}

std::string FlowText(const TCalculation& c, TFlowType Type, TUnit Unit) {
    return c.GetFlowRateValueForAFlowRateTypeAndUnit(CalculationModeResults, Type, Unit, false);
}

bool HasFittings(const TCalculation& c) {
    return c.Pipe.FittingSet.FittingCount() > 0;
}

std::string KText(double K) {
    return ResultsText(DecimalsKValue, K);
}

// Row 1 the titles, row 2 the units, row 3 the values; empty texts leave their cell empty.
void WriteColumns(Sheet& sheet, const std::vector<TColumn>& Columns) {
    int column = 0;
    for (const TColumn& c : Columns) {
        ++column;
        sheet.SetCellText(1, column, c.Title);
        if (!c.Unit.empty()) {
            sheet.SetCellText(2, column, c.Unit);
        }
        if (const auto* text = std::get_if<std::string>(&c.Value); text && !text->empty()) {
            sheet.SetCellText(3, column, *text);
        } else if (const auto* number = std::get_if<double>(&c.Value)) {
            sheet.SetCellNumber(3, column, *number);
        }
    }
}

void WritePRWorkbook(const TCalculation& c, Sheet& sheet) {
    const std::string lossUnit = GetUnitSymbolWithoutSuffix(c.PressureLossUnit);
    const auto fittingLoss = [&c](TFittingPosition Position) {
        return HasFittings(c)
                   ? c.GetFittingAtPositionLossValue(CalculationModeResults, Position, false, false)
                   : std::string(NoFittingsText);
    };
    std::vector<TColumn> columns = {
        {"Fluid", "", FluidDescription(c)},
        {"Material", "", MaterialDescription(c)},
        {"Inner Diameter", GetUnitSymbol(c.InternalDiameterUnit),
         c.GetInternalDiameterValue(CalculationModeResults, false, false)},
        {"Length", GetUnitSymbol(c.LengthUnit),
         c.GetLengthValue(CalculationModeResults, false, false)},
        {"Mass Flow", GetUnitSymbol(c.MassFlowUnit), FlowText(c, MassFlow, c.MassFlowUnit)},
    };
    if (IsGas(c)) {
        const std::string volumeUnit = GetUnitSymbol(c.VolumeFlowUnit);
        const std::string densityUnit = GetUnitSymbol(c.DensityUnit);
        const std::string velocityUnit = GetUnitSymbol(c.VelocityUnit);
        columns.insert(
            columns.end(),
            {{"Gas Flow", GetUnitSymbol(c.GasFlowUnit), FlowText(c, GasFlow, c.GasFlowUnit)},
             {"Entry Compressed Flow", volumeUnit, FlowText(c, VolumeFlow, c.VolumeFlowUnit)},
             {"Entry Density", densityUnit, c.GetEntryDensityValue(CalculationModeResults, false)},
             {"Exit Compressed Flow", volumeUnit,
              c.GetExitFlowValueForAFlowRateTypeAndUnit(CalculationModeResults, VolumeFlow,
                                                        c.VolumeFlowUnit, false)},
             {"Exit Density", densityUnit, c.GetExitDensityValue(CalculationModeResults, false)},
             {"Entry Velocity", velocityUnit,
              c.GetGasEntryVelocityValue(CalculationModeResults, false)},
             {"Exit Velocity", velocityUnit,
              c.GetGasExitVelocityValue(CalculationModeResults, false)}});
    } else {
        // The velocity in the unit its column names (the velocity unit of the loss unit's
        // system), whatever unit the panel shows it in.
        const TUnit velocityUnit = c.GetFluidVelocityUnitForPressLossUnit();
        columns.insert(columns.end(),
                       {{"Vol Flow", GetUnitSymbol(c.VolumeFlowUnit),
                         FlowText(c, VolumeFlow, c.VolumeFlowUnit)},
                        {"Velocity", GetUnitSymbol(velocityUnit),
                         ResultsText(DecimalsVelocity,
                                     ConvertValue(unt_m_Sec, velocityUnit, c.Pipe.Velocity_ms))}});
    }
    columns.insert(
        columns.end(),
        {{"Friction Loss", lossUnit, c.GetFrictionLossValue(CalculationModeResults, false, false)},
         {"Entry Fitt. Loss", lossUnit, fittingLoss(EntryFitting)},
         {"Exit Fitt. Loss", lossUnit, fittingLoss(ExitFitting)},
         // In the same unit as the losses before it, so that the row adds up.
         {"dP Total Loss", lossUnit, c.GetPressureDropValue(CalculationModeResults, false, false)},
         {"dP Total Loss", GetUnitSymbolWithoutSuffix(c.PressureUnit),
          c.GetPressureLossValueInPressureUnits()}});
    WriteColumns(sheet, columns);
}

void WriteFRWorkbook(const TCalculation& c, Sheet& sheet) {
    static constexpr std::array<const char*, 13> Titles = {
        "Fitting Position", "Description",     "Imperial Size", "Metric Size",   "Database Ref",
        "K Value",          "Quantity",        "K Total",       "Entry K Total", "Exit K Total",
        "Entry Loss Total", "Exit Loss Total", "Total Loss"};
    for (std::size_t i = 0; i < Titles.size(); ++i) {
        sheet.SetCellText(1, static_cast<int>(i) + 1, Titles[i]);
    }
    const std::string lossUnit = GetUnitSymbolWithoutSuffix(c.PressureLossUnit);
    for (int column = 11; column <= 13; ++column) {
        sheet.SetCellText(2, column, lossUnit);
    }
    const TFittingSet& fittings = c.Pipe.FittingSet;
    if (!HasFittings(c)) {
        sheet.SetCellText(3, 1, "No Fittings");
        return;
    }
    for (int id = 1; id <= fittings.FittingCount(); ++id) {
        const TFitting& fitting = fittings.GetFitting(id);
        const int quantity = fittings.GetQuantity(id);
        const int row = id + 2;
        sheet.SetCellText(row, 1,
                          fittings.GetFittingPosition(id) == EntryFitting ? "Start of Pipe"
                                                                          : "End of Pipe");
        sheet.SetCellText(row, 2, fitting.Description);
        sheet.SetCellText(row, 3, fitting.ImperialDiameter);
        sheet.SetCellText(row, 4, fitting.MetricDiameter);
        sheet.SetCellText(row, 5, fitting.PartTypeStr);
        sheet.SetCellText(row, 6, KText(fitting.KValue));
        sheet.SetCellNumber(row, 7, quantity);
        sheet.SetCellText(row, 8, KText(quantity * fitting.KValue));
    }
    const int totals = fittings.FittingCount() + 3;
    sheet.SetCellText(totals, 9, KText(fittings.CalculateEntryFittingsKValue()));
    sheet.SetCellText(totals, 10, KText(fittings.CalculateExitFittingsKValue()));
    sheet.SetCellText(
        totals, 11,
        c.GetFittingAtPositionLossValue(CalculationModeEdit, EntryFitting, false, false));
    sheet.SetCellText(
        totals, 12,
        c.GetFittingAtPositionLossValue(CalculationModeEdit, ExitFitting, false, false));
    sheet.SetCellNumber(totals, 13, c.GetFittingsLossValue(false));
}

void WriteFAWorkbook(const TCalculation& c, Sheet& sheet) {
    std::vector<TColumn> columns = {
        {"Inner Roughness", GetUnitSymbol(c.InternalRoughnessUnit),
         c.GetInternalRoughnessValue(CalculationModeResults, false)},
        {"Inner Diameter", GetUnitSymbol(c.InternalDiameterUnit),
         c.GetInternalDiameterValue(CalculationModeResults, false, false)},
        {"Length", GetUnitSymbol(c.LengthUnit),
         c.GetLengthValue(CalculationModeResults, false, false)},
        {"Reynolds Number", "", c.GetReynoldsNumberValue()},
        {"Flow Type", "", c.Pipe.FlowType},
        {"Friction", "Factor", c.GetFrictionFactorValue(CalculationModeResults)},
    };
    if (IsGas(c)) {
        const TMethodOfCalculationCompressible method = c.GasMethodOfCalculation;
        const bool aga = method == AGAIsothermalFlowEquation;
        const bool efficiency = method == WeymouthIsothermalFlowEquation ||
                                method == PanhandleAIsomthermalFlowEquation ||
                                method == PanhandleBIsomthermalFlowEquation ||
                                method == IGTIsothermalFlowEquation;
        const std::string pipelineEfficiency =
            c.GetPipelineEfficiencyString(CalculationModeResults);
        columns.insert(
            columns.end(),
            {{"Efficiency", "Factor E", efficiency ? pipelineEfficiency : std::string()},
             {"Drag", "Factor D", aga ? pipelineEfficiency : std::string()},
             {"Transmission", "Factor F",
              aga ? c.GetTransmissionFactorValue(CalculationModeResults) : std::string()},
             {"Compressibility", "Factor Z",
              c.GetZCompressibilityFactorUsedString(CalculationModeResults)}});
    }
    const TFittingSet& fittings = c.Pipe.FittingSet;
    columns.insert(columns.end(), {{"Entry Fittings", "Total K Factor",
                                    HasFittings(c) ? KText(fittings.CalculateEntryFittingsKValue())
                                                   : std::string(NoFittingsText)},
                                   {"Exit Fittings", "Total K Factor",
                                    HasFittings(c) ? KText(fittings.CalculateExitFittingsKValue())
                                                   : std::string(NoFittingsText)}});
    WriteColumns(sheet, columns);
}

void WriteFLWorkbook(const TCalculation& c, Sheet& sheet) {
    const TFluid& fluid = c.Fluid;
    const int viscosityDecimals = GetDecimals(CalculationModeResults, DecimalsViscosity);
    std::vector<TColumn> columns = {
        {"Fluid Name", "", fluid.name},
        {"Chemical Formula", "",
         fluid.chemicalFormula.empty() ? std::string("blank") : fluid.chemicalFormula},
        {"Temperature", GetUnitSymbol(c.TemperatureUnit), FluidTemperatureText(c)},
        {"Pressure", GetUnitSymbol(c.PressureUnit), FluidPressureText(c)},
        {"Density", GetUnitSymbol(c.DensityUnit), FluidDensityText(c)},
        {"Centistokes", "", FormatViscosity(unt_CENTISTOKES, viscosityDecimals, fluid.centistokes)},
        {"Centipoise", "", FormatViscosity(unt_CENTIPOISE, viscosityDecimals, fluid.centipoise)},
    };
    const std::string vapourUnit = GetUnitSymbol(c.AtmosphericPressureUnit);
    if (IsGas(c)) {
        columns.insert(columns.end(),
                       {{"Vapour Pressure", vapourUnit, std::string("N/A")},
                        {"State", "", std::string("Gas")},
                        {"Specific Heat Ratio", "",
                         ResultsText(DecimalsSpecificHeatRatio, fluid.specificHeatRatio)}});
    } else {
        columns.insert(columns.end(), {{"Vapour Pressure", vapourUnit,
                                        c.GetFluidVapourPressureStringForUnit(
                                            CalculationModeResults, c.AtmosphericPressureUnit)},
                                       {"State", "", std::string("Liquid")}});
    }
    WriteColumns(sheet, columns);
}

// The sheet every workbook starts from: name, normal style, page set-up, properties.
Sheet NewTestResultSheet() {
    Sheet sheet;
    sheet.SetName(TestResultSheetName);
    qmk::platform::CellFormat normal = sheet.NormalStyle();
    normal.FontName = "Arial";
    normal.FontSize = 240;
    sheet.SetNormalStyle(normal);
    qmk::platform::PageSetup page = sheet.Page();
    page.Paper = qmk::platform::PaperSizeFromCode(Settings->ReportPaperSize);
    page.FooterCentre = ProgramWebAddress;
    sheet.SetPage(page);
    sheet.Properties().Author = ReportAuthor;
    sheet.Properties().Company = ReportCompany;
    return sheet;
}

bool IsExcel2003() {
    return Settings->ExcelFileFormat == v2003;
}

} // namespace

std::string GetTestResultWorkbookFilename(const std::string& Filename, TTestResultWorkbook Book) {
    const std::size_t dot = Filename.rfind('.');
    const std::string stem = dot == std::string::npos ? Filename : Filename.substr(0, dot);
    return stem + "." + TestResultWorkbookCodes.at(Book) + (IsExcel2003() ? ".xls" : ".xlsx");
}

bool SaveTestResultWorkbook(TTestResultWorkbook Book, const TCalculation& TheCalculation,
                            const std::string& File) {
    try {
        Sheet sheet = NewTestResultSheet();
        switch (Book) {
        case TestResultWorkbookPR:
            WritePRWorkbook(TheCalculation, sheet);
            break;
        case TestResultWorkbookFR:
            WriteFRWorkbook(TheCalculation, sheet);
            break;
        case TestResultWorkbookFA:
            WriteFAWorkbook(TheCalculation, sheet);
            break;
        case TestResultWorkbookFL:
            WriteFLWorkbook(TheCalculation, sheet);
            break;
        }
        return (IsExcel2003() ? qmk::platform::SaveSheetAsXls(sheet, File)
                              : qmk::platform::SaveSheetAsXlsx(sheet, File))
            .Success;
    } catch (const std::exception&) {
        return false; // a value that cannot be converted: the workbook is not written
    }
}
