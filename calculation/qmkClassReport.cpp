/*
 * Builds a one-sheet workbook report of a pipe-flow calculation and saves it as an .xls or .xlsx
 * workbook or as a PDF. GenerateReport calls BuildReportSheet, which points the members sheet_,
 * calculation_ and sizes_ at a local Sheet, the caller's calculation and a font-size table, then
 * runs SetupPage and WriteReportBody. A scope guard clears sheet_, calculation_ and the logo copy
 * on every exit. The body writes rows top to bottom in this order: logo, title, inputs, results,
 * and last the quantity the calculation kind solves for. Each row writer first advances the shared
 * row counter, then shapes cells through FormatCell. The tabulated setting chooses between three
 * columns (a numeric value and a separate unit) and two columns (preformatted text with the unit
 * in it).
 */
#include "calculation/qmkClassReport.h"

#include <charconv>
#include <cmath>

#include "calculation/qmkClassCalculation.h"
#include "foundation/qmkTranslate.h"
#include "foundation/qmkUiTables.h"
#include "foundation/qmkUnitLists.h"
#include "platform/qmkImageProvider.h"
#include "platform/qmkLocale.h"
#include "platform/workbook/qmkPdfExport.h"
#include "platform/workbook/qmkXlsWriter.h"
#include "platform/workbook/qmkXlsxWriter.h"

using qmk::platform::BorderStyle;
using qmk::platform::CellFormat;
using qmk::platform::HorizontalAlignment;
using qmk::platform::ImageAnchor;
using qmk::platform::Sheet;
using qmk::platform::VerticalAlignment;

namespace {

// Any format outside v2003..v2019 falls back to v2016, so an out-of-range stored value still picks
// a file type. Saving and the filename both go through this, so they agree on .xls versus .xlsx.
TExcelFileFormat KnownExcelFileFormat(TExcelFileFormat Format) {
    return Format >= v2003 && Format <= v2019 ? Format : v2016;
}

// Mass and gas flows have their own decimal kinds; every other type, volume flow among them, uses
// the flow-rate decimals.
TEnumDecimals FlowDecimals(TFlowType FlowType) {
    switch (FlowType) {
    case MassFlow:
        return DecimalsMassFlow;
    case GasFlow:
        return DecimalsGasFlow;
    default:
        return DecimalsFlowRate;
    }
}

// Decimals of a kind in results mode; every result row and most tabulated input rows take their
// decimals from here.
int ResultsDecimals(TEnumDecimals Kind) {
    return GetDecimals(CalculationModeResults, Kind);
}

// 24 characters hold any long long with its sign, which needs at most 20. The returned text is the
// characters to_chars wrote.
std::string IntegerText(long long Value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, Value);
    return std::string(digits, end);
}

// Value zero-padded to Width digits.
std::string Padded(int Value, std::size_t Width) {
    // Zeros are added only up to Width: Padded(7, 2) gives "07", and Padded(123, 2) gives "123"
    // uncut.
    const std::string text = IntegerText(Value);
    return std::string(Width > text.size() ? Width - text.size() : 0, '0') + text;
}

// A report shows numbers only: a value that is not finite refuses the report, before anything is
// written, with the row it belongs to.
void RequireFinite(const std::string& Label, double Value) {
    // NaN and both infinities are refused alike; the message names the row's label.
    if (!std::isfinite(Value)) {
        throw qmk::platform::EWorkbookError("The value of \"" + Label +
                                            "\" is not a finite number");
    }
}

// The number format that prints a value as the results write it (FormatResultDecimals): with
// the decimals of its kind, or with as many more as its first digits need where those would
// print a value that is not zero as zero; in the exponent form of "General" where the results
// write one.
std::string ResultNumberFormat(int Decimals, double Value) {
    // The format is derived from the text the results would print. If that text has an exponent,
    // "General" is used so the cell prints one too.
    const std::string text = FormatResultDecimals(Decimals, Value);
    if (text.find_first_of("eE") != std::string::npos) {
        return "General";
    }
    // The locale's decimal separator is searched so the digit count matches the printed text. For
    // example, with '.' as separator and text "0.00012", five digits follow it and the format is
    // "0.00000". A text with no separator gives "0".
    const std::size_t point = text.find(qmk::platform::DecimalSeparator());
    return TReport::GetNumberFormat(
        point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1));
}

} // namespace

// The scale is a 1-based index into ReportSizes; 0, a negative value or anything past the table's
// end uses ReportDefaultFontSizeScale instead.
const TReportSizes& GetReportSizes(int FontSizeScale) {
    if (FontSizeScale < 1 || FontSizeScale > static_cast<int>(ReportSizes.size())) {
        FontSizeScale = ReportDefaultFontSizeScale;
    }
    return ReportSizes[static_cast<std::size_t>(FontSizeScale - 1)];
}

// For example, 3 gives "0.000"; zero or negative decimals give the integer format "0".
std::string TReport::GetNumberFormat(int Decimals) {
    return Decimals <= 0 ? std::string("0") : "0." + std::string(Decimals, '0');
}

// ---- Output ------------------------------------------------------------------------------------

void TReport::GenerateReport(TReportTypeEnum TheReportType, const TReportOptions& TheReportOptions,
                             const TCalculation& TheCalculation, const TReportBitmap& TheLogoBitmap,
                             const std::string& FilenameFullPath, bool& Result) {
    // Result stays false if building the sheet throws, for instance on a non-finite value, or if
    // the save fails.
    Result = false;
    // The same sheet is built for every output; only the PDF branch fills title and subject below.
    Sheet sheet = BuildReportSheet(TheCalculation, TheLogoBitmap);
    if (TheReportType == ReportTypeExcel) {
        // The 2003 format is the binary .xls workbook; every format from 2007 on is the same
        // .xlsx package, the format naming only the file type (GetFilenameRecord).
        const bool binary = KnownExcelFileFormat(TheReportOptions.TheExcelFileFormat) == v2003;
        // Result takes the Success flag of whichever save ran; no exception is used for a failed
        // save here.
        Result = (binary ? qmk::platform::SaveSheetAsXls(sheet, FilenameFullPath)
                         : qmk::platform::SaveSheetAsXlsx(sheet, FilenameFullPath))
                     .Success;
        return;
    }
    // The PDF title and subject use the translated calculation name followed by "Calculation",
    // whereas the sheet name set in SetupPage is untranslated.
    const std::string name = Translate(CalculationNames.at(TheCalculation.CalculationName)) + " " +
                             Translate("Calculation");
    qmk::platform::DocumentProperties& properties = sheet.Properties();
    properties.Title = "Quenmark - " + name;
    properties.Author = ReportAuthor;
    properties.Subject = name;
    properties.Creator = ReportCompany;
    Result = qmk::platform::SaveSheetAsPdf(sheet, FilenameFullPath).Success;
}

Sheet TReport::BuildReportSheet(const TCalculation& TheCalculation,
                                const TReportBitmap& TheLogoBitmap) {
    // These pointers refer to the local sheet and to the caller's calculation, so they are valid
    // only while this call runs; every row writer dereferences them.
    Sheet sheet;
    sheet_ = &sheet;
    calculation_ = &TheCalculation;
    sizes_ = &GetReportSizes(Settings->ReportFontSizeScale);
    qmkLogoBitmap = TheLogoBitmap;
    // The guard runs on normal return and on an exception alike, so no pointer to the finished
    // local sheet or to the calculation outlives the call. sizes_ is not reset.
    struct Reset {
        TReport& report;
        ~Reset() {
            report.sheet_ = nullptr;
            report.calculation_ = nullptr;
            report.qmkLogoBitmap.clear();
        }
    } reset{*this};
    // Page and normal style are set before any row is written. WriteReportBody then sets the
    // columns and writes all rows.
    SetupPage();
    WriteReportBody();
    return sheet;
}

TFilenameRecord TReport::GetFilenameRecord(TEnumCalculations TheCalculation,
                                           TExcelFileFormat TheExcelFileFormat) const {
    // Uses the current time; the overload below takes the time as a parameter, so a fixed time
    // gives a repeatable name.
    return GetFilenameRecord(TheCalculation, TheExcelFileFormat, std::time(nullptr));
}

TFilenameRecord TReport::GetFilenameRecord(TEnumCalculations TheCalculation,
                                           TExcelFileFormat TheExcelFileFormat,
                                           std::time_t Now) const {
    const TExcelFileFormat format = KnownExcelFileFormat(TheExcelFileFormat);
    std::tm local{};
    ::localtime_r(&Now, &local);
    TFilenameRecord record;
    record.Description = std::string("Quenmark ") + Translate("Report") + " - " +
                         ExcelFileFormatNames[static_cast<std::size_t>(format)];
    record.FileExt = format == v2003 ? ".xls" : ".xlsx";
    record.Filter = "(*" + record.FileExt + ")|*";
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1; for example, tm_mon 0
    // becomes "01". Fixed-width fields make names of one calculation code sort by time.
    record.Filename = std::string("QMK-") + CalculationReportCodes.at(TheCalculation) + "-" +
                      Padded(local.tm_year + 1900, 4) + Padded(local.tm_mon + 1, 2) +
                      Padded(local.tm_mday, 2) + Padded(local.tm_hour, 2) +
                      Padded(local.tm_min, 2) + Padded(local.tm_sec, 2);
    return record;
}

// ---- Set-up ------------------------------------------------------------------------------------

void TReport::SetupPage() {
    // The sheet name holds the untranslated calculation name.
    sheet_->SetName(std::string("Quenmark ") + CalculationNames.at(calculation_->CalculationName));
    CellFormat normal = sheet_->NormalStyle();
    normal.FontName = "Arial";
    normal.FontSize = 240;
    sheet_->SetNormalStyle(normal);

    qmk::platform::PageSetup page = sheet_->Page();
    page.Orientation = qmk::platform::PageOrientation::Portrait;
    // The paper comes from the settings' paper-size code. The footer shows the program's web
    // address centred, with left and right cleared.
    page.Paper = qmk::platform::PaperSizeFromCode(Settings->ReportPaperSize);
    page.FooterLeft.clear();
    page.FooterCentre = ProgramWebAddress;
    page.FooterRight.clear();
    sheet_->SetPage(page);

    sheet_->Properties().Author = ReportAuthor;
    sheet_->Properties().Company = ReportCompany;
}

// In the tabulated layout, value and unit columns split ReportValueAndUnitWidth between them, so
// the width right of the label is the same in both layouts. ColumnCount bounds every merge and
// cell loop afterwards.
void TReport::SetupColumns() {
    if (Tabulated()) {
        ColumnCount = 3;
        sheet_->SetColumnWidth(2, 2, sizes_->ValueColumnWidth);
        sheet_->SetColumnWidth(3, 3, ReportValueAndUnitWidth - sizes_->ValueColumnWidth);
    } else {
        ColumnCount = 2;
        sheet_->SetColumnWidth(2, 2, ReportValueAndUnitWidth);
    }
    sheet_->SetDefaultColumnWidth(ReportDefaultColumnWidth);
    sheet_->SetColumnWidth(1, 1, ReportLabelColumnWidth);
    sheet_->SetDefaultRowHeight(ReportDefaultRowHeight);
}

// The setting is read again at each call rather than stored, and every section branches on it.
bool TReport::Tabulated() const {
    return Settings->ReportTabulatedUnits;
}

// ---- Row writers -------------------------------------------------------------------------------

// Loads the format a cell of the current row shows into fmt, centres it vertically, lets
// `change` alter it, registers it and gives it to the cell.
template <class Change> void TReport::FormatCell(int Column, Change change) {
    // fmt is a member, overwritten on each call. Starting from the cell's current format keeps
    // earlier changes: in WriteValueRow, the font size set by SetCellsFont survives when alignment
    // and number format are added.
    fmt = sheet_->CellFormatAt(row, Column);
    // Centring comes before `change`, so a change may override it, as the heading row does with
    // bottom alignment.
    fmt.Vertical = VerticalAlignment::Centre;
    change(fmt);
    // The cell gets the handle RegisterFormat returns for the changed format.
    sheet_->SetCellFormat(row, Column, sheet_->RegisterFormat(fmt));
}

// Both column bounds are inclusive; the format change goes through FormatCell, so each cell also
// gets vertical centring.
void TReport::SetCellsFont(int FirstColumn, int LastColumn, int FontSize) {
    for (int column = FirstColumn; column <= LastColumn; ++column) {
        FormatCell(column, [FontSize](CellFormat& f) { f.FontSize = FontSize; });
    }
}

void TReport::WriteLogoRow() {
    // Every writer increments row before touching cells, so row always names the row just written.
    // It starts at 0 in WriteReportBody, so the logo is row 1.
    ++row;
    sheet_->SetRowHeight(row, ReportLogoRowHeight);
    // The row is merged and given its height even without a logo, so the title always starts on
    // row 2.
    sheet_->MergeCells(row, 1, row, ColumnCount);
    if (!qmkLogoBitmap.empty()) {
        sheet_->AddImage("Quenmark Logo", qmkLogoBitmap,
                         ImageAnchor{row, 1, 32, 0, row, ColumnCount, 232, 741});
    }
}

void TReport::WriteBlankRow() {
    // A short spacer row. Column 1 gets the small font and an empty text, so the row's cell
    // carries that font.
    ++row;
    sheet_->SetRowHeight(row, sizes_->SmallRow);
    SetCellsFont(1, 1, sizes_->SmallFont);
    sheet_->SetCellText(row, 1, "");
}

void TReport::WriteTitleRow(const std::string& Text) {
    ++row;
    sheet_->SetRowHeight(row, sizes_->TitleRow);
    sheet_->MergeCells(row, 1, row, ColumnCount);
    FormatCell(1, [this](CellFormat& f) {
        f.FontSize = sizes_->TitleFont;
        f.FontColour = ReportHeadingColour;
    });
    sheet_->SetCellText(row, 1, Text);
}

void TReport::WriteHeadingRow(const std::string& Text) {
    ++row;
    sheet_->SetRowHeight(row, sizes_->HeadingRow);
    sheet_->MergeCells(row, 1, row, ColumnCount);
    FormatCell(1, [this](CellFormat& f) {
        f.FontSize = sizes_->HeadingFont;
        f.FontColour = ReportHeadingColour;
        f.Vertical = VerticalAlignment::Bottom;
    });
    sheet_->SetCellText(row, 1, Text);
}

void TReport::WriteLabelCell(const std::string& Label) {
    FormatCell(1, [this](CellFormat& f) {
        f.FontSize = sizes_->LabelFont;
        f.Bold = true;
    });
    sheet_->SetCellText(row, 1, Label);
}

void TReport::WriteTextRow(const std::string& Label, const std::string& Value, bool Merge) {
    ++row;
    sheet_->SetRowHeight(row, sizes_->LabelRow);
    // Only the three-column layout has a unit column to merge into the value column; with two
    // columns there is nothing to merge.
    if (Merge && ColumnCount > 2) {
        sheet_->MergeCells(row, ColumnCount - 1, row, ColumnCount);
    }
    WriteLabelCell(Label);
    // The font covers every cell after the label, including the unit column when there is one.
    SetCellsFont(2, ColumnCount, sizes_->LabelFont);
    sheet_->SetCellText(row, 2, Value);
}

void TReport::WriteTextRowWithUnit(const std::string& Label, const std::string& Value,
                                   const std::string& Unit) {
    // The unit goes to column 3, so this suits only the three-column layout; both callers use it
    // only when tabulated.
    WriteTextRow(Label, Value, false);
    sheet_->SetCellText(row, 3, Unit);
}

// Non-finite values are refused before row advances, so no half-written row is left.
void TReport::WriteValueRow(const std::string& Label, double Value, int Decimals, bool Trim,
                            const std::string& Unit) {
    RequireFinite(Label, Value);
    ++row;
    sheet_->SetRowHeight(row, sizes_->LabelRow);
    WriteLabelCell(Label);
    SetCellsFont(2, ColumnCount, sizes_->LabelFont);
    // With Trim, trailing zeros of the fixed-decimal text are dropped from the format: if the text
    // at 3 decimals ends in one zero, the format is "0.00". Without Trim, the format follows the
    // printed results.
    const std::string format =
        Trim ? GetNumberFormat(Decimals - CountTrailingZeros(FormatFixedDecimals(Decimals, Value)))
             : ResultNumberFormat(Decimals, Value);
    FormatCell(2, [&format](CellFormat& f) {
        f.Horizontal = HorizontalAlignment::Left;
        f.NumberFormat = format;
    });
    // The value is stored as a number, and the format only sets how it is displayed.
    sheet_->SetCellNumber(row, 2, Value);
    // Callers in the two-column layout pass an empty unit, so column 3 then only gets empty text.
    sheet_->SetCellText(row, 3, Unit);
}

// The boxed rows keep the default row height and the automatic colours.
void TReport::WriteBoxedTextRow(const std::string& Label, const std::string& Value, bool Top,
                                bool Bottom) {
    ++row;
    // Borders go on every column, so a top or bottom line spans the whole row. Resetting the font
    // colour gives automatic colour, and only column 1 is bold.
    for (int column = 1; column <= ColumnCount; ++column) {
        FormatCell(column, [this, column, Top, Bottom](CellFormat& f) {
            f.FontSize = sizes_->LabelFont;
            f.FontColour.reset();
            f.Horizontal = HorizontalAlignment::Left;
            if (Top) {
                f.Top = {BorderStyle::Thin, std::nullopt};
            }
            if (Bottom) {
                f.Bottom = {BorderStyle::Thin, std::nullopt};
            }
            if (column == 1) {
                f.Bold = true;
            }
        });
    }
    // In the two-column layout, Value is the full preformatted text. WriteBoxedValueRow passes ""
    // and then writes the number itself.
    sheet_->SetCellText(row, 1, Label);
    sheet_->SetCellText(row, 2, Value);
}

void TReport::WriteBoxedValueRow(const std::string& Label, double Value, int Decimals,
                                 const std::string& Unit, bool Top, bool Bottom) {
    RequireFinite(Label, Value);
    // The boxed text row supplies the fonts and borders; the number and unit are written over it
    // below.
    WriteBoxedTextRow(Label, "", Top, Bottom);
    const std::string format = ResultNumberFormat(Decimals, Value);
    // Columns 2 and 3 are set without checking ColumnCount; this writer is called only in the
    // tabulated layout, where column 3 is the unit column.
    for (int column = 2; column <= 3; ++column) {
        FormatCell(column, [&format](CellFormat& f) { f.NumberFormat = format; });
    }
    sheet_->SetCellNumber(row, 2, Value);
    sheet_->SetCellText(row, 3, Unit);
}

// A grey total row with the indented label in column 1 and the number format in column 2.
void TReport::WriteTotalRow(const std::string& Label, const std::string& NumberFormat) {
    // Writes only formats and the label; each caller then writes column 2 as a number or as text.
    ++row;
    sheet_->SetRowHeight(row, sizes_->SmallRow);
    FormatCell(1, [this](CellFormat& f) {
        f.FontSize = sizes_->SmallFont;
        f.FontColour = ReportGreyColour;
        f.Bold = true;
    });
    for (int column = 2; column <= ColumnCount; ++column) {
        FormatCell(column, [this](CellFormat& f) {
            f.FontSize = sizes_->SmallFont;
            f.FontColour = ReportGreyColour;
        });
    }
    // This runs after the loop, so column 2's number format and left alignment sit on top of its
    // grey small font.
    FormatCell(2, [&NumberFormat](CellFormat& f) {
        f.Horizontal = HorizontalAlignment::Left;
        f.NumberFormat = NumberFormat;
    });
    // The label is indented by the size table's TotalIndent spaces.
    sheet_->SetCellText(row, 1, GetSpaces(sizes_->TotalIndent) + Label);
}

void TReport::WriteTotalValueRow(const std::string& Label, double Value) {
    RequireFinite(Label, Value);
    // A blank spacer comes before each loss total; the K total that follows in WriteFittingTotals
    // gets none, so the two read as one group.
    WriteBlankRow();
    // Loss totals use the pressure-loss decimals, like the other loss rows.
    WriteTotalRow(Label, ResultNumberFormat(ResultsDecimals(DecimalsPressureLoss), Value));
    sheet_->SetCellNumber(row, 2, Value);
}

void TReport::WriteTotalValueRowWithUnit(const std::string& Label, const std::string& Unit,
                                         double Value) {
    WriteTotalValueRow(Label, Value);
    // ColumnCount is 3 here, because only the tabulated branch of WriteFittingTotals calls this.
    sheet_->SetCellText(row, ColumnCount, Unit);
}

void TReport::WriteTotalTextRow(const std::string& Label, const std::string& Value) {
    WriteBlankRow();
    // Column 2 receives text, so the number format given here has no number to apply to.
    WriteTotalRow(Label, GetNumberFormat(ResultsDecimals(DecimalsPressureLoss)));
    sheet_->SetCellText(row, 2, Value);
}

void TReport::WriteTotalKRow(const std::string& Label, double Value) {
    RequireFinite(Label, Value);
    // K totals use the K-value decimals and come straight after the loss total, with no spacer.
    WriteTotalRow(Label, GetNumberFormat(ResultsDecimals(DecimalsKValue)));
    sheet_->SetCellNumber(row, 2, Value);
}

void TReport::WriteFittingRow(int FittingId) {
    // FittingId is the 1-based position in the set that WriteFittings iterates.
    const TFittingSet& set = calculation_->Pipe.FittingSet;
    const TFitting& fitting = set.GetFitting(FittingId);
    const std::string quantity = IntegerText(set.GetQuantity(FittingId));

    ++row;
    sheet_->SetRowHeight(row, sizes_->SmallRow);
    // The symbol is looked up by the fitting's image index. An empty result adds no image but
    // keeps the row.
    std::vector<unsigned char> symbol = qmk::platform::FittingSymbolPng(fitting.ImageIndex);
    if (!symbol.empty()) {
        sheet_->AddImage("Quenmark " + Translate("Fitting Symbol"), std::move(symbol),
                         ImageAnchor{row, 1, sizes_->SymbolTopOffset, ReportFittingSymbolLeftOffset,
                                     row, 1, sizes_->SymbolBottomOffset,
                                     sizes_->SymbolRightOffset});
    }

    // The diameter text follows the internal diameter unit, metric or imperial, and its spaces are
    // stripped.
    std::string size = IsMetricUnit(calculation_->InternalDiameterUnit) ? fitting.MetricDiameter
                                                                        : fitting.ImperialDiameter;
    std::erase(size, ' ');
    // For example, diameter text "50mm", quantity 2 and K text "0.50" give the indented text "50mm
    // x 2 (K= 0.50 x 2)".
    const std::string k = FormatFixedDecimals(ResultsDecimals(DecimalsKValue), fitting.KValue);
    FormatCell(1, [this](CellFormat& f) {
        f.FontSize = sizes_->SmallFont;
        f.FontColour = ReportGreyColour;
        f.Bold = false;
    });
    sheet_->SetCellText(row, 1,
                        GetSpaces(sizes_->FittingIndent) + size + " x " + quantity + " (K= " + k +
                            " x " + quantity + ")");
}

// ---- Body --------------------------------------------------------------------------------------

void TReport::WriteReportBody() {
    // row restarts at 0 so the report begins at row 1. SetupColumns must run before any writer,
    // because merges and loops read ColumnCount.
    const TEnumCalculations kind = calculation_->CalculationName;
    row = 0;
    SetupColumns();
    WriteLogoRow();
    WriteTitleRow(Translate(CalculationNames.at(kind)));
    WriteHeadingRow(Translate("Inputs"));

    WriteMethodOfCalculation();
    WriteGasOptions();
    WriteMaterial();
    WriteSchedule();
    WriteInternalRoughness();
    // The solved quantity is left out of the inputs: find diameter skips nominal size and
    // diameter, find length skips length, find flow skips flows, and find pressure skips the loss.
    // Each is written at the end as a boxed result.
    if (kind != CalculationFindDiameter) {
        WriteNominalSize();
        WriteInternalDiameter(false);
    }
    if (kind != CalculationFindLength) {
        WriteLength(false);
    }
    WriteElevationChange();
    WriteFluid();
    WriteFluidProperties();
    if (kind != CalculationFindFlow) {
        WriteFlows();
    }
    if (kind != CalculationFindPressure) {
        WritePressureLoss(false);
    }

    WriteHeadingRow("");
    WriteHeadingRow(Translate("Results"));

    // Only gases get entry and exit pressures and densities. Gases solved other than for flow also
    // list their result flows here; find flow lists them once, boxed, at the end.
    const bool gas = calculation_->Fluid.FluidIsGas;
    WriteFlowType();
    WriteReynoldsNumber();
    WriteFrictionFactor();
    WriteTransmissionFactor();
    WriteVelocities();
    if (gas) {
        WriteGasPressures();
        WriteGasDensities();
        if (kind != CalculationFindFlow) {
            WriteResultFlows();
        }
    }
    WriteFrictionLoss();
    WriteFittingsLoss();
    WriteFittings();
    WriteElevationLoss();
    // Only these four kinds add a final result row; any other kind ends with the elevation loss.
    switch (kind) {
    case CalculationFindPressure:
        WritePressureLoss(true);
        break;
    case CalculationFindFlow:
        WriteResultFlows();
        break;
    case CalculationFindDiameter:
        WriteInternalDiameter(true);
        break;
    case CalculationFindLength:
        WriteLength(true);
        break;
    }
}

// ---- Input sections ----------------------------------------------------------------------------

void TReport::WriteMethodOfCalculation() {
    WriteTextRow(Translate("Method of Calculation"),
                 calculation_->GetMethodOfCalculationString(false), true);
}

void TReport::WriteGasOptions() {
    const TCalculation& c = *calculation_;
    if (!c.Fluid.FluidIsGas) {
        return;
    }
    // The efficiency row appears only when the calculation requires it. Like Z below, it uses
    // edit-mode decimals with trailing zeros trimmed.
    if (c.IsResultAttributePipelineEfficiencyRequired()) {
        WriteValueRow(c.GetPipelineEfficiencyTitleString(), c.PipelineEfficiency,
                      GetDecimals(CalculationModeEdit, DecimalsEfficiencyDrag), true, "");
    }
    // A model index past the names table gives an empty value rather than an out-of-range read.
    const auto model = static_cast<std::size_t>(c.ZCompressibilityModel);
    WriteTextRow(Translate("Model of Compressibility"),
                 model < ZCompressibilityModelNames.size()
                     ? Translate(ZCompressibilityModelNames[model])
                     : std::string(),
                 true);
    WriteValueRow(Translate("Z="), c.ZCompressibilityFactorUsed,
                  GetDecimals(CalculationModeEdit, DecimalsZCompressibilityFactor), true, "");
}

void TReport::WriteMaterial() {
    WriteTextRow(Translate("Material"), calculation_->Pipe.Material, true);
}

void TReport::WriteSchedule() {
    WriteTextRow(Translate("Schedule"), calculation_->Pipe.ScheduleClass, true);
}

void TReport::WriteInternalRoughness() {
    const TCalculation& c = *calculation_;
    const std::string label = Translate("Internal Roughness");
    // The tabulated form writes the number and its unit symbol in separate cells; the text form
    // writes one string with the unit in it, from results mode.
    if (Tabulated()) {
        WriteValueRow(label, c.GetInternalRoughnessValue(), ResultsDecimals(DecimalsRoughness),
                      false, GetUnitSymbol(c.InternalRoughnessUnit));
    } else {
        WriteTextRow(label, c.GetInternalRoughnessValue(CalculationModeResults, true), true);
    }
}

void TReport::WriteNominalSize() {
    const TCalculation& c = *calculation_;
    const std::string label = Translate("Nominal Size");
    if (Tabulated()) {
        // Nominal size stays text even when tabulated. Its unit comes from the units system (inch
        // or mm), not from the diameter unit.
        WriteTextRowWithUnit(
            label, c.GetNominalSizeValue(false),
            GetUnitSymbol(c.UnitsSystem == UnitsSystemImperial ? unt_inch : unt_mm));
    } else {
        WriteTextRow(label, c.GetNominalSizeValue(true), true);
    }
}

void TReport::WriteInternalDiameter(bool AsResult) {
    const TCalculation& c = *calculation_;
    const std::string label = Translate("Internal Diameter");
    const int decimals = ResultsDecimals(DecimalsDiameter);
    // As a result, the diameter is one boxed row with both borders, so it stands alone in a box.
    if (AsResult) {
        if (Tabulated()) {
            WriteBoxedValueRow(label, c.GetInternalDiameterValue(true), decimals,
                               c.GetInternalDiameterUnitString(true), true, true);
        } else {
            WriteBoxedTextRow(label, c.GetInternalDiameterValue(CalculationModeResults, true, true),
                              true, true);
        }
    } else if (Tabulated()) {
        WriteValueRow(label, c.GetInternalDiameterValue(false), decimals, false,
                      c.GetInternalDiameterUnitString(false));
    } else {
        WriteTextRow(label, c.GetInternalDiameterValue(CalculationModeResults, false, true), true);
    }
}

void TReport::WriteLength(bool AsResult) {
    const TCalculation& c = *calculation_;
    const std::string label = Translate("Length");
    const int decimals = ResultsDecimals(DecimalsLength);
    if (AsResult) {
        if (Tabulated()) {
            WriteBoxedValueRow(label, c.GetLengthValue(true), decimals, c.GetLengthUnitString(true),
                               true, true);
        } else {
            WriteBoxedTextRow(label, c.GetLengthValue(CalculationModeResults, true, true), true,
                              true);
        }
    } else if (Tabulated()) {
        WriteValueRow(label, c.GetLengthValue(false), decimals, false,
                      c.GetLengthUnitString(false));
    } else {
        WriteTextRow(label, c.GetLengthValue(CalculationModeResults, false, true), true);
    }
}

void TReport::WriteElevationChange() {
    const TCalculation& c = *calculation_;
    const std::string label = Translate("Elevation Change");
    if (Tabulated()) {
        WriteValueRow(label, c.GetElevationChangeValue(), ResultsDecimals(DecimalsElevation), false,
                      GetUnitSymbol(c.ElevationChangeUnit));
    } else {
        WriteTextRow(label, c.GetElevationChangeValue(CalculationModeResults, true), true);
    }
}

void TReport::WriteFluid() {
    const TCalculation& c = *calculation_;
    WriteTextRow(Translate("Fluid"), c.GetFluidString(CalculationModeResults, false, false), true);
    const std::string label = Translate("Temperature");
    if (Tabulated()) {
        WriteValueRow(label, c.GetFluidTemperatureValue(), ResultsDecimals(DecimalsTemperature),
                      false, GetUnitSymbol(c.TemperatureUnit));
    } else {
        WriteTextRow(label, c.GetFluidTemperatureValue(CalculationModeResults, true), true);
    }
}

void TReport::WriteFluidProperties() {
    const TCalculation& c = *calculation_;
    const bool tabulated = Tabulated();
    const bool gas = c.Fluid.FluidIsGas;
    const std::string viscosityName = GetViscosityUnitName(c.ViscosityUnit);
    if (gas) {
        // For a gas, the entry pressure is shown under the "Compressed" label before the density.
        const std::string label = Translate("Compressed") + "@";
        if (tabulated) {
            WriteValueRow(label, c.GetEntryPressureValue(), ResultsDecimals(DecimalsPressure),
                          false, GetUnitSymbol(c.PressureUnit));
        } else {
            WriteTextRow(label, c.GetEntryPressureValue(CalculationModeResults, true), true);
        }
    }
    const std::string density = Translate("Density");
    if (tabulated) {
        // A gas shows its entry density, a liquid its fluid density, under the same label.
        WriteValueRow(density, gas ? c.GetEntryDensityValue() : c.GetFluidDensityValue(),
                      ResultsDecimals(DecimalsDensity), false, GetUnitSymbol(c.DensityUnit));
        WriteValueRow(Translate("Viscosity"), c.GetViscosityValue(),
                      ResultsDecimals(DecimalsViscosity), false, viscosityName);
    } else {
        WriteTextRow(density,
                     gas ? c.GetEntryDensityValue(CalculationModeResults, true)
                         : c.GetFluidDensityValue(CalculationModeResults, true),
                     true);
        WriteTextRow(Translate("Viscosity"), c.GetViscosityValue(CalculationModeResults, true),
                     true);
    }
    // The atmosphere row is shown only for a gas whose result needs it. Its unit cell shows the
    // pressure unit name, as viscosity shows its unit name, rather than a symbol.
    if (gas && c.IsResultAttributeAtmosphereRequired()) {
        const std::string label = Translate("Atmosphere");
        if (tabulated) {
            WriteValueRow(label, c.GetAtmosphericPressureValue(),
                          ResultsDecimals(DecimalsAtmosphericPressure), false,
                          GetPressureUnitName(c.AtmosphericPressureUnit));
        } else {
            WriteTextRow(label, c.GetAtmosphericPressureValue(CalculationModeResults, true), true);
        }
    }
}

std::string TReport::GetFlowCaption(TFlowType TheFlowType) const {
    // A type the fluid does not have is captioned as its volume flow.
    const bool gas = calculation_->Fluid.FluidIsGas;
    // An empty title marks a type the fluid has no caption for, and checking the first character
    // is enough to detect it.
    const char* title = FlowRateTypeTitle(gas, TheFlowType);
    return Translate(*title != '\0' ? title : FlowRateTypeTitle(gas, VolumeFlow));
}

void TReport::WriteFlows() {
    const TCalculation& c = *calculation_;
    // The order comes from the fluid kind and the chosen flow type. Each flow's unit is its input
    // unit, since false is passed.
    for (const TFlowType type : FlowTypeDisplayOrder(c.Fluid.FluidIsGas, c.FlowRateType)) {
        const TUnit unit = c.GetFlowUnitForAFlowRateType(type, false);
        if (Tabulated()) {
            WriteValueRow(GetFlowCaption(type),
                          c.GetFlowRateValueForAFlowRateTypeAndUnit(type, unit),
                          ResultsDecimals(FlowDecimals(type)), false, GetUnitSymbol(unit));
        } else {
            WriteTextRow(
                GetFlowCaption(type),
                c.GetFlowRateValueForAFlowRateTypeAndUnit(CalculationModeResults, type, unit, true),
                true);
        }
    }
}

// As an input of find flow, diameter and length the loss is shown in the results unit in the
// tabulated form and in the input unit in the text form; as the result of find pressure drop in
// the results unit, boxed.
void TReport::WritePressureLoss(bool AsResult) {
    const TCalculation& c = *calculation_;
    const int decimals = ResultsDecimals(DecimalsPressureLoss);
    if (AsResult) {
        const std::string label = Translate("Pressure Drop");
        if (Tabulated()) {
            WriteBoxedValueRow(label, c.GetPressureDropValue(true), decimals,
                               c.GetPressureLossUnitString(true), true, true);
        } else {
            WriteBoxedTextRow(label, c.GetPressureDropValue(CalculationModeResults, true, true),
                              true, true);
        }
        return;
    }
    const std::string label = Translate("Pressure Loss");
    if (Tabulated()) {
        WriteValueRow(label, c.GetPressureDropValue(true), decimals, false,
                      c.GetPressureLossUnitString(true));
    } else {
        WriteTextRow(label, c.GetPressureDropValue(CalculationModeResults, false, true), true);
    }
}

// ---- Result sections ---------------------------------------------------------------------------

void TReport::WriteFlowType() {
    WriteTextRow(Translate("Flow Type"), calculation_->Pipe.FlowType, true);
}

void TReport::WriteReynoldsNumber() {
    // Zero decimals give the integer format "0", or "General" where the results print an exponent.
    WriteValueRow(Translate("Reynolds Number"), calculation_->Pipe.ReynoldsNumber, 0, false, "");
}

void TReport::WriteFrictionFactor() {
    WriteValueRow(Translate("Friction Factor"), calculation_->Pipe.FrictionFactor,
                  ResultsDecimals(DecimalsFrictionFactor), false, "");
}

void TReport::WriteTransmissionFactor() {
    const TCalculation& c = *calculation_;
    // The transmission factor appears only for a gas calculated with the AGA isothermal flow
    // equation.
    if (c.Fluid.FluidIsGas && c.GasMethodOfCalculation == AGAIsothermalFlowEquation) {
        WriteValueRow(Translate("Transmission Factor"), c.Pipe.TransmissionFactor,
                      ResultsDecimals(DecimalsTransmissionFactor), false, "");
    }
}

void TReport::WriteVelocities() {
    const TCalculation& c = *calculation_;
    const std::string unit = GetUnitSymbol(c.VelocityUnit);
    // Liquid velocity stays a preformatted string even when tabulated, so its cell holds text with
    // the unit in column 3.
    if (!c.Fluid.FluidIsGas) {
        const std::string label = Translate("Fluid Velocity");
        if (Tabulated()) {
            WriteTextRowWithUnit(label, c.GetLiquidVelocityString(CalculationModeResults, false),
                                 unit);
        } else {
            WriteTextRow(label, c.GetLiquidVelocityString(CalculationModeResults, true), true);
        }
        return;
    }
    const int decimals = ResultsDecimals(DecimalsVelocity);
    if (Tabulated()) {
        WriteValueRow(Translate("Entry Velocity"), c.GetGasEntryVelocityValue(), decimals, false,
                      unit);
        WriteValueRow(Translate("Exit Velocity"), c.GetGasExitVelocityValue(), decimals, false,
                      unit);
    } else {
        WriteTextRow(Translate("Entry Velocity"),
                     c.GetGasEntryVelocityValue(CalculationModeResults, true), true);
        WriteTextRow(Translate("Exit Velocity"),
                     c.GetGasExitVelocityValue(CalculationModeResults, true), true);
    }
}

void TReport::WriteGasPressures() {
    const TCalculation& c = *calculation_;
    // Entry and exit pressures share one unit and one decimals count, and so do the densities
    // below.
    if (Tabulated()) {
        const int decimals = ResultsDecimals(DecimalsPressure);
        const std::string unit = GetUnitSymbol(c.PressureUnit);
        WriteValueRow(Translate("Entry Pressure"), c.GetEntryPressureValue(), decimals, false,
                      unit);
        WriteValueRow(Translate("Exit Pressure"), c.GetExitPressureValue(), decimals, false, unit);
    } else {
        WriteTextRow(Translate("Entry Pressure"),
                     c.GetEntryPressureValue(CalculationModeResults, true), true);
        WriteTextRow(Translate("Exit Pressure"),
                     c.GetExitPressureValue(CalculationModeResults, true), true);
    }
}

void TReport::WriteGasDensities() {
    const TCalculation& c = *calculation_;
    if (Tabulated()) {
        const int decimals = ResultsDecimals(DecimalsDensity);
        const std::string unit = GetUnitSymbol(c.DensityUnit);
        WriteValueRow(Translate("Entry Density"), c.GetEntryDensityValue(), decimals, false, unit);
        WriteValueRow(Translate("Exit Density"), c.GetExitDensityValue(), decimals, false, unit);
    } else {
        WriteTextRow(Translate("Entry Density"),
                     c.GetEntryDensityValue(CalculationModeResults, true), true);
        WriteTextRow(Translate("Exit Density"), c.GetExitDensityValue(CalculationModeResults, true),
                     true);
    }
}

void TReport::WriteFrictionLoss() {
    const TCalculation& c = *calculation_;
    const std::string label = Translate("Friction Loss");
    if (Tabulated()) {
        WriteValueRow(label, c.GetFrictionLossValue(true), ResultsDecimals(DecimalsPressureLoss),
                      false, c.GetPressureLossUnitString(true));
    } else {
        WriteTextRow(label, c.GetFrictionLossValue(CalculationModeResults, true, true), true);
    }
}

void TReport::WriteFittingsLoss() {
    const TCalculation& c = *calculation_;
    const std::string label = Translate("Fittings Loss");
    if (Tabulated()) {
        WriteValueRow(label, c.GetFittingsLossValue(true), ResultsDecimals(DecimalsPressureLoss),
                      false, c.GetPressureLossUnitString(true));
    } else {
        WriteTextRow(label, c.GetFittingsLossValue(CalculationModeResults, true, true), true);
    }
}

void TReport::WriteFittingTotals(TFittingPosition Position) {
    const TCalculation& c = *calculation_;
    // Any position other than EntryFitting gets the exit labels.
    const bool entry = Position == EntryFitting;
    const std::string loss = Translate(entry ? "Total Entry Loss" : "Total Exit Loss");
    if (Tabulated()) {
        // Writes a spacer, then the loss with its unit in the last column. In the text form, the
        // unit is part of the string.
        WriteTotalValueRowWithUnit(loss, c.GetPressureLossUnitString(true),
                                   c.GetFittingAtPositionLossValue(Position, true));
    } else {
        WriteTotalTextRow(
            loss, c.GetFittingAtPositionLossValue(CalculationModeResults, Position, true, true));
    }
    // The K total is numeric in both layouts.
    WriteTotalKRow(Translate(entry ? "Total Entry K" : "Total Exit K"),
                   c.GetFittingAtPositionTotalKValue(Position));
}

// The entry fittings under their totals, then the exit fittings under theirs, each group in the
// set's order. The set keeps its entry fittings first, so this is the set's order; a set whose
// positions were changed in place still gets every fitting under the totals of its position.
void TReport::WriteFittings() {
    const TFittingSet& set = calculation_->Pipe.FittingSet;
    for (const TFittingPosition position : {EntryFitting, ExitFitting}) {
        bool totalsWritten = false;
        // Ids run from 1 to FittingCount in each of the two passes, so each fitting is written
        // exactly once, under its own position.
        for (int id = 1; id <= set.FittingCount(); ++id) {
            if (set.GetFittingPosition(id) != position) {
                continue;
            }
            // Totals are written once per position, and only when that position has at least one
            // fitting; a position with none gets no totals rows.
            if (!totalsWritten) {
                WriteFittingTotals(position);
                totalsWritten = true;
            }
            WriteFittingRow(id);
        }
    }
}

void TReport::WriteElevationLoss() {
    const TCalculation& c = *calculation_;
    // The spacer separates the fitting rows from the elevation loss only when fittings were
    // listed.
    if (c.Pipe.FittingSet.FittingCount() >= 1) {
        WriteBlankRow();
    }
    const std::string label = Translate("Elevation Loss");
    if (Tabulated()) {
        WriteValueRow(label, c.GetElevationLossValue(true), ResultsDecimals(DecimalsPressureLoss),
                      false, c.GetPressureLossUnitString(true));
    } else {
        WriteTextRow(label, c.GetElevationLossValue(CalculationModeResults, true, true), true);
    }
}

// The flows among the results: one box for find flow, boxed rows without borders for the other
// kinds (a gas only).
void TReport::WriteResultFlows() {
    const TCalculation& c = *calculation_;
    // For find flow, the first row gets a top border and the last a bottom border, so the rows
    // form one box. Other kinds get no borders.
    const bool box = c.CalculationName == CalculationFindFlow;
    struct ResultFlow {
        const char* Label;
        TFlowType Type;
        bool AtExit;
    };
    std::vector<ResultFlow> flows;
    // A gas lists entry and exit compressed volume, mass and standard flow; a liquid lists volume
    // and mass flow. AtExit picks the exit-flow getter.
    if (c.Fluid.FluidIsGas) {
        flows = {{"Entry Compressed", VolumeFlow, false},
                 {"Exit Compressed", VolumeFlow, true},
                 {"Mass Flow", MassFlow, false},
                 {"Standard Flow", GasFlow, false}};
    } else {
        flows = {{"Volume Flow", VolumeFlow, false}, {"Mass Flow", MassFlow, false}};
    }
    // Units are the results units for each type (true), unlike the input flows.
    for (std::size_t i = 0; i < flows.size(); ++i) {
        const ResultFlow& flow = flows[i];
        const TUnit unit = c.GetFlowUnitForAFlowRateType(flow.Type, true);
        // With four gas flows, only i 0 gets the top border and only i 3 the bottom one.
        const bool top = box && i == 0;
        const bool bottom = box && i + 1 == flows.size();
        if (Tabulated()) {
            // The exit getter is used only for the exit compressed row; every other row takes the
            // entry value of its type.
            const double value = flow.AtExit
                                     ? c.GetExitFlowValueForAFlowRateTypeAndUnit(flow.Type, unit)
                                     : c.GetFlowRateValueForAFlowRateTypeAndUnit(flow.Type, unit);
            WriteBoxedValueRow(Translate(flow.Label), value,
                               ResultsDecimals(FlowDecimals(flow.Type)),
                               c.GetFlowUnitString(flow.Type, true), top, bottom);
        } else {
            const std::string value =
                flow.AtExit ? c.GetExitFlowValueForAFlowRateTypeAndUnit(CalculationModeResults,
                                                                        flow.Type, unit, true)
                            : c.GetFlowRateValueForAFlowRateTypeAndUnit(CalculationModeResults,
                                                                        flow.Type, unit, true);
            WriteBoxedTextRow(Translate(flow.Label), value, top, bottom);
        }
    }
}
